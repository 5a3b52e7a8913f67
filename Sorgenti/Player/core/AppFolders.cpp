/*
 * Works out the player's folders from the executable's place and the user's environment, afresh at
 * each call. EnsureTempFolder() alone changes the disk.
 */
#include "AppFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

QString ProgramFolder()
{
    return QCoreApplication::applicationDirPath();
}

QString ReservedFolder()
{
    const QString beside = JoinPath(ProgramFolder(), QStringLiteral("Reserved"));
    if (QFileInfo(beside).isDir())
        return beside;
    // An executable in /opt/q/bin gives /opt/q/share/quorilo/Reserved; the folder's existence is
    // not checked.
    return QDir::cleanPath(ProgramFolder() + QStringLiteral("/../share/quorilo/Reserved"));
}

QString TempFolder()
{
    QString cache = qEnvironmentVariable("XDG_CACHE_HOME");
    if (cache.isEmpty() || !QDir::isAbsolutePath(cache))
        cache = QDir::homePath() + QStringLiteral("/.cache");
    return cache + QStringLiteral("/quorilo/Temp");
}

bool EnsureTempFolder()
{
    const QString folder = TempFolder();
    const QFileInfo info(folder);
    // A link is refused, as the permissions set below would land on its target.
    if (info.isSymLink())
        return false;
    if (!info.exists() && !QDir().mkpath(folder))
        return false;
    if (!QFileInfo(folder).isDir())
        return false;
    return QFile::setPermissions(
        folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

QString JoinPath(const QString &folder, const QString &name)
{
    // An empty folder gives the bare name, not a path from the root.
    if (folder.isEmpty() || folder.endsWith(QLatin1Char('/')))
        return folder + name;
    return folder + QLatin1Char('/') + name;
}
