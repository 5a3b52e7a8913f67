#include "ReportFiles.h"

#include "core/DriveMap.h"
#include "core/QuestionnaireRecords.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool isSeparator(QChar c)
{
    return c == QLatin1Char('\\') || c == QLatin1Char('/');
}

int lastSeparator(const QString &path)
{
    return qMax(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')));
}

QByteArray nativePath(const QString &path)
{
    return QFile::encodeName(path);
}

enum class CreateResult { Created, Exists, Failed };

// Creates path exclusively, 0666 less the umask as the reports themselves (a reserved name
// becomes the report); on success the new file's identity is written to created.
CreateResult createExclusive(const QString &path, struct stat *created)
{
    const int fd
        = ::open(nativePath(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return errno == EEXIST ? CreateResult::Exists : CreateResult::Failed;
    const bool known = created && ::fstat(fd, created) == 0;
    ::close(fd);
    if (created && !known)
        created->st_ino = 0;
    return CreateResult::Created;
}

// Only a regular file counts, reached without following a link: a report is never written
// through a link into a file elsewhere, nor into a device or a pipe. The look before the open
// keeps a device from being opened at all; the look after it, at the very file opened.
bool existingFileWritable(const QString &path)
{
    const QByteArray native = nativePath(path);
    struct stat info;
    if (::lstat(native.constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    const int fd = ::open(native.constData(),
                          O_WRONLY | O_APPEND | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return false;
    const bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    ::close(fd);
    return regular;
}

bool somethingExists(const QString &path)
{
    struct stat info;
    return ::lstat(nativePath(path).constData(), &info) == 0;
}

} // namespace

QString ReportDefaultExtension(int kind)
{
    switch (ReportKind(kind)) {
    case ReportKind::Archive:
        return QStringLiteral("rpt");
    case ReportKind::Text:
    case ReportKind::DelimitedText:
        return QStringLiteral("txt");
    case ReportKind::Html:
        return QStringLiteral("htm");
    }
    return {};
}

QString ReportFileTitle(const QString &path)
{
    return path.mid(lastSeparator(path) + 1);
}

QString ReportFolderPart(const QString &path)
{
    const int at = lastSeparator(path);
    return at < 0 ? QString() : path.left(at);
}

QString ToLocalReportPath(const QString &path)
{
    QString local = path;
    local.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return local;
}

QString JoinReportPath(const QString &folder, const QString &fileName)
{
    if (folder.isEmpty())
        return fileName;
    if (isSeparator(folder.back()))
        return folder + fileName;
    return folder + QLatin1Char('/') + fileName;
}

bool CanWriteFile(const QString &path)
{
    if (path.trimmed().isEmpty() || IsWindowsPath(path) || isSeparator(path.back()))
        return false;
    // Two rounds: a file that another player creates between the two tests is then tested as
    // an existing file.
    for (int round = 0; round < 2; ++round) {
        if (somethingExists(path))
            return existingFileWritable(path);
        struct stat created;
        switch (createExclusive(path, &created)) {
        case CreateResult::Failed:
            return false;
        case CreateResult::Exists:
            continue;
        case CreateResult::Created: {
            struct stat now;
            const QByteArray native = nativePath(path);
            if (created.st_ino != 0 && ::lstat(native.constData(), &now) == 0
                && now.st_dev == created.st_dev && now.st_ino == created.st_ino && now.st_size == 0)
                ::unlink(native.constData());
            return true;
        }
        }
    }
    return false;
}

QString MakeUniqueFileName(QString &name, ReservedFileName *reservation)
{
    if (reservation)
        *reservation = ReservedFileName();
    // The counter goes before the title's last full stop; a full stop in a folder does not count.
    int dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot <= lastSeparator(name))
        dot = -1;
    const QString head = dot < 0 ? name : name.left(dot);
    const QString extension = dot < 0 ? QString() : name.mid(dot);
    QString candidate = name;
    QString firstFree;
    for (qint64 counter = 0; counter <= 0x7fffffff; ++counter) {
        if (counter > 0)
            candidate = head + QString::number(counter) + extension;
        if (somethingExists(candidate))
            continue;
        if (firstFree.isEmpty())
            firstFree = candidate;
        struct stat created;
        switch (createExclusive(candidate, &created)) {
        case CreateResult::Created:
            name = candidate;
            if (reservation && created.st_ino != 0)
                *reservation = {candidate, quint64(created.st_dev), quint64(created.st_ino)};
            return name;
        case CreateResult::Exists:
            continue;
        case CreateResult::Failed:
            name = firstFree;
            return name;
        }
    }
    return name;
}

void ReleaseUnusedReservation(const ReservedFileName &reservation)
{
    if (reservation.path.isEmpty() || reservation.inode == 0)
        return;
    const QByteArray native = nativePath(reservation.path);
    struct stat now;
    if (::lstat(native.constData(), &now) == 0 && S_ISREG(now.st_mode) && now.st_size == 0
        && quint64(now.st_dev) == reservation.device && quint64(now.st_ino) == reservation.inode)
        ::unlink(native.constData());
}
