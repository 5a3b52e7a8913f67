#include "FileColumns.h"

#include "Platform/ProgramLocale.h"

#include <QAbstractFileIconProvider>
#include <QEvent>
#include <QFileDialog>
#include <QHeaderView>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QTreeView>

#include <algorithm>

namespace {

// The columns of QFileSystemModel.
constexpr int sizeColumn = 1;
constexpr int dateColumn = 3;

QString sizeText(qint64 bytes)
{
    // Both locales pick the same unit for a size; the number is the user's, the unit Italian.
    const QString number = NumberLocale().formattedDataSize(bytes).section(u' ', 0, 0);
    const QString unit = ItalianLocale().formattedDataSize(bytes).section(u' ', 1);
    return number + u' ' + unit;
}

} // namespace

QVariant FileColumnData(const QFileSystemModel &model, const QModelIndex &index, int role)
{
    if (role == Qt::DisplayRole && index.isValid()) {
        if (index.column() == dateColumn)
            return model.lastModified(index).toString(QStringLiteral("dd/MM/yyyy HH:mm"));
        if (index.column() == sizeColumn && !model.isDir(index))
            return sizeText(model.size(index));
    }
    return model.QFileSystemModel::data(index, role);
}

QVariant ItalianFileSystemModel::data(const QModelIndex &index, int role) const
{
    return FileColumnData(*this, index, role);
}

QVariant ItalianFileColumns::data(const QModelIndex &index, int role) const
{
    const auto *files = qobject_cast<const QFileSystemModel *>(sourceModel());
    if (!files)
        return QIdentityProxyModel::data(index, role);
    return FileColumnData(*files, mapToSource(index), role);
}

namespace {

constexpr int typeColumn = 2;

// The widest texts a column of the list may show: for a size, the last number of each unit;
// for a date, the widest digits of most faces; for a type, those of the files given.
QStringList widestTexts(int column, const QStringList &types)
{
    switch (column) {
    case sizeColumn:
        return {sizeText(1023), sizeText(1048575), sizeText(1073741823), sizeText(1099511627775)};
    case typeColumn:
        return types;
    case dateColumn:
        return {QStringLiteral("28/08/2028 08:08")};
    default:
        return {};
    }
}

// Widens the size, type and date columns to their headings and to the texts given (before the
// list is read) or to the cells they hold (once it is).
void widenColumns(QTreeView *view, const QStringList &types, bool byCells)
{
    QHeaderView *header = view->header();
    const QAbstractItemView *cells = view;
    // A cell's text stands between the item's margins (the focus frame's and one pixel each
    // side); a few pixels more, so that the cells read later do not want more than this.
    const int margins
        = 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1) + 4;
    for (int column = sizeColumn; column <= dateColumn && column < header->count(); ++column) {
        if (header->isSectionHidden(column))
            continue;
        int wanted = header->sectionSizeHint(column);
        for (const QString &text : widestTexts(column, types))
            wanted = std::max(wanted, view->fontMetrics().horizontalAdvance(text) + margins);
        if (byCells)
            wanted = std::max(wanted, cells->sizeHintForColumn(column));
        if (header->sectionSize(column) < wanted)
            header->resizeSection(column, wanted);
    }
}

// The types the list gives the entries of folder: those of its first two hundred, since a type
// may be read from a file's content, on a shared folder too.
QStringList typesIn(const QFileDialog &dialog, const QDir &folder)
{
    QStringList types;
    const QAbstractFileIconProvider *provider = dialog.iconProvider();
    if (!provider)
        return types;
    const QFileInfoList entries
        = folder.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (qsizetype i = 0; i < entries.size() && i < 200; ++i) {
        const QString type = provider->type(entries.at(i));
        if (!types.contains(type))
            types << type;
    }
    return types;
}

// As the dialog is about to show (its layout has placed the list; the window is neither on the
// screen nor centred yet): makes it as wide as the list needs to show every column, within its
// screen.
class WidenBeforeShowing final : public QObject
{
public:
    WidenBeforeShowing(QFileDialog *dialog, QTreeView *view)
        : QObject(dialog)
        , m_view(view)
    { }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *dialog = qobject_cast<QFileDialog *>(watched);
        if (event->type() != QEvent::Show || !dialog || m_done)
            return false;
        m_done = true;
        const int missing = m_view->header()->length()
            + m_view->verticalScrollBar()->sizeHint().width() - m_view->viewport()->width();
        const QScreen *screen = dialog->screen();
        if (missing <= 0 || !screen)
            return false;
        // The window manager's frame is not known yet: some room is left for it.
        const int width
            = std::min(dialog->width() + missing, screen->availableGeometry().width() - 40);
        if (width > dialog->width())
            dialog->resize(width, dialog->height());
        return false;
    }

private:
    QTreeView *m_view;
    bool m_done = false;
};

} // namespace

void FitFileListColumns(QTreeView *view, const QStringList &types)
{
    if (!view->model())
        return;
    widenColumns(view, types, false);
    // Rows arrive as a folder is read: the columns follow what they show once a batch is in.
    auto *later = new QTimer(view);
    later->setSingleShot(true);
    later->setInterval(0);
    QObject::connect(later, &QTimer::timeout, view, [view] { widenColumns(view, {}, true); });
    const auto refit = [later] {
        later->start();
    };
    QAbstractItemModel *model = view->model();
    QObject::connect(model, &QAbstractItemModel::rowsInserted, later, refit);
    QObject::connect(model, &QAbstractItemModel::layoutChanged, later, refit);
    QObject::connect(model, &QAbstractItemModel::modelReset, later, refit);
    QObject::connect(model, &QAbstractItemModel::dataChanged, later, refit);
}

void FitFileColumns(QFileDialog &dialog)
{
    auto *view = dialog.findChild<QTreeView *>(QStringLiteral("treeView"));
    if (!view || !view->model())
        return;
    FitFileListColumns(view, typesIn(dialog, dialog.directory()));
    dialog.installEventFilter(new WidenBeforeShowing(&dialog, view));
}
