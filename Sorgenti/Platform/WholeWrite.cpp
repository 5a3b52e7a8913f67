/*
 * Loops over write or pwrite until the whole buffer is out, with one shared loop for both forms.
 */
#include "WholeWrite.h"

#include <cerrno>
#include <unistd.h>

namespace {

bool writeWhole(int fd, const char *data, qint64 size, bool atOffset, qint64 offset)
{
    while (size > 0) {
        const ssize_t n = atOffset ? ::pwrite(fd, data, size_t(size), off_t(offset))
                                   : ::write(fd, data, size_t(size));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = EIO;
            return false;
        }
        // After 3 of 10 bytes, 7 are left from data + 3; write ignores offset, as the descriptor
        // moves itself.
        data += n;
        size -= n;
        offset += n;
    }
    return true;
}

} // namespace

bool WriteWhole(int fd, const char *data, qint64 size)
{
    return writeWhole(fd, data, size, false, 0);
}

bool WriteWholeAt(int fd, const char *data, qint64 size, qint64 offset)
{
    return writeWhole(fd, data, size, true, offset);
}
