/*
 * Routes printing through one replaceable owner slot, with a fallback that knows no printers but
 * still writes print files. A print file is built in memory first, so a failed rendering never
 * reaches the output path.
 */
#include "PrinterSystem.h"

#include <QBuffer>

#include "CheckedSave.h"
#include "PageDocument.h"

PrinterSystem::~PrinterSystem() = default;

namespace {

// No printers: print files are written, a printer is never accessible.
class NoPrinters final : public PrinterSystem
{
public:
    QStringList printers() const override { return {}; }
    QString defaultPrinter() const override { return {}; }
    QSize defaultPaperTwips(const QString &) const override { return {}; }
    bool supportsA4(const QString &) const override { return false; }
    bool supportsPortrait(const QString &) const override { return false; }
    bool supportsCopies(const QString &) const override { return false; }
    int beginError(const QString &) const override
    {
        return PageDocument::ErrorPrinterNotAccessible;
    }
    bool showProperties(const QString &) override { return false; }
    int print(const PageDocument &document, const PrintJob &job) override
    {
        // Only the output file decides here; the job's printer name is ignored.
        if (job.outputFile.isEmpty())
            return PageDocument::ErrorPrinterNotAccessible;
        return writePrintFile(document, job);
    }
};

std::unique_ptr<PrinterSystem> &installed()
{
    static std::unique_ptr<PrinterSystem> system;
    return system;
}

} // namespace

int writePrintFile(const PageDocument &document, const PrintJob &job)
{
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    if (!document.writePdf(buffer, job.fromPage, job.toPage))
        return PageDocument::ErrorFile;
    buffer.close();
    return SaveWholeFile(job.outputFile, pdf) == 0 ? PageDocument::NoError
                                                   : PageDocument::ErrorFile;
}

PrinterSystem &printerSystem()
{
    // Static, so the returned reference outlives the call; a reference to an installed system
    // lasts only as long as its owner keeps it.
    static NoPrinters none;
    return installed() ? *installed() : none;
}

bool hasPrinterSystem()
{
    return bool(installed());
}

std::unique_ptr<PrinterSystem> setPrinterSystem(std::unique_ptr<PrinterSystem> system)
{
    // After the swap the parameter holds the former system, null if there was none, and the caller
    // owns it. Passing null brings the fallback back.
    std::swap(installed(), system);
    return system;
}
