/*
 * Each method turns a request into a Qt dialog, runs it modally and translates the outcome back
 * into the caller's own types and codes. Cancelling gives an answer not marked as accepted, or an
 * empty optional. Owners go through ownerWidget(), and colours through the two colour value
 * helpers, which must stay exact inverses. Filter and page values are checked before Qt sees them,
 * because callers may leave them at zero or out of range.
 */
#include "QtCommonDialogs.h"

#include "FileColumns.h"

#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QLineEdit>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QTimer>
#include <QWindow>

namespace {

// An owner that is null or no widget falls back to the active window, which may itself be null;
// the dialog then has no parent.
QWidget *ownerWidget(QObject *owner)
{
    if (auto *widget = qobject_cast<QWidget *>(owner))
        return widget;
    return QApplication::activeWindow();
}

// Red sits in the lowest byte: 0xFF8000 gives red 0, green 128 and blue 255. Bits above the lowest
// 24 are ignored.
QColor fromColorValue(quint32 value)
{
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

// A path typed into the file dialog's name box and confirmed with Enter closes the dialog while
// its name completer's list is still closing: the window manager gives the keyboard back to the
// owner's window then, and Qt, which takes the window system's word for a stray one while a
// list is open, leaves its widgets with no active window. The keyboard went nowhere until a
// click. Where the window system has the owner's window active, its widgets are made so too.
void giveKeyboardBack(QWidget *owner)
{
    QWidget *window = owner->window();
    // With another window already active or a list still open, the keyboard has a place to be and
    // must not be pulled away.
    if (!window->isVisible() || QApplication::activeWindow() || QApplication::activePopupWidget())
        return;
    if (window->windowHandle() && QGuiApplication::focusWindow() == window->windowHandle())
        QApplication::setActiveWindow(window);
}

quint32 toColorValue(const QColor &color)
{
    return quint32(color.red()) | quint32(color.green()) << 8 | quint32(color.blue()) << 16;
}

} // namespace

QStringList QtNameFilters(const QList<FileFilter> &filters)
{
    // Qt reads the patterns from the parentheses at the end, so a group already in the description
    // is cut off first and the patterns are not listed twice.
    static const QRegularExpression trailingPatterns(QStringLiteral("\\s*\\([^()]*\\)\\s*$"));
    QStringList result;
    for (const FileFilter &filter : filters) {
        QStringList patterns;
        for (const QString &pattern : filter.patterns) {
            const QString local = pattern == QLatin1String("*.*") ? QStringLiteral("*") : pattern;
            if (!patterns.contains(local))
                patterns << local;
            if (local.toUpper() != local && !patterns.contains(local.toUpper()))
                patterns << local.toUpper();
        }
        // An entry without patterns would match nothing useful, so it shows every file.
        if (patterns.isEmpty())
            patterns << QStringLiteral("*");
        QString description = filter.description;
        description.remove(trailingPatterns);
        result << description + QStringLiteral(" (") + patterns.join(QLatin1Char(' '))
                + QLatin1Char(')');
    }
    return result;
}

FileDialogAnswer QtCommonDialogs::showFileDialog(const FileDialogRequest &request)
{
    // The owner can be destroyed while exec() runs its event loop; the guarded pointer then reads
    // as null afterwards.
    const QPointer<QWidget> owner = ownerWidget(request.owner);
    QFileDialog dialog(owner, request.title);
    dialog.setProxyModel(new ItalianFileColumns(&dialog));
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    if (request.save)
        dialog.setFileMode(QFileDialog::AnyFile);
    else if (request.flags & FileDialogFlag::AllowMultiSelect)
        dialog.setFileMode(QFileDialog::ExistingFiles);
    else
        dialog.setFileMode(QFileDialog::ExistingFile);
    // Qt asks before overwriting by default, so the question has to be switched off when the
    // caller did not request it.
    if (request.save && !(request.flags & FileDialogFlag::OverwritePrompt))
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (!request.defaultExtension.isEmpty())
        dialog.setDefaultSuffix(request.defaultExtension);

    const QStringList filters = QtNameFilters(request.filters);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        // filterIndex counts from 1. An index of 0 or less selects the first filter, and so does
        // one past the end: with 3 filters, 2 selects the second and 9 the first.
        dialog.selectNameFilter(filters.value(qMax(1, request.filterIndex) - 1, filters.first()));
    }
    // An absolute file name brings its own folder, which replaces initialFolder. A folder that
    // does not exist is skipped, leaving the dialog where Qt opens it.
    QString folder = request.initialFolder;
    const QFileInfo initial(request.fileName);
    if (!request.fileName.isEmpty() && initial.isAbsolute()) {
        folder = initial.absolutePath();
        dialog.selectFile(initial.fileName());
    }
    if (!folder.isEmpty() && QFileInfo(folder).isDir())
        dialog.setDirectory(folder);
    if (!request.fileName.isEmpty() && !initial.isAbsolute())
        dialog.selectFile(request.fileName);

    FitFileColumns(dialog);

    // The keyboard starts in the name box, where a typed name or path goes.
    QTimer::singleShot(0, &dialog, [&dialog] {
        // The name box is found by the object name Qt's own widget dialog gives it; if there is
        // none, the focus stays as it was.
        if (auto *name = dialog.findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
            name->setFocus(Qt::OtherFocusReason);
    });
    const int result = dialog.exec();
    // Queued rather than called, so that the events of the closing dialog are handled first. With
    // the owner as context, the call is dropped if the owner goes before it runs.
    if (owner)
        QTimer::singleShot(0, owner, [owner] { giveKeyboardBack(owner); });
    FileDialogAnswer answer;
    if (result != QDialog::Accepted)
        return answer;
    answer.accepted = true;
    answer.files = dialog.selectedFiles();
    // Back to counting from 1; a filter that is not in the list gives -1 + 1 = 0.
    answer.filterIndex = int(filters.indexOf(dialog.selectedNameFilter())) + 1;
    return answer;
}

// The request is loaded into a QPrinter, the dialog edits that printer, and the answer is read
// back from it. Nothing is printed here.
PrintDialogAnswer QtCommonDialogs::showPrintDialog(const PrintDialogRequest &request)
{
    PrintDialogAnswer answer;
    if (QPrinterInfo::availablePrinterNames().isEmpty()) {
        answer.result = PrintDialogAnswer::Result::NoPrinter;
        return answer;
    }
    QPrinter printer(QPrinter::HighResolution);
    // A printer that is no longer installed is passed over, and the dialog starts on the default
    // one.
    if (!request.printer.printerName.isEmpty()
        && QPrinterInfo::availablePrinterNames().contains(request.printer.printerName))
        printer.setPrinterName(request.printer.printerName);
    printer.setCopyCount(qMax(1, request.copies));
    printer.setPageOrientation(request.printer.orientation == 1 ? QPageLayout::Landscape
                                                                : QPageLayout::Portrait);
    printer.setColorMode(request.printer.colorMode == 1 ? QPrinter::GrayScale : QPrinter::Color);
    printer.setDuplex(request.printer.duplex == 1       ? QPrinter::DuplexLongSide
                          : request.printer.duplex == 2 ? QPrinter::DuplexShortSide
                                                        : QPrinter::DuplexNone);
    // A range is preset only if it is in order: 3 to 7 is taken, 7 to 3 or a start of 0 is not.
    if (request.fromPage > 0 && request.toPage >= request.fromPage)
        printer.setFromTo(request.fromPage, request.toPage);
    if (request.flags & PrintDialogFlag::PageNums)
        printer.setPrintRange(QPrinter::PageRange);

    QPrintDialog dialog(&printer, ownerWidget(request.owner));
    QAbstractPrintDialog::PrintDialogOptions options = dialog.options();
    // These request flags hide or forbid a choice while Qt's options offer it, hence the
    // negations.
    options.setFlag(QAbstractPrintDialog::PrintToFile,
                    !(request.flags & PrintDialogFlag::HidePrintToFile));
    options.setFlag(QAbstractPrintDialog::PrintSelection,
                    !(request.flags & PrintDialogFlag::NoSelection));
    options.setFlag(QAbstractPrintDialog::PrintPageRange,
                    !(request.flags & PrintDialogFlag::NoPageNums));
    dialog.setOptions(options);
    // A maxPage of 0 means that no limits are known, so Qt's own stay in force.
    if (request.maxPage > 0)
        dialog.setMinMax(qMax(1, request.minPage), request.maxPage);
    if (dialog.exec() != QDialog::Accepted)
        return answer;

    answer.result = PrintDialogAnswer::Result::Accepted;
    answer.minPage = request.minPage;
    answer.maxPage = request.maxPage;
    // Both range flags are cleared and then set again from what the user chose, so a choice preset
    // by the caller cannot survive beside a different one.
    answer.flags = request.flags & ~(PrintDialogFlag::PageNums | PrintDialogFlag::Selection);
    answer.fromPage = request.fromPage;
    answer.toPage = request.toPage;
    if (printer.printRange() == QPrinter::PageRange) {
        answer.flags |= PrintDialogFlag::PageNums;
        answer.fromPage = printer.fromPage();
        answer.toPage = printer.toPage();
    } else if (printer.printRange() == QPrinter::Selection) {
        answer.flags |= PrintDialogFlag::Selection;
    }
    answer.copies = printer.copyCount();
    answer.printer.printerName = printer.printerName();
    answer.printer.copies = printer.copyCount();
    // The comparison yields 1 for landscape and 0 for portrait, the same codes the request uses;
    // colorMode below works likewise, with 1 for greyscale.
    answer.printer.orientation = printer.pageLayout().orientation() == QPageLayout::Landscape;
    answer.printer.colorMode = printer.colorMode() == QPrinter::GrayScale;
    switch (printer.duplex()) {
    case QPrinter::DuplexLongSide:
        answer.printer.duplex = 1;
        break;
    case QPrinter::DuplexShortSide:
        answer.printer.duplex = 2;
        break;
    // Covers the automatic setting too, which has no code of its own here.
    default:
        answer.printer.duplex = 0;
        break;
    }
    return answer;
}

std::optional<quint32> QtCommonDialogs::showColorDialog(QObject *owner, quint32 color,
                                                        const QList<quint32> &customColors)
{
    // Qt keeps a fixed number of custom colours for the whole program; surplus entries are
    // ignored, and slots without an entry keep their earlier colour.
    for (int i = 0; i < customColors.size() && i < QColorDialog::customCount(); ++i)
        QColorDialog::setCustomColor(i, fromColorValue(customColors.at(i)));
    const QColor chosen = QColorDialog::getColor(fromColorValue(color), ownerWidget(owner));
    // Qt reports cancelling as an invalid colour.
    if (!chosen.isValid())
        return std::nullopt;
    return toColorValue(chosen);
}

std::optional<FontChoice> QtCommonDialogs::showFontDialog(QObject *owner, const FontChoice &initial,
                                                          int minSize, int maxSize)
{
    QFont font(initial.name);
    // Qt rejects point sizes of zero or less, so the font then keeps its default size.
    if (initial.size > 0)
        font.setPointSize(initial.size);
    font.setBold(initial.bold);
    font.setItalic(initial.italic);
    font.setUnderline(initial.underline);
    font.setStrikeOut(initial.strikethru);
    QFontDialog dialog(font, ownerWidget(owner));
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QFont chosen = dialog.selectedFont();
    // Starting from the initial choice keeps any field that is not overwritten below.
    FontChoice answer = initial;
    answer.name = chosen.family();
    answer.size = chosen.pointSize();
    // The dialog itself knows no limits, so the size is brought into range afterwards: with a
    // maximum of 72, a chosen 96 becomes 72. A limit of 0 or less is not applied.
    if (minSize > 0)
        answer.size = qMax(answer.size, minSize);
    if (maxSize > 0)
        answer.size = qMin(answer.size, maxSize);
    // Any weight above normal counts as bold, medium and semi-bold included.
    answer.bold = chosen.weight() > QFont::Normal;
    answer.italic = chosen.italic();
    answer.underline = chosen.underline();
    answer.strikethru = chosen.strikeOut();
    return answer;
}

// "\r\nScegli una\r\ncartella" becomes "Scegli una cartella": simplified() also trims the ends and
// joins runs of spaces.
QString FolderPickerTitle(const QString &prompt)
{
    return QString(prompt).replace(u'\r', u' ').replace(u'\n', u' ').simplified();
}

std::optional<QString> QtCommonDialogs::browseForFolder(QObject *owner, const QString &prompt,
                                                        const QString &initialFolder)
{
    // A missing or empty initial folder falls back to the user's home.
    const QString start = QFileInfo(initialFolder).isDir() ? initialFolder : QDir::homePath();
    QFileDialog dialog(ownerWidget(owner), FolderPickerTitle(prompt), start);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setProxyModel(new ItalianFileColumns(&dialog));
    FitFileColumns(dialog);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // value(0) gives an empty string for an empty list, which the test below treats as cancelling.
    const QString folder = dialog.selectedFiles().value(0);
    if (folder.isEmpty())
        return std::nullopt;
    return QDir::toNativeSeparators(folder);
}
