#include "ZipArchive.h"

#include "Platform/Cp1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QRegularExpression>

#include "Platform/ZipLibrary.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// The loaded table; every public operation has checked that the module is there.
const ZipLibrary &zl()
{
    return *LoadZipLibrary();
}

struct ZipCloser
{
    void operator()(zip_t *archive) const { zl().discard(archive); }
};
using ZipHandle = std::unique_ptr<zip_t, ZipCloser>;

struct FileCloser
{
    void operator()(zip_file_t *file) const { zl().fclose(file); }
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
    zip_error_t *error = zl().get_error(archive);
    return codeForZipError(zl().error_code_zip(error), zl().error_code_system(error));
}

// Opens the archive read-only; code receives the result code.
ZipHandle openArchive(const QString &path, const QByteArray &password, int flags, int &code)
{
    code = ZipResult::Ok;
    if (path.isEmpty()) {
        code = ZipResult::ArchiveNotFound;
        return {};
    }
    const QFileInfo info(path);
    if (!info.exists()) {
        code = ZipResult::ArchiveNotFound;
        return {};
    }
    if (!info.isFile()) {
        code = ZipResult::NotAnArchive;
        return {};
    }
    if (!LoadZipLibrary()) {
        code = ZipResult::ReadError; // a damaged installation: the log names the module
        return {};
    }
    int error = 0;
    ZipHandle archive(zl().open(QFile::encodeName(path).constData(), flags, &error));
    if (!archive) {
        code = codeForZipError(error, errno);
        return {};
    }
    if (!password.isEmpty())
        zl().set_default_password(archive.get(), password.constData());
    return archive;
}

QString entryName(zip_t *archive, zip_uint64_t index)
{
    const char *name = zl().get_name(archive, index, ZIP_FL_ENC_GUESS);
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
    qint64 size = 0;
};

// Checks the entry at index. Folder entries give Ok with an empty title and are skipped.
int checkEntry(zip_t *archive, zip_uint64_t index, Entry &entry)
{
    zip_stat_t st;
    zl().stat_init(&st);
    if (zl().stat_index(archive, index, ZIP_FL_ENC_GUESS, &st) != 0)
        return codeForArchive(archive);
    const QString name
        = (st.valid & ZIP_STAT_NAME) && st.name ? QString::fromUtf8(st.name) : QString();
    zip_uint8_t opsys = 0;
    zip_uint32_t attributes = 0;
    if (zl().file_get_external_attributes(archive, index, 0, &opsys, &attributes) == 0
        && opsys == ZIP_OPSYS_UNIX) {
        const mode_t mode = attributes >> 16;
        if ((mode & S_IFMT) != 0 && (mode & S_IFMT) != S_IFREG && (mode & S_IFMT) != S_IFDIR)
            return ZipResult::UnsafeEntry; // links, devices, pipes
    }
    if (!(st.valid & ZIP_STAT_SIZE) || st.size > zip_uint64_t(ZipArchive::MaxEntrySize))
        return ZipResult::UnsafeEntry;
    if (isFolderEntry(name)) {
        if (st.size != 0)
            return ZipResult::UnsafeEntry;
        if (ZipArchive::safeTitle(name + QLatin1Char('x')).isEmpty())
            return ZipResult::UnsafeEntry;
        entry = Entry {index, QString(), 0};
        return ZipResult::Ok;
    }
    const QString title = ZipArchive::safeTitle(name);
    if (title.isEmpty())
        return ZipResult::UnsafeEntry;
    if ((st.valid & ZIP_STAT_COMP_METHOD) && !zl().compression_method_supported(st.comp_method, 0))
        return ZipResult::OldFormat;
    if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD)
        && !zl().encryption_method_supported(st.encryption_method, 0))
        return ZipResult::OldFormat;
    entry = Entry {index, title.toLower(), qint64(st.size)};
    return ZipResult::Ok;
}

// Every entry of the archive, checked; the first refusal ends the walk.
int checkedEntries(zip_t *archive, QList<Entry> &entries)
{
    const zip_int64_t n = zl().get_num_entries(archive, 0);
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

// Reads the entry to its end, handing each piece to sink; checks the size and the checksum.
template<typename Sink>
int readEntry(zip_t *archive, const Entry &entry, std::vector<char> &buffer, Sink sink)
{
    ZipFileHandle file(zl().fopen_index(archive, entry.index, 0));
    if (!file)
        return codeForArchive(archive);
    qint64 total = 0;
    for (;;) {
        const zip_int64_t n = zl().fread(file.get(), buffer.data(), buffer.size());
        if (n < 0)
            return codeForZipError(zl().error_code_zip(zl().file_get_error(file.get())),
                                   zl().error_code_system(zl().file_get_error(file.get())));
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
    zip_file_t *raw = file.release();
    if (zl().fclose(raw) != 0)
        return ZipResult::Damaged;
    return ZipResult::Ok;
}

bool writeAll(int fd, const char *data, qsizetype size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size_t(size));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

} // namespace

ZipArchive::ZipArchive()
    : m_overwrite(&ZipArchive::askOverwrite)
{ }

void ZipArchive::setPassword(const QString &password)
{
    m_password = toCp1252(password);
}

int ZipArchive::open(const QString &archivePath)
{
    m_path = archivePath;
    int code = ZipResult::Ok;
    openArchive(m_path, m_password, ZIP_RDONLY, code);
    return code;
}

bool ZipArchive::test()
{
    int code = ZipResult::Ok;
    ZipHandle archive = openArchive(m_path, m_password, ZIP_RDONLY | ZIP_CHECKCONS, code);
    if (!archive)
        return false;
    QList<Entry> entries;
    if (checkedEntries(archive.get(), entries) != ZipResult::Ok)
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

int ZipArchive::count()
{
    int code = ZipResult::Ok;
    ZipHandle archive = openArchive(m_path, m_password, ZIP_RDONLY, code);
    if (!archive)
        return 0;
    const zip_int64_t n = zl().get_num_entries(archive.get(), 0);
    return n < 0 ? 0 : int(std::min<zip_int64_t>(n, MaxEntries + 1));
}

int ZipArchive::extract(const QString &targetFolder, const QString &pattern)
{
    int code = ZipResult::Ok;
    ZipHandle archive = openArchive(m_path, m_password, ZIP_RDONLY, code);
    if (!archive)
        return code;
    QList<Entry> entries;
    code = checkedEntries(archive.get(), entries);
    if (code != ZipResult::Ok)
        return code;

    const QFileInfo folderInfo(targetFolder);
    if (folderInfo.isSymLink())
        return ZipResult::WriteError;
    if (!folderInfo.exists()) {
        if (!QDir().mkpath(targetFolder))
            return ZipResult::WriteError;
        QFile::setPermissions(
            targetFolder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    QStringList written;
    auto fail = [&written](int result) {
        for (const QString &file : std::as_const(written))
            QFile::remove(file);
        return result;
    };

    std::vector<char> buffer(kBufferSize);
    const QString matchPattern = pattern.trimmed();
    for (const Entry &entry : std::as_const(entries)) {
        if (!matches(matchPattern, entry.title))
            continue;
        const QString target = QDir(targetFolder).filePath(entry.title);
        const QByteArray nativeTarget = QFile::encodeName(target);
        struct stat existing;
        if (::lstat(nativeTarget.constData(), &existing) == 0) {
            const MessageAnswer answer
                = m_overwrite ? m_overwrite(entry.title) : MessageAnswer::Yes;
            if (answer == MessageAnswer::Cancel)
                return fail(ZipResult::Cancelled);
            if (answer != MessageAnswer::Yes)
                continue;
            if (S_ISDIR(existing.st_mode) || ::unlink(nativeTarget.constData()) != 0)
                return fail(ZipResult::WriteError);
            written.removeAll(target);
        }
        const int fd = ::open(nativeTarget.constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0)
            return fail(codeForErrno(errno));
        written.append(target);
        int writeErrno = 0;
        code = readEntry(archive.get(), entry, buffer,
                         [fd, &writeErrno](const char *data, qsizetype size) {
                             if (writeAll(fd, data, size))
                                 return ZipResult::Ok;
                             writeErrno = errno;
                             return codeForErrno(writeErrno);
                         });
        if (::close(fd) != 0 && code == ZipResult::Ok)
            code = codeForErrno(errno);
        if (code != ZipResult::Ok)
            return fail(code);
    }
    return ZipResult::Ok;
}

int ZipArchive::addFile(const QString &filePath)
{
    QString path = filePath.trimmed();
    if (path.size() >= 2 && path.startsWith(QLatin1Char('"')) && path.endsWith(QLatin1Char('"')))
        path = path.mid(1, path.size() - 2);
    const QFileInfo source(path);
    if (!source.isFile())
        return ZipResult::ReadError;
    if (source.size() > MaxEntrySize)
        return ZipResult::UnsafeEntry;

    // A read-only questionnaire stays as it is, even for a user whom the system would let
    // replace it (the file is renamed over, which needs only the folder's permission).
    struct stat st;
    const QByteArray nativeArchive = QFile::encodeName(m_path);
    if (m_path.isEmpty() || ::stat(nativeArchive.constData(), &st) != 0)
        return ZipResult::ArchiveNotFound;
    if (!S_ISREG(st.st_mode))
        return ZipResult::NotAnArchive;
    if ((st.st_mode & 0222) == 0 || ::access(nativeArchive.constData(), W_OK) != 0)
        return ZipResult::WriteProtected;

    int code = ZipResult::Ok;
    ZipHandle archive = openArchive(m_path, m_password, 0, code);
    if (!archive)
        return code;

    const QByteArray name = source.fileName().toUtf8();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return ZipResult::ReadError;
    const QByteArray content = file.readAll();
    file.close();
    if (content.size() != source.size())
        return ZipResult::ReadError;

    // libzip keeps a copy of the bytes until the archive is written.
    void *copy = ::malloc(size_t(std::max<qsizetype>(content.size(), 1)));
    if (!copy)
        return ZipResult::OutOfMemory;
    memcpy(copy, content.constData(), size_t(content.size()));
    zip_source_t *data = zl().source_buffer(archive.get(), copy, zip_uint64_t(content.size()), 1);
    if (!data) {
        ::free(copy);
        return codeForArchive(archive.get());
    }

    zip_int64_t index
        = zl().name_locate(archive.get(), name.constData(), ZIP_FL_NOCASE | ZIP_FL_ENC_GUESS);
    if (index >= 0) {
        if (zl().file_replace(archive.get(), zip_uint64_t(index), data, 0) != 0) {
            zl().source_free(data);
            return codeForArchive(archive.get());
        }
        if (entryName(archive.get(), zip_uint64_t(index)) != source.fileName())
            zl().file_rename(archive.get(), zip_uint64_t(index), name.constData(),
                             ZIP_FL_ENC_UTF_8);
    } else {
        index = zl().file_add(archive.get(), name.constData(), data, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            zl().source_free(data);
            return codeForArchive(archive.get());
        }
    }
    zl().set_file_compression(archive.get(), zip_uint64_t(index), ZIP_CM_DEFLATE, 0);
    if (!m_password.isEmpty()
        && zl().file_set_encryption(archive.get(), zip_uint64_t(index), ZIP_EM_TRAD_PKWARE,
                                    m_password.constData())
            != 0)
        return codeForArchive(archive.get());

    zip_t *raw = archive.release();
    if (zl().close(raw) != 0) {
        code = codeForArchive(raw);
        zl().discard(raw);
        return code;
    }
    // The rewritten archive keeps the old one's permissions.
    ::chmod(nativeArchive.constData(), st.st_mode & 07777);
    return ZipResult::Ok;
}

MessageAnswer ZipArchive::askOverwrite(const QString &fileName)
{
    return MsgBox(QStringLiteral("Il file ") + fileName.toLower()
                      + QStringLiteral(" è già esistente. Vuoi sovrascriverlo?"),
                  MessageButtons::YesNoCancel, MessageIcon::Question);
}

QString ZipArchive::safeTitle(const QString &entryName)
{
    if (entryName.isEmpty() || entryName.startsWith(QLatin1Char('/'))
        || entryName.startsWith(QLatin1Char('\\')))
        return {};
    if (entryName.size() >= 2 && entryName.at(1) == QLatin1Char(':'))
        return {}; // a drive letter
    const QStringList parts = entryName.split(QRegularExpression(QStringLiteral("[/\\\\]")));
    for (const QString &part : parts) {
        if (part == QStringLiteral(".."))
            return {};
    }
    const QString title = parts.last();
    if (title.isEmpty() || title == QStringLiteral(".") || title.contains(QChar(0)))
        return {};
    return title;
}

bool ZipArchive::matches(const QString &pattern, const QString &title)
{
    if (pattern.isEmpty())
        return false;
    if (pattern == QStringLiteral("*.*") || pattern == QStringLiteral("*"))
        return true;
    const QString p = pattern.toLower();
    const QString t = title.toLower();
    // Wildcard match with backtracking on the last "*".
    qsizetype pi = 0, ti = 0, star = -1, mark = 0;
    while (ti < t.size()) {
        if (pi < p.size() && (p.at(pi) == QLatin1Char('?') || p.at(pi) == t.at(ti))) {
            ++pi;
            ++ti;
        } else if (pi < p.size() && p.at(pi) == QLatin1Char('*')) {
            star = pi++;
            mark = ti;
        } else if (star >= 0) {
            pi = star + 1;
            ti = ++mark;
        } else {
            return false;
        }
    }
    while (pi < p.size() && p.at(pi) == QLatin1Char('*'))
        ++pi;
    return pi == p.size();
}
