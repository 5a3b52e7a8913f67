#pragma once

#include <QString>

// An exclusive lock on an archive that is rewritten by renaming a new file over it, so that two
// players sharing one questionnaire never read, change and write it back at the same time.
//
// The lock is an open-file-description lock on the archive itself: it is not released when some
// other descriptor of the file is closed (as the zip layer does), it holds between players on
// one machine and, where the file system supports it, across machines. Since a writer replaces
// the file, a lock taken on a file that has meanwhile been replaced is dropped and taken again
// on the new one.
class ArchiveLock
{
public:
    // Waits at most timeoutMs for the lock.
    explicit ArchiveLock(const QString &path, int timeoutMs = 10000);
    ~ArchiveLock();
    ArchiveLock(const ArchiveLock &) = delete;
    ArchiveLock &operator=(const ArchiveLock &) = delete;

    bool isLocked() const { return m_fd >= 0; }
    // The errno of the failure when not locked (EWOULDBLOCK after the time-out).
    int error() const { return m_error; }

private:
    int m_fd = -1;
    int m_error = 0;
};
