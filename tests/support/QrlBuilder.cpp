/*
 * Builds ZIP archives for tests in two ways and reads one value back. writeZip passes entries to
 * libzip, which writes the file when the archive closes, while rawZip lays out the ZIP records
 * itself, so headers can disagree with the data behind them. QrlBuilder gathers settings through
 * chained setters; its write() turns them into an ini, an optional data file and further files,
 * and hands the list to writeZip in that order. Because a later entry of the same name wins there,
 * a file added under the ini's name replaces the generated ini.
 */
#include "QrlBuilder.h"

#include "Platform/Cp1252.h"
#include "Platform/ZipArchive.h"
#include "core/AppFolders.h"
#include "core/IniFile.h"
#include "core/QuestionnaireArchive.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <zip.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

bool writeZip(const QString &path, const QList<ZipEntrySpec> &entries, const QString &password)
{
    // The result is ignored, since there is often no file to remove. libzip writes nothing before
    // zip_close, so with the old file gone an early failure leaves no stale archive at path.
    QFile::remove(path);
    int error = 0;
    zip_t *archive
        = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        return false;
    const QByteArray pw = toCp1252(password);
    // A later entry of a name already given takes the earlier one's place, as an overwrite in
    // the archive would; it is not handed to libzip as an overwrite, which (in 1.7) loses the
    // copy of the password it made for the entry replaced. The name is what libzip reads: the
    // UTF-8 bytes up to the first NUL.
    QList<std::pair<QByteArray, QByteArray>> unique;
    for (const ZipEntrySpec &entry : entries) {
        const QByteArray name(entry.name.toUtf8().constData());
        const auto same = std::find_if(unique.begin(), unique.end(),
                                       [&](const auto &given) { return given.first == name; });
        if (same != unique.end())
            same->second = entry.data;
        else
            unique.append({name, entry.data});
    }
    for (const auto &[name, data] : unique) {
        // libzip keeps no empty buffer, so it would never free one handed to it: an empty
        // entry gets no buffer at all.
        void *copy = nullptr;
        if (!data.isEmpty()) {
            // The buffer must come from malloc, because libzip releases it with free(). It is a
            // copy since libzip reads the bytes as late as zip_close.
            copy = std::malloc(size_t(data.size()));
            if (!copy) {
                zip_discard(archive);
                return false;
            }
            std::memcpy(copy, data.constData(), size_t(data.size()));
        }
        // The final 1 makes the source own the buffer, but only once the source exists; on failure
        // the copy still belongs to this function.
        zip_source_t *source = zip_source_buffer(archive, copy, zip_uint64_t(data.size()), 1);
        if (!source) {
            std::free(copy);
            zip_discard(archive);
            return false;
        }
        const zip_int64_t index
            = zip_file_add(archive, name.constData(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
        // The archive takes over the source only when the add succeeds. Until then it is freed
        // here, and the buffer goes with it.
        if (index < 0) {
            zip_source_free(source);
            zip_discard(archive);
            return false;
        }
        if (!pw.isEmpty()
            && zip_file_set_encryption(archive, zip_uint64_t(index), ZIP_EM_TRAD_PKWARE,
                                       pw.constData())
                != 0) {
            zip_discard(archive);
            return false;
        }
    }
    // Compression, encryption and writing happen here. A failed close leaves the archive open, so
    // it has to be discarded or it would leak.
    if (zip_close(archive) != 0) {
        zip_discard(archive);
        return false;
    }
    return true;
}

namespace {

// Appends the low 16 bits, low byte first, and drops the rest: 0x12345 becomes 45 23.
void put16(QByteArray &out, quint32 v)
{
    out.append(char(v & 0xff));
    out.append(char((v >> 8) & 0xff));
}

// Low half first, so the signature 0x04034b50 comes out as 50 4b 03 04, the letters PK and two
// marker bytes.
void put32(QByteArray &out, quint32 v)
{
    put16(out, v & 0xffff);
    put16(out, v >> 16);
}

// The CRC-32 that ZIP uses, worked out bit by bit without a table. Subtracting the lowest bit from
// zero gives a mask of all ones or all zeros, so the polynomial is applied just when that bit is
// set. Empty data gives 0.
quint32 crc32Of(const QByteArray &data)
{
    quint32 crc = 0xffffffffu;
    for (const char c : data) {
        crc ^= quint8(c);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

} // namespace

QByteArray rawZip(const QList<RawZipEntry> &entries)
{
    QByteArray out;
    QByteArray central;
    for (const RawZipEntry &entry : entries) {
        // Taken before the local header is appended, because the central directory must point at
        // the start of that header.
        const quint32 offset = quint32(out.size());
        // A declared size changes the headers alone: three bytes of data declared as 10 are still
        // written as three bytes, with the checksum of those three.
        const quint32 size = entry.declaredSize.value_or(quint32(entry.data.size()));
        const quint32 crc = crc32Of(entry.data);
        // qCompress gives a 4-byte length, then a zlib stream: a 2-byte header, the raw deflate
        // data ZIP holds, and a 4-byte checksum.
        const QByteArray stored
            = entry.deflated ? qCompress(entry.data, 9).mid(6).chopped(4) : entry.data;
        // For a stored entry the claimed size goes into both size fields. For a deflated one the
        // compressed size stays true, so the data can still be located and only the unpacked size
        // may lie.
        const quint32 storedSize = entry.deflated ? quint32(stored.size()) : size;
        const quint16 method = entry.deflated ? 8 : 0;
        put32(out, 0x04034b50);
        put16(out, 20);
        put16(out, 0); // flags
        put16(out, method);
        put16(out, 0);
        put16(out, 0x21); // 1980-01-01
        put32(out, crc);
        put32(out, storedSize);
        put32(out, size);
        put16(out, quint32(entry.name.size()));
        put16(out, 0);
        out += entry.name;
        out += stored;

        // The central directory repeats the local header's values and adds the attributes and the
        // offset. It is collected apart because it has to follow the last entry.
        put32(central, 0x02014b50);
        put16(central, entry.madeBy);
        put16(central, 20);
        put16(central, 0); // flags
        put16(central, method);
        put16(central, 0);
        put16(central, 0x21);
        put32(central, crc);
        put32(central, storedSize);
        put32(central, size);
        put16(central, quint32(entry.name.size()));
        put16(central, 0);
        put16(central, 0);
        put16(central, 0);
        put16(central, 0);
        put32(central, entry.externalAttributes);
        put32(central, offset);
        central += entry.name;
    }
    // Must be read before the directory is appended; afterwards it would give the end of the
    // directory instead of its start.
    const quint32 centralOffset = quint32(out.size());
    out += central;
    // The end record closes the archive: the entry count twice (on this disk and in total), the
    // directory's size and offset, and an empty comment.
    put32(out, 0x06054b50);
    put16(out, 0);
    put16(out, 0);
    put16(out, quint32(entries.size()));
    put16(out, quint32(entries.size()));
    put32(out, quint32(central.size()));
    put32(out, centralOffset);
    put16(out, 0);
    return out;
}

// The last field gets its separator too: name "anna" and password "x" alone give "anna;x;;;;;;". A
// semicolon inside a field is not escaped and would shift the fields after it.
QString QrlUser::line() const
{
    return name + QLatin1Char(';') + password + QLatin1Char(';') + accesses + QLatin1Char(';')
        + startDate + QLatin1Char(';') + startTime + QLatin1Char(';') + endDate + QLatin1Char(';')
        + endTime + QLatin1Char(';');
}

QrlBuilder::QrlBuilder()
    : m_password(ArchivePassword())
{
    for (int n = 1; n <= 4; ++n)
        m_functions.insert(n, QStringLiteral("-1"));
}

QrlBuilder &QrlBuilder::fileVersion(std::optional<QString> version)
{
    m_version = std::move(version);
    return *this;
}

QrlBuilder &QrlBuilder::compilationCode(const QString &code)
{
    m_code = code;
    return *this;
}

// Users are numbered in the order they are added, together with those from addUserLine, beginning
// at User0.
QrlBuilder &QrlBuilder::addUser(const QrlUser &user)
{
    m_users.append(user.line());
    return *this;
}

QrlBuilder &QrlBuilder::addUserLine(const QString &line)
{
    m_users.append(line);
    return *this;
}

// Replaces the earlier value for n. The number is not checked, so one outside 1 to 4 is written as
// a key as well.
QrlBuilder &QrlBuilder::function(int n, std::optional<QString> uses)
{
    m_functions.insert(n, std::move(uses));
    return *this;
}

QrlBuilder &QrlBuilder::iniText(const QByteArray &ini)
{
    m_ini = ini;
    return *this;
}

QrlBuilder &QrlBuilder::iniEntryName(const QString &name)
{
    m_iniName = name;
    return *this;
}

// An empty entryName makes write() leave the data file out of the archive.
QrlBuilder &QrlBuilder::dataFile(const QByteArray &bytes, const QString &entryName)
{
    m_data = bytes;
    m_dataName = entryName;
    return *this;
}

QrlBuilder &QrlBuilder::addFile(const QString &entryName, const QByteArray &bytes)
{
    m_files.append({entryName, bytes});
    return *this;
}

QrlBuilder &QrlBuilder::password(const QString &password)
{
    m_password = password;
    return *this;
}

// A text given through iniText is returned untouched, so version, code, users and functions then
// have no effect.
QByteArray QrlBuilder::iniBytes() const
{
    if (m_ini)
        return *m_ini;
    QString text = QStringLiteral("[Questionnaire]\r\n");
    if (m_version)
        text += QStringLiteral("FileVersion=") + *m_version + QStringLiteral("\r\n");
    text += QStringLiteral("CompilationCode=") + m_code + QStringLiteral("\r\n");
    text += QStringLiteral("[Protection]\r\n");
    for (qsizetype i = 0; i < m_users.size(); ++i)
        text += QStringLiteral("User") + QString::number(i) + QLatin1Char('=') + m_users.at(i)
            + QStringLiteral("\r\n");
    // The map iterates by ascending number, so the keys appear in order whatever the order of the
    // calls.
    for (auto it = m_functions.cbegin(); it != m_functions.cend(); ++it) {
        if (it.value())
            text += QStringLiteral("Function") + QString::number(it.key()) + QLatin1Char('=')
                + *it.value() + QStringLiteral("\r\n");
    }
    return toCp1252(text);
}

bool QrlBuilder::write(const QString &path) const
{
    QList<ZipEntrySpec> entries;
    entries.append({m_iniName, iniBytes()});
    if (!m_dataName.isEmpty())
        entries.append({m_dataName, m_data});
    entries += m_files;
    return writeZip(path, entries, m_password);
}

QString workingIniPath()
{
    return QDir(TempFolder()).filePath(QStringLiteral("qofile.ini"));
}

QString archiveIniValue(const QString &archive, const QString &key)
{
    // The ini is unpacked here and not in the working folder; the directory is removed when the
    // function returns.
    QTemporaryDir dir;
    ZipArchive zip;
    zip.setPassword(ArchivePassword());
    zip.open(archive);
    // The result of open is not looked at, as this check covers a failed extraction whatever its
    // cause.
    if (zip.extract(dir.path(), QStringLiteral("qofile.ini")) != ZipResult::Ok)
        return QStringLiteral("<no archive>");
    return ReadIniString(dir.filePath(QStringLiteral("qofile.ini")), QStringLiteral("Protection"),
                         key, QStringLiteral("<missing>"));
}
