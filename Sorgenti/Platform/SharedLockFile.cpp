#include "SharedLockFile.h"

#include "LockFiles.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSysInfo>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

const QByteArray lockMagic = QByteArrayLiteral("quorilo-lock");
// The form of the HTML report's lock written by older players.
const QByteArray olderHtmlMagic = QByteArrayLiteral("quorilo-html-lock");
// The most of a lock that is read to judge it; a moved lock is read whole for its handler.
constexpr qsizetype headBytes = 4096;
constexpr qint64 maxMovedBytes = qint64(512) << 20;

// The host name, for people who look at the folder; the machine's identity is what counts.
QByteArray hostName()
{
    QByteArray host = QSysInfo::machineHostName().toUtf8();
    host.replace('\n', ' ');
    return host;
}

// Reads at most limit bytes of an open file from its start.
QByteArray readFrom(int fd, qint64 limit)
{
    QByteArray content;
    qint64 done = 0;
    for (;;) {
        if (done == content.size())
            content.resize(std::min<qint64>(limit, done + 65536));
        if (done == content.size())
            break;
        const ssize_t n
            = ::pread(fd, content.data() + done, std::size_t(content.size() - done), off_t(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += n;
    }
    content.truncate(done);
    return content;
}

bool sameFile(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The locks this process holds, by device and inode.
struct HeldLocks
{
    std::mutex mutex;
    std::vector<std::pair<dev_t, ino_t>> files;
};

HeldLocks &heldLocks()
{
    static HeldLocks held;
    return held;
}

bool heldHere(const struct stat &st)
{
    HeldLocks &held = heldLocks();
    const std::lock_guard guard(held.mutex);
    return std::find(held.files.begin(), held.files.end(), std::pair(st.st_dev, st.st_ino))
        != held.files.end();
}

SharedLockFile::TakeOverObserver &takeOverObserver()
{
    static SharedLockFile::TakeOverObserver observer;
    return observer;
}

void reached(SharedLockFile::TakeOverStage stage)
{
    if (takeOverObserver())
        takeOverObserver()(stage);
}

// Whether the holder a lock names is gone: a process of this machine as soon as it has ended
// (one that runs is waited for, however old its lock), a holder of any other machine once the
// file server's time is past its time stamp by more than the stale age. A live holder keeps its
// time stamp fresh, so only a holder that stopped or died lets it age.
bool abandoned(const SharedLockFile::Holder &holder, const struct stat &st, int staleSeconds,
               const QString &folder)
{
    if (holder.described && !holder.machine.isEmpty() && holder.machine == MachineIdentity()
        && holder.pid > 0) {
        if (holder.pid == qint64(::getpid()))
            return !heldHere(st);
        return ProcessHasEnded(holder.pid, holder.startTime);
    }
    return ServerAgeMs(folder, st.st_mtim) > qint64(staleSeconds) * 1000;
}

// Hands a lock moved aside to the handler, then removes it unless the handler dealt with it.
void finishMoved(const QByteArray &moved, const SharedLockFile::TakenOver &handle)
{
    if (handle) {
        const int fd = ::open(moved.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        const QByteArray content = fd >= 0 ? readFrom(fd, maxMovedBytes) : QByteArray();
        if (fd >= 0)
            ::close(fd);
        if (handle(content, moved))
            return;
    }
    ::unlink(moved.constData());
}

// A machine in a name: a short digest of its identity.
QByteArray machineTagOf(const QByteArray &identity)
{
    return QCryptographicHash::hash(identity, QCryptographicHash::Sha1).toHex().left(8);
}

QByteArray machineTag()
{
    static const QByteArray tag = machineTagOf(MachineIdentity());
    return tag;
}

// The end of the name a lock is moved to: the machine, the process and its start of the one
// that is to deal with it, a token.
QByteArray movedNameEnd(const QByteArray &tag, qint64 pid, qint64 started)
{
    return tag + '-' + QByteArray::number(std::max<qint64>(0, pid)) + '-'
        + (started >= 0 ? QByteArray::number(started) : QByteArrayLiteral("x")) + '-'
        + UniqueToken();
}

// The end of the name a lock this process takes over is moved to.
QByteArray takerName()
{
    static const qint64 started = ProcessStartTime(::getpid());
    return movedNameEnd(machineTag(), qint64(::getpid()), started);
}

// Whether the taker a moved lock's name names is a process of this machine that has ended.
bool takerHasEnded(const QString &nameEnd)
{
    const QList<QByteArray> parts = nameEnd.toLatin1().split('-');
    if (parts.size() != 4 || MachineIdentity().isEmpty() || parts.at(0) != machineTag())
        return false;
    bool known = false;
    const qint64 pid = parts.at(1).toLongLong(&known);
    if (!known || pid <= 0 || pid == qint64(::getpid()))
        return false;
    bool startKnown = false;
    const qint64 started = parts.at(2).toLongLong(&startKnown);
    return ProcessHasEnded(pid, startKnown ? started : -1);
}

// This waiter's rename moved a lock other than the one it judged: between the look and the
// rename another waiter took that one over and a new holder made this one, at work under it.
// Judged in its turn, it is taken over when its holder is gone too; a live holder's lock goes
// back under its name, the same file, so that the holder keeps it. Where a newer lock holds
// the name already, the holder finds its own lost before it publishes and cleans up after
// itself; the moved file is kept under a name that names that holder as its taker, so that a
// later holder hands it on once the holder has ended, in case it dies before it has cleaned
// up. Answers whether the name may be free.
bool settleMovedByMistake(const QString &path, const QByteArray &moved, const struct stat &st,
                          int staleSeconds, const SharedLockFile::TakenOver &handle)
{
    QByteArray content;
    if (const int fd = ::open(moved.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        fd >= 0) {
        content = readFrom(fd, headBytes);
        ::close(fd);
    }
    const SharedLockFile::Holder holder = SharedLockFile::readHolder(content);
    if (abandoned(holder, st, staleSeconds, QFileInfo(path).path())) {
        finishMoved(moved, handle);
        return true;
    }
    const QByteArray name = QFile::encodeName(path);
    struct stat linked;
    // A link whose reply was lost is told by the link count.
    if (::link(moved.constData(), name.constData()) == 0
        || (::lstat(moved.constData(), &linked) == 0 && linked.st_nlink > 1)) {
        ::unlink(moved.constData());
        return false;
    }
    const QByteArray kept = QFile::encodeName(SharedLockFile::takenOverPrefix(path))
        + movedNameEnd(machineTagOf(holder.machine), holder.pid, holder.startTime);
    // Failing that, it stays under this process's name, handed on once this process has ended.
    ::rename(moved.constData(), kept.constData());
    return false;
}

} // namespace

SharedLockFile::SharedLockFile(QString path, int staleSeconds)
    : m_path(std::move(path))
    , m_staleSeconds(std::max(0, staleSeconds))
{ }

SharedLockFile::~SharedLockFile()
{
    release();
}

int SharedLockFile::tryCreate(const QList<QByteArray> &notes)
{
    if (m_fd >= 0)
        return 0;
    const int fd = CreateLockFile(m_path, holderText(notes));
    if (fd < 0)
        return -fd;
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        const int error = errno;
        ::unlink(QFile::encodeName(m_path).constData());
        ::close(fd);
        return error;
    }
    m_fd = fd;
    m_device = st.st_dev;
    m_inode = st.st_ino;
    {
        HeldLocks &held = heldLocks();
        const std::lock_guard guard(held.mutex);
        held.files.emplace_back(m_device, m_inode);
    }
    startRefreshing();
    return 0;
}

bool SharedLockFile::isStillOurs() const
{
    if (m_fd < 0)
        return false;
    // Opening the name asks the server again where a cache could still answer for a lock that
    // another machine has moved away.
    const QByteArray name = QFile::encodeName(m_path);
    struct stat st;
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd >= 0) {
        const bool known = ::fstat(fd, &st) == 0;
        ::close(fd);
        if (!known)
            return false;
    } else if (errno == ENOENT || ::lstat(name.constData(), &st) != 0) {
        return false;
    }
    return st.st_dev == m_device && st.st_ino == m_inode;
}

void SharedLockFile::setNotes(const QList<QByteArray> &notes)
{
    if (m_fd < 0)
        return;
    const QByteArray text = holderText(notes);
    const std::lock_guard guard(m_mutex);
    if (::pwrite(m_fd, text.constData(), std::size_t(text.size()), 0) == ssize_t(text.size())) {
        [[maybe_unused]] const int cut = ::ftruncate(m_fd, off_t(text.size()));
    }
}

void SharedLockFile::release()
{
    if (m_fd < 0)
        return;
    stopRefreshing();
    // Only our own: once another player has taken the lock over, the name is its lock.
    if (isStillOurs())
        ::unlink(QFile::encodeName(m_path).constData());
    {
        HeldLocks &held = heldLocks();
        const std::lock_guard guard(held.mutex);
        const auto at
            = std::find(held.files.begin(), held.files.end(), std::pair(m_device, m_inode));
        if (at != held.files.end())
            held.files.erase(at);
    }
    ::close(m_fd);
    m_fd = -1;
}

int SharedLockFile::refreshIntervalMs(int staleSeconds)
{
    return int(std::clamp<qint64>(qint64(staleSeconds) * 250, 50, 2000));
}

void SharedLockFile::startRefreshing()
{
    m_stopping = false;
    m_refresher = std::thread([this] {
        const auto interval = std::chrono::milliseconds(refreshIntervalMs(m_staleSeconds));
        std::unique_lock guard(m_mutex);
        while (!m_wake.wait_for(guard, interval, [this] { return m_stopping; })) {
            // A null time is the server's "now", over NFS too.
            ::futimens(m_fd, nullptr);
        }
    });
}

void SharedLockFile::stopRefreshing()
{
    if (!m_refresher.joinable())
        return;
    {
        const std::lock_guard guard(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    m_refresher.join();
}

QByteArray SharedLockFile::Holder::note(const QByteArray &key) const
{
    for (const QByteArray &line : notes) {
        if (line.startsWith(key) && line.size() > key.size() && line.at(key.size()) == '=')
            return line.mid(key.size() + 1);
    }
    return {};
}

SharedLockFile::Holder SharedLockFile::readHolder(const QByteArray &content)
{
    Holder holder;
    const QList<QByteArray> lines = content.left(headBytes).split('\n');
    if (lines.value(0) == olderHtmlMagic && lines.size() >= 6) {
        // host, process, seconds, temporary file, page, process start: no machine identity,
        // so its age alone tells whether it is abandoned.
        holder.described = true;
        holder.host = lines.at(1);
        holder.pid = lines.at(2).toLongLong();
        holder.notes = {"temporary=" + lines.at(4), "page=" + lines.at(5)};
        return holder;
    }
    if (lines.value(0) != lockMagic)
        return holder;
    holder.described = true;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray &line = lines.at(i);
        if (line.isEmpty())
            continue;
        const qsizetype equals = line.indexOf('=');
        const QByteArray key = line.left(equals);
        const QByteArray value = equals < 0 ? QByteArray() : line.mid(equals + 1);
        if (key == "host")
            holder.host = value;
        else if (key == "machine")
            holder.machine = value;
        else if (key == "pid")
            holder.pid = value.toLongLong();
        else if (key == "start")
            holder.startTime = value.isEmpty() ? -1 : value.toLongLong();
        else if (key != "time")
            holder.notes.append(line);
    }
    return holder;
}

QByteArray SharedLockFile::holderText(const QList<QByteArray> &notes)
{
    static const qint64 started = ProcessStartTime(::getpid());
    QByteArray text = lockMagic + '\n';
    text += "host=" + hostName() + '\n';
    text += "machine=" + MachineIdentity() + '\n';
    text += "pid=" + QByteArray::number(qint64(::getpid())) + '\n';
    text += "start=" + QByteArray::number(started) + '\n';
    text += "time=" + QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toLatin1() + '\n';
    for (const QByteArray &note : notes)
        text += note + '\n';
    return text;
}

QString SharedLockFile::takenOverPrefix(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return path.left(slash + 1) + QLatin1Char('.') + path.mid(slash + 1)
        + QStringLiteral(".taken-");
}

bool SharedLockFile::takeOverAbandoned(const QString &path, int staleSeconds,
                                       const TakenOver &handle)
{
    const QByteArray name = QFile::encodeName(path);
    // Held open until the rename is judged: the file's inode number cannot go to a new lock
    // meanwhile.
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return errno == ENOENT;
    const auto closeFile = qScopeGuard([fd] { ::close(fd); });
    struct stat seen;
    if (::fstat(fd, &seen) != 0 || !S_ISREG(seen.st_mode)
        || !abandoned(readHolder(readFrom(fd, headBytes)), seen, staleSeconds,
                      QFileInfo(path).path()))
        return false;
    reached(TakeOverStage::Judged);

    // Only one rename of the name succeeds: that waiter has taken the lock over. The name it
    // moves the lock to names the taker, so that the next holder knows whether it is still at
    // work.
    const QByteArray moved = QFile::encodeName(takenOverPrefix(path)) + takerName();
    if (::rename(name.constData(), moved.constData()) != 0)
        return errno == ENOENT;
    reached(TakeOverStage::Moved);
    struct stat now;
    if (::lstat(moved.constData(), &now) != 0)
        return true;
    if (!sameFile(now, seen))
        return settleMovedByMistake(path, moved, now, staleSeconds, handle);
    finishMoved(moved, handle);
    return true;
}

SharedLockFile::TakeOverObserver SharedLockFile::setTakeOverObserver(TakeOverObserver observer)
{
    return std::exchange(takeOverObserver(), std::move(observer));
}

int SharedLockFile::sweepTakenOver(const QString &path, int staleSeconds, const TakenOver &handle)
{
    const QFileInfo prefix(takenOverPrefix(path));
    const QString folder = prefix.path();
    const QString start = prefix.fileName();
    const QStringList names = QDir(folder).entryList({start + QLatin1Char('*')},
                                                     QDir::Files | QDir::Hidden | QDir::System);
    int swept = 0;
    for (const QString &entry : names) {
        if (!entry.startsWith(start))
            continue;
        const QByteArray moved = QFile::encodeName(folder + QLatin1Char('/') + entry);
        struct stat st;
        if (::lstat(moved.constData(), &st) != 0 || !S_ISREG(st.st_mode))
            continue;
        // A taker of this machine that has ended is done with it; one of another machine once
        // the stale age has passed since the rename that moved it (which set its change time):
        // a taker at work is done in moments.
        if (!takerHasEnded(entry.mid(start.size()))
            && ServerAgeMs(folder, st.st_ctim) <= qint64(staleSeconds) * 1000)
            continue;
        finishMoved(moved, handle);
        ++swept;
    }
    return swept;
}
