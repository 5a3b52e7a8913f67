/*
 * Answers questions about the installed printers by name and prints a PageDocument on one of them.
 * Printer queries look the name up afresh, so an unknown name shows as a null QPrinterInfo.
 * print() sets up a QPrinter, lets the print dialog change it if the job asks for that, and then
 * either hands over to writePrintFile() or paints through paintPages(). Pages are measured in
 * twips, 1440 to the inch and 20 to the point.
 */
#include "QtPrinterSystem.h"

#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>

#include "Platform/PageDocument.h"
#include "Platform/Units.h"

namespace {

// QPageSize describes the upright sheet and the orientation turns it, so a landscape page has its
// sides swapped first: 16838 by 11906 twips becomes a sheet of 595.3 by 841.9 points. Margins are
// zero because the page content is placed from the paper's corner.
QPageLayout layoutOf(const PageDocument &document)
{
    const QPageSize size = document.paperSize() == PageDocument::PaperA4
        ? QPageSize(QPageSize::A4)
        : QPageSize(
            QSizeF(document.orientation() == 0 ? document.pageWidth() : document.pageHeight(),
                   document.orientation() == 0 ? document.pageHeight() : document.pageWidth())
                / 20.0,
            QPageSize::Point, QString(), QPageSize::ExactMatch);
    return QPageLayout(size,
                       document.orientation() == 0 ? QPageLayout::Portrait : QPageLayout::Landscape,
                       QMarginsF(0, 0, 0, 0));
}

// Paints the pages of the job onto a printer that has been set up for it.
int paintPages(const PageDocument &document, QPrinter &printer, int fromPage, int toPage)
{
    // Pages count from 1, and 0 leaves an end open. In a 10-page document, 8 to 20 prints 8 to 10,
    // and 0 to 0 prints everything.
    const int first = fromPage > 0 ? std::min(fromPage, document.pageCount()) : 1;
    const int last
        = toPage > 0 ? std::clamp(toPage, first, document.pageCount()) : document.pageCount();
    QPainter painter;
    if (!painter.begin(&printer))
        return PageDocument::ErrorPrinterNotAccessible;
    // Full-page printers put the origin at the paper's corner; one twip is resolution/1440 dots.
    const double scale = printer.resolution() / 1440.0;
    painter.scale(scale, scale);
    for (int page = first; page <= last; ++page) {
        // begin() has already opened the first sheet; a new page before it would leave a blank
        // one.
        if (page > first)
            printer.newPage();
        document.renderPage(painter, page);
    }
    return painter.end() ? PageDocument::NoError : PageDocument::ErrorPrinterNotAccessible;
}

} // namespace

QStringList QtPrinterSystem::printers() const
{
    return QPrinterInfo::availablePrinterNames();
}

QString QtPrinterSystem::defaultPrinter() const
{
    return QPrinterInfo::defaultPrinterName();
}

QSize QtPrinterSystem::defaultPaperTwips(const QString &printer) const
{
    const QPageSize size = QPrinterInfo::printerInfo(printer).defaultPageSize();
    if (!size.isValid())
        return {};
    // Qt holds A4 as 595 by 842 whole points, which would give 11900 by 16840 twips, so the closer
    // size is written out.
    if (size.id() == QPageSize::A4)
        return QSize(11906, 16838);
    // US Letter, 612 by 792 points, gives 12240 by 15840.
    const QSizeF inPoints = size.size(QPageSize::Point);
    return QSize(int(roundHalfEven(inPoints.width() * 20)),
                 int(roundHalfEven(inPoints.height() * 20)));
}

bool QtPrinterSystem::supportsA4(const QString &printer) const
{
    const QPrinterInfo info = QPrinterInfo::printerInfo(printer);
    if (info.isNull())
        return false;
    // A printer that takes custom sizes can be given A4 even if its list lacks it.
    if (info.supportsCustomPageSizes())
        return true;
    for (const QPageSize &size : info.supportedPageSizes()) {
        if (size.id() == QPageSize::A4)
            return true;
    }
    return false;
}

// Being installed is the whole test here, as it is for supportsCopies().
bool QtPrinterSystem::supportsPortrait(const QString &printer) const
{
    return !QPrinterInfo::printerInfo(printer).isNull();
}

bool QtPrinterSystem::supportsCopies(const QString &printer) const
{
    return !QPrinterInfo::printerInfo(printer).isNull();
}

int QtPrinterSystem::beginError(const QString &printer) const
{
    const QPrinterInfo info = QPrinterInfo::printerInfo(printer);
    if (info.isNull())
        return PageDocument::ErrorPrinterNotAccessible;
    if (info.state() == QPrinter::Error)
        return PageDocument::ErrorPrinterOffline;
    return PageDocument::NoError;
}

bool QtPrinterSystem::showProperties(const QString &printer)
{
    if (QPrinterInfo::printerInfo(printer).isNull())
        return false;
    QPrinter qprinter(QPrinterInfo::printerInfo(printer), QPrinter::HighResolution);
    QPageSetupDialog dialog(&qprinter);
    dialog.exec();
    // True means the printer was found, whether or not the dialog was confirmed.
    return true;
}

int QtPrinterSystem::print(const PageDocument &document, const PrintJob &job)
{
    // A print file holds the pages as a PDF, whatever the printer.
    if (!job.outputFile.isEmpty())
        return writePrintFile(document, job);
    QPrinter printer(QPrinter::HighResolution);
    if (!job.printer.isEmpty())
        printer.setPrinterName(job.printer);
    // paintPages() relies on this: without full-page mode the origin would move in by the
    // printer's margins.
    printer.setFullPage(true);
    printer.setPageLayout(layoutOf(document));
    printer.setDocName(job.documentName);
    printer.setCopyCount(std::max(1, job.copies));
    int fromPage = job.fromPage;
    int toPage = job.toPage;
    if (fromPage > 0 || toPage > 0) {
        printer.setPrintRange(QPrinter::PageRange);
        // An open end becomes a real page number, since Qt needs both: from 3 with no end in a
        // 10-page document gives 3 to 10.
        printer.setFromTo(std::max(1, fromPage), toPage > 0 ? toPage : document.pageCount());
    }

    // Without a name or a dialog nobody has chosen a printer, so the job is refused instead of
    // going to the default one.
    if (job.printer.isEmpty() && !job.prompt)
        return PageDocument::ErrorPrinterNotAccessible;
    if (job.prompt) {
        QPrintDialog dialog(&printer);
        dialog.setMinMax(1, document.pageCount());
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
        if (dialog.exec() != QDialog::Accepted)
            return PageDocument::ErrorCancelled;
        // The dialog's choice replaces the job's range; anything but a page range resets it to the
        // whole document.
        if (printer.printRange() == QPrinter::PageRange) {
            fromPage = printer.fromPage();
            toPage = printer.toPage();
        } else {
            fromPage = 0;
            toPage = 0;
        }
        // Printing to a file chosen in the dialog takes the same route as a job with an output
        // file, carrying over the range just chosen.
        if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
            PrintJob toFile = job;
            toFile.outputFile = printer.outputFileName();
            toFile.prompt = false;
            toFile.fromPage = fromPage;
            toFile.toPage = toPage;
            return writePrintFile(document, toFile);
        }
    } else if (QPrinterInfo::printerInfo(job.printer).isNull()) {
        return PageDocument::ErrorPrinterNotAccessible;
    }
    return paintPages(document, printer, fromPage, toPage);
}

void installQtPrinterSystemIfNone()
{
    if (!hasPrinterSystem())
        setPrinterSystem(std::make_unique<QtPrinterSystem>());
}
