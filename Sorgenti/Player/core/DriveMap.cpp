/*
 * Translates Windows paths into paths of this machine by the mappings in the settings. The
 * one-argument MapDrivePath() lets other paths through at once and otherwise builds the list with
 * ReadDriveMap(); the two-argument form looks for the first entry that fits, and joined() attaches
 * the rest of the path to its folder. A path that cannot be mapped comes back as it was, so a
 * caller that must tell the difference has to test the result with IsWindowsPath().
 */
#include "DriveMap.h"

#include "core/PlayerSettings.h"

#include <optional>

namespace {

bool isSeparator(QChar c)
{
    return c == QLatin1Char('\\') || c == QLatin1Char('/');
}

bool isDriveLetter(QChar c)
{
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
        || (c >= QLatin1Char('a') && c <= QLatin1Char('z'));
}

// The mapped folder joined with what follows the drive or share ("", "\\...", or after a bare
// drive letter and colon a name relative to the drive's root), its "." and ".." steps resolved
// and its separators made "/"; nothing when a ".." would climb above the drive's root.
std::optional<QString> joined(const QString &folder, const QString &rest)
{
    QStringList steps;
    qsizetype from = 0;
    // Runs one place past the end so that the last step, which no separator closes, is handled
    // like the others. In "\a\..\b" the "a" is added, the ".." takes it away again and "b"
    // remains.
    for (qsizetype i = 0; i <= rest.size(); ++i) {
        if (i < rest.size() && !isSeparator(rest.at(i)))
            continue;
        const QStringView step = QStringView(rest).mid(from, i - from);
        from = i + 1;
        if (step.isEmpty() || step == u".")
            continue;
        if (step == u"..") {
            // With no step left to take back, ".." would leave the mapped folder, so the whole
            // path is refused.
            if (steps.isEmpty())
                return std::nullopt;
            steps.removeLast();
            continue;
        }
        steps.append(step.toString());
    }
    // The folder "/srv/r" with the rest "\x\" becomes "/srv/r/x/". An empty folder with an empty
    // rest becomes "/".
    QString path = folder;
    for (const QString &step : steps)
        path += QLatin1Char('/') + step;
    // A folder written with its closing separator keeps it; the root is "/".
    if (path.isEmpty() || (!rest.isEmpty() && isSeparator(rest.back())))
        path += QLatin1Char('/');
    return path;
}

} // namespace

QString DrivesSection()
{
    return QStringLiteral("Drives");
}

bool IsWindowsPath(const QString &path)
{
    if (path.size() < 2)
        return false;
    return (isDriveLetter(path.at(0)) && path.at(1) == QLatin1Char(':'))
        || (isSeparator(path.at(0)) && isSeparator(path.at(1)));
}

QList<DriveMapping> ReadDriveMap()
{
    QList<DriveMapping> map;
    for (const auto &[name, value] : GetRegistrySection(DrivesSection())) {
        QString folder = value.trimmed();
        if (!folder.startsWith(QLatin1Char('/')))
            continue; // a relative folder would depend on where the player was started
        // This turns the root "/" into an empty text, so that joined() can put "/" before each
        // step without doubling it.
        while (folder.endsWith(QLatin1Char('/')))
            folder.chop(1);
        DriveMapping mapping;
        mapping.folder = folder;
        const QString trimmed = name.trimmed();
        // One part can only be a drive and two parts a server with its share; entries of another
        // form are skipped.
        const QStringList parts = trimmed.split(QLatin1Char('/'));
        if (parts.size() == 1 && !trimmed.isEmpty() && isDriveLetter(trimmed.at(0))
            && (trimmed.size() == 1
                || (trimmed.size() == 2 && trimmed.at(1) == QLatin1Char(':')))) {
            mapping.drive = trimmed.left(1).toUpper();
        } else if (parts.size() == 2 && !parts.at(0).trimmed().isEmpty()
                   && !parts.at(1).trimmed().isEmpty()) {
            mapping.server = parts.at(0).trimmed();
            mapping.share = parts.at(1).trimmed();
        } else {
            continue;
        }
        map.append(mapping);
    }
    return map;
}

QString MapDrivePath(const QString &path, const QList<DriveMapping> &map)
{
    if (path.size() >= 2 && isDriveLetter(path.at(0)) && path.at(1) == QLatin1Char(':')) {
        const QString drive = path.left(1).toUpper();
        // The first entry for the drive decides, even when its result is refused. With C mapped to
        // "/srv/r", "C:\a\b.txt" becomes "/srv/r/a/b.txt".
        for (const DriveMapping &mapping : map) {
            if (mapping.drive == drive)
                return joined(mapping.folder, path.mid(2)).value_or(path);
        }
        return path;
    }
    if (path.size() < 3 || !isSeparator(path.at(0)) || !isSeparator(path.at(1)))
        return path;
    // \\server\share\rest
    qsizetype at = 2;
    const auto nextSeparator = [&path](qsizetype from) {
        for (qsizetype i = from; i < path.size(); ++i) {
            if (isSeparator(path.at(i)))
                return i;
        }
        return path.size();
    };
    const qsizetype serverEnd = nextSeparator(at);
    // A server name with nothing after it names no share.
    if (serverEnd >= path.size())
        return path;
    const QString server = path.mid(at, serverEnd - at);
    at = serverEnd + 1;
    // Without a further separator this is the path's length, so the rest is empty and the share
    // itself maps to its folder. In "\\srv\cls\a.txt" the server ends at 5, the share at 9, and
    // the rest is "\a.txt".
    const qsizetype shareEnd = nextSeparator(at);
    const QString share = path.mid(at, shareEnd - at);
    if (server.isEmpty() || share.isEmpty())
        return path;
    for (const DriveMapping &mapping : map) {
        if (!mapping.drive.isEmpty())
            continue;
        if (mapping.server.compare(server, Qt::CaseInsensitive) == 0
            && mapping.share.compare(share, Qt::CaseInsensitive) == 0)
            return joined(mapping.folder, path.mid(shareEnd)).value_or(path);
    }
    return path;
}

QString MapDrivePath(const QString &path)
{
    if (!IsWindowsPath(path))
        return path; // no settings read for the usual path
    return MapDrivePath(path, ReadDriveMap());
}
