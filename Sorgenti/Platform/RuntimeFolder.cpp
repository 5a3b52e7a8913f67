#include "RuntimeFolder.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

QString PrepareRuntimeFolder()
{
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        return qEnvironmentVariable("XDG_RUNTIME_DIR");
    const uid_t user = ::getuid();
    QByteArray name;
    if (const passwd *entry = ::getpwuid(user))
        name = entry->pw_name;
    if (name.isEmpty())
        name = QByteArray::number(user);
    const QByteArray folder = QFile::encodeName(QDir::tempPath()) + "/runtime-" + name;
    if (::mkdir(folder.constData(), 0700) != 0 && errno != EEXIST)
        return {};
    // Only the owner may rename or remove the folder in a sticky temporary folder, so once it is
    // found to be the user's own directory it stays what was checked.
    struct stat info
    { };
    if (::lstat(folder.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != user)
        return {};
    if ((info.st_mode & 07777) != 0700 && ::chmod(folder.constData(), 0700) != 0)
        return {};
    qputenv("XDG_RUNTIME_DIR", folder);
    return QFile::decodeName(folder);
}
