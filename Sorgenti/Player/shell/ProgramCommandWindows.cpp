#include "ProgramCommandWindows.h"

#include "core/HelpContents.h"
#include "core/forms/AboutFrm.h"
#include "question/forms/QuestionFrm.h"

#include <QCoreApplication>
#include <QWidget>

QString ProgramCommandWindows::chooseQuestionnaireFile(bool)
{
    return {};
}

void ProgramCommandWindows::processPendingEvents()
{
    QCoreApplication::processEvents();
}

StartWizardResult ProgramCommandWindows::runStartWizard(const StartWizardPages &)
{
    return {};
}

bool ProgramCommandWindows::questionWindowLoaded() const
{
    const QuestionFrm *window = QuestionFrm::instance();
    return window && !window->isUnloaded();
}

bool ProgramCommandWindows::canShowQuestionWindow() const
{
    return true;
}

void ProgramCommandWindows::showQuestionWindow()
{
    QuestionFrm::Load();
}

int ProgramCommandWindows::chooseHint(int)
{
    return -1;
}

void ProgramCommandWindows::showHint(int, int)
{ }

void ProgramCommandWindows::showComments()
{ }

void ProgramCommandWindows::togglePause()
{ }

void ProgramCommandWindows::showQuestionnaireOptions()
{ }

void ProgramCommandWindows::showEnvironmentOptions()
{ }

void ProgramCommandWindows::showOnlineArchive()
{ }

void ProgramCommandWindows::showAbout()
{
    ShowAbout(m_mainWindow);
}

void ProgramCommandWindows::showHelpContents()
{
    ShowHelpContents();
}

void ProgramCommandWindows::showPrintDialog()
{ }

void ProgramCommandWindows::printQuestionnaire(bool, const QList<int> &, int, bool, const QString &)
{ }

void ProgramCommandWindows::closeMainWindow()
{
    m_mainWindow->close();
}
