#pragma once

#include "core/CommandIds.h"

#include <QString>

#include <optional>

struct Questionnaire;
struct ReportOutputList;
struct RunState;
struct StartWizardPages;

// The player's commands, one procedure each, as ExecuteCommand runs them. They work on the
// program's questionnaire, run and report list, reach the engine through AppEngineServices()
// and their windows through AppCommandWindows(). While a command holds a modal box open during
// a test, it holds the engine as one step: the clocks keep ticking, and a clock that runs out
// meanwhile moves the test on once the command has returned.

// Opens a questionnaire file (an empty FileName asks for one in the open dialog). Cancelled is
// true only when the dialog returned no file. A failure before the old questionnaire is closed
// leaves it open; a failure after leaves none open.
void OpenQuestionnaire(QString FileName, bool HideWelcome, bool &Cancelled);
// Sets up and starts a test on the open questionnaire.
void BeginQuestionnaire();
// Asks whether to end the running test early, and ends or abandons it.
void FinishQuestionnaire();
void CloseQuestionnaire();
void RequestHint();
void ShowPrintOrPreview(bool PrintIt);
void ShowQuestionnaireOptions();
void ShowEnvironmentOptions();
void ShowComments();
void ShowOnlineArchive();
void ExitProgram();
void GoToFirstQuestion();
void GoToPreviousQuestion();
void GoToNextQuestion();
void GoToLastQuestion();
// ConfirmKind 0 check, 1 continue, 2 save: all three move on with the end flag set.
void ConfirmAnswer(int ConfirmKind);

// The rules of the commands, apart from the windows.

// The main window's caption for an open questionnaire: the application title, " - " and the
// title, or the file's path exactly as given when the title is empty or "(Senza titolo)".
QString QuestionnaireCaption(const QString &title, const QString &fileName);

// Whether the begin command follows an open: always for a file given by the caller; for the
// dialog, unless it was cancelled, when the questionnaire open afterwards begins by itself
// (any non-zero AutoBegin).
bool BeginFollowsOpen(const QString &fileGiven, bool cancelled, qint16 autoBegin);

// The pages of the start wizard; startMessageVisible tells whether the start message has
// visible text.
StartWizardPages StartWizardPagesFor(const Questionnaire &questionnaire,
                                     const ReportOutputList &outputs, bool startMessageVisible);

// The question of the finish command, with the loss warning when due.
QString FinishQuestionText(bool lossWarning);

// The step a navigation or confirm command asks the engine for: the run position (unchecked: the
// engine holds it to the run) and whether the step may end the test. None for any other
// identifier.
struct NavigationRequest
{
    int target = 0;
    bool forceEnd = false;
    bool operator==(const NavigationRequest &) const = default;
};
std::optional<NavigationRequest> NavigationRequestFor(CommandId command, const RunState &run);

// The message shown when the hint budget is used up.
QString HintsExhaustedText();
