#include "ArchiveLock.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool tryLock(int fd)
{
    struct flock lock = {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 0;
    return ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

} // namespace

ArchiveLock::ArchiveLock(const QString &path, int timeoutMs)
{
    const QByteArray native = QFile::encodeName(path);
    const QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        const int fd = ::open(native.constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0) {
            m_error = errno;
            return;
        }
        if (tryLock(fd)) {
            struct stat held;
            struct stat now;
            if (::fstat(fd, &held) == 0 && ::stat(native.constData(), &now) == 0
                && held.st_dev == now.st_dev && held.st_ino == now.st_ino) {
                m_fd = fd;
                m_error = 0;
                return;
            }
            // Replaced while we waited: lock the new file.
            ::close(fd);
            continue;
        }
        const int error = errno;
        ::close(fd);
        if ((error != EAGAIN && error != EACCES) || deadline.hasExpired()) {
            m_error = (error == EACCES) ? EWOULDBLOCK : error;
            return;
        }
        QThread::msleep(20);
    }
}

ArchiveLock::~ArchiveLock()
{
    if (m_fd >= 0)
        ::close(m_fd);
}
