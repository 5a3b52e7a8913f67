#pragma once

#include "CommandWindows.h"

class QWidget;

// The program's windows for the commands, owned by the main window (their parent). A window
// that is not part of the program yet shows nothing, and its dialog answers as if cancelled.
class ProgramCommandWindows final : public CommandWindows
{
public:
    explicit ProgramCommandWindows(QWidget *mainWindow)
        : m_mainWindow(mainWindow)
    { }

    QString chooseQuestionnaireFile(bool hideWelcomeTab) override;
    void processPendingEvents() override;
    StartWizardResult runStartWizard(const StartWizardPages &pages) override;
    bool questionWindowLoaded() const override;
    bool canShowQuestionWindow() const override;
    void showQuestionWindow() override;
    int chooseHint(int position) override;
    void showHint(int position, int hint) override;
    void showComments() override;
    void togglePause() override;
    void showQuestionnaireOptions() override;
    void showEnvironmentOptions() override;
    void showOnlineArchive() override;
    void showAbout() override;
    void showHelpContents() override;
    void showPrintDialog() override;
    void printQuestionnaire(bool preview, const QList<int> &selection, int copies, bool solutions,
                            const QString &pdfPath) override;
    void closeMainWindow() override;

private:
    QWidget *m_mainWindow;
};
