/*
 * Carries out the user's commands on the questionnaire, from opening it through running and ending
 * a test to printing and closing. Each command checks its password or permission where one
 * applies, then works on the program's shared questionnaire, run state and report list, and
 * reaches windows through AppCommandWindows. A questionnaire must be open before a test can begin;
 * beginning prepares the report list, the wizard's choices and the run, in that order, before the
 * question window appears. Commands that open a box during a test hold an EngineStep, so that an
 * expiring clock waits for them.
 */
#include "Commands.h"

#include "CommandWindows.h"

#include "Platform/CommandBar.h"
#include "Platform/MessageService.h"
#include "Platform/Pointer.h"
#include "core/AppFolders.h"
#include "core/CommandEnabling.h"
#include "core/Environment.h"
#include "core/Files.h"
#include "core/LockedMode.h"
#include "core/MainWindowSurface.h"
#include "core/MediaPaths.h"
#include "core/PlayerSettings.h"
#include "core/ProtectedCommands.h"
#include "core/Questionnaire.h"
#include "core/QuestionnaireArchive.h"
#include "core/QuestionnaireDataFile.h"
#include "core/StatusBar.h"
#include "core/TextControlHelpers.h"
#include "core/TextHelpers.h"
#include "engine/EndOfTest.h"
#include "engine/Navigation.h"
#include "engine/ProgressInfo.h"
#include "engine/QuestionMessages.h"
#include "engine/ReportOutputs.h"
#include "engine/RunControl.h"
#include "engine/RunSetup.h"
#include "engine/RunState.h"
#include "engine/TestClocks.h"
#include "engine/TestToolbar.h"
#include "engine/services/EngineServices.h"
#include "engine/services/QuestionDisplay.h"

namespace {

// The protected commands' numbers in the questionnaire's access rules.
constexpr int BeginFunction = -1;
constexpr int FinishFunction = -2;
constexpr int PrintFunction = -3;
constexpr int OptionsFunction = -4;

// The questionnaire message shown when a questionnaire has been opened.
constexpr int OpeningMessage = 3;

// True without asking when no questionnaire is open or the open one has no closing password.
// Opening another questionnaire and closing this one both pass through here.
bool promptClosePassword()
{
    const Questionnaire &open = AppQuestionnaire().data();
    const QString &password = open.QuestionnaireOptions.ClosePassword();
    return open.QuestionnairePath.isEmpty() || password.isEmpty() || PromptForPassword(password);
}

void showTestToolbar()
{
    MainWindowSurface *window = MainWindow();
    if (!window)
        return;
    // Either band may be missing and is then skipped. The layout is recalculated once, after both
    // have changed.
    CommandBar &bar = window->ActiveBar21();
    if (CommandBand *test = bar.band(QStringLiteral("barTest")))
        test->setVisible(true);
    if (CommandBand *main = bar.band(QStringLiteral("barMain")))
        main->setVisible(false);
    bar.RecalcLayout();
}

// A command without a navigation request does nothing. The target is passed on as computed, even
// when it lies outside the run.
void navigate(CommandId command)
{
    RunState &run = AppRunState();
    if (const std::optional<NavigationRequest> step = NavigationRequestFor(command, run))
        NavigateToQuestion(AppQuestionnaire().data(), run, AppEngineServices(), step->target, 0,
                           step->forceEnd);
}

} // namespace

QString QuestionnaireCaption(const QString &title, const QString &fileName)
{
    // An empty title and the placeholder title both give way to the file name, so the caption
    // always tells which questionnaire is open.
    const bool untitled = title.isEmpty() || title == QStringLiteral("(Senza titolo)");
    return ApplicationTitle() + QStringLiteral(" - ") + (untitled ? fileName : title);
}

bool BeginFollowsOpen(const QString &fileGiven, bool cancelled, qint16 autoBegin)
{
    // A file given by name is followed by a begin whatever the other two say. Without one, the
    // dialog must not have been cancelled and autoBegin must not be 0.
    return !fileGiven.isEmpty() || (!cancelled && autoBegin != 0);
}

StartWizardPages StartWizardPagesFor(const Questionnaire &questionnaire,
                                     const ReportOutputList &outputs, bool startMessageVisible)
{
    const QuestionnaireOptions &options = questionnaire.QuestionnaireOptions;
    auto offered = [&outputs](ReportKind kind) {
        // Index 0 counts as not found, like one past the end of the list, so a report kind without
        // an entry gets no page.
        const int index = FindReportOutput(outputs, int(kind));
        return index > 0 && index < outputs.Outputs.size() && outputs.Outputs[index].ShowInWizard;
    };
    StartWizardPages pages;
    pages.ShowMessage = startMessageVisible;
    pages.ShowUserData = questionnaire.UserDataFields.upper() > 0;
    pages.ShowOptions = options.MaxHints == -2 || options.MaxErrors == -2
        || options.QuestionsToPresent == -2 || options.QuestionsToPresent == -3;
    pages.ShowReportDefault = offered(ReportKind::Archive);
    pages.ShowReportText = offered(ReportKind::Text);
    pages.ShowReportTabText = offered(ReportKind::DelimitedText);
    pages.ShowReportHtml = offered(ReportKind::Html);
    return pages;
}

QString FinishQuestionText(bool lossWarning)
{
    QString text = QStringLiteral("Vuoi veramente terminare lo svolgimento del questionario?");
    if (lossWarning)
        text += QStringLiteral("\nSe scegli Sì, le risposte date non verranno salvate e il "
                               "rapporto non sarà creato.");
    return text;
}

std::optional<NavigationRequest> NavigationRequestFor(CommandId command, const RunState &run)
{
    // At position 3 of 10, previous asks for 2, next for 4 and last for 10; check, continue and
    // save ask for 4 with forceEnd set. At position 10 these three ask for 11, past the last
    // question. No bounds are applied here.
    switch (command) {
    case FirstQuestionCommand:
        return NavigationRequest {1, false};
    case PreviousQuestionCommand:
        return NavigationRequest {run.CurrentPosition - 1, false};
    case NextQuestionCommand:
        return NavigationRequest {run.CurrentPosition + 1, false};
    case LastQuestionCommand:
        return NavigationRequest {run.RunQuestionCount, false};
    case CheckAnswerCommand:
    case ContinueCommand:
    case SaveAnswerCommand:
        return NavigationRequest {run.CurrentPosition + 1, true};
    default:
        return std::nullopt;
    }
}

QString HintsExhaustedText()
{
    return QStringLiteral("Il numero di suggerimenti che possono essere richiesti è terminato.");
}

void OpenQuestionnaire(QString FileName, bool HideWelcome, bool &Cancelled)
{
    // Only leaving the file dialog without a file sets this to true. A refused password, a missing
    // file or a failed load leaves it false.
    Cancelled = false;
    if (!promptClosePassword())
        return;
    CommandWindows &windows = AppCommandWindows();
    if (FileName.isEmpty()) {
        FileName = windows.chooseQuestionnaireFile(HideWelcome);
        if (FileName.isEmpty()) {
            Cancelled = true;
            return;
        }
        windows.processPendingEvents();
    }

    setPointer(PointerShape::Busy);
    // The file and its archive are checked while the previous questionnaire is still open, so a
    // wrong name or a rejected archive leaves that one in use.
    if (!FileExists(FileName)) {
        setPointer(PointerShape::Normal);
        messageService().beep();
        MsgBox(QStringLiteral("Il file %1 non è stato trovato. Assicurarsi che il nome e il "
                              "percorso siano corretti.")
                   .arg(FileName));
        return;
    }
    if (!ValidateQuestionnaireArchive(AppZip(), FileName, true)) {
        setPointer(PointerShape::Normal);
        return;
    }

    // From here on the questionnaire that was open is closed: a failure leaves none open.
    EnableQuestionnaireCommands(false);
    StatusBar &status = AppStatusBar();
    status.Message(QStringLiteral("Apertura del file %1 in corso...").arg(GetFileTitle(FileName)));
    // The temporary folder is emptied before the extraction, so that files of the previous
    // questionnaire do not mix with the new ones; afterwards it would delete what was just
    // extracted.
    DeleteFiles(TempFolder() + QStringLiteral("/*.*"), false);
    const QString dataFile = ExtractQuestionnaire(FileName);
    // Loading is tried only when the extraction has given a data file.
    if (dataFile.isEmpty() || !LoadQuestionnaireData(dataFile)) {
        status.Reset();
        return;
    }
    ResolveMediaPaths(FileName);
    EnableQuestionnaireCommands(true);

    Questionnaire &questionnaire = AppQuestionnaire().data();
    if (MainWindowSurface *window = MainWindow())
        window->setCaption(
            QuestionnaireCaption(GetQuestionnaireProperty(QStringLiteral("Titolo")), FileName));
    // Other commands take an empty path to mean that nothing is open, so the new path is set only
    // after the load has succeeded.
    questionnaire.QuestionnairePath = FileName;
    QuickPrint = 0;
    SavedPlainTextFlags = {0};

    // A lock left by the previous questionnaire is lifted before this one's own option is applied,
    // so opening an unlocked questionnaire after a locked one ends unlocked.
    if (IsSystemLocked())
        SetSystemLock(false);
    if (questionnaire.QuestionnaireOptions.LockSystem != 0)
        SetSystemLock(true);

    AddRecentFile(FileName);
    AddToShellRecentDocs(FileName);
    status.FillPercent(0);
    status.Message(QStringLiteral("Seleziona il comando Questionario | Inizia... per iniziare"));
    // Sent once the path, the caption and the lock are in place, so that listeners read the
    // finished state.
    emit AppQuestionnaire().changed();

    ShowQuestionnaireMessage(questionnaire, AppRunState(), AppEngineServices(), -1, OpeningMessage);
}

void BeginQuestionnaire()
{
    Questionnaire &questionnaire = AppQuestionnaire().data();
    if (questionnaire.QuestionnairePath.isEmpty())
        return;
    if (!AuthorizeFunction(BeginFunction))
        return;
    ReportOutputList &outputs = AppReportOutputs();
    // The list must be built first, because the choice of wizard pages looks at each report's
    // entry in it.
    BuildReportOutputList(questionnaire, outputs);

    CommandWindows &windows = AppCommandWindows();
    const StartWizardPages pages = StartWizardPagesFor(
        questionnaire, outputs, HasVisibleText(questionnaire.QuestionnaireTexts.StartMessage()));
    // These values go to the session when no page has to be offered and the wizard is skipped.
    int numQuestions = 0;
    int numHints = 0;
    int numErrors = -1;
    if (pages.any()) {
        const StartWizardResult wizard = windows.runStartWizard(pages);
        if (!wizard.OkPressed)
            return;
        numQuestions = wizard.NumQuestions;
        numHints = wizard.NumHints;
        numErrors = wizard.NumErrors;
        windows.processPendingEvents();
    }

    // Comes after the wizard, which may change the report list, and before the session is set up,
    // so a failed check leaves the run as it was.
    if (!CheckReportFiles(questionnaire, outputs, AppEngineServices().reportErrors))
        return;
    RunState &run = AppRunState();
    if (!InitTestSession(questionnaire, run, numQuestions, numHints, numErrors))
        return;
    if (!windows.canShowQuestionWindow())
        return;

    setPointer(PointerShape::Busy);
    UpdateTestToolbar(1);
    showTestToolbar();
    // The question window installs its services as it loads.
    windows.showQuestionWindow();
    const EngineServices &services = AppEngineServices();
    StartTestTimer(questionnaire, run, services, -1);
    run.CurrentPosition = 1;
    ShowQuestionAt(questionnaire, run, services, run.CurrentPosition);
}

void FinishQuestionnaire()
{
    if (!AuthorizeFunction(FinishFunction))
        return;
    const Questionnaire &questionnaire = AppQuestionnaire().data();
    ReportOutputList &outputs = AppReportOutputs();
    // The same walk decides both the warning in the question and, after a yes, whether the test
    // ends with reports or is abandoned.
    const InterruptReportWalk reports = WalkInterruptReports(questionnaire, outputs);

    // The clocks tick on under the box; a clock that runs out meanwhile moves the test on only
    // once this command is over, so the test is never ended twice.
    const EngineServices &services = AppEngineServices();
    RunControl &control = services.runControl();
    EngineStep step(control);
    MessageAnswer answer;
    {
        // The inner block ends the pointer scope before the busy pointer is set below.
        NormalPointerScope normal;
        answer = MsgBox(FinishQuestionText(reports.reportLost), MessageButtons::YesNo,
                        MessageIcon::Question, ApplicationTitle(), 1);
    }
    setPointer(PointerShape::Busy);
    // The state is asked again after the box, since events went on being handled under it: a yes
    // does nothing if the test has ended meanwhile.
    if (answer != MessageAnswer::Yes || control.ended())
        return;
    RunState &run = AppRunState();
    if (reports.reportSurvives) {
        // The reports the respondent was told about are not created.
        DropLostReports(outputs, reports);
        EndQuestionnaire(questionnaire, run, outputs, services);
        return;
    }
    // Abandoned: the run is over before its window goes, so an expiry remembered meanwhile
    // finds it ended and writes none of the reports the respondent dropped.
    control.beginEnd();
    if (services.display)
        services.display->unloadQuestionWindow();
}

void CloseQuestionnaire()
{
    if (!promptClosePassword())
        return;
    SetSystemLock(false);
    EnableQuestionnaireCommands(false);
}

void RequestHint()
{
    RunState &run = AppRunState();
    // Only 0 means used up. A negative allowance is unlimited and passes.
    if (run.RemainingHints == 0) {
        setPointer(PointerShape::Normal);
        MsgBox(HintsExhaustedText());
        return;
    }
    const Questionnaire &questionnaire = AppQuestionnaire().data();
    const int position = run.CurrentPosition;
    const int q = run.questionAt(position);
    if (!questionnaire.Questions.contains(q))
        return;
    CommandWindows &windows = AppCommandWindows();
    const EngineServices &services = AppEngineServices();
    // The chooser and the hint hold the engine: the hint is charged on the question it was
    // chosen for, and a clock that runs out meanwhile moves on after it.
    EngineStep step(services.runControl());
    int hint = 1;
    // With a single hint there is nothing to choose, so hint 1 is taken without the chooser.
    if (questionnaire.Questions[q].Hints.upper() > 1) {
        hint = windows.chooseHint(position);
        // A cancelled chooser leaves before the allowance is touched, so it costs nothing.
        if (hint < 0)
            return;
    }
    // An allowance of 3 becomes 2, while the unlimited -1 must stay as it is: counting it down
    // would give a meaningless -2. The progress display is refreshed only when the number has
    // changed.
    if (run.RemainingHints > 0) {
        --run.RemainingHints;
        UpdateProgressInfo(questionnaire, run, services, position);
    }
    windows.showHint(position, hint);
}

void ShowPrintOrPreview(bool PrintIt)
{
    if (!AuthorizeFunction(PrintFunction))
        return;
    CommandWindows &windows = AppCommandWindows();
    if (PrintIt) {
        windows.showPrintDialog();
        return;
    }
    // The preview lays every question out in file order, each number a run position.
    const Questionnaire &questionnaire = AppQuestionnaire().data();
    RunState &run = AppRunState();
    // The run's order is replaced. Entry 0 is a filler that lets positions count from 1: with 3
    // questions the list is 0, 1, 2, 3, and position 2 holds question 2. The count set below
    // leaves the filler out.
    run.QuestionOrder.clear();
    for (int q = 0; q <= questionnaire.QuestionCount; ++q)
        run.QuestionOrder.append(q);
    run.RunQuestionCount = questionnaire.QuestionCount;
    windows.printQuestionnaire(true, {-1}, 0, false, QString());
}

void ShowQuestionnaireOptions()
{
    // These options belong to the questionnaire, so its access rules are asked first; the
    // environment options below open without that.
    if (AuthorizeFunction(OptionsFunction))
        AppCommandWindows().showQuestionnaireOptions();
}

void ShowEnvironmentOptions()
{
    AppCommandWindows().showEnvironmentOptions();
}

void ShowComments()
{
    // The comment belongs to the question it was opened on: the engine is held meanwhile.
    EngineStep step(AppEngineServices().runControl());
    AppCommandWindows().showComments();
}

void ShowOnlineArchive()
{
    AppCommandWindows().showOnlineArchive();
}

void ExitProgram()
{
    setPointer(PointerShape::Busy);
    AppCommandWindows().closeMainWindow();
}

void GoToFirstQuestion()
{
    navigate(FirstQuestionCommand);
}

void GoToPreviousQuestion()
{
    navigate(PreviousQuestionCommand);
}

void GoToNextQuestion()
{
    navigate(NextQuestionCommand);
}

void GoToLastQuestion()
{
    navigate(LastQuestionCommand);
}

void ConfirmAnswer(int ConfirmKind)
{
    // Relies on the three confirming commands having consecutive numbers starting at
    // CheckAnswerCommand. Kinds outside 0 to 2 are clamped: -1 acts as 0 and 7 as 2.
    navigate(CommandId(CheckAnswerCommand + qBound(0, ConfirmKind, 2)));
}
