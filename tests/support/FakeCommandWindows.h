/*
 * Stands in for the command windows and the question display, so that commands can run without
 * opening anything. Calls coming in through CommandWindows are logged as text in `calls` and
 * answered from public fields that a test sets beforehand; callbacks let it act in the middle of a
 * call. Whether the question window is loaded is held in one place, the display pointer of the
 * engine services: showQuestionWindow() sets it, and unloading or destroying the fake clears it.
 */
#pragma once

#include "shell/CommandWindows.h"

#include "engine/services/EngineServices.h"
#include "engine/services/QuestionDisplay.h"

#include <QList>
#include <QQueue>
#include <QString>
#include <QStringList>

#include <functional>

// The question window's display as the commands and the engine drive it: it records what was
// shown and unloaded. While installed in the program's engine services it counts as the loaded
// question window of a running test.
class FakeQuestionFrm final : public QuestionDisplay
{
public:
    bool coverVisible() const override { return false; }
    void ShowQuestion(int position) override
    {
        // Recorded before the callback runs, so onShow already finds the position at the end of
        // `shown`.
        shown.append(position);
        if (onShow)
            onShow(position);
    }
    void closeObjectWindows() override { }
    void hideInformationWindow() override { }
    void unloadQuestionWindow() override
    {
        // Each call counts, even when this display is not installed; the pointer is cleared just
        // when it is this one, leaving another display in place.
        ++unloads;
        if (AppEngineServices().display == this)
            AppEngineServices().display = nullptr;
    }

    QList<int> shown;
    int unloads = 0;
    std::function<void(int)> onShow;
};

// The commands' windows for the tests: every window opened is recorded by name in `calls`,
// dialogs answer from a script. The question window is loaded by installing `display` in the
// program's engine services, as the real window does.
class FakeCommandWindows final : public CommandWindows
{
public:
    // Installs itself and keeps what was there before. Nested fakes must therefore be destroyed in
    // reverse order, or an older one would be put back too early.
    FakeCommandWindows() { m_previous = setCommandWindows(this); }
    ~FakeCommandWindows() override
    {
        setCommandWindows(m_previous);
        // `display` is a member and dies with this object, so the engine services must not keep
        // pointing to it.
        if (AppEngineServices().display == &display)
            AppEngineServices().display = nullptr;
    }
    // The object's address and that of its display are registered globally; a copy would register
    // neither, yet its destructor would still reset the command windows.
    FakeCommandWindows(const FakeCommandWindows &) = delete;
    FakeCommandWindows &operator=(const FakeCommandWindows &) = delete;

    QString chooseQuestionnaireFile(bool hideWelcomeTab) override
    {
        calls.append(hideWelcomeTab ? QStringLiteral("open dialog without welcome")
                                    : QStringLiteral("open dialog"));
        // Answers are used up from the front, one per call; once the queue is empty the result is
        // an empty string.
        return openAnswers.isEmpty() ? QString() : openAnswers.dequeue();
    }
    void processPendingEvents() override { calls.append(QStringLiteral("events")); }
    StartWizardResult runStartWizard(const StartWizardPages &pages) override
    {
        calls.append(QStringLiteral("wizard"));
        wizardPages.append(pages);
        return wizardAnswer;
    }
    bool questionWindowLoaded() const override { return AppEngineServices().display == &display; }
    bool canShowQuestionWindow() const override { return questionWindowAvailable; }
    // The callback runs before the display is installed, so on a first opening
    // questionWindowLoaded() is still false inside it. Whatever the callback does to the pointer
    // is overwritten afterwards.
    void showQuestionWindow() override
    {
        calls.append(QStringLiteral("question window"));
        if (onQuestionWindow)
            onQuestionWindow();
        AppEngineServices().display = &display;
    }
    // hintChoice is read after the callback, which can therefore still change the answer.
    int chooseHint(int position) override
    {
        calls.append(QStringLiteral("hint chooser %1").arg(position));
        if (duringChooser)
            duringChooser();
        return hintChoice;
    }
    void showHint(int position, int hint) override
    {
        // The hint comes first in the text, unlike in the parameters: position 3 with hint 1 is
        // logged as "hint 1 of 3".
        calls.append(QStringLiteral("hint %1 of %2").arg(hint).arg(position));
    }
    void showComments() override
    {
        calls.append(QStringLiteral("comments"));
        if (duringComments)
            duringComments();
    }
    void togglePause() override { calls.append(QStringLiteral("pause")); }
    void showQuestionnaireOptions() override
    {
        calls.append(QStringLiteral("questionnaire options"));
    }
    void showEnvironmentOptions() override { calls.append(QStringLiteral("environment options")); }
    void showOnlineArchive() override { calls.append(QStringLiteral("online archive")); }
    void showAbout() override { calls.append(QStringLiteral("about")); }
    void showHelpContents() override { calls.append(QStringLiteral("help")); }
    void showPrintDialog() override { calls.append(QStringLiteral("print dialog")); }
    void printQuestionnaire(bool preview, const QList<int> &selection, int copies, bool solutions,
                            const QString &pdfPath) override
    {
        QStringList numbers;
        for (int n : selection)
            numbers.append(QString::number(n));
        // A preview of questions 1 and 3, two copies, with solutions and no path, reads: print
        // preview {1,3} 2 1 "". The flag appears as 1 or 0, and an empty selection as {}.
        calls.append(QStringLiteral("print %1 {%2} %3 %4 \"%5\"")
                         .arg(preview ? QStringLiteral("preview") : QStringLiteral("print"),
                              numbers.join(QLatin1Char(',')))
                         .arg(copies)
                         .arg(solutions)
                         .arg(pdfPath));
    }
    void closeMainWindow() override { calls.append(QStringLiteral("close main window")); }

    QStringList calls;
    QQueue<QString> openAnswers;
    QList<StartWizardPages> wizardPages;
    StartWizardResult wizardAnswer {true, 0, 0};
    bool questionWindowAvailable = true;
    int hintChoice = 1; // the number of the hint chosen, -1 cancelled
    std::function<void()> duringChooser;
    std::function<void()> duringComments;
    std::function<void()> onQuestionWindow;
    // The same object serves every opening, so `shown` and `unloads` add up when the window is
    // unloaded and shown again.
    FakeQuestionFrm display;

private:
    CommandWindows *m_previous = nullptr;
};
