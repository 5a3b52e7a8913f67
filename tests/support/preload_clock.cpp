// A library a test preloads into a program to set that program's wall clock apart from the
// machine's, as a PC of a class whose clock runs minutes ahead of or behind the file server's.
//
//   LD_PRELOAD=<bin>/libquorilo_clock_offset.so QUORILO_TEST_CLOCK_OFFSET=<seconds> <program>
//
// Only the wall clock moves (clock_gettime of the real-time clocks, gettimeofday, time); the
// monotonic clocks and every time stamp the kernel writes on files stay as they are. The calls
// go to the kernel directly: nothing here allocates or looks a symbol up, so the library is safe
// to load into a program built with AddressSanitizer, whose own wrappers call into it.

#include <cstdlib>
#include <ctime>

#include <sys/syscall.h>
#include <sys/time.h>
#include <unistd.h>

namespace {

long offsetSeconds()
{
    // Read on every call: the environment is there before any code of the program runs.
    const char *text = std::getenv("QUORILO_TEST_CLOCK_OFFSET");
    return text ? std::strtol(text, nullptr, 10) : 0;
}

int kernelClock(clockid_t clock, struct timespec *time)
{
    return static_cast<int>(::syscall(SYS_clock_gettime, clock, time));
}

bool isWallClock(clockid_t clock)
{
    return clock == CLOCK_REALTIME || clock == CLOCK_REALTIME_COARSE;
}

} // namespace

extern "C" {

__attribute__((visibility("default"))) int clock_gettime(clockid_t clock,
                                                         struct timespec *time) noexcept
{
    const int result = kernelClock(clock, time);
    if (result == 0 && isWallClock(clock))
        time->tv_sec += offsetSeconds();
    return result;
}

__attribute__((visibility("default"))) int gettimeofday(struct timeval *time, void *) noexcept
{
    struct timespec now;
    if (kernelClock(CLOCK_REALTIME, &now) != 0)
        return -1;
    time->tv_sec = now.tv_sec + offsetSeconds();
    time->tv_usec = now.tv_nsec / 1000;
    return 0;
}

__attribute__((visibility("default"))) time_t time(time_t *result) noexcept
{
    struct timespec now;
    if (kernelClock(CLOCK_REALTIME, &now) != 0)
        return static_cast<time_t>(-1);
    const time_t seconds = now.tv_sec + offsetSeconds();
    if (result)
        *result = seconds;
    return seconds;
}

} // extern "C"
