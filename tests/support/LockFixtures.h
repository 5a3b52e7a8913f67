#pragma once

#include "Platform/LockFiles.h"
#include "Platform/SharedLockFile.h"

#include <QByteArray>
#include <QList>

#include <unistd.h>

// The content of a lock file as a player writes it, naming the process pid (started at start,
// -1: not written) of the machine machine (this one's identity unless another is given).
inline QByteArray lockNaming(qint64 pid, qint64 start = -1,
                             const QByteArray &machine = MachineIdentity(),
                             const QList<QByteArray> &notes = {})
{
    QByteArray text;
    for (const QByteArray &line : SharedLockFile::holderText(notes).split('\n')) {
        if (line.startsWith("pid="))
            text += "pid=" + QByteArray::number(pid) + '\n';
        else if (line.startsWith("start="))
            text += start < 0 ? QByteArray() : "start=" + QByteArray::number(start) + '\n';
        else if (line.startsWith("machine="))
            text += "machine=" + machine + '\n';
        else if (!line.isEmpty())
            text += line + '\n';
    }
    return text;
}

// A process number that nothing runs under.
inline qint64 endedProcess()
{
    return 0x3ffffff0;
}
