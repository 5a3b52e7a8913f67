#pragma once

#include <QtGlobal>

// Writing all of a buffer through a file descriptor. A write cut short by a signal, or one that
// took only part of the bytes, is taken up again where it stopped. Both answer false with errno
// set on the first failed write, EIO when a write took nothing; what was written before it stays
// written.

// At the descriptor's file offset (the end of a file opened with O_APPEND), which moves on.
bool WriteWhole(int fd, const char *data, qint64 size);

// At offset, the descriptor's own file offset left where it was (pwrite).
bool WriteWholeAt(int fd, const char *data, qint64 size, qint64 offset);
