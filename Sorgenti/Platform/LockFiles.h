#pragma once

#include <QByteArray>
#include <QString>

#include <sys/types.h>

// Lock files between players: a file whose existence is the lock, and whose content names the
// player that holds it, so that a lock left by a player that died can be taken over.

// Creates the file path exclusively with its whole content, so that nobody ever finds it empty
// or half-written: the content goes into a file without a name in path's folder (O_TMPFILE) or,
// where the file system has none, into a hidden file of a unique name there, which is then
// linked to path; the link fails with EEXIST when anything is at path. Only where the file
// system has no links either is path created exclusively and then written. Answers a
// read-write descriptor of the new lock (the caller closes it; writing through it rewrites the
// lock), or minus the errno.
int CreateLockFile(const QString &path, const QByteArray &content, mode_t mode = 0644);

// The start time of a running process of this machine, in clock ticks since the machine
// started, or -1 when it is not running or cannot be told.
qint64 ProcessStartTime(qint64 pid);

// True when pid, a process of this machine, has ended: nothing runs under that number, only
// its exit status is left for its parent to collect, or (startTime >= 0, as ProcessStartTime
// gave it) what runs under it started at another time, the number having gone to a new process.
bool ProcessHasEnded(qint64 pid, qint64 startTime = -1);
