#pragma once

#include <QList>
#include <QString>

// Report folders were written on Windows: a drive letter ("C:\Risultati\") or a share
// ("\\server\classe\") names no folder here. The settings' section "Drives" maps them to folders
// of this machine, one value each:
// - named after a drive letter ("C:", or the bare letter), for that drive;
// - named "server\share" (the settings file writes a key's parts with backslashes, so the two
//   leading ones of \\server\share are left out), for that share of that server.
// The value is an absolute folder ("/srv/risultati"). Letters, servers and shares match without
// regard to case; the folders below them are kept as written.

QString DrivesSection();

// Whether path was written for Windows: it starts with a drive letter (A to Z, either case) and
// a colon, or with two separators ("\\server\share", also with "/"). Such a path names no folder
// here unless the map below maps its drive or share.
bool IsWindowsPath(const QString &path);

struct DriveMapping
{
    QString drive; // "C", upper case; empty for a share
    QString server; // for a share
    QString share;
    QString folder; // absolute, without a trailing "/" (the root is "")

    bool operator==(const DriveMapping &) const = default;
};

// The mappings the settings hold; entries with a name or a folder that does not fit are left out.
QList<DriveMapping> ReadDriveMap();

// path with its drive or share replaced by the folder it is mapped to, its separators made "/"
// and its "." and ".." steps below the drive or share resolved; unchanged when it does not start
// with a mapped drive or share (a path of this machine, or an unmapped drive, which stays a path
// that names no folder). A path whose ".." steps climb above its drive's or share's root is left
// unchanged as well: it never names anything outside the mapped folder.
QString MapDrivePath(const QString &path, const QList<DriveMapping> &map);
// The same with the settings' map.
QString MapDrivePath(const QString &path);
