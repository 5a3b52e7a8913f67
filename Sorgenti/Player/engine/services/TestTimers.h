#pragma once

// The question window's two one-second timers: 0 drives the questionnaire clock, 1 the clock of
// the question on the screen. Their ticks call TickTestTimer.
class TestTimers
{
public:
    virtual ~TestTimers();

    enum Clock : int { QuestionnaireClock = 0, QuestionClock = 1 };

    virtual void setTimerEnabled(int clock, bool enabled) = 0;
    virtual bool timerEnabled(int clock) const = 0;
};

// Timers that only remember whether they run: what the engine uses while no question window
// has installed its own, and what tests drive by hand.
class TestTimersModel final : public TestTimers
{
public:
    void setTimerEnabled(int clock, bool enabled) override;
    bool timerEnabled(int clock) const override;

private:
    bool m_enabled[2] = {false, false};
};
