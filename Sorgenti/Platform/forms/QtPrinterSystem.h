#pragma once

#include "Platform/PrinterSystem.h"

// The system's printers through Qt's printing support (the print queue of CUPS on Linux). A print
// file is a PDF written by QPrinter; it reaches its name only once it is whole.
class QtPrinterSystem final : public PrinterSystem
{
public:
    QStringList printers() const override;
    QString defaultPrinter() const override;
    QSize defaultPaperTwips(const QString &printer) const override;
    bool supportsA4(const QString &printer) const override;
    bool supportsPortrait(const QString &printer) const override;
    bool supportsCopies(const QString &printer) const override;
    int beginError(const QString &printer) const override;
    bool showProperties(const QString &printer) override;
    int print(const PageDocument &document, const PrintJob &job) override;
};

// Installs QtPrinterSystem unless a printer system is installed already.
void installQtPrinterSystemIfNone();
