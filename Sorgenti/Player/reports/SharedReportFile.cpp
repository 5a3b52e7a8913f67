#include "SharedReportFile.h"

#include "Platform/WholeWrite.h"

#include <QFile>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr qint64 kTailChunk = 64 * 1024;
// How far back a torn record is looked for; a tail longer than this is no record of ours.
constexpr qint64 kMaxTornScan = qint64(64) << 20;
// prepareAppend's search answers this when the file could not be read.
constexpr qint64 kReadFailed = -2;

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

// The errno that refuses something other than a regular file at a report's path.
int notARegularFile(mode_t mode)
{
    if (S_ISLNK(mode))
        return ELOOP;
    return S_ISDIR(mode) ? EISDIR : EINVAL;
}

// How far bytes go as the start of one delimited record: double-quoted fields (a doubled
// quote inside one), each but the last followed by the separator, a CR at most after the last.
struct RecordPrefix
{
    bool valid = false; // nothing in it that the writer does not write
    int wholeFields = 0; // fields with their closing quote
    bool closed = false; // ends with a field's closing quote (or the CR after it)
};

RecordPrefix parseRecordPrefix(QByteArrayView bytes, char separator)
{
    RecordPrefix prefix;
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    for (;;) {
        if (i == n) { // at the start, or after a separator
            prefix.valid = n > 0;
            return prefix;
        }
        if (bytes.at(i) != '"')
            return prefix;
        ++i;
        bool open = true;
        while (i < n) {
            if (bytes.at(i) == '"') {
                if (i + 1 < n && bytes.at(i + 1) == '"') {
                    i += 2;
                    continue;
                }
                ++i;
                open = false;
                break;
            }
            ++i;
        }
        if (open) {
            prefix.valid = true;
            return prefix;
        }
        ++prefix.wholeFields;
        if (i == n || (bytes.at(i) == '\r' && i + 1 == n)) {
            prefix.valid = true;
            prefix.closed = true;
            return prefix;
        }
        if (bytes.at(i) != separator)
            return prefix;
        ++i;
    }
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
    // Nothing but a regular file is opened: a link is not followed, so whatever it points to
    // stays as it is, and a device or a pipe is refused before it is opened at all.
    struct stat st;
    if (::lstat(native.constData(), &st) == 0 && !S_ISREG(st.st_mode)) {
        m_error = notARegularFile(st.st_mode);
        return OpenResult::Failed;
    }
    // Under the lock the file is written at an offset (after its last whole record), so it is
    // not opened in append mode, where Linux ignores the offset.
    // O_NONBLOCK: a named pipe put there meanwhile is refused at once instead of blocking.
    const int common = O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY;
    const int flags = lock ? (O_RDWR | common) : (O_WRONLY | O_APPEND | common);
    const int fd = ::open(native.constData(), flags, 0666);
    if (fd < 0) {
        m_error = errno;
        return OpenResult::Failed;
    }
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        m_error = notARegularFile(st.st_mode);
        ::close(fd);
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
        // Taken under the lock, so the first append needs no second look.
        if (::fstat(fd, &st) != 0) {
            m_error = errno;
            ::close(fd);
            return OpenResult::Failed;
        }
    }
    m_sizeSeen = st.st_size;
    m_sizeFresh = true;
    m_fd = fd;
    m_locked = lock;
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
    m_lineEnd.clear();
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
    return findAppendPlace(m_sizeSeen);
}

bool SharedReportFile::findAppendPlace(qint64 size)
{
    if (size == 0) {
        m_appendAt = 0;
        return true;
    }
    qint64 torn = -1;
    switch (m_shape.kind) {
    case ReportRecordShape::Kind::TextBlocks:
        torn = tornTextBlockStart(size);
        break;
    case ReportRecordShape::Kind::DelimitedRecords:
        torn = tornDelimitedRecordStart(size);
        break;
    case ReportRecordShape::Kind::Lines:
        break;
    }
    if (torn == kReadFailed)
        return false;
    if (torn >= 0) {
        m_appendAt = torn;
        return true;
    }
    char last = 0;
    if (!readAt(m_fd, &last, 1, size - 1)) {
        m_error = errno;
        return false;
    }
    m_appendAt = size;
    if (last != '\n')
        m_lineEnd = last == '\r' ? QByteArrayLiteral("\n") : QByteArrayLiteral("\r\n");
    return true;
}

bool SharedReportFile::readTail(qint64 size, qint64 length, QByteArray &tail, qint64 &start)
{
    start = std::max<qint64>(0, size - length);
    tail.resize(size - start);
    if (!readAt(m_fd, tail.data(), tail.size(), start)) {
        m_error = errno;
        return false;
    }
    return true;
}

// Where the text block a killed writer left begins, or -1 when the file ends otherwise. The
// tail is read backwards in growing windows until the last block start or block end is in it.
qint64 SharedReportFile::tornTextBlockStart(qint64 size)
{
    const QByteArray &begin = m_shape.blockStart;
    const QByteArray &end = m_shape.blockEnd;
    if (begin.isEmpty() || end.isEmpty())
        return -1;
    for (qint64 length = kTailChunk;; length *= 2) {
        QByteArray tail;
        qint64 start = 0;
        if (!readTail(size, std::min(size, length), tail, start))
            return kReadFailed;
        if (tail.endsWith(end))
            return -1; // the last block is whole
        const auto lineStart = [&](qsizetype at) {
            return start + at == 0 || (at > 0 && tail.at(at - 1) == '\n');
        };
        qsizetype at = -1;
        for (qsizetype from = tail.size() - 1; from >= 0;) {
            const qsizetype found = tail.lastIndexOf(begin, from);
            if (found < 0)
                break;
            if (lineStart(found)) {
                at = found;
                break;
            }
            from = found - 1;
        }
        const qsizetype lastEnd = tail.lastIndexOf(end);
        if (at >= 0 && lastEnd < at)
            return start + at; // a block begun and never ended
        if (!(at >= 0 || lastEnd >= 0 || start == 0 || length >= kMaxTornScan))
            continue;
        // Killed within the block's first line or two: the file ends with the start of one, at
        // a line start. A shorter run of asterisks may be anybody's, and is kept.
        const qsizetype firstLine = std::max<qsizetype>(1, begin.indexOf('\r'));
        for (qsizetype k = std::min(begin.size() - 1, tail.size()); k >= firstLine; --k) {
            if (tail.endsWith(QByteArrayView(begin).first(k)) && lineStart(tail.size() - k))
                return size - k;
        }
        return -1;
    }
}

// Where the delimited record a killed writer left begins, or -1 when the file's last line is
// whole or another program's.
qint64 SharedReportFile::tornDelimitedRecordStart(qint64 size)
{
    QByteArray record;
    qint64 recordStart = 0;
    for (qint64 length = kTailChunk;; length *= 2) {
        QByteArray tail;
        qint64 start = 0;
        if (!readTail(size, std::min(size, length), tail, start))
            return kReadFailed;
        if (tail.endsWith('\n'))
            return -1;
        const qsizetype lf = tail.lastIndexOf('\n');
        if (lf >= 0 || start == 0) {
            recordStart = start + lf + 1;
            record = tail.mid(lf + 1);
            break;
        }
        if (length >= kMaxTornScan)
            return -1;
    }
    const RecordPrefix torn = parseRecordPrefix(record, m_shape.separator);
    if (!torn.valid)
        return -1;
    // The header is the file's first line. Without one (a first writer killed in its header),
    // or with a first line of another shape, only a record cut inside a field is recognised.
    RecordPrefix header;
    if (recordStart > 0) {
        QByteArray first;
        for (qint64 at = 0; at < recordStart && first.size() <= kMaxTornScan;) {
            QByteArray chunk(std::min(kTailChunk, recordStart - at), Qt::Uninitialized);
            if (!readAt(m_fd, chunk.data(), chunk.size(), at)) {
                m_error = errno;
                return kReadFailed;
            }
            const qsizetype lf = chunk.indexOf('\n');
            first += lf >= 0 ? chunk.left(lf) : chunk;
            if (lf >= 0) {
                header = parseRecordPrefix(first, m_shape.separator);
                break;
            }
            at += chunk.size();
        }
    }
    if (header.valid && header.closed)
        return torn.wholeFields < header.wholeFields ? recordStart : -1;
    return torn.closed ? -1 : recordStart;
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
    const QByteArray data = m_lineEnd.isEmpty() ? block : m_lineEnd + block;
    if (m_locked ? WriteWholeAt(m_fd, data.constData(), data.size(), at)
                 : WriteWhole(m_fd, data.constData(), data.size())) {
        const qint64 end = at + data.size();
        if (end < oldSize && ::ftruncate(m_fd, off_t(end)) != 0) {
            m_error = errno;
            return false;
        }
        m_error = 0;
        m_appendAt = -1;
        m_lineEnd.clear();
        return true;
    }
    m_error = errno;
    // Back to the former bytes: a torn line overwritten here is put back (it lies within the
    // old length, so it fits again), and whatever was added is cut.
    if (!torn.isEmpty())
        WriteWholeAt(m_fd, torn.constData(), torn.size(), at);
    if (::ftruncate(m_fd, off_t(oldSize)) != 0) {
        // Nothing more can be done; the box tells the first error.
    }
    m_appendAt = -1;
    m_lineEnd.clear();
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
    case ELOOP: // a link, which is not followed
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
