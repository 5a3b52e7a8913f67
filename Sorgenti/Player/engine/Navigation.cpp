/*
 * Moves a running test from one question to the next or to its end. A move collects the answer on
 * the screen, validates it where required, closes the question and its clock, judges it if answers
 * are checked one by one, and only then decides between ending the run and showing the target
 * position. Both entry points that change the position refuse to start while another engine step
 * is running or after the run has ended.
 */
#include "Navigation.h"

#include "core/StatusBar.h"
#include "engine/AnswerChecking.h"
#include "engine/AnswerStrings.h"
#include "engine/AnswerValidation.h"
#include "engine/EndOfTest.h"
#include "engine/EngineClock.h"
#include "engine/RunControl.h"
#include "engine/services/QuestionDisplay.h"
#include "engine/services/QuestionHeaderView.h"
#include "engine/services/StatusTools.h"
#include "engine/services/TestTimers.h"

#include "Platform/CommandBar.h"
#include "Platform/MessageService.h"
#include "Platform/Pointer.h"

#include <limits>

namespace {

int checkModeAt(const Questionnaire &questionnaire, const RunState &run, int position)
{
    // A position without a question counts as never checked, so callers need no test of their own.
    const int q = run.questionAt(position);
    return q >= 1 ? int(questionnaire.Questions[q].CheckMode) : int(NeverChecked);
}

} // namespace

void NoteQuestionChecked(const Questionnaire &questionnaire, RunState &run, int position)
{
    // Only the question's check mode is read, so the flag is also set for an answer whose checking
    // is put off to the end.
    if (checkModeAt(questionnaire, run, position) != NeverChecked)
        run.HasCheckedAnswers = true;
}

void LeaveQuestion(const Questionnaire &questionnaire, RunState &run,
                   const EngineServices &services, int position)
{
    if (services.timers)
        services.timers->setTimerEnabled(TestTimers::QuestionClock, false);
    StatusTools *tools = services.statusTools;
    if (tools) {
        tools->setToolVisible(QStringLiteral("TimeSeparator2"), false);
        tools->setToolVisible(QStringLiteral("QuestionTime"), false);
        tools->setToolVisible(QStringLiteral("FillOcx2"), false);
        tools->setToolDisplayKind(QStringLiteral("Time"), int(DisplayKind::Time));
    }
    const TimerSettings &whole = questionnaire.QuestionnaireTimer;
    // The bar is cleared only when the questionnaire's own clock is hidden or has no limit;
    // otherwise its filling is left as it is.
    if (whole.Visible == 0 || whole.Limit <= 0)
        services.appStatusBar().FillPercent(0);
    if (tools)
        tools->recalcLayout();

    const int q = run.questionAt(position);
    if (QuestionState *state = run.stateAt(position)) {
        // The monotonic clock never goes back; a visit is never negative and never longer than
        // the question's limit.
        qint64 visit
            = qMax<qint64>(0, qint64(TickTenths(services.engineClock())) - state->StartTick);
        // The limit is in seconds and the visit in tenths: a limit of 30 caps a visit at 300. The
        // cap is per visit, and repeated visits add up in TimeSpent.
        const qint64 limit = questionnaire.Questions[q].Timer.Limit;
        if (limit > 0 && visit > limit * 10)
            visit = limit * 10;
        // The sum is made in 64 bits and held to the 32-bit maximum, so it cannot wrap to a
        // negative time.
        state->TimeSpent = qint32(
            qMin<qint64>(qint64(state->TimeSpent) + visit, std::numeric_limits<qint32>::max()));
    }

    if (services.display) {
        services.display->hideInformationWindow();
        services.display->closeObjectWindows();
    }
    if (services.header)
        services.header->removeObjectButtons();
    if (tools) {
        tools->setToolDisplayKind(QStringLiteral("Date"), int(DisplayKind::Date));
        tools->recalcLayout();
    }
}

void NavigateToQuestion(const Questionnaire &questionnaire, RunState &run,
                        const EngineServices &services, int target, int timeoutStatus,
                        bool forceEnd)
{
    // Never inside another engine step: the clocks' expiries wait for it (TickTestTimer), and
    // nothing else can move while its boxes are open.
    if (services.runControl().ended() || services.runControl().busy() || run.RunQuestionCount < 1)
        return;
    // Lives until the function returns, so the boxes, the end of the test and the display of the
    // next question all belong to one step.
    EngineStep step(services.runControl());
    const int position = run.CurrentPosition;
    const int q = run.questionAt(position);
    const QuestionnaireOptions &options = questionnaire.QuestionnaireOptions;
    const bool navigationButtons = options.ShowNavigationButtons != 0;

    // While the cover is up (paused, or a question being built) no answer stands on the screen.
    const bool answerOnScreen
        = q >= 1 && services.window && services.display && !services.display->coverVisible();
    bool judged = false;
    if (answerOnScreen) {
        const int checkMode = questionnaire.Questions[q].CheckMode;
        CollectAnswer(questionnaire, run, *services.window, position, TimeoutStatus(timeoutStatus));
        // Only a respondent's own move can be refused. The return comes before LeaveQuestion, so
        // the question stays open with its clock untouched; an expiry always goes on.
        if (timeoutStatus == 0 && !navigationButtons && checkMode != ManualCheck
            && !ValidateAnswer(questionnaire, run, services, position))
            return;
        // Closing comes before judging, so the time spent reading the checking boxes is not added
        // to the question's time.
        LeaveQuestion(questionnaire, run, services, position);
        if (checkMode != NeverChecked && options.CheckingMode == CheckEachAnswer) {
            CheckAnswer(questionnaire, run, services, position, /*expired=*/timeoutStatus > 0,
                        /*silent=*/false);
            judged = true;
        } else if (timeoutStatus > 0) {
            {
                // The inner block ends the scope before the busy pointer is set; otherwise the
                // scope's end would come after that call.
                NormalPointerScope pointer;
                MsgBox(QStringLiteral("Il tempo massimo è scaduto."));
            }
            setPointer(PointerShape::Busy);
        }
        NoteQuestionChecked(questionnaire, run, position);
    }
    // Asked again because the steps above can open boxes; a run that has ended by now is neither
    // ended twice nor moved on.
    if (services.runControl().ended())
        return;

    // With navigation buttons the respondent may go back, so having seen every question does not
    // end the run.
    const bool runOver = run.shownQuestionCount() == run.RunQuestionCount && !navigationButtons;
    const bool ends = (navigationButtons && forceEnd) || timeoutStatus == 2 || runOver;
    // The answer just judged went beyond the wrong answers allowed: the test ends here as it
    // ends after its last question, once the respondent has been told why (a test that ends
    // anyway needs no such word).
    const bool budgetSpent = judged && run.errorBudgetExceeded();
    if (budgetSpent && !ends) {
        {
            NormalPointerScope pointer;
            MsgBox(QStringLiteral("Hai superato il numero di errori permessi (%1): lo "
                                  "svolgimento del questionario termina qui.")
                       .arg(run.ErrorBudget));
        }
        setPointer(PointerShape::Busy);
    }
    if (ends || budgetSpent) {
        EndQuestionnaire(questionnaire, run, AppReportOutputs(), services);
        return;
    }
    // In a run of 10 questions a target of 11 becomes 10 and 0 becomes 1. The entry check
    // guarantees at least one question, so the bounds are never reversed.
    run.CurrentPosition = qBound(1, target, run.RunQuestionCount);
    if (services.display)
        services.display->ShowQuestion(run.CurrentPosition);
}

void ShowQuestionAt(const Questionnaire &questionnaire, RunState &run,
                    const EngineServices &services, int position)
{
    Q_UNUSED(questionnaire);
    if (services.runControl().ended() || services.runControl().busy()
        || !run.isValidPosition(position))
        return;
    EngineStep step(services.runControl());
    run.CurrentPosition = position;
    if (services.display)
        services.display->ShowQuestion(position);
}
