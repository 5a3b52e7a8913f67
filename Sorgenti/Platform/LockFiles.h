#pragma once

#include <QByteArray>
#include <QString>

#include <ctime>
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

// What tells this running system from every other one, also from lab PCs cloned from one image
// that share a host name: the kernel's boot id and this process's pid namespace. Process
// numbers mean something only between processes of one identity. Empty when it cannot be told.
QByteArray MachineIdentity();

// The process's file-creation mask, read without changing it (umask() sets it, for a moment,
// for every thread).
mode_t FileCreationMask();

// The time now as the file server of folder keeps it, in milliseconds since the epoch: a file
// just created there carries the server's time, so its time stamp less this machine's clock is
// the server's lead, measured again after a few seconds. This machine's clock where nothing can
// be created in folder.
qint64 ServerTimeNowMs(const QString &folder);
// How long ago a time stamp of a file in folder was set, in milliseconds of the server's time.
qint64 ServerAgeMs(const QString &folder, const struct timespec &stamp);

// Sixteen random hexadecimal digits from the system's source: names that another process of
// another machine (with the same host name and process number) never draws too.
QByteArray UniqueToken();
