#include "ArchiveLock.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QThread>

#include <cerrno>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kPollMs = 20;

bool tryLock(int fd)
{
    struct flock lock = {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 0;
    return ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

bool writeAll(int fd, const QByteArray &bytes)
{
    const char *data = bytes.constData();
    qsizetype size = bytes.size();
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size_t(size));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= n;
    }
    return true;
}

bool olderThan(const struct stat &st, int seconds)
{
    return ::time(nullptr) - st.st_mtime > seconds;
}

// True when the lock file names a process of this machine that no longer runs: a player
// killed while it held the archive. Its lock is then taken over at once instead of after the
// stale age. (A process of another machine is judged by the age alone.)
bool heldByDeadProcess(const QByteArray &lockFile)
{
    QFile file(QFile::decodeName(lockFile));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QList<QByteArray> lines = file.read(4096).split('\n');
    if (lines.size() < 2 || lines.at(0) != QSysInfo::machineHostName().toUtf8())
        return false;
    bool ok = false;
    const qint64 pid = lines.at(1).toLongLong(&ok);
    if (!ok || pid <= 0 || pid == qint64(::getpid()))
        return false;
    return ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
}

// Removes the lock file when it is still the stale one seen (device and inode) and still stale,
// as the one waiter holding the recovery file. A recovery file left by a waiter that died is itself
// removed once stale.
void recoverStaleLock(const QByteArray &lockFile, const struct stat &seen, int staleSeconds)
{
    const QByteArray guard = lockFile + ".recover";
    const int fd
        = ::open(guard.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        struct stat st;
        if (errno == EEXIST && ::lstat(guard.constData(), &st) == 0 && olderThan(st, staleSeconds))
            ::unlink(guard.constData());
        return;
    }
    ::close(fd);
    struct stat now;
    if (::lstat(lockFile.constData(), &now) == 0 && now.st_dev == seen.st_dev
        && now.st_ino == seen.st_ino
        && (olderThan(now, staleSeconds) || heldByDeadProcess(lockFile)))
        ::unlink(lockFile.constData());
    ::unlink(guard.constData());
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
    m_lockFile = lockFilePath(archive);
    const QByteArray nativeLock = QFile::encodeName(m_lockFile);
    for (;;) {
        const int fd = ::open(nativeLock.constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
        if (fd >= 0) {
            const QByteArray holder = QSysInfo::machineHostName().toUtf8() + '\n'
                + QByteArray::number(qint64(::getpid())) + '\n'
                + QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toLatin1() + '\n';
            struct stat st;
            const bool written = writeAll(fd, holder) && ::fstat(fd, &st) == 0;
            const int error = errno;
            if (::close(fd) != 0 || !written) {
                ::unlink(nativeLock.constData());
                m_error = written ? errno : error;
                m_lockFile.clear();
                return;
            }
            m_lockDevice = st.st_dev;
            m_lockInode = st.st_ino;
            break;
        }
        if (errno != EEXIST) {
            m_error = errno;
            m_lockFile.clear();
            return;
        }
        struct stat held;
        if (::lstat(nativeLock.constData(), &held) == 0
            && (olderThan(held, staleSeconds) || heldByDeadProcess(nativeLock))) {
            recoverStaleLock(nativeLock, held, staleSeconds);
            continue;
        }
        if (deadline.hasExpired()) {
            m_error = EWOULDBLOCK;
            m_lockFile.clear();
            return;
        }
        QThread::msleep(kPollMs);
    }

    for (;;) {
        const int fd = ::open(native.constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0) {
            m_error = errno;
            releaseLockFile();
            return;
        }
        if (tryLock(fd)) {
            struct stat held;
            struct stat now;
            if (::fstat(fd, &held) == 0 && ::stat(native.constData(), &now) == 0
                && held.st_dev == now.st_dev && held.st_ino == now.st_ino) {
                m_fd = fd;
                m_error = 0;
                return;
            }
            // Replaced while we waited: lock the new file.
            ::close(fd);
            continue;
        }
        const int error = errno;
        ::close(fd);
        if ((error != EAGAIN && error != EACCES) || deadline.hasExpired()) {
            m_error = (error == EACCES) ? EWOULDBLOCK : error;
            releaseLockFile();
            return;
        }
        QThread::msleep(kPollMs);
    }
}

ArchiveLock::~ArchiveLock()
{
    if (m_fd >= 0)
        ::close(m_fd);
    releaseLockFile();
}

void ArchiveLock::releaseLockFile()
{
    if (m_lockFile.isEmpty())
        return;
    // Only our own: after a stale recovery the file may already be another player's.
    const QByteArray native = QFile::encodeName(m_lockFile);
    struct stat st;
    if (::lstat(native.constData(), &st) == 0 && st.st_dev == m_lockDevice
        && st.st_ino == m_lockInode)
        ::unlink(native.constData());
    m_lockFile.clear();
}
