/*
 * Carries out a command in two passes. The first switch compares the command with whether a
 * question window is loaded and returns early where the two do not fit; the second passes the
 * command on to the function or window that does the work. Options, help, exit, the online archive
 * and the about box are in neither guarded group, so they run in both states.
 */
#include "ExecuteCommand.h"

#include "CommandWindows.h"
#include "Commands.h"

#include "core/Questionnaire.h"

void ExecuteCommand(CommandId CommandId, const QString &Param1, bool Param2)
{
    // Serves both passes: it tells whether a test is running, and it opens help and the about box
    // and toggles the pause.
    CommandWindows &windows = AppCommandWindows();
    switch (CommandId) {
    case OpenQuestionnaireCommand:
    case PrintCommand:
    case BeginTestCommand:
    case CloseQuestionnaireCommand:
        // A shortcut can still reach these while a test runs; they would replace the run, its
        // question order or the questionnaire under it.
        if (windows.questionWindowLoaded())
            return;
        break;
    case HintCommand:
    case CommentsCommand:
    case FirstQuestionCommand:
    case PreviousQuestionCommand:
    case NextQuestionCommand:
    case LastQuestionCommand:
    case CheckAnswerCommand:
    case ContinueCommand:
    case SaveAnswerCommand:
    case PauseCommand:
    case FinishTestCommand:
        // These act on the question of a running test; without one there is none (the run
        // state may hold the order a print preview left).
        if (!windows.questionWindowLoaded())
            return;
        break;
    default:
        break;
    }

    // There is no default here, so an identifier without a case falls through both switches and
    // has no effect. A new command needs a case here, and one above if it depends on a running
    // test.
    switch (CommandId) {
    case OpenQuestionnaireCommand: {
        bool cancelled = false;
        // The call reports through cancelled whether the opening was given up. AutoBegin is read
        // only afterwards, so it is the value in the questionnaire data as the opening left it.
        OpenQuestionnaire(Param1, Param2, cancelled);
        if (BeginFollowsOpen(Param1, cancelled,
                             AppQuestionnaire().data().QuestionnaireOptions.AutoBegin))
            BeginQuestionnaire();
        break;
    }
    case QuestionnaireOptionsCommand:
        ShowQuestionnaireOptions();
        break;
    case PrintCommand:
        // Param2 is used by opening and by printing only, and each hands it on unchanged.
        ShowPrintOrPreview(Param2);
        break;
    case BeginTestCommand:
        BeginQuestionnaire();
        break;
    case HelpContentsCommand:
        windows.showHelpContents();
        break;
    case ExitCommand:
        ExitProgram();
        break;
    case HintCommand:
        RequestHint();
        break;
    case CommentsCommand:
        ShowComments();
        break;
    case FirstQuestionCommand:
        GoToFirstQuestion();
        break;
    case PreviousQuestionCommand:
        GoToPreviousQuestion();
        break;
    case NextQuestionCommand:
        GoToNextQuestion();
        break;
    case LastQuestionCommand:
        GoToLastQuestion();
        break;
    case CheckAnswerCommand:
    case ContinueCommand:
    case SaveAnswerCommand:
        // The three commands share one function and differ in the number passed: 0 for
        // CheckAnswerCommand, and for the other two their distance from it. Renumbering these
        // identifiers would change what ConfirmAnswer receives.
        ConfirmAnswer(CommandId - CheckAnswerCommand);
        break;
    case PauseCommand:
        windows.togglePause();
        break;
    case FinishTestCommand:
        FinishQuestionnaire();
        break;
    case OnlineArchiveCommand:
        ShowOnlineArchive();
        break;
    case CloseQuestionnaireCommand:
        CloseQuestionnaire();
        break;
    case EnvironmentOptionsCommand:
        ShowEnvironmentOptions();
        break;
    case AboutCommand:
        windows.showAbout();
        break;
    }
}
