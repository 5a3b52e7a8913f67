#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

#include <optional>

// Writes ZIP archives for tests: with libzip (entries encrypted with the traditional method
// under a password), or byte by byte (stored entries whose names, sizes and attributes may lie,
// for the refusals).

struct ZipEntrySpec
{
    QString name;
    QByteArray data;
};

// Writes a ZIP archive at path; an empty password writes plain entries. False on failure.
bool writeZip(const QString &path, const QList<ZipEntrySpec> &entries, const QString &password);

struct RawZipEntry
{
    QByteArray name;
    QByteArray data;
    std::optional<quint32> declaredSize; // the size written in the headers; default data.size()
    quint16 madeBy = 0x031e; // version made by: Unix, 3.0
    quint32 externalAttributes = 0100644u << 16; // a regular file
    bool deflated = false; // data written deflated; the declared size stays the size it claims
};

// A ZIP archive of unencrypted entries (stored, or deflated where asked), as bytes.
QByteArray rawZip(const QList<RawZipEntry> &entries);

// The questionnaire ini as extracted into the working folder.
QString workingIniPath();
// A [Protection] value of the ini inside a questionnaire archive as it stands, read without
// disturbing the working folder: "<no archive>" when it cannot be read, "<missing>" for no key.
QString archiveIniValue(const QString &archive, const QString &key);

// One user line of the questionnaire ini: seven fields, each followed by ";".
struct QrlUser
{
    QrlUser(QString name = {}, QString password = {}, QString accesses = {}, QString startDate = {},
            QString startTime = {}, QString endDate = {}, QString endTime = {})
        : name(std::move(name))
        , password(std::move(password))
        , accesses(std::move(accesses))
        , startDate(std::move(startDate))
        , startTime(std::move(startTime))
        , endDate(std::move(endDate))
        , endTime(std::move(endTime))
    { }

    QString name;
    QString password;
    QString accesses; // empty: unlimited
    QString startDate;
    QString startTime;
    QString endDate;
    QString endTime;

    QString line() const;
};

// A whole questionnaire file (.qrl): qofile.ini, the data file and media files, in a ZIP archive
// protected with the archive password.
class QrlBuilder
{
public:
    QrlBuilder();

    // FileVersion; std::nullopt leaves the key out.
    QrlBuilder &fileVersion(std::optional<QString> version);
    QrlBuilder &compilationCode(const QString &code);
    QrlBuilder &addUser(const QrlUser &user);
    // The value of User<n> as written (any text, for malformed lines).
    QrlBuilder &addUserLine(const QString &line);
    // Function1..4; std::nullopt leaves the key out (the default for all four: "-1").
    QrlBuilder &function(int n, std::optional<QString> uses);
    // Replaces the whole generated ini.
    QrlBuilder &iniText(const QByteArray &ini);
    QrlBuilder &iniEntryName(const QString &name);
    QrlBuilder &dataFile(const QByteArray &bytes,
                         const QString &entryName = QStringLiteral("qofile.qoe"));
    QrlBuilder &addFile(const QString &entryName, const QByteArray &bytes);
    QrlBuilder &password(const QString &password);

    QByteArray iniBytes() const;
    bool write(const QString &path) const;

private:
    std::optional<QString> m_version = QStringLiteral("350");
    QString m_code = QStringLiteral("TEST-0001");
    QStringList m_users;
    QMap<int, std::optional<QString>> m_functions;
    std::optional<QByteArray> m_ini;
    QString m_iniName = QStringLiteral("qofile.ini");
    QString m_dataName = QStringLiteral("qofile.qoe");
    QByteArray m_data = QByteArrayLiteral("data file");
    QList<ZipEntrySpec> m_files;
    QString m_password;
};
