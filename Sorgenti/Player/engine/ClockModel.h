#pragma once

#include <QString>

#include <cstdint>

// The pure model of one test clock: what a start and a tick do to its count, without any window.
// Counts are whole seconds: the seconds left when the clock counts down, else the seconds elapsed.

enum class ClockDisplay { Label, AlternateLabel, Bar, None };

struct ClockSpec
{
    std::int32_t limitSeconds = 0; // 0 or less: no clock
    std::int32_t alertPeriod = 0; // seconds; 0 = alert once, on the first tick
    QString alertSound; // empty: no alert
    bool countDown = false;
    bool visible = false;
    int displayMode = 0; // 0 or 1 label (1 the alternate style), 2 bar, other values nothing

    ClockDisplay display() const;
    // Whether the clock occupies a place in the status band at all.
    bool shown() const { return visible && limitSeconds > 0; }
    // The count a clock has before its first tick.
    std::int32_t initialCount() const { return countDown ? limitSeconds : 0; }
};

// The questionnaire clock's limit and alert period are minutes unless its unit says seconds; a
// question clock always counts seconds. The product is computed in 32 bits, so a limit of 32767
// minutes does not wrap.
ClockSpec makeClockSpec(int unitIsSeconds, int limit, int alertEvery, const QString &alertSound,
                        int countDown, int visible, int displayMode, bool questionnaireClock);

// A clock starts only when it has time left to count: counting up below the limit, counting down
// above 0. A limit of 0 never starts; a question whose clock ran out does not start again.
bool clockShouldRun(const ClockSpec &spec, std::int32_t count);

// The bar's fill for a count: count × 100 integer-divided by the limit (0 without a limit).
int clockBarPercent(const ClockSpec &spec, std::int32_t count);

struct ClockTick
{
    std::int32_t count = 0; // after the tick
    bool firstTick = false; // the tick started from the initial value
    bool expired = false;
    bool alert = false; // the alert sound is due (whether its file exists is checked by the caller)
};

// One second of the clock.
ClockTick advanceClock(const ClockSpec &spec, std::int32_t count);
