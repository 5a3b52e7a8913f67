/*
 * Turns a clock's settings into seconds and works out what one second does to its count. The
 * functions keep no state: the count is passed in and the new one comes back in the ClockTick, to
 * be passed in again at the next tick.
 */
#include "ClockModel.h"

#include <limits>

ClockDisplay ClockSpec::display() const
{
    switch (displayMode) {
    case 0:
        return ClockDisplay::Label;
    case 1:
        return ClockDisplay::AlternateLabel;
    case 2:
        return ClockDisplay::Bar;
    default:
        return ClockDisplay::None;
    }
}

ClockSpec makeClockSpec(int unitIsSeconds, int limit, int alertEvery, const QString &alertSound,
                        int countDown, int visible, int displayMode, bool questionnaireClock)
{
    const std::int32_t factor = (questionnaireClock && unitIsSeconds == 0) ? 60 : 1;
    ClockSpec spec;
    spec.limitSeconds = std::int32_t(limit) * factor;
    spec.alertPeriod = std::int32_t(alertEvery) * factor;
    spec.alertSound = alertSound;
    spec.countDown = countDown != 0;
    spec.visible = visible != 0;
    spec.displayMode = displayMode;
    return spec;
}

bool clockShouldRun(const ClockSpec &spec, std::int32_t count)
{
    return spec.countDown ? count > 0 : count < spec.limitSeconds;
}

int clockBarPercent(const ClockSpec &spec, std::int32_t count)
{
    if (spec.limitSeconds <= 0)
        return 0;
    // The product is taken in 64 bits since count × 100 could overflow 32; 45 of 60 seconds gives
    // 75.
    return int(std::int64_t(count) * 100 / spec.limitSeconds);
}

ClockTick advanceClock(const ClockSpec &spec, std::int32_t count)
{
    ClockTick tick;
    if (spec.countDown) {
        tick.firstTick = count == spec.limitSeconds;
        tick.count = count > std::numeric_limits<std::int32_t>::min() ? count - 1 : count;
        tick.expired = tick.count <= 0;
    } else {
        tick.firstTick = count == 0;
        tick.count = count < std::numeric_limits<std::int32_t>::max() ? count + 1 : count;
        tick.expired = tick.count >= spec.limitSeconds;
    }
    if (!spec.alertSound.isEmpty()) {
        std::int32_t period = spec.alertPeriod;
        // Using the count as its own period makes the remainder 0, so the alert sounds once: from
        // 60 down, the first tick gives 59 % 59. Later ticks keep period 0 and stay silent.
        if (tick.firstTick && period == 0)
            period = tick.count;
        tick.alert = period > 0 && tick.count % period == 0;
    }
    return tick;
}
