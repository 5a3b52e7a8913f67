/*
 * Turns one command into either a pause or a resume of the running test. The toggle first works
 * out the direction from the cover and the state, then carries that one answer through the logo,
 * the clocks, the tools and the menus. What a resume gives back lies partly in PauseState and
 * partly in the tools' tags, so both calls must work on the same state and the same band.
 */
#include "PauseState.h"

#include "Platform/CommandBar.h"
#include "core/CommandIds.h"
#include "core/MainWindowSurface.h"
#include "engine/services/EngineServices.h"
#include "engine/services/QuestionDisplay.h"
#include "engine/services/TestTimers.h"

PauseState &AppPauseState()
{
    static PauseState state;
    return state;
}

void TogglePause(PauseState &state, const EngineServices &services, MainWindowSurface *main)
{
    QuestionDisplay *display = services.display;
    if (!display)
        return;

    bool pausing = false;
    // Tested first because the cover still stands during such a pause, and the last branch would
    // take it away. Over an expired question one call hides the message and sets pausing to true;
    // the next shows it again and leaves pausing false.
    if (state.CoverLabelHidden) {
        display->setCoverLabelVisible(true);
        state.CoverLabelHidden = false;
    } else if (display->coverVisible() && display->coverLabelVisible()) {
        display->setCoverLabelVisible(false);
        state.CoverLabelHidden = true;
        pausing = true;
    } else {
        display->setCoverVisible(!display->coverVisible());
        pausing = display->coverVisible();
    }

    CommandBand *test = main ? main->ActiveBar21().band(QStringLiteral("barTest")) : nullptr;
    if (test) {
        const CommandTool *animation = test->tool(QStringLiteral("mnuAnimation"));
        if (animation && animation->isVisible())
            main->setLogoRunning(!pausing);
        if (CommandTool *pause = test->tool(QStringLiteral("mnuPause")))
            pause->setChecked(pausing);
    }

    if (TestTimers *timers = services.timers) {
        if (pausing) {
            // Both clocks are read before either is stopped, so one that was already stopped stays
            // stopped after the resume.
            state.QuestionnaireTimerWasEnabled
                = timers->timerEnabled(TestTimers::QuestionnaireClock);
            state.QuestionTimerWasEnabled = timers->timerEnabled(TestTimers::QuestionClock);
            timers->setTimerEnabled(TestTimers::QuestionnaireClock, false);
            timers->setTimerEnabled(TestTimers::QuestionClock, false);
        } else {
            timers->setTimerEnabled(TestTimers::QuestionnaireClock,
                                    state.QuestionnaireTimerWasEnabled);
            timers->setTimerEnabled(TestTimers::QuestionClock, state.QuestionTimerWasEnabled);
        }
    }

    if (test) {
        for (int id = CommentsCommand; id <= FinishTestCommand; ++id) {
            // The pause tool must stay enabled, or the user could not resume with it.
            if (id == PauseCommand)
                continue;
            CommandTool *tool = test->toolById(id);
            if (!tool)
                continue;
            if (pausing) {
                tool->setTag(tool->isEnabled() ? QStringLiteral("1") : QStringLiteral("0"));
                tool->setEnabled(false);
            } else {
                tool->setEnabled(tool->tag() == u"1");
            }
        }
    }

    display->setMenusEnabled(!pausing);
    display->closeObjectWindows();
    display->focusAfterPause();
}

void TogglePause()
{
    TogglePause(AppPauseState(), AppEngineServices(), MainWindow());
}

void ResetPause(PauseState &state, MainWindowSurface *main)
{
    // A CoverLabelHidden left true would make the next toggle act as a resume.
    state = PauseState();
    CommandBand *test = main ? main->ActiveBar21().band(QStringLiteral("barTest")) : nullptr;
    if (CommandTool *pause = test ? test->tool(QStringLiteral("mnuPause")) : nullptr)
        pause->setChecked(false);
}
