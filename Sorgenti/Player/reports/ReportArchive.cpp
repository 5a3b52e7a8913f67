#include "ReportArchive.h"

#include "ReportFileWait.h"

#include "Platform/ArchiveLock.h"
#include "Platform/ZipArchive.h"
#include "core/AppFolders.h"
#include "core/NumericValue.h"
#include "core/PlayerSettings.h"
#include "core/QuestionnaireArchive.h"
#include "core/ShowZipError.h"
#include "engine/EngineClock.h"
#include "engine/RandomSource.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Enough fresh draws to get past any run of taken names; a million numbers share a second.
constexpr int MaxDraws = 1000;

int codeForErrno(int error)
{
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        return ZipResult::DiskFull;
    case EACCES:
    case EPERM:
    case EROFS:
        return ZipResult::WriteProtected;
    case ENOENT:
    case ENOTDIR:
        return ZipResult::ArchiveNotFound;
    case EWOULDBLOCK:
        return ZipResult::Busy;
    default:
        return ZipResult::WriteError;
    }
}

// The wait for another player's add: the setting TimeOut, as the shared report files wait.
int lockWaitMs()
{
    return int(std::clamp<qint64>(qint64(ReportWaitLimit()) * 10, 0, 3600 * 1000));
}

// Creates the file exclusively (owner read and write); the errno, or 0.
int createExclusively(const QString &path, mode_t mode)
{
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
    if (fd < 0)
        return errno;
    ::close(fd);
    return 0;
}

// A fresh temporary document: a drawn name whose file this call created. Empty on failure, with
// error the errno.
QString reserveTempDocument(int &error)
{
    error = 0;
    for (int i = 0; i < MaxDraws; ++i) {
        const QString name = MakeTempPrintFileName();
        error = createExclusively(JoinPath(TempFolder(), name), 0600);
        if (error == 0)
            return name;
        if (error != EEXIST)
            return {};
    }
    return {};
}

bool holdsName(const QStringList &entries, const QString &name)
{
    return std::any_of(entries.begin(), entries.end(), [&name](const QString &entry) {
        return ZipArchive::safeTitle(entry).compare(name, Qt::CaseInsensitive) == 0;
    });
}

qint64 fileSize(const QString &path)
{
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? qint64(st.st_size) : -1;
}

// Under the lock: the archive's entries, an empty file (a new archive) having none.
int readEntryNames(ZipArchive &zip, const QString &archive, QStringList &names)
{
    names.clear();
    if (fileSize(archive) == 0)
        return ZipResult::Ok;
    int code = zip.open(archive);
    if (code == ZipResult::Ok)
        names = zip.entryNames(&code);
    return code;
}

// Renames the temporary document to a name the archive does not hold; false with code set.
bool drawFreeName(const QStringList &entries, QString &documentName, int &code)
{
    for (int i = 0; i < MaxDraws && holdsName(entries, documentName); ++i) {
        int error = 0;
        const QString fresh = reserveTempDocument(error);
        if (fresh.isEmpty()) {
            code = codeForErrno(error);
            return false;
        }
        if (holdsName(entries, fresh)) {
            ::unlink(QFile::encodeName(JoinPath(TempFolder(), fresh)).constData());
            continue;
        }
        const QByteArray from = QFile::encodeName(JoinPath(TempFolder(), documentName));
        const QByteArray to = QFile::encodeName(JoinPath(TempFolder(), fresh));
        if (::rename(from.constData(), to.constData()) != 0) {
            code = codeForErrno(errno);
            ::unlink(to.constData());
            return false;
        }
        documentName = fresh;
    }
    if (holdsName(entries, documentName)) {
        code = ZipResult::WriteError;
        return false;
    }
    return true;
}

} // namespace

QString MakeTempPrintFileName(const QDateTime &now, RandomSource &random)
{
    const int number = drawPosition(random, 999999);
    return now.toString(QStringLiteral("MM"))
        + QStringLiteral("%1").arg(number, 6, 10, QLatin1Char('0'))
        + now.toString(QStringLiteral("mmss")) + QStringLiteral(".vsp");
}

QString MakeTempPrintFileName()
{
    return MakeTempPrintFileName(engineClock().now(), randomSource());
}

bool PackReportArchive(const QString &archivePath, QString &documentName)
{
    ZipArchive &zip = AppZip();
    // A link at the report's path is refused (NotAnArchive, as a folder or a device there is):
    // the file it points to is another program's and stays as it is.
    zip.setLinksFollowed(false);
    const auto finish = [&zip](int code) {
        zip.setLinksFollowed(true);
        zip.setPassword(QString());
        zip.idle();
        if (code != ZipResult::Ok)
            ShowZipError(code);
        return code == ZipResult::Ok;
    };

    // A missing archive is created empty first, so that there is a file to lock; only the
    // player whose exclusive create made it may remove it again.
    bool created = false;
    QString archive;
    int code = ZipArchive::resolveArchivePath(archivePath, archive, /*followLinks=*/false);
    if (code == ZipResult::ArchiveNotFound && !archivePath.isEmpty()) {
        const int error = createExclusively(archivePath, 0666);
        if (error != 0 && error != EEXIST)
            return finish(codeForErrno(error));
        created = error == 0;
        code = ZipArchive::resolveArchivePath(archivePath, archive, /*followLinks=*/false);
    }
    if (code != ZipResult::Ok)
        return finish(code);

    // The add runs under the lock; its error box only once the lock is released, since a box
    // left open would keep every other player of the class waiting.
    const auto add = [&]() -> int {
        const int stale = StaleLockSeconds();
        const ArchiveLock lock(archive, lockWaitMs(), stale);
        if (!lock.isLocked()) {
            // Another player that holds the lock goes on with the file; where nobody can take
            // it (a full disk, a folder not writable), the file made here goes again.
            if (lock.error() != EWOULDBLOCK && created && fileSize(archive) == 0)
                ::unlink(QFile::encodeName(archive).constData());
            return codeForErrno(lock.error());
        }
        ZipArchive::removeLeftoverCopies(archive, stale);

        zip.setPassword(ArchivePassword());
        QStringList entries;
        int result = readEntryNames(zip, archive, entries);
        if (result == ZipResult::Ok && drawFreeName(entries, documentName, result)) {
            zip.open(archive);
            // A player stopped past the stale age, whose lock another player took over, puts
            // nothing in place: it reads the entries again under a new lock.
            zip.setCommitCheck([&lock] { return lock.isStillHeld(); });
            result = zip.addFile(QLatin1Char('"') + JoinPath(TempFolder(), documentName)
                                     + QLatin1Char('"'),
                                 /*emptyFileIsNewArchive=*/true);
            zip.setCommitCheck({});
        }
        // The empty archive made for a first add that failed goes again, while still locked.
        if (result != ZipResult::Ok && result != ZipResult::LockLost && created
            && fileSize(archive) == 0)
            ::unlink(QFile::encodeName(archive).constData());
        return result;
    };
    do {
        code = add();
    } while (code == ZipResult::LockLost);
    return finish(code);
}

QString SaveReportArchive(const QString &path, const ReportDocumentMaker &makeDocument)
{
    if (!EnsureTempFolder()) {
        ShowZipError(ZipResult::WriteError);
        return {};
    }
    int error = 0;
    QString documentName = reserveTempDocument(error);
    if (documentName.isEmpty()) {
        ShowZipError(codeForErrno(error));
        return {};
    }
    QString temporary = JoinPath(TempFolder(), documentName);
    // A document that was not made leaves no file to pack: the add then fails like any other.
    if (!makeDocument || !makeDocument(temporary) || fileSize(temporary) <= 0)
        ::unlink(QFile::encodeName(temporary).constData());
    const bool packed = PackReportArchive(path, documentName);
    ::unlink(QFile::encodeName(JoinPath(TempFolder(), documentName)).constData());
    return packed ? path : QString();
}
