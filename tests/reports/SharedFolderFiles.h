#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

// What the tests of players on one shared folder read back from it.

// A file's bytes, or "<missing>".
inline QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Files of an update or a lock that must not outlive them: locks and locks moved aside,
// temporaries, a rewrite's hidden copies, a probe.
inline QStringList leftOver(const QString &folder)
{
    QStringList left;
    for (const QString &name : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (name.contains(QLatin1String("~tm")) || name.endsWith(QLatin1String(".tmp"))
            || name.contains(QLatin1String(".lock")) || name.startsWith(QLatin1Char('.'))
            || name == QLatin1String("probe"))
            left << name;
    }
    return left;
}
