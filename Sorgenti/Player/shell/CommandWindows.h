#pragma once

#include <QList>
#include <QString>

// The pages the start wizard offers for a begin: the start message, the respondent's data, the
// options chosen at the start, and one page per report kind (0 the report archive, 1 text,
// 2 delimited text, 3 HTML).
struct StartWizardPages
{
    bool ShowMessage = false;
    bool ShowUserData = false;
    bool ShowOptions = false;
    bool ShowReportDefault = false;
    bool ShowReportText = false;
    bool ShowReportTabText = false;
    bool ShowReportHtml = false;

    bool any() const
    {
        return ShowMessage || ShowUserData || ShowOptions || ShowReportDefault || ShowReportText
            || ShowReportTabText || ShowReportHtml;
    }
    bool operator==(const StartWizardPages &) const = default;
};

// What the start wizard answers when the respondent confirmed it.
struct StartWizardResult
{
    bool OkPressed = false;
    int NumQuestions = 0; // the number of questions, or the index of the chosen selection
    int NumHints = 0; // the hint allowance chosen, -1 unlimited
    int NumErrors = -1; // the wrong answers allowed, -1 unlimited
};

// The windows the commands open. Each shows its window modally and returns once it has closed,
// unless said otherwise; a window the program cannot show yet does nothing (and a dialog that
// would answer something answers as if cancelled). The program installs its implementation with
// its main window; tests install a fake.
class CommandWindows
{
public:
    virtual ~CommandWindows();

    // The open dialog: the questionnaire file chosen, empty when cancelled.
    virtual QString chooseQuestionnaireFile(bool hideWelcomeTab) = 0;
    // Lets the windows of a dialog that just closed disappear before long work starts.
    virtual void processPendingEvents() = 0;

    // The start wizard on the given pages; it reads and writes the report list and the
    // respondent's data itself.
    virtual StartWizardResult runStartWizard(const StartWizardPages &pages) = 0;

    // True while the question window of a running test is loaded.
    virtual bool questionWindowLoaded() const = 0;
    // Whether the program has a question window to show; without one no test can be run.
    virtual bool canShowQuestionWindow() const = 0;
    // Loads and shows the question window (modeless, inside the main window); it installs its
    // services in the engine's as it loads.
    virtual void showQuestionWindow() = 0;

    // The hint chooser for the question at a run position: the number of the hint chosen (as
    // the question's hints are numbered), or -1 when the respondent cancelled.
    virtual int chooseHint(int position) = 0;
    // Shows hint number `hint` (from 1) of the question at a run position and charges its cost.
    virtual void showHint(int position, int hint) = 0;

    virtual void showComments() = 0;
    virtual void togglePause() = 0;
    virtual void showQuestionnaireOptions() = 0;
    virtual void showEnvironmentOptions() = 0;
    virtual void showOnlineArchive() = 0;
    virtual void showAbout() = 0;
    virtual void showHelpContents() = 0;

    // The print dialog.
    virtual void showPrintDialog() = 0;
    // Prints or previews the questions of `selection` (-1 alone: every question), each question
    // number taken as a run position of the run's QuestionOrder; copies below 1 count as 1; a
    // pdfPath writes that PDF instead of printing.
    virtual void printQuestionnaire(bool preview, const QList<int> &selection, int copies,
                                    bool solutions, const QString &pdfPath)
        = 0;

    // Unloads the main window, which asks its own questions and shuts the program down.
    virtual void closeMainWindow() = 0;
};

// The installed windows: a do-nothing set until the program or a test installs its own.
CommandWindows &AppCommandWindows();
// Installs windows (nullptr goes back to the do-nothing set); answers the previous ones.
CommandWindows *setCommandWindows(CommandWindows *windows);
