#pragma once

#include "SharedLockFile.h"

#include <QString>

#include <memory>

#include <sys/types.h>

// An exclusive lock on an archive that is rewritten by renaming a new file over it, so that two
// players sharing one questionnaire never read, change and write it back at the same time.
//
// Two locks are taken, in this order, and both are held until the object goes:
// - the archive's lock file ("NAME.lock", a SharedLockFile): it excludes players on any file
//   system that honours an exclusive create, also shares that do not carry fcntl locks to the
//   server, and is taken over from a player that died (at once on its own machine, after
//   staleSeconds of the file server's time from another one);
// - an open-file-description lock on the archive itself: it is not released when some other
//   descriptor of the file is closed (as the zip layer does), it holds between players on one
//   machine and, where the file system carries it, across machines. Since a writer replaces the
//   file, a lock taken on a file that has meanwhile been replaced is dropped and taken again on
//   the new one.
// A path that is a symbolic link to a regular file locks the link's target. A holder asks
// isStillHeld() before it puts a rewritten archive in place (ZipArchive::setCommitCheck): one
// that was stopped past the stale age and taken over gives up its rewrite.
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

    // True while the lock file is still this lock's: false once another player took it over.
    bool isStillHeld() const { return m_fd >= 0 && m_lockFile && m_lockFile->isStillOurs(); }

private:
    int m_fd = -1;
    int m_error = 0;
    std::unique_ptr<SharedLockFile> m_lockFile;
};
