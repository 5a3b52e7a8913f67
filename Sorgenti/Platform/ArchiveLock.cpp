#include "ArchiveLock.h"

#include "LockFiles.h"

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

bool olderThan(const struct stat &st, int seconds)
{
    return ::time(nullptr) - st.st_mtime > seconds;
}

// Who holds a lock: this machine, this process and when it started, the time.
QByteArray holderText()
{
    static const qint64 started = ProcessStartTime(::getpid());
    return QSysInfo::machineHostName().toUtf8() + '\n' + QByteArray::number(qint64(::getpid()))
        + '\n' + QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toLatin1() + '\n'
        + QByteArray::number(started) + '\n';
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
    // The start time tells a new process that got the number from the holder (older players
    // wrote no start time).
    bool known = false;
    const qint64 started = lines.size() > 3 ? lines.at(3).toLongLong(&known) : -1;
    return ProcessHasEnded(pid, known ? started : -1);
}

QByteArray recoveryFileOf(const QByteArray &lockFile)
{
    return lockFile + ".recover";
}

// Removes the recovery file when its waiter died: at once when that waiter was of this
// machine, else once the file is stale.
void removeAbandonedRecoveryFile(const QByteArray &lockFile, int staleSeconds)
{
    const QByteArray guard = recoveryFileOf(lockFile);
    struct stat st;
    if (::lstat(guard.constData(), &st) == 0
        && (olderThan(st, staleSeconds) || heldByDeadProcess(guard)))
        ::unlink(guard.constData());
}

// Removes the lock file when it is still the stale one seen (device and inode) and still stale,
// as the one waiter holding the recovery file. A recovery file whose waiter died is itself
// removed (removeAbandonedRecoveryFile). (Should two waiters then both recover, each still
// checks, just before it removes the lock, that the lock is the abandoned one.)
void recoverStaleLock(const QByteArray &lockFile, const struct stat &seen, int staleSeconds)
{
    const QByteArray guard = recoveryFileOf(lockFile);
    const int fd = CreateLockFile(QFile::decodeName(guard), holderText());
    if (fd < 0) {
        if (fd == -EEXIST)
            removeAbandonedRecoveryFile(lockFile, staleSeconds);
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
        // The lock appears with its holder written in it: a waiter never finds it naming
        // nobody, which only its age could then recover.
        const int fd = CreateLockFile(m_lockFile, holderText());
        if (fd >= 0) {
            struct stat st;
            const bool known = ::fstat(fd, &st) == 0;
            const int error = errno;
            if (::close(fd) != 0 || !known) {
                ::unlink(nativeLock.constData());
                m_error = known ? errno : error;
                m_lockFile.clear();
                return;
            }
            m_lockDevice = st.st_dev;
            m_lockInode = st.st_ino;
            // A waiter that died after removing a stale lock but before its recovery file
            // leaves no stale lock for a later waiter to meet: the holder removes that file.
            removeAbandonedRecoveryFile(nativeLock, staleSeconds);
            break;
        }
        if (fd != -EEXIST) {
            m_error = -fd;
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
