#pragma once

#include <QDateTime>

#include <cstdint>
#include <memory>

// The two clocks the engine reads: a monotonic one for the time spent on questions and on the
// whole test, so that a change of the system time or a long uptime never gives a negative or a
// huge duration, and the wall clock for the dates written into the reports.
class EngineClock
{
public:
    virtual ~EngineClock();

    // Monotonic time in milliseconds since an arbitrary fixed point; never goes back.
    virtual std::int64_t elapsedMilliseconds() const = 0;
    virtual QDateTime now() const = 0;
};

// The installed clock (a steady clock and the system date until a test installs its own).
EngineClock &engineClock();
// Installs a clock; answers the previous one. nullptr goes back to the system clock.
std::unique_ptr<EngineClock> setEngineClock(std::unique_ptr<EngineClock> clock);

// Monotonic time in tenths of a second (milliseconds integer-divided by 100), the unit of the
// question start marks and of the time spent on a question.
std::int32_t TickTenths(const EngineClock &clock);
// The same on the installed clock.
std::int32_t TickTenths();
