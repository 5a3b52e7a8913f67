/*
 * Gathers what the test toolbar depends on into one plain record, which the toolbar rules then
 * work from. The two functions that take only a position read the program's questionnaire, run and
 * logo setting afresh on each call and pass the facts to overloads of the same name.
 */
#include "TestToolbar.h"

#include "RunState.h"

#include "core/Environment.h"
#include "core/MainWindowSurface.h"
#include "core/Questionnaire.h"

TestToolbarFacts TestToolbarFactsOf(const Questionnaire &questionnaire, const RunState &run,
                                    bool hideLogo)
{
    const ::QuestionnaireOptions &options = questionnaire.QuestionnaireOptions;
    TestToolbarFacts facts;
    facts.showNavigationButtons = options.ShowNavigationButtons != 0;
    facts.checkingMode = options.CheckingMode;
    facts.interruptAllowed = options.InterruptAllowed != 0;
    facts.hasCheckedAnswers = run.HasCheckedAnswers;
    facts.hideLogo = hideLogo;
    // Run positions count from 1 and the entries are appended in order, so position p ends up at
    // list index p - 1.
    for (int p = 1; p <= run.RunQuestionCount; ++p) {
        TestToolbarFacts::Question q;
        const int index = run.questionAt(p);
        // An index the questionnaire does not hold still gets an entry with default facts; leaving
        // it out would shift the later positions.
        if (questionnaire.Questions.contains(index)) {
            const QuestionRecord &record = questionnaire.Questions[index];
            q.hasHints = record.Hints.upper() > 0;
            q.commentAllowed = record.CommentAllowed();
            q.pauseAllowed = record.PauseAllowed();
            q.checked = record.CheckMode != NeverChecked;
        }
        if (const QuestionState *state = run.questionState(index))
            q.shown = state->Shown;
        facts.run.append(q);
    }
    return facts;
}

TestEndAction GetTestEndAction(int position)
{
    return GetTestEndAction(TestToolbarFactsOf(AppQuestionnaire().data(), AppRunState(), HideLogo),
                            position);
}

void UpdateTestToolbar(int position)
{
    if (MainWindowSurface *window = MainWindow()) {
        UpdateTestToolbar(*window,
                          TestToolbarFactsOf(AppQuestionnaire().data(), AppRunState(), HideLogo),
                          position);
    }
}
