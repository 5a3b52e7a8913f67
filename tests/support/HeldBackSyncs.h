#pragma once

// Included by a tool program, once: once the tool has armed it (after its own set-up), fsync
// and fdatasync of the whole program (the player's code is linked into it statically) wait
// QUORILO_TEST_SYNC_DELAY_MS milliseconds before they reach the disk, as a share whose server
// holds a client's syncs back makes them wait. Unset or 0: no delay.

#include <atomic>
#include <cstdlib>
#include <ctime>
#include <dlfcn.h>

namespace heldbacksyncs {

inline std::atomic<bool> &armed()
{
    static std::atomic<bool> value {false};
    return value;
}

inline void holdBack()
{
    static const long delayMs = [] {
        const char *value = std::getenv("QUORILO_TEST_SYNC_DELAY_MS");
        return value ? std::strtol(value, nullptr, 10) : 0L;
    }();
    if (delayMs <= 0 || !armed())
        return;
    struct timespec left = {delayMs / 1000, (delayMs % 1000) * 1000000L};
    while (::nanosleep(&left, &left) != 0) { }
}

template<typename Call> Call next(const char *name)
{
    return reinterpret_cast<Call>(::dlsym(RTLD_NEXT, name));
}

} // namespace heldbacksyncs

extern "C" int fsync(int fd)
{
    static const auto real = heldbacksyncs::next<int (*)(int)>("fsync");
    heldbacksyncs::holdBack();
    return real(fd);
}

extern "C" int fdatasync(int fd)
{
    static const auto real = heldbacksyncs::next<int (*)(int)>("fdatasync");
    heldbacksyncs::holdBack();
    return real(fd);
}
