/*
 * Remembers whether clocks 0 and 1 run; other numbers are ignored and read false.
 */
#include "engine/services/TestTimers.h"

void TestTimersModel::setTimerEnabled(int clock, bool enabled)
{
    if (clock == 0 || clock == 1)
        m_enabled[clock] = enabled;
}

bool TestTimersModel::timerEnabled(int clock) const
{
    return (clock == 0 || clock == 1) && m_enabled[clock];
}
