#include "WindowHelpers.h"

#include "core/DrawingHelpers.h"
#include "core/MainWindowSurface.h"
#include "core/QuestionRecord.h"

#include "Platform/CommandBar.h"
#include "Platform/Units.h"
#include "Platform/forms/RichTextControl.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPropertyAnimation>
#include <QRubberBand>
#include <QScreen>
#include <QStyle>
#include <QTableWidget>
#include <QTextEdit>

void CenterForm(QWidget *form)
{
    if (!form)
        return;
    const QScreen *screen = form->screen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    const QSize size = form->frameGeometry().size();
    form->move(area.x() + (area.width() - size.width()) / 2,
               area.y() + (area.height() - size.height()) / 2);
}

namespace {

QMargins marginsOf(const QWidget *window)
{
    const QRect frame = window->frameGeometry();
    const QRect inner = window->geometry();
    return QMargins(inner.left() - frame.left(), inner.top() - frame.top(),
                    frame.right() - inner.right(), frame.bottom() - inner.bottom());
}

// The frame a window manager draws round a window: the form's own once it is framed, else that
// of another framed window of the program, the form's owner first.
QMargins windowFrameMargins(const QWidget *form)
{
    QList<const QWidget *> candidates {form};
    if (form->parentWidget())
        candidates << form->parentWidget()->window();
    if (const QWidget *active = QApplication::activeWindow())
        candidates << active;
    for (const QWidget *window : QApplication::topLevelWidgets())
        candidates << window;
    for (const QWidget *window : std::as_const(candidates)) {
        if (!window->isVisible() || window->windowType() == Qt::Popup
            || window->windowType() == Qt::ToolTip)
            continue;
        const QRect frame = window->frameGeometry();
        if (frame != window->geometry() && frame.contains(window->geometry()))
            return marginsOf(window);
    }
    return {};
}

// Once the window manager has framed the form, takes in what its frame puts outside the
// screen's available area (the frame estimated before the first show may differ from the
// form's own: a maximised window has no side borders), then goes.
class ScreenFit final : public QObject
{
public:
    explicit ScreenFit(QWidget *form)
        : QObject(form)
        , m_form(form)
    {
        setObjectName(QStringLiteral("ScreenFit"));
        form->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The frame is known once the window is reparented into it; the first paint follows
        // the mapping of the frame, where a move need not come.
        if (watched != m_form
            || (event->type() != QEvent::Move && event->type() != QEvent::Resize
                && event->type() != QEvent::Paint && event->type() != QEvent::ActivationChange))
            return false;
        if (!m_form->isVisible() || marginsOf(m_form).isNull()
            || (m_form->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
            return false;
        if (const QScreen *screen = m_form->screen()) {
            const QRect area = screen->availableGeometry();
            const QRect frame = m_form->frameGeometry();
            if (!area.contains(frame)) {
                const QSize size(m_form->width() - std::max(0, frame.width() - area.width()),
                                 m_form->height() - std::max(0, frame.height() - area.height()));
                m_form->setFixedSize(size.expandedTo(QSize(1, 1)));
                const QRect framed = m_form->frameGeometry();
                m_form->move(std::clamp(framed.x(), area.x(),
                                        std::max(area.x(), area.right() + 1 - framed.width())),
                             std::clamp(framed.y(), area.y(),
                                        std::max(area.y(), area.bottom() + 1 - framed.height())));
            }
        }
        m_form->removeEventFilter(this);
        deleteLater();
        return false;
    }

private:
    QWidget *m_form;
};

} // namespace

QSize FitFormToScreen(QWidget *form, const QSize &wanted)
{
    if (!form)
        return wanted;
    const QScreen *screen = form->screen();
    if (!screen) {
        form->setFixedSize(wanted);
        return wanted;
    }
    const QRect area = screen->availableGeometry();
    const QMargins frame = windowFrameMargins(form);
    const QSize room(area.width() - frame.left() - frame.right(),
                     area.height() - frame.top() - frame.bottom());
    const QSize size = wanted.boundedTo(room).expandedTo(QSize(1, 1));
    form->setFixedSize(size);
    // A window's position is that of its frame.
    const QSize framed(size.width() + frame.left() + frame.right(),
                       size.height() + frame.top() + frame.bottom());
    form->move(area.x() + std::max(0, (area.width() - framed.width()) / 2),
               area.y() + std::max(0, (area.height() - framed.height()) / 2));
    if (!form->findChild<QObject *>(QStringLiteral("ScreenFit"), Qt::FindDirectChildrenOnly))
        new ScreenFit(form);
    return size;
}

void FitLastGridColumn(QTableWidget *grid)
{
    if (!grid || grid->columnCount() == 0)
        return;
    const int arrow = grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, grid);
    if (arrow == 16)
        return;
    const int last = grid->columnCount() - 1;
    grid->setColumnWidth(last, qMax(0, grid->columnWidth(last) - (arrow - 16)));
}

bool FitComboDropDownWidth(QComboBox *combo)
{
    if (!combo || combo->count() == 0)
        return false;
    const QFontMetrics metrics(combo->view()->font());
    int widest = 0;
    for (int i = 0; i < combo->count(); ++i)
        widest = qMax(widest, metrics.horizontalAdvance(combo->itemText(i)) + 10);
    const int current = qMax(combo->width(), combo->view()->minimumWidth());
    if (current > widest)
        return true;
    int width = widest;
    if (const QScreen *screen = combo->screen())
        width = qMin(width, screen->geometry().width() - 20);
    combo->view()->setMinimumWidth(width);
    return combo->view()->minimumWidth() > 0;
}

void SelectAllText(QWidget *control)
{
    if (auto *edit = qobject_cast<QLineEdit *>(control)) {
        edit->selectAll();
    } else if (auto *combo = qobject_cast<QComboBox *>(control)) {
        if (combo->lineEdit())
            combo->lineEdit()->selectAll();
    } else if (auto *text = qobject_cast<QTextEdit *>(control)) {
        text->selectAll();
    } else if (auto *plain = qobject_cast<QPlainTextEdit *>(control)) {
        plain->selectAll();
    }
}

namespace {

// Selects the current row of the list it watches when the list takes the focus from the keyboard,
// and when Enter is pressed in it.
class CurrentRowSelector final : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *list = qobject_cast<QAbstractItemView *>(watched);
        if (!list)
            return false;
        if (event->type() == QEvent::FocusIn
            && static_cast<QFocusEvent *>(event)->reason() != Qt::MouseFocusReason)
            selectCurrentRow(list, NoCurrentRow::TakeTheFirst);
        else if (event->type() == QEvent::KeyPress
                 && opensTheDefault(static_cast<QKeyEvent *>(event)))
            selectCurrentRow(list, NoCurrentRow::SelectNone);
        return false;
    }

private:
    // What a list without a current row selects.
    enum class NoCurrentRow { TakeTheFirst, SelectNone };

    // The keys the list passes on to its dialog's default button.
    static bool opensTheDefault(const QKeyEvent *key)
    {
        return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    }

    // Before the list's own handling of the focus, which would make the first row current
    // without selecting it, or of Enter, which it passes on to the window.
    static void selectCurrentRow(QAbstractItemView *list, NoCurrentRow noCurrentRow)
    {
        QItemSelectionModel *selection = list->selectionModel();
        const QAbstractItemModel *model = list->model();
        if (!selection || !model)
            return;
        QModelIndex row = list->currentIndex();
        if (!row.isValid() && noCurrentRow == NoCurrentRow::TakeTheFirst
            && model->rowCount(list->rootIndex()) > 0)
            row = model->index(0, 0, list->rootIndex());
        if (!row.isValid() || !(row.flags() & Qt::ItemIsSelectable) || selection->isSelected(row))
            return;
        selection->setCurrentIndex(row,
                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
};

} // namespace

void SelectCurrentRowForKeyboard(QAbstractItemView *list)
{
    list->installEventFilter(new CurrentRowSelector(list));
}

void ShowPopupMenu(QWidget *window, int submenuIndex, QWidget *anchor)
{
    const QMenuBar *bar = window ? window->findChild<QMenuBar *>() : nullptr;
    if (!bar)
        return;
    QList<QMenu *> menus;
    for (QAction *top : bar->actions()) {
        if (top->menu())
            menus.append(top->menu());
    }
    if (submenuIndex < 0 || submenuIndex >= menus.size())
        return;
    const QPoint at = anchor ? anchor->mapToGlobal(QPoint(0, anchor->height())) : QCursor::pos();
    menus.at(submenuIndex)->popup(at);
}

namespace {

// An answer text shows its background through its document, which paints over the palette; any
// other control through its palette. A negative value is no colour of its own.
void setAnswerBackground(QWidget *control, qint32 value)
{
    if (auto *text = qobject_cast<RichTextControl *>(control)) {
        if (text->document()->BackColor() != value)
            text->document()->SetBackColor(value);
        return;
    }
    QPalette palette = control->palette();
    const QPalette::ColorRole role = control->backgroundRole();
    const QColor colour = ColourFromValue(value);
    if (palette.color(role) == colour)
        return;
    palette.setColor(role, colour);
    control->setAutoFillBackground(true);
    control->setPalette(palette);
    control->update();
}

} // namespace

void HighlightChoice(QWidget *control, const QuestionRecord &question, bool keepHighlight,
                     bool hovering)
{
    if (!control || question.HighlightSelected == 0)
        return;
    if (hovering) {
        setAnswerBackground(control, question.HighlightColor);
        return;
    }
    switch (int(question.QuestionType)) {
    case 1: // multiple choice: a marked answer keeps its highlight
    case 4: // matching: so does a set item
        if (keepHighlight)
            return;
        break;
    case 3: // true/false: always back to normal
        break;
    default:
        return;
    }
    setAnswerBackground(control, control->property("Tag").toInt());
}

void AnimateInfoWindow(QWidget *infoWindow, bool opening)
{
    MainWindowSurface *main = MainWindow();
    if (!infoWindow || !main)
        return;
    const CommandBand *band = main->ActiveBar22().band(QStringLiteral("barStatus"));
    const CommandTool *tool = band ? band->tool(QStringLiteral("InformationWindow")) : nullptr;
    const QRect toolRect = tool ? main->ActiveBar22().toolGeometryPixels(*tool) : QRect();
    if (toolRect.isEmpty())
        return;
    const QRect windowRect = infoWindow->frameGeometry();
    auto *band2 = new QRubberBand(QRubberBand::Rectangle);
    band2->setGeometry(opening ? toolRect : windowRect);
    band2->show();
    auto *animation = new QPropertyAnimation(band2, "geometry", band2);
    animation->setDuration(180);
    animation->setStartValue(opening ? toolRect : windowRect);
    animation->setEndValue(opening ? windowRect : toolRect);
    QObject::connect(animation, &QPropertyAnimation::finished, band2, &QObject::deleteLater);
    animation->start();
}

void DrawBevelAround(QPainter &painter, const QWidget *container, const QWidget *control)
{
    const QRect place(control->mapTo(container, QPoint()), control->size());
    DrawBevel(painter,
              QRect(pixelsToTwips(place.x()), pixelsToTwips(place.y()),
                    pixelsToTwips(place.width()), pixelsToTwips(place.height())));
}
