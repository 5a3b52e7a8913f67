/*
 * Deletes files, cuts and cleans file names, and turns file errors into messages. Both delete
 * functions hand their result to toldDeleted(), which shows the message if the caller wants one.
 * For errors, FileErrorFromErrno() and FileErrorOf() translate a system or Qt error into the
 * program's own numbers, and PromptRetryOnFileError() shows the text for such a number. It only
 * answers whether the user wants another try; repeating the step is up to the caller.
 */
#include "Files.h"

#include "AppFolders.h"
#include "Platform/MessageService.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>

namespace {

bool isPattern(const QString &title)
{
    return title.contains(QLatin1Char('*')) || title.contains(QLatin1Char('?'));
}

// Deletes the files and links of the working folder whose names match mask, the way the
// original system matched: letter case ignored, and "*.*" standing for every name.
bool deleteWorkingFiles(const QString &folder, const QString &mask)
{
    // Taken literally, "*.*" would ask for a dot in the name and miss a file called "README".
    const QString pattern = mask == QLatin1String("*.*") ? QStringLiteral("*") : mask;
    const QRegularExpression anchored(QRegularExpression::wildcardToRegularExpression(pattern),
                                      QRegularExpression::CaseInsensitiveOption);
    const QDir dir(folder);
    const QFileInfoList entries
        = dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    // Stays false when no name fits, so a mask without matches counts as a failed deletion.
    bool matched = false;
    for (const QFileInfo &entry : entries) {
        if (!anchored.match(entry.fileName()).hasMatch())
            continue;
        if (entry.isDir() && !entry.isSymLink())
            continue;
        // The first removal that fails ends the loop: earlier matches are gone by then and later
        // ones stay.
        matched = true;
        // QFile::remove unlinks a link itself, never its target.
        if (!QFile::remove(entry.filePath()))
            return false;
    }
    return matched;
}

bool deleteOne(const QString &path)
{
    const QFileInfo info(path);
    // Folders are refused, but a link to a folder goes on and is removed as a link.
    if (info.isDir() && !info.isSymLink())
        return false;
    // exists() follows links and answers false for one whose target is gone; the second test lets
    // such a link be deleted too.
    if (!info.exists() && !info.isSymLink())
        return false;
    return QFile::remove(path);
}

} // namespace

bool FileExists(const QString &path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    // A folder also counts, and so does a link whose target is missing, since its name is taken.
    return info.exists() || info.isSymLink();
}

namespace {

bool toldDeleted(bool deleted, const QString &pathOrMask, bool showError)
{
    if (!deleted && showError) {
        MsgBox(QStringLiteral("Impossibile eliminare il (i) file(s) %1. Il disco (o il file) "
                              "potrebbe essere di sola lettura.")
                   .arg(pathOrMask));
    }
    return deleted;
}

} // namespace

bool DeleteFiles(const QString &pathOrMask, bool showError)
{
    const QFileInfo info(pathOrMask);
    const QString title = info.fileName();
    bool deleted = false;
    // A mask is expanded only in the working folder. Anywhere else "a*.txt" is the literal name of
    // one file, so a stray mask cannot clear a user's folder. Both sides are cleaned first, so
    // that a closing separator or a "." step does not make equal folders differ.
    if (isPattern(title) && !pathOrMask.isEmpty()
        && QDir::cleanPath(info.absolutePath()) == QDir::cleanPath(TempFolder())) {
        deleted = deleteWorkingFiles(info.absolutePath(), title);
    } else {
        deleted = !pathOrMask.isEmpty() && deleteOne(pathOrMask);
    }
    return toldDeleted(deleted, pathOrMask, showError);
}

bool DeleteFileExactly(const QString &path, bool showError)
{
    // No mask is expanded here, so a name that contains "*" or "?" removes just the file called
    // that.
    return toldDeleted(!path.isEmpty() && deleteOne(path), path, showError);
}

QString GetFileTitle(const QString &path, bool alsoForwardSlash)
{
    // Without a separator lastIndexOf() gives -1 and the whole text is kept. For "C:\a/b.txt" this
    // leaves "a/b.txt", which the next step shortens to "b.txt" when forward slashes count as
    // well.
    QString result = path.mid(path.lastIndexOf(QLatin1Char('\\')) + 1);
    if (alsoForwardSlash)
        result = result.mid(result.lastIndexOf(QLatin1Char('/')) + 1);
    return result;
}

QString MakeValidFileName(QString &text)
{
    // The caller's own text is trimmed too, but keeps its forbidden characters; only the returned
    // name loses them. From " a:b " the caller's text becomes "a:b" and the result is "ab".
    text = text.trimmed();
    static const QString forbidden = QStringLiteral("\\/:*?<>|\"");
    QString kept;
    kept.reserve(text.size());
    for (const QChar c : std::as_const(text)) {
        if (!forbidden.contains(c))
            kept += c;
    }
    // "." and ".." name a folder here, never a file.
    if (kept.isEmpty() || kept == QLatin1String(".") || kept == QLatin1String(".."))
        return QStringLiteral("Senza titolo");
    return kept;
}

// Expects the errno value of the failed call, which has to be saved before another system call can
// overwrite it. Several causes share a number: missing rights and a read-only file system both
// give PermissionDenied.
int FileErrorFromErrno(int systemError)
{
    switch (systemError) {
    case ENOMEM:
        return FileError::OutOfMemory;
    case ENAMETOOLONG:
    case EINVAL:
    case EILSEQ:
        return FileError::BadFileName;
    case ENOENT:
        return FileError::FileNotFound;
    case ETXTBSY:
    case EBUSY:
        return FileError::FileAlreadyOpen;
    case EIO:
        return FileError::DeviceIo;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return FileError::DiskFull;
    case EMFILE:
    case ENFILE:
        return FileError::TooManyFiles;
    case ENXIO:
    case ENODEV:
        return FileError::DeviceUnavailable;
    case EACCES:
    case EPERM:
    case EROFS:
        return FileError::PermissionDenied;
    case EAGAIN:
        return FileError::DriveNotReady;
    case EISDIR:
    case ELOOP:
        return FileError::PathFileAccess;
    case ENOTDIR:
        return FileError::PathNotFound;
    default:
        return FileError::PathFileAccess;
    }
}

int FileErrorOf(const QFileDevice &file)
{
    const QFileInfo info(file.fileName());
    switch (file.error()) {
    case QFileDevice::NoError:
        return 0;
    // Qt reports many causes as this one error, so the disk is asked afterwards. A missing file in
    // an existing folder gives FileNotFound, a missing folder PathNotFound. What exists and is no
    // folder is taken as a matter of rights.
    case QFileDevice::OpenError:
        if (!info.exists())
            return QFileInfo(info.absolutePath()).isDir() ? FileError::FileNotFound
                                                          : FileError::PathNotFound;
        if (info.isDir())
            return FileError::PathFileAccess;
        return FileError::PermissionDenied;
    case QFileDevice::PermissionsError:
        return FileError::PermissionDenied;
    case QFileDevice::ResourceError:
        return FileError::DiskFull;
    case QFileDevice::ReadError:
    case QFileDevice::WriteError:
    case QFileDevice::FatalError:
    case QFileDevice::PositionError:
    case QFileDevice::ResizeError:
        return FileError::DeviceIo;
    default:
        return FileError::PathFileAccess;
    }
}

bool PromptRetryOnFileError(int errorNumber, const QString &path, const QString &description)
{
    struct Entry
    {
        QString text;
        // Decides both the buttons shown and whether the answer can be true at all.
        bool retry;
        MessageIcon icon = MessageIcon::Warning;
    };
    // The path is joined on and not put in through arg(), so a "%1" inside a file name stays as it
    // is. The texts are read as UTF-8 because of their accented letters.
    auto named = [&path](const char *before, const char *after) {
        return QString::fromUtf8(before) + path + QString::fromUtf8(after);
    };
    Entry entry;
    switch (errorNumber) {
    case FileError::OutOfMemory:
        entry = {QStringLiteral("Impossibile continuare: la memoria è esaurita. Chiudi le altre "
                                "applicazioni e riprova."),
                 true, MessageIcon::Critical};
        break;
    case FileError::BadFileName:
        entry = {named("Il file ", " non ha un nome corretto."), false};
        break;
    case FileError::FileNotFound:
        entry = {named("Il file ", " non è stato trovato."), false};
        break;
    case FileError::FileAlreadyOpen:
        entry = {named("Il file ", " è già aperto."), false};
        break;
    case FileError::DeviceIo:
        entry = {QStringLiteral("Si è verificato un errore di input/ouput."), false};
        break;
    case FileError::DiskFull:
        entry = {QStringLiteral("Il disco selezionato è pieno."), true};
        break;
    case FileError::TooManyFiles:
        entry = {QStringLiteral("Troppi file aperti."), false};
        break;
    case FileError::DeviceUnavailable:
        entry = {QStringLiteral(" La periferica specificata non è stata trovata."), false};
        break;
    case FileError::PermissionDenied:
        entry = {QStringLiteral("Il permesso è stato negato. Il drive potrebbe essere protetto "
                                "dalla scrittura oppure il file potrebbe essere bloccato."),
                 true};
        break;
    case FileError::DriveNotReady:
        entry = {QStringLiteral("Il drive selezionato non è pronto."), true};
        break;
    case FileError::PathFileAccess:
        entry = {QStringLiteral(
                     "Si è verificato un errore di accesso al percorso o al drive specificato."),
                 false};
        break;
    case FileError::PathNotFound:
        entry = {QStringLiteral("Errore di sintassi. Il percorso specificato non è valido oppure "
                                "non è stato trovato."),
                 false};
        break;
    case FileError::InvalidFileFormat:
        entry = {named("Il formato del file ", " non è valido."), false};
        break;
    case FileError::InvalidPicture:
        entry = {named("Il formato dell'immagine ", " non è stato riconosciuto."), false};
        break;
    default:
        // Both values go into a single arg() call, so a "%1" or "%2" inside the description is not
        // replaced in turn.
        entry = {QStringLiteral("Errore non riconosciuto: %1.\r\n%2")
                     .arg(QString::number(errorNumber), description),
                 false};
        break;
    }
    const MessageAnswer answer = MsgBox(
        entry.text, entry.retry ? MessageButtons::RetryCancel : MessageButtons::Ok, entry.icon);
    // Another try is offered for conditions the user may be able to change, such as a full disk or
    // a drive that is not ready. For the others the message has just an OK button and the result
    // is false.
    return entry.retry && answer == MessageAnswer::Retry;
}
