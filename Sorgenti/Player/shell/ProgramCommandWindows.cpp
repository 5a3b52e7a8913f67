/*
 * Carries out the program's commands by opening the matching window over the main window and
 * handing back what the user chose. Most dialogs live on the stack for one modal run, so their
 * answers are read after exec and before the function returns. The question window is different:
 * it is reached through its own instance and outlives the call that loads it. The questionnaire,
 * the run state and the services come from the program-wide accessors at each call, so nothing but
 * the main window is kept here.
 */
#include "ProgramCommandWindows.h"

#include "CommentsFrm.h"
#include "EnvOptionsFrm.h"
#include "OpenFrm.h"
#include "PauseState.h"
#include "PolveranaFrm.h"
#include "QuestionnaireOptionsFrm.h"
#include "WizardBeginTestFrm.h"

#include "core/HelpContents.h"
#include "core/MainWindowSurface.h"
#include "core/Questionnaire.h"
#include "core/forms/AboutFrm.h"
#include "engine/ReportOutputs.h"
#include "engine/RunState.h"
#include "engine/services/EngineServices.h"
#include "printing/forms/PrintTestFrm.h"
#include "question/ObjectLaunching.h"
#include "question/forms/HintFrm.h"
#include "question/forms/ObjectWindowLauncher.h"
#include "question/forms/QuestionFrm.h"

#include <QCoreApplication>
#include <QPointer>
#include <QWidget>

QString ProgramCommandWindows::chooseQuestionnaireFile(bool hideWelcomeTab)
{
    OpenFrm dialog(m_mainWindow);
    dialog.setHideWelcomeTab(hideWelcomeTab);
    dialog.exec();
    return dialog.FileName();
}

void ProgramCommandWindows::processPendingEvents()
{
    // Handlers run before this returns, so state that the caller read earlier may have changed.
    QCoreApplication::processEvents();
}

StartWizardResult ProgramCommandWindows::runStartWizard(const StartWizardPages &pages)
{
    // A fresh wizard for every begin; it unloads itself when cancelled.
    QPointer<WizardBeginTestFrm> wizard
        = new WizardBeginTestFrm(AppQuestionnaire().data(), AppReportOutputs(), m_mainWindow);
    wizard->setPages(pages);
    wizard->exec();
    StartWizardResult result;
    // The QPointer turns null if the wizard is destroyed during exec, for instance together with
    // its parent. In that case, or when the wizard has unloaded itself, the result keeps its
    // initial values, and deleting a null pointer below does nothing.
    if (wizard && !wizard->isUnloaded()) {
        result.OkPressed = wizard->OkPressed();
        result.NumQuestions = wizard->NumQuestions();
        result.NumHints = wizard->NumHints();
        result.NumErrors = wizard->NumErrors();
    }
    delete wizard.data();
    return result;
}

bool ProgramCommandWindows::questionWindowLoaded() const
{
    const QuestionFrm *window = QuestionFrm::instance();
    // An instance may still exist after it was unloaded, so the pointer alone does not answer the
    // question.
    return window && !window->isUnloaded();
}

bool ProgramCommandWindows::canShowQuestionWindow() const
{
    return true;
}

void ProgramCommandWindows::showQuestionWindow()
{
    // Only a window about to be loaded starts unpaused. Resetting with one already loaded would
    // lose the clock flags of a pause in progress, and its resume would leave both clocks stopped.
    if (!questionWindowLoaded())
        ResetPause(AppPauseState(), MainWindow());
    QuestionFrm::Load();
}

int ProgramCommandWindows::chooseHint(int position)
{
    const Questionnaire &questionnaire = AppQuestionnaire().data();
    // The position is a place in the run; the run state turns it into the number under which the
    // question is stored. An unknown number gives -1, the same answer as a cancelled chooser.
    const int q = AppRunState().questionAt(position);
    if (!questionnaire.Questions.contains(q))
        return -1;
    // A fresh chooser for every use.
    HintFrm chooser(questionnaire.Questions[q], m_mainWindow);
    chooser.exec();
    return chooser.CancelPressed() ? -1 : chooser.SelectedHintNumber();
}

void ProgramCommandWindows::showHint(int position, int hint)
{
    ShowHint(AppQuestionnaire().data(), AppRunState(), AppEngineServices(), position, hint,
             AppObjectWindowLauncher());
}

void ProgramCommandWindows::showComments()
{
    CommentsFrm dialog(AppRunState(), m_mainWindow);
    dialog.exec();
}

void ProgramCommandWindows::togglePause()
{
    TogglePause();
}

void ProgramCommandWindows::showQuestionnaireOptions()
{
    // Takes the document itself and not just its data, because Ok writes the options back and
    // reports the change through it.
    QuestionnaireOptionsFrm dialog(AppQuestionnaire(), m_mainWindow);
    dialog.exec();
}

void ProgramCommandWindows::showEnvironmentOptions()
{
    EnvOptionsFrm dialog(m_mainWindow);
    dialog.exec();
}

void ProgramCommandWindows::showOnlineArchive()
{
    PolveranaFrm window(m_mainWindow);
    window.exec();
}

void ProgramCommandWindows::showAbout()
{
    ShowAbout(m_mainWindow);
}

void ProgramCommandWindows::showHelpContents()
{
    ShowHelpContents();
}

void ProgramCommandWindows::showPrintDialog()
{
    PrintTestFrm dialog(AppQuestionnaire().data(), AppRunState(), m_mainWindow);
    dialog.exec();
}

void ProgramCommandWindows::printQuestionnaire(bool preview, const QList<int> &selection,
                                               int copies, bool solutions, const QString &pdfPath)
{
    QList<qint16> questions;
    // Order and duplicates are kept. A number must fit in 16 bits, so 32767 is the largest that
    // passes unchanged.
    for (int q : selection)
        questions.append(qint16(q));
    PrintQuestionnaire(preview, questions, copies, solutions, pdfPath, m_mainWindow);
}

void ProgramCommandWindows::closeMainWindow()
{
    // Only asks the window to close: its close event may refuse, so the window can still be open
    // afterwards.
    m_mainWindow->close();
}
