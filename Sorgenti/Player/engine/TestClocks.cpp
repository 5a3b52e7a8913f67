/*
 * Runs the two clocks of a test, one for the whole questionnaire and one for the question on the
 * screen. Starting a clock builds its spec from the timer settings, sets up its display and
 * enables its timer; a tick then advances the count, redraws the display, sounds the alert and, on
 * expiry, asks navigation for the next position. The counts live in the run state, so a clock
 * started again carries on from its earlier count. An expiry that falls into a running engine step
 * is left with the shared run control, together with a handler from here.
 */
#include "TestClocks.h"

#include "core/Files.h"
#include "core/ShellHelpers.h"
#include "core/StatusBar.h"
#include "core/TextHelpers.h"
#include "engine/EngineClock.h"
#include "engine/Navigation.h"
#include "engine/RunControl.h"
#include "engine/services/StatusTools.h"
#include "engine/services/TestTimers.h"

#include "Platform/Pointer.h"

#include <QColor>

namespace {

constexpr int QuestionnaireClock = TestTimers::QuestionnaireClock;
constexpr int QuestionClock = TestTimers::QuestionClock;

// Colours of the questionnaire file are 0x00BBGGRR.
QColor colourFromFile(qint32 value)
{
    // The lowest byte is red and the top byte is ignored: 0x00FF8000 gives red 0, green 128, blue
    // 255.
    return QColor(value & 0xff, (value >> 8) & 0xff, (value >> 16) & 0xff);
}

// Picks the bar for a question's clock: the second one whenever the questionnaire clock is shown,
// in whatever display. Start and tick both ask this, so they work on the same bar.
bool questionnaireClockShown(const Questionnaire &questionnaire)
{
    return QuestionnaireClockSpec(questionnaire).shown();
}

// Carries out an expiry that was remembered while a step ran: the questionnaire's ends the test;
// a question's moves on only when that question is still the one on the screen.
void carryOutExpiry(const RunControl::Expiry &expiry)
{
    // The expiry holds the addresses of the questionnaire and the run, so both have to outlive it.
    if (expiry.services.runControl().ended() || !expiry.questionnaire || !expiry.run)
        return;
    RunState &run = *expiry.run;
    // A question's expiry is stale once another question is on the screen.
    if (expiry.timeoutStatus == TimeoutStatus::QuestionTimeUp
        && expiry.position != run.CurrentPosition)
        return;
    // The target comes from the position as it is now, not from the remembered one: a test expiry
    // noted at position 3 and carried out at position 4 asks for position 5.
    NavigateToQuestion(*expiry.questionnaire, run, expiry.services, run.CurrentPosition + 1,
                       int(expiry.timeoutStatus),
                       expiry.timeoutStatus == TimeoutStatus::TestTimeUp);
    setPointer(PointerShape::Normal);
}

} // namespace

ClockSpec QuestionnaireClockSpec(const Questionnaire &questionnaire)
{
    const TimerSettings &t = questionnaire.QuestionnaireTimer;
    // The closing true is what sets this spec apart from a question's, which passes false there.
    return makeClockSpec(t.UnitIsSeconds, t.Limit, t.AlertEvery, t.AlertSound, t.CountDown,
                         t.Visible, t.DisplayMode, true);
}

ClockSpec QuestionClockSpec(const QuestionRecord &question)
{
    const TimerSettings &t = question.Timer;
    return makeClockSpec(t.UnitIsSeconds, t.Limit, t.AlertEvery, t.AlertSound, t.CountDown,
                         t.Visible, t.DisplayMode, false);
}

void StartTestTimer(const Questionnaire &questionnaire, RunState &run,
                    const EngineServices &services, int which)
{
    const bool whole = which == -1;
    QuestionState *state = nullptr;
    ClockSpec spec;
    std::int32_t count = 0;
    if (whole) {
        services.runControl().beginRun();
        spec = QuestionnaireClockSpec(questionnaire);
        count = run.QuestionnaireTimeCount;
    } else {
        state = run.stateAt(which);
        // A position without a state ends here, before any display or timer is touched and before
        // the state is written to below.
        if (!state)
            return;
        // The argument is a position in the run; questionAt turns it into the index within the
        // questionnaire's questions.
        spec = QuestionClockSpec(questionnaire.Questions[run.questionAt(which)]);
        count = state->TimeCount;
    }
    const int index = whole ? QuestionnaireClock : QuestionClock;
    StatusTools *tools = services.statusTools;
    const TimerSettings &settings = whole ? questionnaire.QuestionnaireTimer
                                          : questionnaire.Questions[run.questionAt(which)].Timer;

    const ClockDisplay display = spec.display();
    if (display == ClockDisplay::Label || display == ClockDisplay::AlternateLabel) {
        if (tools) {
            tools->setClockAlternateStyle(index, display == ClockDisplay::AlternateLabel);
            if (spec.shown()) {
                // The caption starts from the stored count, so a question that is shown again does
                // not begin at zero.
                tools->setClockCaption(index, FormatElapsedTime(count));
                tools->setToolVisible(whole ? QStringLiteral("QuestionnaireTime")
                                            : QStringLiteral("QuestionTime"),
                                      true);
                // The separator between the two clocks needs both of them visible. The clock's own
                // tool was switched on just above, so whichever clock starts second brings the
                // separator up.
                if (tools->toolVisible(QStringLiteral("QuestionnaireTime"))
                    && tools->toolVisible(QStringLiteral("QuestionTime")))
                    tools->setToolVisible(QStringLiteral("TimeSeparator2"), true);
                tools->setToolVisible(QStringLiteral("TimeSeparator"), true);
                tools->recalcLayout();
                tools->fitClockTool(index);
            }
        }
    } else if (display == ClockDisplay::Bar && spec.shown()) {
        // The opening value depends on the direction alone, full for a count-down and empty
        // otherwise; the first tick replaces it with the percentage of the actual count.
        const int full = spec.countDown ? 100 : 0;
        const QColor start = colourFromFile(settings.BarColor1);
        const QColor end = colourFromFile(settings.BarColor2);
        // Beside a shown questionnaire clock the question's bar is number 1, which has a tool of
        // its own to show and needs the main window laid out again.
        if (!whole && questionnaireClockShown(questionnaire)) {
            services.appStatusBar().target().setColours(1, start, end);
            services.appStatusBar().FillPercent2(full);
            if (tools) {
                tools->setToolVisible(QStringLiteral("FillOcx2"), true);
                tools->recalcLayout();
                tools->relayoutMainWindow();
            }
        } else {
            services.appStatusBar().target().setColours(0, start, end);
            services.appStatusBar().FillPercent(full);
        }
    }

    // The count is judged along with the spec, so time already used on a question counts when its
    // clock is started again. The display is set up first, ready for the first tick.
    if (services.timers && clockShouldRun(spec, count))
        services.timers->setTimerEnabled(index, true);

    // The start is noted whether or not a timer was enabled, so a question without a running clock
    // has its start tick too.
    if (whole) {
        run.RunStart = services.engineClock().now();
        services.runControl().runStartMilliseconds = services.engineClock().elapsedMilliseconds();
    } else {
        state->StartTick = TickTenths(services.engineClock());
    }
}

void TickTestTimer(const Questionnaire &questionnaire, RunState &run,
                   const EngineServices &services, int which)
{
    const bool whole = which == -1;
    const int index = whole ? QuestionnaireClock : QuestionClock;
    // A tick that was already queued when the end began, or one for a position that is no
    // longer in the run, stops its timer and changes nothing.
    QuestionState *state = whole ? nullptr : run.stateAt(which);
    if (services.runControl().ended() || (!whole && !state)) {
        if (services.timers)
            services.timers->setTimerEnabled(index, false);
        return;
    }
    const ClockSpec spec = whole
        ? QuestionnaireClockSpec(questionnaire)
        : QuestionClockSpec(questionnaire.Questions[run.questionAt(which)]);
    // A reference into the run state: the advanced count written through it is what the next tick,
    // or a later start, goes on from.
    std::int32_t &count = whole ? run.QuestionnaireTimeCount : state->TimeCount;
    const ClockTick tick = advanceClock(spec, count);
    count = tick.count;

    switch (spec.display()) {
    case ClockDisplay::Label:
    case ClockDisplay::AlternateLabel:
        if (services.statusTools)
            services.statusTools->setClockCaption(index, FormatElapsedTime(tick.count));
        break;
    case ClockDisplay::Bar:
        if (!whole && questionnaireClockShown(questionnaire))
            services.appStatusBar().FillPercent2(clockBarPercent(spec, tick.count));
        else
            services.appStatusBar().FillPercent(clockBarPercent(spec, tick.count));
        break;
    case ClockDisplay::None:
        break;
    }

    // The alert comes before the expiry check, so a tick that brings both still sounds. A missing
    // sound file is passed over silently.
    if (tick.alert && FileExists(spec.alertSound))
        PlayWaveSound(spec.alertSound, false);

    if (!tick.expired)
        return;
    // The timer stops before the navigation step. All question clocks share one timer index, so
    // disabling it afterwards would also stop a clock started during that step.
    if (services.timers)
        services.timers->setTimerEnabled(index, false);
    const TimeoutStatus status = whole ? TimeoutStatus::TestTimeUp : TimeoutStatus::QuestionTimeUp;
    RunControl &control = services.runControl();
    // Navigating now would nest one step inside another. The position is stored for the later
    // check: a question's expiry noted at position 4 is dropped if the running step ends on 5,
    // while the test's expiry is carried out all the same.
    if (control.busy()) {
        control.setExpiryHandler(&carryOutExpiry);
        control.rememberExpiry({status, run.CurrentPosition, &questionnaire, &run, services});
        return;
    }
    NavigateToQuestion(questionnaire, run, services, run.CurrentPosition + 1, int(status), whole);
    setPointer(PointerShape::Normal);
}
