/*
 * Supplies the program with one replaceable set of standard dialogs, one shared printer choice and
 * the parser for filter strings. A function-local static holds the installed service and starts
 * with one that cancels every request, so commonDialogs() has an object to answer from the first
 * call. A reference taken from it lasts only until the service it names is destroyed after a
 * replacement.
 */
#include "CommonDialogService.h"

CommonDialogService::~CommonDialogService() = default;

QList<FileFilter> ParseFileFilter(const QString &filter)
{
    QList<FileFilter> filters;
    if (filter.isEmpty())
        return filters;
    const QStringList parts = filter.split(QLatin1Char('|'));
    // Takes the parts in pairs: "Testi|*.txt;*.text|Tutti|*.*" gives two entries, the first with
    // two patterns. An odd last part is left for the check below.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        FileFilter entry;
        entry.description = parts.at(i);
        for (const QString &pattern : parts.at(i + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts))
            entry.patterns << pattern.trimmed();
        filters << entry;
    }
    // A description without its pattern list still names an entry.
    if (parts.size() % 2 == 1 && !parts.last().isEmpty())
        filters << FileFilter {parts.last(), {}};
    return filters;
}

PrinterChoice &CurrentPrinter()
{
    static PrinterChoice printer;
    return printer;
}

namespace {

class CancellingDialogs final : public CommonDialogService
{
public:
    FileDialogAnswer showFileDialog(const FileDialogRequest &) override { return {}; }
    PrintDialogAnswer showPrintDialog(const PrintDialogRequest &) override { return {}; }
    std::optional<quint32> showColorDialog(QObject *, quint32, const QList<quint32> &) override
    {
        return std::nullopt;
    }
    std::optional<FontChoice> showFontDialog(QObject *, const FontChoice &, int, int) override
    {
        return std::nullopt;
    }
    std::optional<QString> browseForFolder(QObject *, const QString &, const QString &) override
    {
        return std::nullopt;
    }
};

std::unique_ptr<CommonDialogService> &installed()
{
    static std::unique_ptr<CommonDialogService> service = std::make_unique<CancellingDialogs>();
    return service;
}

} // namespace

CommonDialogService &commonDialogs()
{
    return *installed();
}

std::unique_ptr<CommonDialogService> setCommonDialogs(std::unique_ptr<CommonDialogService> service)
{
    if (!service)
        service = std::make_unique<CancellingDialogs>();
    // After the swap the parameter holds the previous service, whose ownership passes to the
    // caller.
    installed().swap(service);
    return service;
}
