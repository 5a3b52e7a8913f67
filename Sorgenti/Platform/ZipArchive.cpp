/*
 * Reads, checks, extracts and extends zip archives through libzip. An object keeps the path and
 * the settings, not an open archive: an operation opens the file afresh and closes it before it
 * returns. Extraction and the two tests first pass the whole directory through checkedEntries, so
 * a single refused entry stops them before any content is read. addFile goes through
 * ArchiveRewrite, which serves libzip the old archive and collects the new one in a copy that
 * takes its place at commit. Failures of libzip and of the system end up as ZipResult codes.
 */
#include "ZipArchive.h"
#include "LockFiles.h"

#include "Platform/Cp1252.h"
#include "Platform/WholeWrite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QRegularExpression>

#include <zip.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <vector>

namespace {

// zip_discard drops the archive without writing, so an early return with a changed archive leaves
// the file as it was; a write happens through zip_close alone.
struct ZipCloser
{
    void operator()(zip_t *archive) const { zip_discard(archive); }
};
using ZipHandle = std::unique_ptr<zip_t, ZipCloser>;

struct FileCloser
{
    void operator()(zip_file_t *file) const { zip_fclose(file); }
};
using ZipFileHandle = std::unique_ptr<zip_file_t, FileCloser>;

int codeForErrno(int error)
{
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        return ZipResult::DiskFull;
    case EROFS:
    case EACCES:
    case EPERM:
        return ZipResult::WriteProtected;
    case ENOMEM:
        return ZipResult::OutOfMemory;
    default:
        return ZipResult::WriteError;
    }
}

// systemError is the errno that came with zipError, or 0 when there was none; it is consulted for
// input and output errors alone, where it tells more than libzip's own code.
int codeForZipError(int zipError, int systemError)
{
    switch (zipError) {
    case ZIP_ER_OK:
        return ZipResult::Ok;
    case ZIP_ER_NOENT:
        return ZipResult::ArchiveNotFound;
    case ZIP_ER_NOZIP:
    case ZIP_ER_INCONS:
        return ZipResult::NotAnArchive;
    case ZIP_ER_NOPASSWD:
    case ZIP_ER_WRONGPASSWD:
        return ZipResult::WrongPassword;
    case ZIP_ER_CRC:
    case ZIP_ER_COMPRESSED_DATA:
    case ZIP_ER_ZLIB:
    case ZIP_ER_EOF:
        return ZipResult::Damaged;
    case ZIP_ER_COMPNOTSUPP:
    case ZIP_ER_ENCRNOTSUPP:
        return ZipResult::OldFormat;
    case ZIP_ER_MEMORY:
        return ZipResult::OutOfMemory;
    case ZIP_ER_RDONLY:
        return ZipResult::WriteProtected;
    case ZIP_ER_READ:
    case ZIP_ER_SEEK:
    case ZIP_ER_OPEN:
        // The fallback WriteError would be wrong for a read, so it becomes ReadError: EIO gives
        // ReadError, while ENOMEM stays OutOfMemory.
        return systemError ? codeForErrno(systemError) == ZipResult::WriteError
                ? ZipResult::ReadError
                : codeForErrno(systemError)
                           : ZipResult::ReadError;
    case ZIP_ER_WRITE:
    case ZIP_ER_TMPOPEN:
    case ZIP_ER_RENAME:
    case ZIP_ER_CLOSE:
    case ZIP_ER_REMOVE:
        return systemError ? codeForErrno(systemError) : ZipResult::WriteError;
    default:
        return ZipResult::ReadError;
    }
}

int codeForArchive(zip_t *archive)
{
    zip_error_t *error = zip_get_error(archive);
    return codeForZipError(zip_error_code_zip(error), zip_error_code_system(error));
}

// Opens the file once for reading; a link to a regular file opens its target unless links are
// not followed. Everything an operation reads comes from this one descriptor, so another player
// renaming a new archive over the path meanwhile cannot hand us the directory of one file and
// the entries of another.
int openReadDescriptor(const QString &path, int &code, bool followLinks)
{
    code = ZipResult::Ok;
    if (path.isEmpty()) {
        code = ZipResult::ArchiveNotFound;
        return -1;
    }
    // Non-blocking, so that a pipe put in the archive's place cannot hang the open.
    const int fd
        = ::open(QFile::encodeName(path).constData(),
                 O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | (followLinks ? 0 : O_NOFOLLOW));
    if (fd < 0) {
        const int error = errno;
        // With O_NOFOLLOW a link as the last part of the path fails with ELOOP; that is a refusal
        // of the link, not a read error.
        if (error == ELOOP && !followLinks) {
            code = ZipResult::NotAnArchive;
            return -1;
        }
        code = (error == ENOENT || error == ENOTDIR) ? ZipResult::ArchiveNotFound
                                                     : codeForZipError(ZIP_ER_OPEN, error);
        return -1;
    }
    struct stat st;
    // fstat on the open descriptor judges the very file that will be read, which a check of the
    // path beforehand could not; folders, pipes and devices are refused here.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        code = ZipResult::NotAnArchive;
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

// Opens the archive read-only; code receives the result code.
ZipHandle openArchive(const QString &path, const QByteArray &password, int flags, int &code,
                      bool followLinks)
{
    const int fd = openReadDescriptor(path, code, followLinks);
    if (fd < 0)
        return {};
    int error = 0;
    // On success the archive owns the descriptor.
    ZipHandle archive(zip_fdopen(fd, flags & ZIP_CHECKCONS, &error));
    // zip_fdopen leaves the descriptor with the caller when it fails, so it is closed here. The
    // ZIP_RDONLY that callers pass is masked off above, as the function takes ZIP_CHECKCONS alone
    // and opens read-only anyway.
    if (!archive) {
        ::close(fd);
        code = codeForZipError(error, 0);
        return {};
    }
    // The password is tried when an encrypted entry is opened, not here, so a wrong one still
    // gives an archive and Ok.
    if (!password.isEmpty())
        zip_set_default_password(archive.get(), password.constData());
    return archive;
}

QString entryName(zip_t *archive, zip_uint64_t index)
{
    const char *name = zip_get_name(archive, index, ZIP_FL_ENC_GUESS);
    return name ? QString::fromUtf8(name) : QString();
}

bool isFolderEntry(const QString &name)
{
    return name.endsWith(QLatin1Char('/')) || name.endsWith(QLatin1Char('\\'));
}

// One entry as the player accepts it: a file with a safe title, a plausible size and a method
// this layer reads.
struct Entry
{
    zip_uint64_t index = 0;
    QString title; // lower-case
    // The size the directory declares; readEntry holds the content to it.
    qint64 size = 0;
};

// Checks the entry at index. Folder entries give Ok with an empty title and are skipped.
int checkEntry(zip_t *archive, zip_uint64_t index, Entry &entry)
{
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(archive, index, ZIP_FL_ENC_GUESS, &st) != 0)
        return codeForArchive(archive);
    const QString name
        = (st.valid & ZIP_STAT_NAME) && st.name ? QString::fromUtf8(st.name) : QString();
    zip_uint8_t opsys = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive, index, 0, &opsys, &attributes) == 0
        && opsys == ZIP_OPSYS_UNIX) {
        // The upper 16 bits hold the Unix mode: 0xA1FF0000 gives 0120777, a link, which is
        // refused. Type bits of zero are let through, as an archiver may store permissions alone.
        const mode_t mode = attributes >> 16;
        if ((mode & S_IFMT) != 0 && (mode & S_IFMT) != S_IFREG && (mode & S_IFMT) != S_IFDIR)
            return ZipResult::UnsafeEntry; // links, devices, pipes
    }
    // An entry without a declared size is refused as well: the ceiling, the free space check and
    // readEntry's limit rest on that number.
    if (!(st.valid & ZIP_STAT_SIZE) || st.size > zip_uint64_t(ZipArchive::MaxEntrySize))
        return ZipResult::UnsafeEntry;
    if (isFolderEntry(name)) {
        if (st.size != 0)
            return ZipResult::UnsafeEntry;
        // safeTitle gives nothing for a name ending in a separator; with an x put after it "sub/"
        // is judged as "sub/x" and passes, while "../" becomes "../x" and is refused.
        if (ZipArchive::safeTitle(name + QLatin1Char('x')).isEmpty())
            return ZipResult::UnsafeEntry;
        entry = Entry {index, QString(), 0};
        return ZipResult::Ok;
    }
    const QString title = ZipArchive::safeTitle(name);
    if (title.isEmpty())
        return ZipResult::UnsafeEntry;
    // The 0 asks whether libzip can decompress the method, not whether it can compress with it;
    // the test below asks the same of decryption.
    if ((st.valid & ZIP_STAT_COMP_METHOD) && !zip_compression_method_supported(st.comp_method, 0))
        return ZipResult::OldFormat;
    if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD)
        && !zip_encryption_method_supported(st.encryption_method, 0))
        return ZipResult::OldFormat;
    // The title is kept in lower case, so extracted files get lower-case names, and "A.TXT" and
    // "a.txt" become one target.
    entry = Entry {index, title.toLower(), qint64(st.size)};
    return ZipResult::Ok;
}

// Every entry of the archive, checked; the first refusal ends the walk.
int checkedEntries(zip_t *archive, QList<Entry> &entries)
{
    const zip_int64_t n = zip_get_num_entries(archive, 0);
    // Checked before the list is reserved, so a huge or negative count allocates nothing.
    if (n < 0 || n > ZipArchive::MaxEntries)
        return ZipResult::UnsafeEntry;
    entries.reserve(int(n));
    for (zip_int64_t i = 0; i < n; ++i) {
        Entry entry;
        const int code = checkEntry(archive, zip_uint64_t(i), entry);
        if (code != ZipResult::Ok)
            return code;
        if (!entry.title.isEmpty())
            entries.append(entry);
    }
    return ZipResult::Ok;
}

constexpr qsizetype kBufferSize = 1 << 20;
// What check() reads of each entry.
constexpr qsizetype kCheckedStart = 4096;

// Reads the entry to its end, handing each piece to sink; checks the size and the checksum.
template<typename Sink>
int readEntry(zip_t *archive, const Entry &entry, std::vector<char> &buffer, Sink sink)
{
    ZipFileHandle file(zip_fopen_index(archive, entry.index, 0));
    if (!file)
        return codeForArchive(archive);
    qint64 total = 0;
    for (;;) {
        // One byte more than the entry has left: an entry that yields more than it declared is
        // stopped there, with at most its declared size handed on.
        const zip_uint64_t wanted
            = zip_uint64_t(std::min<qint64>(qint64(buffer.size()), entry.size - total + 1));
        // With a declared size of 10 the first call asks for 11 bytes and gets 10, the next asks
        // for 1 and gets 0, the end; an 11th byte makes total 11 and the entry Damaged.
        const zip_int64_t n = zip_fread(file.get(), buffer.data(), wanted);
        if (n < 0)
            return codeForZipError(zip_error_code_zip(zip_file_get_error(file.get())),
                                   zip_error_code_system(zip_file_get_error(file.get())));
        // Reading on to this 0 matters for the checksum, which libzip compares at the end of the
        // entry.
        if (n == 0)
            break;
        total += n;
        if (total > entry.size)
            return ZipResult::Damaged;
        const int code = sink(buffer.data(), qsizetype(n));
        if (code != ZipResult::Ok)
            return code;
    }
    if (total != entry.size)
        return ZipResult::Damaged;
    // zip_fclose frees the file also when it reports an error, so the handle lets go first;
    // otherwise its closer would free it a second time.
    zip_file_t *raw = file.release();
    if (zip_fclose(raw) != 0)
        return ZipResult::Damaged;
    return ZipResult::Ok;
}

// The sizes the entries whose titles match pattern declare, together.
qint64 declaredTotal(const QList<Entry> &entries, const QString &pattern)
{
    // Folder entries are not in the list. The answer is what the archive claims, compared with the
    // ceiling before a byte is inflated.
    qint64 total = 0;
    for (const Entry &entry : entries) {
        if (ZipArchive::matches(pattern, entry.title))
            total += entry.size;
    }
    return total;
}

// The archive as libzip reads and rewrites it: read from one descriptor of the file, written
// into a new file beside it that this process creates, locks, gives the old file's owner, group
// and mode, writes with every call checked, flushes to the disk and then renames over the old
// one. Until that rename the old archive is untouched; a process killed before it leaves only
// its copy (".NAME.XXXXXX", see removeLeftoverCopies), never a damaged archive.
class ArchiveRewrite
{
public:
    ArchiveRewrite(QString path, bool followLinks, ZipArchive::CommitCheck check)
        : m_path(std::move(path))
        , m_followLinks(followLinks)
        , m_commitCheck(std::move(check))
    {
        zip_error_init(&m_error);
    }
    ~ArchiveRewrite()
    {
        // After a commit there is nothing left to remove, since the copy's path is cleared there;
        // on other ways out the copy goes here.
        discardCopy();
        if (m_readFd >= 0)
            ::close(m_readFd);
        zip_error_fini(&m_error);
    }
    ArchiveRewrite(const ArchiveRewrite &) = delete;
    ArchiveRewrite &operator=(const ArchiveRewrite &) = delete;

    int open()
    {
        int code = ZipResult::Ok;
        m_readFd = openReadDescriptor(m_path, code, m_followLinks);
        if (m_readFd < 0)
            return code;
        // Taken once, for the size libzip is told and for the owner, group and mode the copy gets,
        // so that they describe the file being read.
        if (::fstat(m_readFd, &m_stat) != 0)
            return codeForErrno(errno);
        return ZipResult::Ok;
    }

    bool committed() const { return m_committed; }
    qint64 size() const { return qint64(m_stat.st_size); }
    // The result code of the first failed write, or Ok.
    int failure() const { return m_failure; }

    static zip_int64_t callback(void *state, void *data, zip_uint64_t length, zip_source_cmd_t cmd)
    {
        // libzip passes back the pointer given to zip_source_function_create; the ArchiveRewrite
        // must therefore outlive the archive.
        return static_cast<ArchiveRewrite *>(state)->handle(data, length, cmd);
    }

private:
    zip_int64_t fail(int zipError, int systemError)
    {
        // Two records are kept: m_error for libzip, which asks for it through ZIP_SOURCE_ERROR,
        // and m_failure for addFile, which holds on to the first system error. A systemError of 0
        // leaves m_failure alone, so a LockLost set before the call stays.
        zip_error_set(&m_error, zipError, systemError);
        if (m_failure == ZipResult::Ok && systemError != 0)
            m_failure = codeForErrno(systemError);
        return -1;
    }

    void discardCopy()
    {
        // May run twice, by rollback and by the destructor: the descriptor and the path are each
        // reset once used up.
        if (m_writeFd >= 0) {
            ::close(m_writeFd);
            m_writeFd = -1;
        }
        if (!m_copyPath.isEmpty()) {
            ::unlink(m_copyPath.constData());
            m_copyPath.clear();
        }
    }

    zip_int64_t beginWrite()
    {
        const QFileInfo info(m_path);
        // Made in the archive's own folder, since rename works only within one file system;
        // mkostemp fills in the six X and creates a file that did not exist.
        QByteArray pattern = QFile::encodeName(info.absoluteDir().filePath(
            ZipArchive::rewriteCopyPrefix(m_path) + QStringLiteral("XXXXXX")));
        const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
        if (fd < 0)
            return fail(ZIP_ER_TMPOPEN, errno);
        // Set at once, so that discardCopy finds the copy on each failure from here on.
        m_writeFd = fd;
        m_copyPath = pattern;
        // Zeroed because an open file description lock demands l_pid 0; length 0 covers the whole
        // file. The lock ends with the descriptor, also when the process dies, and
        // removeLeftoverCopies tests for it.
        struct flock lock = {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        ::fcntl(fd, F_OFD_SETLK, &lock);
        // The old file's owner where the process may set it, else at least its group (a folder
        // shared by a class keeps the class's group); owner first, as it may clear set-id bits.
        if (::fchown(fd, m_stat.st_uid, m_stat.st_gid) != 0)
            (void)::fchown(fd, uid_t(-1), m_stat.st_gid);
        if (::fchmod(fd, m_stat.st_mode & 07777) != 0) {
            // Saved first, as the close and unlink in discardCopy may change errno.
            const int error = errno;
            discardCopy();
            return fail(ZIP_ER_TMPOPEN, error);
        }
        m_writeAt = 0;
        m_writeEnd = 0;
        return 0;
    }

    zip_int64_t write(const void *data, zip_uint64_t length)
    {
        // Written at m_writeAt, because libzip seeks back in what it has written. m_writeEnd is
        // the furthest end: 100 bytes written, then 4 rewritten at 10, leave m_writeAt at 14 and
        // m_writeEnd at 100.
        if (!WriteWholeAt(m_writeFd, static_cast<const char *>(data), qint64(length),
                          qint64(m_writeAt)))
            return fail(ZIP_ER_WRITE, errno);
        m_writeAt += length;
        m_writeEnd = std::max(m_writeEnd, m_writeAt);
        return zip_int64_t(length);
    }

    zip_int64_t commitWrite()
    {
        // The content must be on the disk before the rename: the other way round, a power cut
        // could leave the archive's name on an incomplete file.
        if (::fsync(m_writeFd) != 0)
            return fail(ZIP_ER_WRITE, errno);
        // Nothing may have changed the size under us; a short file is never put in place.
        struct stat written;
        if (::fstat(m_writeFd, &written) != 0 || zip_uint64_t(written.st_size) != m_writeEnd)
            return fail(ZIP_ER_WRITE, EIO);
        const int fd = m_writeFd;
        // Forgotten before the close, so that discardCopy does not close the number again, which
        // another thread may have been given meanwhile.
        m_writeFd = -1;
        if (::close(fd) != 0)
            return fail(ZIP_ER_CLOSE, errno);
        // Asked as late as possible, with just the rename to follow. m_failure is set by hand,
        // since fail() without a system error records nothing there.
        if (m_commitCheck && !m_commitCheck()) {
            m_failure = ZipResult::LockLost;
            return fail(ZIP_ER_RENAME, 0);
        }
        if (::rename(m_copyPath.constData(), QFile::encodeName(m_path).constData()) != 0)
            return fail(ZIP_ER_RENAME, errno);
        // The copy's name is gone after the rename; with the path cleared, the destructor unlinks
        // nothing.
        m_copyPath.clear();
        m_committed = true;
        // The rename itself reaches the disk with the folder.
        const int folder = ::open(QFile::encodeName(QFileInfo(m_path).absolutePath()).constData(),
                                  O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        // A folder that cannot be opened or flushed is no failure: the new archive is already in
        // place.
        if (folder >= 0) {
            ::fsync(folder);
            ::close(folder);
        }
        return 0;
    }

    zip_int64_t handle(void *data, zip_uint64_t length, zip_source_cmd_t cmd)
    {
        switch (cmd) {
        case ZIP_SOURCE_OPEN:
            m_readAt = 0;
            return 0;
        case ZIP_SOURCE_READ: {
            for (;;) {
                // pread with a position of its own, so reading does not depend on the descriptor's
                // offset; 0 tells libzip that the end is reached.
                const ssize_t n = ::pread(m_readFd, data, size_t(length), off_t(m_readAt));
                if (n < 0 && errno == EINTR)
                    continue;
                if (n < 0)
                    return fail(ZIP_ER_READ, errno);
                m_readAt += zip_uint64_t(n);
                return n;
            }
        }
        case ZIP_SOURCE_CLOSE:
            return 0;
        case ZIP_SOURCE_STAT: {
            zip_stat_t *st = ZIP_SOURCE_GET_ARGS(zip_stat_t, data, length, &m_error);
            if (!st)
                return -1;
            zip_stat_init(st);
            st->size = zip_uint64_t(m_stat.st_size);
            st->mtime = m_stat.st_mtime;
            st->valid |= ZIP_STAT_SIZE | ZIP_STAT_MTIME;
            return sizeof(*st);
        }
        case ZIP_SOURCE_ERROR:
            return zip_error_to_data(&m_error, data, length);
        case ZIP_SOURCE_FREE:
            // Nothing to free: the object lives on addFile's stack and cleans up in its
            // destructor.
            return 0;
        case ZIP_SOURCE_SEEK: {
            const zip_int64_t at = zip_source_seek_compute_offset(
                m_readAt, zip_uint64_t(m_stat.st_size), data, length, &m_error);
            if (at < 0)
                return -1;
            m_readAt = zip_uint64_t(at);
            return 0;
        }
        case ZIP_SOURCE_TELL:
            return zip_int64_t(m_readAt);
        case ZIP_SOURCE_BEGIN_WRITE:
            return beginWrite();
        case ZIP_SOURCE_WRITE:
            return write(data, length);
        case ZIP_SOURCE_SEEK_WRITE: {
            // Bounded by m_writeEnd, so a seek goes back over written bytes but cannot leave a gap
            // after them.
            const zip_int64_t at
                = zip_source_seek_compute_offset(m_writeAt, m_writeEnd, data, length, &m_error);
            if (at < 0)
                return -1;
            m_writeAt = zip_uint64_t(at);
            return 0;
        }
        case ZIP_SOURCE_TELL_WRITE:
            return zip_int64_t(m_writeAt);
        case ZIP_SOURCE_COMMIT_WRITE:
            return commitWrite();
        case ZIP_SOURCE_ROLLBACK_WRITE:
            discardCopy();
            return 0;
        case ZIP_SOURCE_REMOVE:
            // Only an archive left without entries is removed; the player never empties one.
            return fail(ZIP_ER_OPNOTSUPP, 0);
        case ZIP_SOURCE_SUPPORTS:
            // Tells libzip that this source can be written as well as read and sought; without
            // that zip_close could not save through it.
            return ZIP_SOURCE_SUPPORTS_WRITABLE;
        default:
            return fail(ZIP_ER_OPNOTSUPP, 0);
        }
    }

    QString m_path;
    bool m_followLinks = true;
    ZipArchive::CommitCheck m_commitCheck;
    int m_readFd = -1;
    struct stat m_stat = {};
    zip_uint64_t m_readAt = 0;
    int m_writeFd = -1;
    // Empty while there is no copy of ours to remove: before beginWrite, and after a commit or
    // discardCopy.
    QByteArray m_copyPath;
    zip_uint64_t m_writeAt = 0;
    zip_uint64_t m_writeEnd = 0;
    zip_error_t m_error;
    int m_failure = ZipResult::Ok;
    bool m_committed = false;
};

} // namespace

ZipArchive::ZipArchive()
    : m_overwrite(&ZipArchive::askOverwrite)
{ }

void ZipArchive::setPassword(const QString &password)
{
    // Kept as Windows-1252 bytes, not UTF-8: a password with an accented letter has different
    // bytes, and so a different key, in the two encodings.
    m_password = toCp1252(password);
}

int ZipArchive::open(const QString &archivePath)
{
    // The path is kept even when the open fails. The archive itself is closed again at the end of
    // the statement below, so this is a first check of the file and no more.
    m_path = archivePath;
    int code = ZipResult::Ok;
    openArchive(m_path, m_password, ZIP_RDONLY, code, m_followLinks);
    return code;
}

bool ZipArchive::test()
{
    int code = ZipResult::Ok;
    // ZIP_CHECKCONS makes libzip compare the central directory with the entries' own headers,
    // which the plain open in extract does not ask for.
    ZipHandle archive
        = openArchive(m_path, m_password, ZIP_RDONLY | ZIP_CHECKCONS, code, m_followLinks);
    if (!archive)
        return false;
    QList<Entry> entries;
    if (checkedEntries(archive.get(), entries) != ZipResult::Ok)
        return false;
    // The pattern *.* takes in names without a dot too; the declared total is judged before the
    // costly reading.
    if (declaredTotal(entries, QStringLiteral("*.*")) > m_ceiling)
        return false;
    std::vector<char> buffer(kBufferSize);
    for (const Entry &entry : std::as_const(entries)) {
        if (readEntry(archive.get(), entry, buffer,
                      [](const char *, qsizetype) { return ZipResult::Ok; })
            != ZipResult::Ok)
            return false;
    }
    return true;
}

bool ZipArchive::check()
{
    int code = ZipResult::Ok;
    ZipHandle archive
        = openArchive(m_path, m_password, ZIP_RDONLY | ZIP_CHECKCONS, code, m_followLinks);
    if (!archive)
        return false;
    QList<Entry> entries;
    if (checkedEntries(archive.get(), entries) != ZipResult::Ok)
        return false;
    if (declaredTotal(entries, QStringLiteral("*.*")) > m_ceiling)
        return false;
    // Opening an encrypted entry checks the password against its header; the first piece read
    // shows that it decrypts and inflates. The rest is checked by the extraction.
    std::vector<char> buffer(kCheckedStart);
    for (const Entry &entry : std::as_const(entries)) {
        ZipFileHandle file(zip_fopen_index(archive.get(), entry.index, 0));
        if (!file)
            return false;
        // An entry of 100 bytes is asked for 100, one of 10000 for 4096; an entry of size 0 is
        // just opened.
        const zip_uint64_t wanted
            = zip_uint64_t(std::min<qint64>(qint64(buffer.size()), entry.size));
        if (wanted > 0 && zip_fread(file.get(), buffer.data(), wanted) != zip_int64_t(wanted))
            return false;
    }
    return true;
}

int ZipArchive::count()
{
    int code = ZipResult::Ok;
    ZipHandle archive = openArchive(m_path, m_password, ZIP_RDONLY, code, m_followLinks);
    if (!archive)
        return 0;
    const zip_int64_t n = zip_get_num_entries(archive.get(), 0);
    // Folders are counted, and an archive that cannot be opened counts 0. The cap of MaxEntries +
    // 1 still shows the caller that there are too many.
    return n < 0 ? 0 : int(std::min<zip_int64_t>(n, MaxEntries + 1));
}

int ZipArchive::extract(const QString &targetFolder, const QString &pattern)
{
    int code = ZipResult::Ok;
    ZipHandle archive = openArchive(m_path, m_password, ZIP_RDONLY, code, m_followLinks);
    if (!archive)
        return code;
    QList<Entry> entries;
    code = checkedEntries(archive.get(), entries);
    if (code != ZipResult::Ok)
        return code;

    const QFileInfo folderInfo(targetFolder);
    // A link is refused even when it leads to a folder, as the files would land wherever it
    // points.
    if (folderInfo.isSymLink())
        return ZipResult::WriteError;
    if (!folderInfo.exists()) {
        if (!QDir().mkpath(targetFolder))
            return ZipResult::WriteError;
        // A folder made here is for its owner alone; one that was there keeps its permissions.
        QFile::setPermissions(
            targetFolder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    // What the entries declare is checked before anything is written: beyond the ceiling the
    // archive is implausible, beyond the folder's free space it cannot be extracted whole.
    const QString matchPattern = pattern.trimmed();
    const qint64 total = declaredTotal(entries, matchPattern);
    if (total > m_ceiling)
        return ZipResult::UnsafeEntry;
    struct statvfs fs;
    // f_bavail counts the blocks open to ordinary users: 1000 blocks of 4096 bytes leave room for
    // 4096000. When statvfs fails the check is passed over, and a full disk shows up at the write.
    if (::statvfs(QFile::encodeName(targetFolder).constData(), &fs) == 0
        && total > qint64(fs.f_bavail) * qint64(fs.f_frsize))
        return ZipResult::DiskFull;
    qint64 done = 0;

    QStringList written;
    // Removes the files this call has created, so that a failed or cancelled extraction leaves no
    // partial set of them.
    auto fail = [&written](int result) {
        for (const QString &file : std::as_const(written))
            QFile::remove(file);
        return result;
    };

    std::vector<char> buffer(kBufferSize);
    if (m_progress)
        m_progress(0, total);
    for (const Entry &entry : std::as_const(entries)) {
        if (!matches(matchPattern, entry.title))
            continue;
        const QString target = QDir(targetFolder).filePath(entry.title);
        const QByteArray nativeTarget = QFile::encodeName(target);
        struct stat existing;
        // lstat sees a link itself, not its target: a dangling link counts as existing too, and
        // the unlink below removes the link alone.
        if (::lstat(nativeTarget.constData(), &existing) == 0) {
            const MessageAnswer answer
                = m_overwrite ? m_overwrite(entry.title) : MessageAnswer::Yes;
            if (answer == MessageAnswer::Cancel)
                return fail(ZipResult::Cancelled);
            // A No skips this entry while its size stays in total, so the progress may end below
            // it.
            if (answer != MessageAnswer::Yes)
                continue;
            if (S_ISDIR(existing.st_mode) || ::unlink(nativeTarget.constData()) != 0)
                return fail(ZipResult::WriteError);
            // The file may come from an earlier entry of this call, as with "a/x.txt" and
            // "b/X.txt"; it is taken off the list and listed again once created anew.
            written.removeAll(target);
        }
        // O_EXCL fails if something has come to the name since the unlink, so the data goes into a
        // new file of our own.
        const int fd = ::open(nativeTarget.constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0)
            return fail(codeForErrno(errno));
        // Listed before the content is read, so that fail() removes a half-written file as well.
        written.append(target);
        int writeErrno = 0;
        code = readEntry(archive.get(), entry, buffer,
                         [this, fd, &writeErrno, &done, total](const char *data, qsizetype size) {
                             if (!WriteWhole(fd, data, size)) {
                                 writeErrno = errno;
                                 return codeForErrno(writeErrno);
                             }
                             done += size;
                             if (m_progress)
                                 m_progress(done, total);
                             return ZipResult::Ok;
                         });
        // The close stands first in the condition so that it happens after a failed read too. Its
        // error counts when nothing failed before it, since some file systems report a failed
        // write only at the close.
        if (::close(fd) != 0 && code == ZipResult::Ok)
            code = codeForErrno(errno);
        if (code != ZipResult::Ok)
            return fail(code);
    }
    return ZipResult::Ok;
}

QStringList ZipArchive::entryNames(int *code)
{
    // Names come as stored, folders included and without checkedEntries, so they may differ from
    // the lower-case titles extract uses. A refusal gives an empty list, which code tells apart
    // from an empty archive.
    int result = ZipResult::Ok;
    QStringList names;
    ZipHandle archive = openArchive(m_path, m_password, ZIP_RDONLY, result, m_followLinks);
    if (archive) {
        const zip_int64_t n = zip_get_num_entries(archive.get(), 0);
        if (n < 0 || n > MaxEntries)
            result = ZipResult::UnsafeEntry;
        for (zip_int64_t i = 0; result == ZipResult::Ok && i < n; ++i)
            names << entryName(archive.get(), zip_uint64_t(i));
    }
    if (code)
        *code = result;
    return result == ZipResult::Ok ? names : QStringList();
}

int ZipArchive::addFile(const QString &filePath, bool emptyFileIsNewArchive)
{
    QString path = filePath.trimmed();
    // A path given in quotes loses them; the size test keeps a single quote sign, which both
    // starts and ends the string, from passing as a pair.
    if (path.size() >= 2 && path.startsWith(QLatin1Char('"')) && path.endsWith(QLatin1Char('"')))
        path = path.mid(1, path.size() - 2);
    const QFileInfo source(path);
    if (!source.isFile())
        return ZipResult::ReadError;
    if (source.size() > MaxEntrySize)
        return ZipResult::UnsafeEntry;

    QString archivePath;
    // A link is resolved first, so that the copy is made beside the real archive and the rename
    // replaces that file, not the link.
    int code = resolveArchivePath(m_path, archivePath, m_followLinks);
    if (code != ZipResult::Ok)
        return code;
    // A read-only questionnaire stays as it is, even for a user whom the system would let
    // replace it (the file is renamed over, which needs only the folder's permission).
    struct stat st;
    const QByteArray nativeArchive = QFile::encodeName(archivePath);
    if (::stat(nativeArchive.constData(), &st) != 0)
        return ZipResult::ArchiveNotFound;
    // The mode bits are looked at on their own because access grants root a write whatever they
    // say: 0444 & 0222 is 0, which is refused for root as well.
    if ((st.st_mode & 0222) == 0 || ::access(nativeArchive.constData(), W_OK) != 0)
        return ZipResult::WriteProtected;

    const QByteArray name = source.fileName().toUtf8();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return ZipResult::ReadError;
    const QByteArray content = file.readAll();
    file.close();
    // source keeps the size it read first, so a file cut short or grown meanwhile, or a failed
    // read, is caught here.
    if (content.size() != source.size())
        return ZipResult::ReadError;

    // Declared before archive and so destroyed after it: discarding the archive still calls back
    // into this object.
    ArchiveRewrite rewrite(archivePath, m_followLinks, m_commitCheck);
    code = rewrite.open();
    if (code != ZipResult::Ok)
        return code;
    zip_error_t openError;
    zip_error_init(&openError);
    zip_source_t *archiveSource
        = zip_source_function_create(&ArchiveRewrite::callback, &rewrite, &openError);
    if (!archiveSource) {
        zip_error_fini(&openError);
        return ZipResult::OutOfMemory;
    }
    // libzip refuses a file of no bytes as an archive; a new one is opened as created.
    const int openFlags
        = emptyFileIsNewArchive && rewrite.size() == 0 ? ZIP_CREATE | ZIP_TRUNCATE : 0;
    ZipHandle archive(zip_open_from_source(archiveSource, openFlags, &openError));
    if (!archive) {
        code = codeForZipError(zip_error_code_zip(&openError), zip_error_code_system(&openError));
        zip_error_fini(&openError);
        // The source stays ours when the open fails; once it succeeds the archive frees it.
        zip_source_free(archiveSource);
        return code;
    }
    zip_error_fini(&openError);
    if (!m_password.isEmpty())
        zip_set_default_password(archive.get(), m_password.constData());

    // libzip keeps a copy of the bytes until the archive is written.
    void *copy = ::malloc(size_t(std::max<qsizetype>(content.size(), 1)));
    // At least one byte is asked for, since malloc(0) may answer null, which would pass for a lack
    // of memory here.
    if (!copy)
        return ZipResult::OutOfMemory;
    memcpy(copy, content.constData(), size_t(content.size()));
    // The final 1 hands the copy to libzip, which releases it with free(); hence malloc and not
    // new.
    zip_source_t *data = zip_source_buffer(archive.get(), copy, zip_uint64_t(content.size()), 1);
    if (!data) {
        ::free(copy);
        return codeForArchive(archive.get());
    }

    // Found without regard to case, so adding "Dati.txt" replaces "DATI.TXT" instead of leaving
    // two entries that extract to one title.
    zip_int64_t index
        = zip_name_locate(archive.get(), name.constData(), ZIP_FL_NOCASE | ZIP_FL_ENC_GUESS);
    if (index >= 0) {
        if (zip_file_replace(archive.get(), zip_uint64_t(index), data, 0) != 0) {
            // libzip takes data over when the call succeeds and leaves it with us when it fails;
            // the same holds for zip_file_add below.
            zip_source_free(data);
            return codeForArchive(archive.get());
        }
        if (entryName(archive.get(), zip_uint64_t(index)) != source.fileName())
            zip_file_rename(archive.get(), zip_uint64_t(index), name.constData(), ZIP_FL_ENC_UTF_8);
    } else {
        index = zip_file_add(archive.get(), name.constData(), data, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            zip_source_free(data);
            return codeForArchive(archive.get());
        }
    }
    zip_set_file_compression(archive.get(), zip_uint64_t(index), ZIP_CM_DEFLATE, 0);
    // Set for the entry itself: the default password given above serves reading and does not make
    // libzip encrypt what is added.
    if (!m_password.isEmpty()
        && zip_file_set_encryption(archive.get(), zip_uint64_t(index), ZIP_EM_TRAD_PKWARE,
                                   m_password.constData())
            != 0)
        return codeForArchive(archive.get());

    // zip_close frees the archive on success but leaves it with us on failure, so the handle lets
    // go first and the failure branch discards by hand.
    zip_t *raw = archive.release();
    if (zip_close(raw) != 0) {
        // The rewrite's own code comes first, as it knows LockLost and the errno; libzip's error
        // is read before the discard frees it.
        code = rewrite.failure() != ZipResult::Ok ? rewrite.failure() : codeForArchive(raw);
        zip_discard(raw);
        return code == ZipResult::Ok ? ZipResult::WriteError : code;
    }
    // Ok rests on the rename having happened, not just on zip_close answering 0.
    return rewrite.committed() ? ZipResult::Ok : ZipResult::WriteError;
}

int ZipArchive::resolveArchivePath(const QString &path, QString &target, bool followLinks)
{
    target.clear();
    if (path.isEmpty())
        return ZipResult::ArchiveNotFound;
    const QFileInfo info(path);
    if (info.isSymLink() && !followLinks)
        return ZipResult::NotAnArchive;
    // exists follows links, so a dangling one lands here and is told apart from a missing file:
    // NotAnArchive, not ArchiveNotFound.
    if (!info.exists())
        return info.isSymLink() ? ZipResult::NotAnArchive : ZipResult::ArchiveNotFound;
    if (!info.isFile())
        return ZipResult::NotAnArchive;
    target = info.isSymLink() ? info.canonicalFilePath() : info.absoluteFilePath();
    return target.isEmpty() ? ZipResult::NotAnArchive : ZipResult::Ok;
}

QString ZipArchive::rewriteCopyPrefix(const QString &archivePath)
{
    // "/classe/quest.zip" gives ".quest.zip."; beginWrite adds six characters and
    // removeLeftoverCopies looks for them, so the two depend on this form.
    const QFileInfo info(archivePath);
    return QLatin1Char('.') + info.fileName() + QLatin1Char('.');
}

int ZipArchive::removeLeftoverCopies(const QString &archivePath, int staleSeconds)
{
    const QFileInfo info(archivePath);
    const QString prefix = rewriteCopyPrefix(archivePath);
    const QDir folder = info.absoluteDir();
    const QStringList candidates = folder.entryList({prefix + QStringLiteral("??????")},
                                                    QDir::Files | QDir::Hidden | QDir::System);
    int removed = 0;
    for (const QString &candidate : candidates) {
        // Checked again, because QDir matches name filters without regard to case and reads signs
        // such as * or [ in the archive's own name as wildcards.
        if (candidate.size() != prefix.size() + 6 || !candidate.startsWith(prefix))
            continue;
        const QByteArray native = QFile::encodeName(folder.filePath(candidate));
        // O_RDWR, since a write lock needs a descriptor open for writing; O_NOFOLLOW refuses links
        // and O_NONBLOCK keeps a pipe from holding up the open.
        const int fd = ::open(native.constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd < 0)
            continue;
        struct stat st;
        bool leftover = false;
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
            // A writer at work holds a lock on its copy for as long as it writes.
            struct flock lock = {};
            lock.l_type = F_WRLCK;
            lock.l_whence = SEEK_SET;
            const bool unheld = ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
            // Aged in the file server's time: the clocks of a class's PCs differ.
            const bool stale
                = ServerAgeMs(folder.absolutePath(), st.st_mtim) > qint64(staleSeconds) * 1000;
            // Getting the lock shows that no writer holds it, whatever the age; the age decides
            // for a copy whose lock is refused, with staleSeconds 300 past 300000 ms.
            leftover = unheld || stale;
        }
        if (leftover && ::unlink(native.constData()) == 0)
            ++removed;
        ::close(fd);
    }
    return removed;
}

MessageAnswer ZipArchive::askOverwrite(const QString &fileName)
{
    // In extract, No leaves the file and skips the entry, while Cancel ends the extraction and
    // removes what it wrote.
    return MsgBox(
        QStringLiteral("Il file %1 è già esistente. Vuoi sovrascriverlo?").arg(fileName.toLower()),
        MessageButtons::YesNoCancel, MessageIcon::Question);
}

QString ZipArchive::safeTitle(const QString &entryName)
{
    // The answer is the part after the last separator, or nothing as a refusal: "sub/Foto.jpg"
    // gives "Foto.jpg", while "/x", "c:x" and "a/../x" give nothing.
    if (entryName.isEmpty() || entryName.startsWith(QLatin1Char('/'))
        || entryName.startsWith(QLatin1Char('\\')))
        return {};
    if (entryName.size() >= 2 && entryName.at(1) == QLatin1Char(':'))
        return {}; // a drive letter
    const QStringList parts = entryName.split(QRegularExpression(QStringLiteral("[/\\\\]")));
    for (const QString &part : parts) {
        // Compared as a whole part, so a name such as "a..b" passes.
        if (part == QStringLiteral(".."))
            return {};
    }
    const QString title = parts.last();
    // A NUL inside the title would end the name early in the system calls.
    if (title.isEmpty() || title == QStringLiteral(".") || title.contains(QChar(0)))
        return {};
    return title;
}

bool ZipArchive::matches(const QString &pattern, const QString &title)
{
    // extract trims its pattern, so a blank one selects no entry and the extraction answers Ok
    // without writing a file.
    if (pattern.isEmpty())
        return false;
    if (pattern == QStringLiteral("*.*") || pattern == QStringLiteral("*"))
        return true;
    const QString p = pattern.toLower();
    const QString t = title.toLower();
    // Wildcard match with backtracking on the last "*".
    qsizetype pi = 0, ti = 0, star = -1, mark = 0;
    // With "a*b" and "axbyb" the star first takes "x" and b matches, but "yb" is left; the star
    // then takes "xb" and "xby" in turn, and the last b ends both strings.
    while (ti < t.size()) {
        if (pi < p.size() && (p.at(pi) == QLatin1Char('?') || p.at(pi) == t.at(ti))) {
            ++pi;
            ++ti;
        } else if (pi < p.size() && p.at(pi) == QLatin1Char('*')) {
            star = pi++;
            mark = ti;
        } else if (star >= 0) {
            // Back to just after the star, which takes one more character of the title; earlier
            // stars need no second try.
            pi = star + 1;
            ti = ++mark;
        } else {
            return false;
        }
    }
    // The title is used up here, and stars left over match the empty rest: "a*" matches "a", while
    // "a*b" does not.
    while (pi < p.size() && p.at(pi) == QLatin1Char('*'))
        ++pi;
    return pi == p.size();
}
