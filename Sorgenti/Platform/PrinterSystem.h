#pragma once

#include <QSize>
#include <QString>
#include <QStringList>

#include <memory>

class PageDocument;

// One delivery of a finished page document to a printer or to a print file.
struct PrintJob
{
    QString printer; // the device; empty for a print file without a printer
    QString outputFile; // not empty: the pages go into this file (a PDF) instead of the printer
    QString documentName; // the name the print queue shows
    int copies = 1;
    int fromPage = 0; // 0: from the first page
    int toPage = 0; // 0: to the last page
    bool prompt = false; // the user chooses the printer, copies and pages first
};

// The printers of the system as a page document sees them. The program installs the one built on
// Qt's printing support; tests install a fake that refuses what a printer may refuse.
class PrinterSystem
{
public:
    virtual ~PrinterSystem();

    virtual QStringList printers() const = 0;
    virtual QString defaultPrinter() const = 0;
    // Paper of the printer's own choice, in twips (portrait).
    virtual QSize defaultPaperTwips(const QString &printer) const = 0;
    virtual bool supportsA4(const QString &printer) const = 0;
    virtual bool supportsPortrait(const QString &printer) const = 0;
    // False when the printer cannot make copies itself (the caller then prints the pages again).
    virtual bool supportsCopies(const QString &printer) const = 0;
    // Whether a document can begin on the printer: 0, or the error code of the page document
    // (3 or 4 for a printer that is not accessible).
    virtual int beginError(const QString &printer) const = 0;
    // The printer's own properties dialog; false when there is none.
    virtual bool showProperties(const QString &printer) = 0;
    // Delivers the document: 0, or an error code of the page document. A prompt the user cancels
    // delivers nothing and answers PageDocument::ErrorCancelled.
    virtual int print(const PageDocument &document, const PrintJob &job) = 0;
};

// The installed printers. Until a system is installed there is none: print files are still
// written (as PDF), and printing to a printer fails as not accessible.
PrinterSystem &printerSystem();
bool hasPrinterSystem();
std::unique_ptr<PrinterSystem> setPrinterSystem(std::unique_ptr<PrinterSystem> system);

// Writes the pages of the job into its output file as a PDF, whole or not at all, as a report
// file is written (SaveWholeFile): an earlier file stays as it was when writing fails and keeps
// its permissions, a new one gets 0666 less the umask. 0 or PageDocument::ErrorFile.
int writePrintFile(const PageDocument &document, const PrintJob &job);
