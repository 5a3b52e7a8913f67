/*
 * Keeps the one set of windows that the commands open, and stands in with a set that does nothing
 * while none is installed. Callers therefore get a usable object at any time and need no null
 * check.
 */
#include "CommandWindows.h"

CommandWindows::~CommandWindows() = default;

namespace {

// What the commands meet before any window is installed: every dialog cancelled, no window
// shown.
class NoCommandWindows final : public CommandWindows
{
public:
    QString chooseQuestionnaireFile(bool) override { return {}; }
    void processPendingEvents() override { }
    StartWizardResult runStartWizard(const StartWizardPages &) override { return {}; }
    bool questionWindowLoaded() const override { return false; }
    bool canShowQuestionWindow() const override { return false; }
    void showQuestionWindow() override { }
    // -1 is the answer of a cancelled chooser; a 0 would pass for a chosen hint.
    int chooseHint(int) override { return -1; }
    void showHint(int, int) override { }
    void showComments() override { }
    void togglePause() override { }
    void showQuestionnaireOptions() override { }
    void showEnvironmentOptions() override { }
    void showOnlineArchive() override { }
    void showAbout() override { }
    void showHelpContents() override { }
    void showPrintDialog() override { }
    void printQuestionnaire(bool, const QList<int> &, int, bool, const QString &) override { }
    void closeMainWindow() override { }
};

CommandWindows *g_installed = nullptr;

} // namespace

CommandWindows &AppCommandWindows()
{
    static NoCommandWindows none;
    return g_installed ? *g_installed : none;
}

CommandWindows *setCommandWindows(CommandWindows *windows)
{
    // The pointer is not owned: whoever installs a set must take it out before destroying it, and
    // can put back the previous one answered here.
    CommandWindows *previous = g_installed;
    g_installed = windows;
    return previous;
}
