#pragma once

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>

// The player's own settings, all strings, under the key
// "Software\Corvaldix Software\Quorilo\Player\" followed by a section name. A missing key, a
// missing value and an empty value all read as the setting's default.

// The value valueName of section, or defaultValue when it is missing or empty.
QString GetRegistrySetting(const QString &section, const QString &valueName,
                           const QString &defaultValue);
// Writes value as valueName of section; the section is created on first write.
void SaveRegistrySetting(const QString &section, const QString &valueName, const QString &value);
// Every value of section and of the keys below it, as (name, text) pairs; a value of a key below
// is named by its path, the parts joined by "/". Empty values are left out.
QList<QPair<QString, QString>> GetRegistrySection(const QString &section);

// Section "Environment": ShowWelcomeWindow ("1"), HideBackground ("0"), HideLogo ("0"),
// ArchivePath (empty) and TimeOut ("45", seconds to wait for a shared report file).
QString EnvironmentSection();
// The default of an environment value (empty for a name not listed above).
QString EnvironmentDefault(const QString &valueName);
// An environment value with its default.
QString GetEnvironmentSetting(const QString &valueName);
// The environment's StaleLockSeconds: how long a lock of a player of another machine may go
// without renewal before it is taken over. 300 unless it holds at least 1; a year at most.
int StaleLockSeconds();

// Section "RecentFiles": File1..File100, most recent first, each "path;dd/mm/yyyy".
QString RecentFilesSection();
inline constexpr int MaxRecentFiles = 100;

struct RecentFileEntry
{
    QString path;
    QString date; // "dd/mm/yyyy"; empty when the stored text had no ";"
    bool operator==(const RecentFileEntry &) const = default;
};

// The list as stored: it ends at the first missing or empty value, or after File100. A text is
// split at its first ";".
QList<RecentFileEntry> ReadRecentFiles();

// Puts path, exactly as given, at the top of the list with the date today and rewrites the list.
// An entry with the same path (compared exactly: file names here are case-sensitive) moves to
// the top; otherwise the list grows by one, dropping its oldest entry when it holds 100.
void AddRecentFile(const QString &path, const QDate &today = QDate::currentDate());
