/*
 * Keeps the player's options and its recent files as strings under one per-user key, with a key
 * below it for each section. Single values are read through GetRegistrySetting, which puts the
 * default in place of an empty text, so a caller cannot tell a missing value from an empty one.
 * The recent list is a run of numbered values with no stored count, and adding a file reads,
 * changes and rewrites the whole run.
 */
#include "PlayerSettings.h"

#include "Platform/Registry.h"
#include "core/NumericValue.h"

#include <algorithm>

namespace {

QString sectionKey(const QString &section)
{
    return QStringLiteral("Software\\Corvaldix Software\\Quorilo\\Player\\") + section;
}

QString recentValueName(int position)
{
    return QStringLiteral("File") + QString::number(position);
}

} // namespace

QString GetRegistrySetting(const QString &section, const QString &valueName,
                           const QString &defaultValue)
{
    const QString text
        = ReadRegistryValue(RegistryRoot::CurrentUser, sectionKey(section), valueName).toString();
    return text.isEmpty() ? defaultValue : text;
}

void SaveRegistrySetting(const QString &section, const QString &valueName, const QString &value)
{
    CreateRegistryKey(sectionKey(section));
    WriteRegistryValue(RegistryRoot::CurrentUser, sectionKey(section), valueName, value);
}

QList<QPair<QString, QString>> GetRegistrySection(const QString &section)
{
    QList<QPair<QString, QString>> values
        = ReadRegistryValuesBelow(RegistryRoot::CurrentUser, sectionKey(section));
    // Keeps this list in step with GetRegistrySetting, where an empty value counts as missing.
    values.removeIf([](const QPair<QString, QString> &value) { return value.second.isEmpty(); });
    return values;
}

QString EnvironmentSection()
{
    return QStringLiteral("Environment");
}

// StaleLockSeconds has no entry here, because its fallback is applied after its text has been
// parsed.
QString EnvironmentDefault(const QString &valueName)
{
    if (valueName == QLatin1String("ShowWelcomeWindow"))
        return QStringLiteral("1");
    if (valueName == QLatin1String("HideBackground") || valueName == QLatin1String("HideLogo"))
        return QStringLiteral("0");
    if (valueName == QLatin1String("TimeOut"))
        return QStringLiteral("45");
    return {};
}

QString GetEnvironmentSetting(const QString &valueName)
{
    return GetRegistrySetting(EnvironmentSection(), valueName, EnvironmentDefault(valueName));
}

int StaleLockSeconds()
{
    const double seconds = LeadingNumericValue(
        GetRegistrySetting(EnvironmentSection(), QStringLiteral("StaleLockSeconds"), {}));
    // A text that is empty, not a number or too large reads as 0 and so gives 300, as 0.5 does.
    // The cap is applied while the value is still a double, so the conversion to int cannot
    // overflow; 2.9 becomes 2.
    return seconds >= 1 ? int(std::min(seconds, 86400.0 * 365)) : 300;
}

QString RecentFilesSection()
{
    return QStringLiteral("RecentFiles");
}

QList<RecentFileEntry> ReadRecentFiles()
{
    QList<RecentFileEntry> entries;
    for (int position = 1; position <= MaxRecentFiles; ++position) {
        const QString text
            = GetRegistrySetting(RecentFilesSection(), recentValueName(position), {});
        if (text.isEmpty())
            break;
        const qsizetype split = text.indexOf(QLatin1Char(';'));
        if (split < 0)
            entries.append({text, {}});
        else
            entries.append({text.left(split), text.mid(split + 1)});
    }
    return entries;
}

void AddRecentFile(const QString &path, const QDate &today)
{
    QList<RecentFileEntry> entries = ReadRecentFiles();
    qsizetype match = -1;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (entries.at(i).path == path)
            match = i;
    }
    // Room is made before the prepend, so a full list stays at 100: a known path leaves 99 entries
    // and returns at the top, an unknown one pushes out the last.
    if (match >= 0)
        entries.removeAt(match);
    else if (entries.size() >= MaxRecentFiles)
        entries.removeLast();
    entries.prepend({path, today.toString(QStringLiteral("dd/MM/yyyy"))});
    // The whole list in one rewrite of the settings file, not one per entry.
    QList<QPair<QString, QVariant>> values;
    // The list never gets shorter in this function, so these values overwrite every one that was
    // read and no old tail is left behind.
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const RecentFileEntry &entry = entries.at(i);
        values.append({recentValueName(int(i) + 1), entry.path + QLatin1Char(';') + entry.date});
    }
    CreateRegistryKey(sectionKey(RecentFilesSection()));
    WriteRegistryValues(RegistryRoot::CurrentUser, sectionKey(RecentFilesSection()), values);
}
