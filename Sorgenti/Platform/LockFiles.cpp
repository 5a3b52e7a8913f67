#include "LockFiles.h"
#include "WholeWrite.h"

#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QRandomGenerator>

#include <chrono>
#include <mutex>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray folderOf(const QByteArray &path)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return QByteArrayLiteral(".");
    return slash == 0 ? QByteArrayLiteral("/") : path.left(slash);
}

// The errors of a file system that cannot do what was asked, as opposed to a refusal.
bool unsupported(int error)
{
    return error == EOPNOTSUPP || error == ENOTSUP || error == EINVAL || error == EISDIR
        || error == ENOSYS || error == EPERM || error == EXDEV || error == EMLINK;
}

// The unnamed file, linked to name once it holds the content. 0 on success, else the errno; -1
// when the file system has no such files.
int createThroughUnnamedFile(const QByteArray &name, const QByteArray &content, mode_t mode,
                             int &fd)
{
    fd = ::open(folderOf(name).constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, mode);
    if (fd < 0)
        return unsupported(errno) ? -1 : errno;
    if (!WriteWhole(fd, content.constData(), content.size())) {
        const int error = errno;
        ::close(fd);
        return error;
    }
    char self[64];
    std::snprintf(self, sizeof self, "/proc/self/fd/%d", fd);
    if (::linkat(AT_FDCWD, self, AT_FDCWD, name.constData(), AT_SYMLINK_FOLLOW) == 0)
        return 0;
    const int error = errno;
    // A file without a name has a link once the link was made, whatever the call answered.
    struct stat st;
    if (::fstat(fd, &st) == 0 && st.st_nlink >= 1)
        return 0;
    ::close(fd);
    // Without /proc, or where the kernel refuses to link such a file, the named way is taken.
    return error == EEXIST || !(unsupported(error) || error == ENOENT) ? error : -1;
}

// A hidden file of a unique name, linked to name once it holds the content. 0, the errno, or -1
// when the file system has no links.
int createThroughNamedFile(const QByteArray &name, const QByteArray &content, mode_t mode, int &fd)
{
    const qsizetype slash = name.lastIndexOf('/');
    QByteArray pattern
        = name.left(slash + 1) + '.' + name.mid(slash + 1) + QByteArrayLiteral(".XXXXXX");
    fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0)
        return errno;
    int error = 0;
    if (::fchmod(fd, mode & ~FileCreationMask()) != 0
        || !WriteWhole(fd, content.constData(), content.size())) {
        error = errno;
    } else if (::link(pattern.constData(), name.constData()) != 0) {
        error = errno;
        // Over NFS a link whose reply was lost may still have been made, and the repeated call
        // then fails, with EEXIST too: whatever link answered, the file has two names when the
        // link is ours.
        struct stat st;
        if (::fstat(fd, &st) == 0 && st.st_nlink == 2)
            error = 0;
        else if (unsupported(error))
            error = -1;
    }
    ::unlink(pattern.constData());
    if (error != 0)
        ::close(fd);
    return error;
}

} // namespace

int CreateLockFile(const QString &path, const QByteArray &content, mode_t mode)
{
    const QByteArray name = QFile::encodeName(path);
    if (name.isEmpty())
        return -ENOENT;
    int fd = -1;
    int error = createThroughUnnamedFile(name, content, mode, fd);
    if (error < 0)
        error = createThroughNamedFile(name, content, mode, fd);
    if (error == 0)
        return fd;
    if (error > 0)
        return -error;
    fd = ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
    if (fd < 0)
        return -errno;
    if (!WriteWhole(fd, content.constData(), content.size())) {
        error = errno;
        ::unlink(name.constData());
        ::close(fd);
        return -error;
    }
    return fd;
}

namespace {

struct ProcessStatus
{
    char state = 0; // 0: not known
    qint64 startTime = -1;
};

ProcessStatus processStatus(qint64 pid)
{
    ProcessStatus status;
    if (pid <= 0)
        return status;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return status;
    const QByteArray line = stat.read(4096);
    // The command name, in parentheses, may hold blanks and parentheses itself: the fields are
    // counted after the last ")", from field 3 (the state); the start time is field 22.
    const qsizetype close = line.lastIndexOf(')');
    if (close < 0)
        return status;
    const QList<QByteArray> fields = line.mid(close + 2).split(' ');
    if (fields.size() < 20 || fields.at(0).size() != 1)
        return status;
    bool ok = false;
    const qint64 start = fields.at(19).toLongLong(&ok);
    status.state = fields.at(0).at(0);
    status.startTime = ok ? start : -1;
    return status;
}

} // namespace

qint64 ProcessStartTime(qint64 pid)
{
    return processStatus(pid).startTime;
}

bool ProcessHasEnded(qint64 pid, qint64 startTime)
{
    if (pid <= 0 || pid > 0x7fffffff)
        return true;
    if (::kill(pid_t(pid), 0) != 0 && errno == ESRCH)
        return true;
    const ProcessStatus status = processStatus(pid);
    // A process that has ended but that its parent has not reaped yet holds nothing any more.
    if (status.state == 'Z' || status.state == 'X')
        return true;
    return startTime >= 0 && status.startTime >= 0 && status.startTime != startTime;
}

namespace {

QByteArray firstLineOf(const char *path)
{
    QFile file(QString::fromLatin1(path));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readLine(256).trimmed();
}

} // namespace

QByteArray MachineIdentity()
{
    static const QByteArray identity = [] {
        const QByteArray boot = firstLineOf("/proc/sys/kernel/random/boot_id");
        if (boot.isEmpty())
            return QByteArray();
        char space[64] = {};
        const ssize_t n = ::readlink("/proc/self/ns/pid", space, sizeof space - 1);
        return n > 0 ? boot + '/' + QByteArray(space, int(n)) : boot;
    }();
    return identity;
}

mode_t FileCreationMask()
{
    static const mode_t mask = [] {
        QFile status(QStringLiteral("/proc/self/status"));
        if (status.open(QIODevice::ReadOnly)) {
            while (!status.atEnd()) {
                const QByteArray line = status.readLine(256);
                if (line.startsWith("Umask:")) {
                    bool ok = false;
                    const uint value = line.mid(6).trimmed().toUInt(&ok, 8);
                    if (ok)
                        return mode_t(value & 0777);
                }
            }
        }
        // Kernels before 4.7 do not show the mask: there it is read the old way, once, which
        // sets it for a moment.
        const mode_t old = ::umask(022);
        ::umask(old);
        return old;
    }();
    return mask;
}

namespace {

qint64 nowMs()
{
    return QDateTime::currentMSecsSinceEpoch();
}

qint64 stampMs(const struct timespec &time)
{
    return qint64(time.tv_sec) * 1000 + time.tv_nsec / 1000000;
}

// The time stamp of a new file in folder, in milliseconds, with this machine's time halfway
// through its creation; false where no file can be made there.
bool probeFolderClock(const QByteArray &folder, qint64 &stamp, qint64 &local)
{
    const qint64 before = nowMs();
    int fd = ::open(folder.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd < 0) {
        QByteArray pattern = folder + QByteArrayLiteral("/.quorilo-clock-XXXXXX");
        fd = ::mkostemp(pattern.data(), O_CLOEXEC);
        if (fd < 0)
            return false;
        ::unlink(pattern.constData());
    }
    struct stat st;
    const bool known = ::fstat(fd, &st) == 0;
    ::close(fd);
    const qint64 after = nowMs();
    if (!known)
        return false;
    stamp = stampMs(st.st_mtim);
    local = before + (after - before) / 2;
    return true;
}

} // namespace

qint64 ServerTimeNowMs(const QString &folder)
{
    struct Lead
    {
        qint64 ms = 0;
        std::chrono::steady_clock::time_point measured;
    };
    static std::mutex mutex;
    static QHash<QString, Lead> leads;
    constexpr auto remeasureAfter = std::chrono::seconds(3);

    const auto steadyNow = std::chrono::steady_clock::now();
    {
        const std::lock_guard guard(mutex);
        const auto found = leads.constFind(folder);
        if (found != leads.constEnd() && steadyNow - found->measured < remeasureAfter)
            return nowMs() + found->ms;
    }
    qint64 stamp = 0;
    qint64 local = 0;
    Lead lead;
    lead.measured = steadyNow;
    if (probeFolderClock(QFile::encodeName(folder.isEmpty() ? QStringLiteral(".") : folder), stamp,
                         local))
        lead.ms = stamp - local;
    const std::lock_guard guard(mutex);
    leads.insert(folder, lead);
    return nowMs() + lead.ms;
}

qint64 ServerAgeMs(const QString &folder, const struct timespec &stamp)
{
    return ServerTimeNowMs(folder) - stampMs(stamp);
}

QByteArray UniqueToken()
{
    const quint64 value = QRandomGenerator::system()->generate64();
    return QByteArray::number(value, 16).rightJustified(16, '0');
}
