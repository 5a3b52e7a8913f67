#include "SharedReportFile.h"

#include <QFile>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr qint64 kTailChunk = 64 * 1024;

// A write beyond RLIMIT_FSIZE raises SIGXFSZ, whose default action ends the program; while a
// report is written it is ignored, so that the write fails with EFBIG and the user is told.
class IgnoreFileSizeSignal
{
public:
    IgnoreFileSizeSignal()
    {
        struct sigaction ignore = {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        ::sigaction(SIGXFSZ, &ignore, &m_previous);
    }
    ~IgnoreFileSizeSignal() { ::sigaction(SIGXFSZ, &m_previous, nullptr); }
    IgnoreFileSizeSignal(const IgnoreFileSizeSignal &) = delete;
    IgnoreFileSizeSignal &operator=(const IgnoreFileSizeSignal &) = delete;

private:
    struct sigaction m_previous = {};
};

bool writeAllAt(int fd, const char *data, qint64 size, qint64 offset, bool append)
{
    while (size > 0) {
        const ssize_t n = append ? ::write(fd, data, size_t(size))
                                 : ::pwrite(fd, data, size_t(size), off_t(offset));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = EIO;
            return false;
        }
        data += n;
        size -= n;
        offset += n;
    }
    return true;
}

bool readAt(int fd, char *data, qint64 size, qint64 offset)
{
    while (size > 0) {
        const ssize_t n = ::pread(fd, data, size_t(size), off_t(offset));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = EIO;
            return false;
        }
        data += n;
        size -= n;
        offset += n;
    }
    return true;
}

} // namespace

SharedReportFile::~SharedReportFile()
{
    close();
}

SharedReportFile::OpenResult SharedReportFile::open(const QString &path, bool lock)
{
    close();
    m_error = 0;
    const QByteArray native = QFile::encodeName(path);
    if (native.isEmpty()) {
        m_error = ENOENT;
        return OpenResult::Failed;
    }
    // Under the lock the file is written at an offset (after its last whole line), so it is not
    // opened in append mode, where Linux ignores the offset.
    // O_NONBLOCK: a named pipe without a reader is refused at once instead of blocking.
    const int flags = lock ? (O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK)
                           : (O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK);
    const int fd = ::open(native.constData(), flags, 0666);
    if (fd < 0) {
        m_error = errno;
        return OpenResult::Failed;
    }
    if (lock) {
        struct flock request = {};
        request.l_type = F_WRLCK;
        request.l_whence = SEEK_SET;
        if (::fcntl(fd, F_OFD_SETLK, &request) != 0) {
            m_error = errno;
            ::close(fd);
            return (m_error == EAGAIN || m_error == EACCES) ? OpenResult::Held : OpenResult::Failed;
        }
    }
    // Taken under the lock, so the first append needs no second look.
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        m_error = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        ::close(fd);
        return OpenResult::Failed;
    }
    m_sizeSeen = st.st_size;
    m_sizeFresh = true;
    m_fd = fd;
    m_locked = lock;
    m_path = path;
    m_appendAt = -1;
    return OpenResult::Opened;
}

void SharedReportFile::close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_locked = false;
    m_appendAt = -1;
    m_sizeFresh = false;
}

bool SharedReportFile::prepareAppend()
{
    m_appendAt = -1;
    if (m_fd < 0) {
        m_error = EBADF;
        return false;
    }
    if (!m_sizeFresh) {
        struct stat st;
        if (::fstat(m_fd, &st) != 0) {
            m_error = errno;
            return false;
        }
        m_sizeSeen = st.st_size;
    }
    m_sizeFresh = false;
    if (!m_locked) {
        m_appendAt = m_sizeSeen;
        return true;
    }
    // The end of the last whole line: mostly the end of the file, which its last byte tells;
    // after a torn line it is searched backwards in chunks.
    qint64 end = m_sizeSeen;
    char last = 0;
    if (end > 0 && !readAt(m_fd, &last, 1, end - 1)) {
        m_error = errno;
        return false;
    }
    if (last == '\n') {
        m_appendAt = end;
        return true;
    }
    QByteArray chunk;
    while (end > 0) {
        const qint64 start = std::max<qint64>(0, end - kTailChunk);
        chunk.resize(end - start);
        if (!readAt(m_fd, chunk.data(), chunk.size(), start)) {
            m_error = errno;
            return false;
        }
        const qsizetype lf = chunk.lastIndexOf('\n');
        if (lf >= 0) {
            m_appendAt = start + lf + 1;
            return true;
        }
        end = start;
    }
    m_appendAt = 0;
    return true;
}

bool SharedReportFile::append(const QByteArray &block)
{
    if (m_appendAt < 0 && !prepareAppend())
        return false;
    const IgnoreFileSizeSignal ignoreFileSize;
    const qint64 at = m_appendAt;
    const qint64 oldSize = m_sizeSeen;
    QByteArray torn;
    if (m_locked && at < oldSize) {
        torn.resize(oldSize - at);
        if (!readAt(m_fd, torn.data(), torn.size(), at)) {
            m_error = errno;
            return false;
        }
    }
    if (writeAllAt(m_fd, block.constData(), block.size(), at, !m_locked)) {
        const qint64 end = at + block.size();
        if (end < oldSize && ::ftruncate(m_fd, off_t(end)) != 0) {
            m_error = errno;
            return false;
        }
        m_error = 0;
        m_appendAt = -1;
        return true;
    }
    m_error = errno;
    // Back to the former bytes: a torn line overwritten here is put back (it lies within the
    // old length, so it fits again), and whatever was added is cut.
    if (!torn.isEmpty())
        writeAllAt(m_fd, torn.constData(), torn.size(), at, false);
    if (::ftruncate(m_fd, off_t(oldSize)) != 0) {
        // Nothing more can be done; the box tells the first error.
    }
    m_appendAt = -1;
    return false;
}

QString ReportFileErrorDescription(int error)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("Impossibile trovare il percorso");
    case EACCES:
    case EPERM:
        return QStringLiteral("Autorizzazione negata");
    case EROFS:
        return QStringLiteral("Il disco è di sola lettura");
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("Disco pieno");
    case EFBIG:
        return QStringLiteral("Il file ha raggiunto la dimensione massima consentita");
    case EISDIR:
        return QStringLiteral("Il percorso indica una cartella");
    case EINVAL:
    case ENXIO: // a named pipe that nobody reads
        return QStringLiteral("Il percorso non indica un file normale");
    case ENAMETOOLONG:
        return QStringLiteral("Nome di file troppo lungo");
    case EIO:
        return QStringLiteral("Errore di input/output del dispositivo");
    case ENOLCK:
        return QStringLiteral("Il file system non consente di bloccare il file");
    case EAGAIN:
        return QStringLiteral("Il file è in uso da parte di un altro programma");
    default:
        break;
    }
    QString text = QString::fromLocal8Bit(std::strerror(error));
    while (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text;
}
