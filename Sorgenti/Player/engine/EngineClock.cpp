/*
 * Keeps one process-wide clock, built on first use from a steady timer and the system date, which
 * a caller can swap for another. Tenths are cut, not rounded: 1299 ms gives 12.
 */
#include "EngineClock.h"

#include <QElapsedTimer>

EngineClock::~EngineClock() = default;

namespace {

class SystemEngineClock final : public EngineClock
{
public:
    SystemEngineClock() { m_timer.start(); }
    std::int64_t elapsedMilliseconds() const override { return m_timer.elapsed(); }
    QDateTime now() const override { return QDateTime::currentDateTime(); }

private:
    QElapsedTimer m_timer;
};

std::unique_ptr<EngineClock> &installed()
{
    static std::unique_ptr<EngineClock> clock = std::make_unique<SystemEngineClock>();
    return clock;
}

} // namespace

EngineClock &engineClock()
{
    return *installed();
}

std::unique_ptr<EngineClock> setEngineClock(std::unique_ptr<EngineClock> clock)
{
    if (!clock)
        clock = std::make_unique<SystemEngineClock>();
    // After the swap the parameter holds the previous clock, so returning it passes ownership to
    // the caller.
    installed().swap(clock);
    return clock;
}

std::int32_t TickTenths(const EngineClock &clock)
{
    // The steady clock starts with the program, so 32 bits of tenths last for years.
    return std::int32_t(clock.elapsedMilliseconds() / 100);
}

std::int32_t TickTenths()
{
    return TickTenths(engineClock());
}
