/*
 * Takes both locks in the constructor, in two polling loops that share one deadline: the lock file
 * is created first, then the archive is opened and locked. m_fd is set only after both succeed, so
 * isLocked() stays false on the failure paths, where m_error keeps the errno. The lock-file object
 * stays local until then, so an early return destroys it.
 */
#include "ArchiveLock.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kPollMs = 20;

bool tryLock(int fd)
{
    // The zeroed structure also clears l_pid, which this kind of lock requires to be 0; a length
    // of 0 covers the file to its end, however it grows.
    struct flock lock = {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 0;
    return ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

} // namespace

QString ArchiveLock::lockFilePath(const QString &archivePath)
{
    return archivePath + QStringLiteral(".lock");
}

ArchiveLock::ArchiveLock(const QString &path, int timeoutMs, int staleSeconds)
{
    const QFileInfo info(path);
    if (!info.exists()) {
        m_error = ENOENT;
        return;
    }
    if (!info.isFile()) {
        m_error = EISDIR;
        return;
    }
    const QString archive = info.isSymLink() ? info.canonicalFilePath() : path;
    const QByteArray native = QFile::encodeName(archive);
    const QDeadlineTimer deadline(timeoutMs);

    // The lock file: who holds the archive, for players and for people looking at the folder.
    auto lockFile = std::make_unique<SharedLockFile>(lockFilePath(archive), staleSeconds);
    for (;;) {
        const int error = lockFile->tryCreate();
        if (error == 0)
            break;
        if (error != EEXIST) {
            m_error = error;
            return;
        }
        if (SharedLockFile::takeOverAbandoned(lockFile->path(), staleSeconds))
            continue;
        if (deadline.hasExpired()) {
            m_error = EWOULDBLOCK;
            return;
        }
        QThread::msleep(kPollMs);
    }
    // A taker that died before it removed the lock it moved aside left it beside ours.
    SharedLockFile::sweepTakenOver(lockFile->path(), staleSeconds);

    for (;;) {
        const int fd = ::open(native.constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0) {
            m_error = errno;
            return;
        }
        if (tryLock(fd)) {
            struct stat held;
            struct stat now;
            // Equal device and inode numbers prove that the path still names the locked file and
            // not one renamed over it.
            if (::fstat(fd, &held) == 0 && ::stat(native.constData(), &now) == 0
                && held.st_dev == now.st_dev && held.st_ino == now.st_ino) {
                m_fd = fd;
                m_error = 0;
                m_lockFile = std::move(lockFile);
                return;
            }
            // Replaced while we waited: lock the new file.
            ::close(fd);
            continue;
        }
        const int error = errno;
        ::close(fd);
        if ((error != EAGAIN && error != EACCES) || deadline.hasExpired()) {
            // fcntl may report a conflicting lock as EACCES, so it becomes EWOULDBLOCK here; an
            // EACCES from open() keeps its meaning.
            m_error = (error == EACCES) ? EWOULDBLOCK : error;
            return;
        }
        QThread::msleep(kPollMs);
    }
}

ArchiveLock::~ArchiveLock()
{
    // The archive's lock goes first; m_lockFile is destroyed after this body.
    if (m_fd >= 0)
        ::close(m_fd);
}
