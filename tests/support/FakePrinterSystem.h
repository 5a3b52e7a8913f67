#pragma once

#include <QList>
#include <QSize>

#include "Platform/PageDocument.h"
#include "Platform/PrinterSystem.h"

// Printers for tests: a list of names and what they refuse. Jobs are recorded with the number of
// pages they would print; a job for a print file writes the file as the real system does.
class FakePrinterSystem final : public PrinterSystem
{
public:
    struct Delivered
    {
        PrintJob job;
        int pages = 0;
    };

    QStringList names = {QStringLiteral("Ufficio")};
    bool refuseCopies = false;
    bool refuseA4 = false;
    bool refusePortrait = false;
    int failBegin = 0; // the code beginning a document on any printer gives
    int failPrint = 0; // the code printing gives
    bool cancelPrompt = false;
    QSize paper = QSize(12240, 15840); // Letter, the printer's own choice
    QList<Delivered> delivered;

    QStringList printers() const override { return names; }
    QString defaultPrinter() const override { return names.value(0); }
    QSize defaultPaperTwips(const QString &) const override
    {
        return refuseA4 ? paper : QSize(11906, 16838);
    }
    bool supportsA4(const QString &) const override { return !refuseA4; }
    bool supportsPortrait(const QString &) const override { return !refusePortrait; }
    bool supportsCopies(const QString &) const override { return !refuseCopies; }
    int beginError(const QString &) const override { return failBegin; }
    bool showProperties(const QString &printer) override { return names.contains(printer); }
    int print(const PageDocument &document, const PrintJob &job) override
    {
        if (job.prompt && cancelPrompt)
            return PageDocument::ErrorCancelled;
        if (failPrint)
            return failPrint;
        if (!job.outputFile.isEmpty()) {
            if (const int code = writePrintFile(document, job))
                return code;
        }
        const int first = job.fromPage > 0 ? job.fromPage : 1;
        const int last = job.toPage > 0 ? job.toPage : document.pageCount();
        delivered.append({job, std::max(0, last - first + 1)});
        return PageDocument::NoError;
    }
};

// Installs a fake for the lifetime of the object and puts the previous system back.
class FakePrinters
{
public:
    FakePrinters()
        : m_fake(new FakePrinterSystem)
        , m_previous(setPrinterSystem(std::unique_ptr<PrinterSystem>(m_fake)))
    { }
    ~FakePrinters() { setPrinterSystem(std::move(m_previous)); }
    FakePrinters(const FakePrinters &) = delete;
    FakePrinters &operator=(const FakePrinters &) = delete;

    FakePrinterSystem *operator->() { return m_fake; }
    FakePrinterSystem &operator*() { return *m_fake; }

private:
    FakePrinterSystem *m_fake;
    std::unique_ptr<PrinterSystem> m_previous;
};
