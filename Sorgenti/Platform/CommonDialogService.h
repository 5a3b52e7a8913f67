#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

// The system's standard dialogs (open, save, print, colour, font, folder), reached through one
// service so that tests answer them from a script. The real form, on Qt's dialogs, lives with
// the windows; until it is installed every dialog is cancelled.

// Flags of the file dialogs, as callers pass them.
namespace FileDialogFlag {
enum : qint32 {
    OverwritePrompt = 0x2, // ask before replacing an existing file (save)
    HideReadOnly = 0x4,
    AllowMultiSelect = 0x200,
    PathMustExist = 0x800,
    FileMustExist = 0x1000, // open: only an existing file can be chosen
};
}

// Flags of the print dialog, as callers pass them.
namespace PrintDialogFlag {
enum : qint32 {
    Selection = 0x1, // out: the user chose the selection
    PageNums = 0x2, // out: the user chose a page range
    NoSelection = 0x4, // in: no choice of printing only the selection
    NoPageNums = 0x8, // in: no page range
    Collate = 0x10,
    UseDevModeCopiesAndCollate = 0x40000, // the printer keeps copies and collation itself
    HidePrintToFile = 0x100000,
};
}

// One entry of a file dialog's filter list: "Questionari (*.qrl)" with its patterns.
struct FileFilter
{
    QString description;
    QStringList patterns; // "*.qrl"; "*.*" stands for every file
    bool operator==(const FileFilter &) const = default;
};

// The filter list callers write: descriptions and patterns in turn, separated by "|", several
// patterns of one entry separated by ";".
QList<FileFilter> ParseFileFilter(const QString &filter);

struct FileDialogRequest
{
    bool save = false;
    QPointer<QObject> owner;
    QString title;
    QString fileName; // initial name
    QString initialFolder;
    QString defaultExtension;
    QList<FileFilter> filters;
    int filterIndex = 0; // 1-based; 0 the first
    qint32 flags = 0;
};

struct FileDialogAnswer
{
    bool accepted = false;
    QStringList files; // absolute paths; several only with AllowMultiSelect
    int filterIndex = 0; // 1-based
};

// The printer a print dialog starts on and the one chosen in it.
struct PrinterChoice
{
    QString printerName; // empty: the system's default printer
    int copies = 1;
    int duplex = 0; // 0 one side, 1 long edge, 2 short edge
    int orientation = 0; // 0 portrait, 1 landscape
    int colorMode = 0; // 0 colour, 1 greyscale
    bool operator==(const PrinterChoice &) const = default;
};

// The printer every print job of the program goes to, as the print dialog leaves it.
PrinterChoice &CurrentPrinter();

struct PrintDialogRequest
{
    QPointer<QObject> owner;
    qint32 flags = 0;
    int fromPage = 0;
    int toPage = 0;
    int minPage = 0;
    int maxPage = 0;
    int copies = 0;
    PrinterChoice printer;
};

struct PrintDialogAnswer
{
    enum class Result { Accepted, Cancelled, NoPrinter };
    Result result = Result::Cancelled;
    qint32 flags = 0;
    int fromPage = 0;
    int toPage = 0;
    int minPage = 0;
    int maxPage = 0;
    int copies = 0;
    PrinterChoice printer;
};

struct FontChoice
{
    QString name;
    int size = 0; // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikethru = false;
    quint32 color = 0; // 0x00BBGGRR
    bool operator==(const FontChoice &) const = default;
};

class CommonDialogService
{
public:
    virtual ~CommonDialogService();

    virtual FileDialogAnswer showFileDialog(const FileDialogRequest &request) = 0;
    virtual PrintDialogAnswer showPrintDialog(const PrintDialogRequest &request) = 0;
    // color and the custom colours are 0x00BBGGRR; no value when cancelled.
    virtual std::optional<quint32> showColorDialog(QObject *owner, quint32 color,
                                                   const QList<quint32> &customColors)
        = 0;
    // minSize and maxSize 0: no limit; no value when cancelled.
    virtual std::optional<FontChoice> showFontDialog(QObject *owner, const FontChoice &initial,
                                                     int minSize, int maxSize)
        = 0;
    // The chosen folder; no value when cancelled. A start folder that does not exist opens the
    // picker at its default place.
    virtual std::optional<QString> browseForFolder(QObject *owner, const QString &prompt,
                                                   const QString &initialFolder)
        = 0;
};

CommonDialogService &commonDialogs();
// Installs a service (null: the one that cancels everything); answers the previous one.
std::unique_ptr<CommonDialogService> setCommonDialogs(std::unique_ptr<CommonDialogService> service);
