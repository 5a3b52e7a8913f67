#include "CheckedSave.h"
#include "WholeWrite.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Compares the file's whole content with bytes, reading from the start of fd.
int compareContent(int fd, const QByteArray &bytes)
{
    QByteArray buffer(qsizetype(64 * 1024), Qt::Uninitialized);
    qint64 at = 0;
    for (;;) {
        const ssize_t n = ::pread(fd, buffer.data(), size_t(buffer.size()), off_t(at));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (n == 0)
            break;
        if (at + n > bytes.size()
            || std::memcmp(buffer.constData(), bytes.constData() + at, size_t(n)) != 0)
            return EIO;
        at += n;
    }
    return at == bytes.size() ? 0 : EIO;
}

} // namespace

int SaveWholeFile(const QString &path, const QByteArray &bytes, WholeFileSave how)
{
    QString target = path;
    const QFileInfo info(path);
    if (info.isSymLink()) {
        if (!how.followLinks)
            return ELOOP;
        target = info.canonicalFilePath();
        if (target.isEmpty())
            target = info.symLinkTarget(); // a dangling link: its target is created
    }
    const QByteArray nativeTarget = QFile::encodeName(target);
    struct stat existing;
    const bool exists = (how.followLinks ? ::stat(nativeTarget.constData(), &existing)
                                         : ::lstat(nativeTarget.constData(), &existing))
        == 0;
    if (exists && S_ISLNK(existing.st_mode))
        return ELOOP; // put there since the look above
    if (exists && !S_ISREG(existing.st_mode))
        return S_ISDIR(existing.st_mode) ? EISDIR : EINVAL;

    // A name no other writer picks; created exclusively, so nothing else is ever overwritten.
    const QString folder = QFileInfo(target).absolutePath();
    const QString title = QFileInfo(target).fileName();
    QByteArray nativeTemp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        nativeTemp = QFile::encodeName(folder + QLatin1Char('/') + title + QLatin1Char('.')
                                       + QString::number(QRandomGenerator::global()->generate(), 36)
                                       + QStringLiteral(".new"));
        fd = ::open(nativeTemp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                    0666);
        if (fd < 0 && errno != EEXIST)
            return errno;
    }
    if (fd < 0)
        return EEXIST;

    const auto fail = [&](int error) {
        if (fd >= 0)
            ::close(fd);
        ::unlink(nativeTemp.constData());
        return error;
    };
    if (exists) {
        // Owner first: a change of owner may clear the mode's set-id bits.
        if (::fchown(fd, existing.st_uid, existing.st_gid) != 0)
            (void)::fchown(fd, uid_t(-1), existing.st_gid);
        if (::fchmod(fd, existing.st_mode & 07777) != 0)
            return fail(errno);
    }
    if (!WriteWhole(fd, bytes.constData(), bytes.size()))
        return fail(errno);
    if (how.sync && ::fsync(fd) != 0)
        return fail(errno);
    // Read back through a descriptor of its own, from the file system rather than our buffer.
    const int check = ::open(nativeTemp.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (check < 0)
        return fail(errno);
    const int compared = compareContent(check, bytes);
    ::close(check);
    if (compared != 0)
        return fail(compared);
    const int closing = ::close(fd);
    fd = -1;
    if (closing != 0)
        return fail(errno);
    if (::rename(nativeTemp.constData(), nativeTarget.constData()) != 0)
        return fail(errno);
    return 0;
}
