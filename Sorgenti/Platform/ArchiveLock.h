#pragma once

#include <QString>

#include <sys/types.h>

// An exclusive lock on an archive that is rewritten by renaming a new file over it, so that two
// players sharing one questionnaire never read, change and write it back at the same time.
//
// Two locks are taken, in this order, and both are held until the object goes:
// - a lock file beside the archive ("NAME.lock"), created exclusively with its content already
//   in it (CreateLockFile): the host, the process and its start, the time. It excludes players
//   on any file system that honours an exclusive create, also shares that do not carry fcntl
//   locks to the server. A lock file of a process of this machine that has ended, or one older
//   than staleSeconds, is taken to be left by a player that died; one waiter at a time removes
//   it (the one that creates "NAME.lock.recover"), and the others go on waiting. A recovery
//   file whose waiter died, judged the same way, is removed by the next waiter that meets a
//   stale lock or the next player that takes the lock;
// - an open-file-description lock on the archive itself: it is not released when some other
//   descriptor of the file is closed (as the zip layer does), it holds between players on one
//   machine and, where the file system carries it, across machines. Since a writer replaces the
//   file, a lock taken on a file that has meanwhile been replaced is dropped and taken again on
//   the new one.
// A path that is a symbolic link to a regular file locks the link's target.
class ArchiveLock
{
public:
    // Waits at most timeoutMs for both locks together.
    explicit ArchiveLock(const QString &path, int timeoutMs = 10000, int staleSeconds = 300);
    ~ArchiveLock();
    ArchiveLock(const ArchiveLock &) = delete;
    ArchiveLock &operator=(const ArchiveLock &) = delete;

    bool isLocked() const { return m_fd >= 0; }
    // The errno of the failure when not locked: EWOULDBLOCK after the time-out, EACCES, EPERM or
    // EROFS when the lock file or the archive cannot be written, ENOENT without an archive.
    int error() const { return m_error; }

    // The name of the lock file of an archive.
    static QString lockFilePath(const QString &archivePath);

private:
    void releaseLockFile();

    int m_fd = -1;
    int m_error = 0;
    QString m_lockFile;
    dev_t m_lockDevice = 0;
    ino_t m_lockInode = 0;
};
