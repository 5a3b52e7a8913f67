/*
 * Tests how a running test is paused and resumed by one toggle, which covers the question, stops
 * the clocks and disables tools and menus, then puts them back. PauseState carries what the resume
 * needs from the first toggle to the second. Most tests call TogglePause on a fake main window,
 * PauseDisplay and a timers model joined in m_services, built afresh by init. The last test opens
 * the real windows instead and works through the tool button and the application-wide state, which
 * cleanup resets.
 */
#include "shell/ExecuteCommand.h"
#include "shell/PauseState.h"
#include "shell/QuoriloFrm.h"

#include "Platform/CommandBar.h"
#include "Platform/forms/AnimatedPicture.h"
#include "Platform/forms/CommandBarWidget.h"
#include "core/AppFolders.h"
#include "core/Environment.h"
#include "core/Questionnaire.h"
#include "core/forms/WindowRegistry.h"
#include "engine/ReportOutputs.h"
#include "engine/RunState.h"
#include "engine/services/EngineServices.h"
#include "engine/services/QuestionDisplay.h"
#include "engine/services/TestTimers.h"
#include "question/forms/QuestionFrm.h"

#include "support/FakeMainWindow.h"
#include "support/QuestionnaireFixtures.h"
#include "support/ScriptedMessageService.h"
#include "support/ScriptedProtectionPages.h"
#include "support/TestEnvironment.h"

#include <QLabel>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

namespace {

// A question window reduced to what the pause touches: the cover and its message, the menus,
// the object windows (counted) and the focus.
class PauseDisplay final : public QuestionDisplay
{
public:
    // The starting values describe a question that is not paused: no cover, no message, menus
    // usable.
    bool cover = false;
    bool label = false;
    bool menusEnabled = true;
    int objectClosings = 0;
    int focusMoves = 0;

    bool coverVisible() const override { return cover; }
    void setCoverVisible(bool visible) override { cover = visible; }
    bool coverLabelVisible() const override { return label; }
    void setCoverLabelVisible(bool visible) override { label = visible; }
    void setMenusEnabled(bool enabled) override { menusEnabled = enabled; }
    void focusAnswerBox() override { ++focusMoves; }
    // Nothing is recorded here, because the tests don't look at these calls.
    void ShowQuestion(int) override { }
    void closeObjectWindows() override { ++objectClosings; }
    void hideInformationWindow() override { }
    void unloadQuestionWindow() override { }
};

// The nine tools a pause has to disable. mnuPause is not among them, as it must stay usable to end
// the pause, and neither is mnuHints, which keeps whatever state it had.
const QStringList pausedTools {
    QStringLiteral("mnuComment"),  QStringLiteral("mnuStart"), QStringLiteral("mnuBack"),
    QStringLiteral("mnuNext"),     QStringLiteral("mnuEnd"),   QStringLiteral("mnuCheck"),
    QStringLiteral("mnuContinue"), QStringLiteral("mnuSave"),  QStringLiteral("mnuStop")};

QToolButton *toolButton(QuoriloFrm &window, const QString &band, const QString &tool)
{
    CommandTool *command = window.ActiveBar21().band(band)->tool(tool);
    // The toolbar of a band carries the band's name as its object name. The button is the widget
    // that toolbar made for the tool's action, so the result is null if the toolbar isn't found or
    // the widget is no tool button.
    auto *row = window.toolbarWidget()->findChild<QToolBar *>(band);
    return row ? qobject_cast<QToolButton *>(row->widgetForAction(command->action())) : nullptr;
}

// A window whose name makes it an object window of the question.
QWidget *openObjectWindow(const QString &name)
{
    auto *window = new QWidget;
    window->setObjectName(name);
    // The window has no parent, and the registry is told of it so that the pause can find it.
    // realWindows expects the pause to delete it and watches that through a QPointer.
    AppWindows().add(window);
    window->show();
    return window;
}

} // namespace

class tst_Pause : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    // Created in init and deleted in cleanup. A test that deletes one of them earlier must set the
    // pointer to null, as realWindows does, or it would be deleted twice.
    FakeMainWindow *m_main = nullptr;
    PauseDisplay *m_display = nullptr;
    TestTimersModel *m_timers = nullptr;
    EngineServices m_services;
    PauseState m_state;

    CommandBand &testBand() { return m_main->band(QStringLiteral("barTest")); }
    CommandTool &testTool(const QString &name) { return *testBand().tool(name); }
    // Works on the fixture's own state and services. Clicks on the real pause tool go to
    // AppPauseState() instead.
    void toggle() { TogglePause(m_state, m_services, m_main); }

private slots:
    void initTestCase()
    {
        prepareTestEnvironment();
        ShowWelcomeWindow = false;
        QVERIFY(EnsureTempFolder());
    }

    void init()
    {
        m_main = new FakeMainWindow;
        m_display = new PauseDisplay;
        m_timers = new TestTimersModel;
        m_services = EngineServices();
        m_services.display = m_display;
        m_services.timers = m_timers;
        m_state = PauseState();
        testBand().setVisible(true);
        // With the tools enabled at the start, one found disabled after a toggle was disabled by
        // the pause or by the test itself.
        for (const auto &tool : testBand().tools())
            tool->setEnabled(true);
    }

    void cleanup()
    {
        delete m_main;
        delete m_display;
        delete m_timers;
        // realWindows fills these application-wide objects when it opens a questionnaire. Left as
        // they are, they would carry over into the next test.
        AppQuestionnaire().clear();
        AppRunState() = RunState();
        AppReportOutputs() = ReportOutputList();
        AppEngineServices() = EngineServices();
        AppPauseState() = PauseState();
    }

    // Both clocks are off while paused and get back exactly the state they had.
    void clocksRoundTrip_data()
    {
        QTest::addColumn<bool>("questionnaireClock");
        QTest::addColumn<bool>("questionClock");
        QTest::newRow("on/on") << true << true;
        QTest::newRow("on/off") << true << false;
        QTest::newRow("off/on") << false << true;
        // This row and the two mixed ones would fail if the resume simply started both clocks.
        QTest::newRow("off/off") << false << false;
    }
    void clocksRoundTrip()
    {
        QFETCH(bool, questionnaireClock);
        QFETCH(bool, questionClock);
        m_timers->setTimerEnabled(TestTimers::QuestionnaireClock, questionnaireClock);
        m_timers->setTimerEnabled(TestTimers::QuestionClock, questionClock);

        toggle();
        QVERIFY(m_display->cover);
        QVERIFY(!m_timers->timerEnabled(TestTimers::QuestionnaireClock));
        QVERIFY(!m_timers->timerEnabled(TestTimers::QuestionClock));
        QVERIFY(testTool(QStringLiteral("mnuPause")).isChecked());

        toggle();
        QVERIFY(!m_display->cover);
        QCOMPARE(m_timers->timerEnabled(TestTimers::QuestionnaireClock), questionnaireClock);
        QCOMPARE(m_timers->timerEnabled(TestTimers::QuestionClock), questionClock);
        QVERIFY(!testTool(QStringLiteral("mnuPause")).isChecked());
        // The resume doesn't empty the state: the clock values noted at the pause are still in it,
        // the questionnaire clock first.
        QCOMPARE(m_state, PauseState({questionnaireClock, questionClock, false}));
    }

    // Tools 8 to 17 but the pause go off and come back as they were; the hint and the pause
    // tools are left alone; the menus follow.
    void toolsAndMenus()
    {
        // Off before the pause, so the resume must not turn it on.
        testTool(QStringLiteral("mnuBack")).setEnabled(false);
        testTool(QStringLiteral("mnuHints")).setEnabled(true);

        toggle();
        for (const QString &name : pausedTools)
            QVERIFY2(!testTool(name).isEnabled(), qPrintable(name));
        // The tool's tag carries its earlier state across the pause: "0" for mnuBack, which was
        // off, and "1" for mnuNext, which was on.
        QCOMPARE(testTool(QStringLiteral("mnuBack")).tag(), QStringLiteral("0"));
        QCOMPARE(testTool(QStringLiteral("mnuNext")).tag(), QStringLiteral("1"));
        QVERIFY(testTool(QStringLiteral("mnuHints")).isEnabled());
        QVERIFY(testTool(QStringLiteral("mnuPause")).isEnabled());
        QVERIFY(!m_display->menusEnabled);

        toggle();
        for (const QString &name : pausedTools)
            QCOMPARE(testTool(name).isEnabled(), name != u"mnuBack");
        QVERIFY(testTool(QStringLiteral("mnuHints")).isEnabled());
        QVERIFY(m_display->menusEnabled);

        // A hint tool disabled before the pause stays disabled; an enabled one stays usable.
        testTool(QStringLiteral("mnuHints")).setEnabled(false);
        toggle();
        QVERIFY(!testTool(QStringLiteral("mnuHints")).isEnabled());
        toggle();
        QVERIFY(!testTool(QStringLiteral("mnuHints")).isEnabled());
    }

    // Over an expired question the cover stays: the pause hides its message, the resume shows
    // it again, and the question clock stays off.
    void expiredQuestion()
    {
        // Cover and message together are how an expired question looks. The question clock is left
        // in its initial state, off.
        m_display->cover = true;
        m_display->label = true;
        m_timers->setTimerEnabled(TestTimers::QuestionnaireClock, true);

        toggle();
        QVERIFY(m_display->cover);
        QVERIFY(!m_display->label);
        // The flag tells the resume that the cover was there before the pause. The resume then
        // brings the message back instead of removing the cover, as it does in clocksRoundTrip.
        QVERIFY(m_state.CoverLabelHidden);
        QVERIFY(!m_timers->timerEnabled(TestTimers::QuestionnaireClock));
        QVERIFY(!testTool(QStringLiteral("mnuNext")).isEnabled());
        QVERIFY(!m_display->menusEnabled);

        toggle();
        QVERIFY(m_display->cover);
        QVERIFY(m_display->label);
        QVERIFY(!m_state.CoverLabelHidden);
        QVERIFY(m_timers->timerEnabled(TestTimers::QuestionnaireClock));
        QVERIFY(!m_timers->timerEnabled(TestTimers::QuestionClock));
        QVERIFY(testTool(QStringLiteral("mnuNext")).isEnabled());
        QVERIFY(m_display->menusEnabled);
    }

    // The logo stands while paused only when the test band shows its animation tool; object
    // windows are closed both ways and the focus goes back to the window.
    void logoObjectsAndFocus()
    {
        CommandTool &animation = testTool(QStringLiteral("mnuAnimation"));
        animation.setVisible(true);
        m_main->logoRunning = true;
        toggle();
        QVERIFY(!m_main->logoRunning);
        toggle();
        QVERIFY(m_main->logoRunning);
        // Each toggle closes the object windows and moves the focus once, so a pause and a resume
        // give 2 of each.
        QCOMPARE(m_display->objectClosings, 2);
        QCOMPARE(m_display->focusMoves, 2);

        animation.setVisible(false);
        // With the animation tool hidden, the pause must leave the logo as it finds it, here still
        // running.
        m_main->logoRunning = true;
        toggle();
        QVERIFY(m_main->logoRunning);
        toggle();
    }

    // A test ended while paused (the program closed over it) leaves no pause behind for the
    // next test's question window.
    void aNewQuestionWindowStartsUnpaused()
    {
        m_display->cover = true;
        m_display->label = true;
        toggle();
        QVERIFY(m_state.CoverLabelHidden);
        QVERIFY(testTool(QStringLiteral("mnuPause")).isChecked());

        // Takes the main window as well as the state, because the checked pause tool is also a
        // trace of the old pause.
        ResetPause(m_state, m_main);
        PauseDisplay next;
        // This display is local to the test. cleanup deletes m_display and not this one, and init
        // sets up m_services anew before the next use.
        m_services.display = &next;
        toggle();
        // The toggle must act as a pause again. Taken for a resume because of something left over,
        // it would not raise the cover.
        QVERIFY(next.cover);
        QVERIFY(testTool(QStringLiteral("mnuPause")).isChecked());
    }

    void withoutAQuestionWindowNothingHappens()
    {
        // No display means no question window. The toggle must then touch neither clocks, tools
        // nor state, which the three checks below cover.
        m_services.display = nullptr;
        m_timers->setTimerEnabled(TestTimers::QuestionClock, true);
        toggle();
        QVERIFY(m_timers->timerEnabled(TestTimers::QuestionClock));
        QVERIFY(testTool(QStringLiteral("mnuNext")).isEnabled());
        QCOMPARE(m_state, PauseState());
    }

    // The real main window and question window, offscreen: the pause tool clicked with the
    // mouse pauses a test with both clocks running and resumes it.
    void realWindows()
    {
        delete m_main;
        // cleanup deletes m_main again, which does nothing on a null pointer.
        m_main = nullptr;
        ScriptedMessages messages;
        ScriptedProtection pages;
        QuoriloFrm window;
        window.Load(QString());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QuestionnaireBuilder b = plainQuestionnaire(3, QStringLiteral("Pausa"));
        b.questionnaire.QuestionnaireTimer.Limit = 60; // minutes
        for (int q = 1; q <= 3; ++q) {
            b.questionnaire.Questions[q].Options[3] = true; // the pause is allowed
            // Question 2 gets the short limit so that it can be made to expire further down. The
            // 600 seconds of the others are far more than the test takes.
            b.questionnaire.Questions[q].Timer.Limit = q == 2 ? 5 : 600; // seconds, counting up
        }
        const QString path = m_dir.filePath(QStringLiteral("pausa.qrl"));
        QVERIFY(writeQuestionnaireFile(path, b));
        ExecuteCommand(OpenQuestionnaireCommand, path);
        QuestionFrm *question = QuestionFrm::instance();
        QVERIFY(question && !question->isUnloaded());
        // One pass through the event loop lets queued work finish before the clocks are checked.
        QTest::qWait(0);
        QVERIFY(question->Timer3->isActive());
        QVERIFY(question->Timer4->isActive());

        QToolButton *pause
            = toolButton(window, QStringLiteral("barTest"), QStringLiteral("mnuPause"));
        QToolButton *next
            = toolButton(window, QStringLiteral("barTest"), QStringLiteral("mnuNext"));
        QVERIFY(pause && pause->isVisible() && pause->isEnabled());
        QVERIFY(next && next->isEnabled());
        QPointer<QWidget> picture = openObjectWindow(QStringLiteral("ObjectWindow1Frm"));

        QTest::mouseClick(pause, Qt::LeftButton);
        QVERIFY(question->coverVisible());
        QVERIFY(!question->Timer3->isActive());
        QVERIFY(!question->Timer4->isActive());
        QVERIFY(pause->isChecked());
        QVERIFY(!next->isEnabled());
        for (QMenu *menu : question->menus())
            QVERIFY2(!menu->menuAction()->isEnabled(), qPrintable(menu->objectName()));
        // The QPointer turns null once the window is deleted, which may happen only in a later
        // pass of the event loop, hence the repeated check.
        QTRY_VERIFY(!picture);
        // The finish shortcut of the disabled questionnaire menu gives no command.
        messages->clear();
        QTest::keyClick(&window, Qt::Key_F5, Qt::ShiftModifier);
        QCOMPARE(messages->texts(), QStringList());
        // Had the shortcut got through, it would have asked a question or ended the test, so both
        // the messages and the window are checked.
        QVERIFY(!question->isUnloaded());

        QTest::mouseClick(pause, Qt::LeftButton);
        QVERIFY(!question->coverVisible());
        QVERIFY(question->Timer3->isActive());
        QVERIFY(question->Timer4->isActive());
        QVERIFY(!pause->isChecked());
        QVERIFY(next->isEnabled());
        for (QMenu *menu : question->menus())
            QVERIFY(menu->menuAction()->isEnabled());
        QCOMPARE(AppRunState().CurrentPosition, 1);

        // Question 2 with its time over: the cover stands with its message.
        AppRunState().stateAt(2)->TimeCount = 5;
        // The count was set to 5, equal to the limit of question 2, so its time is already over on
        // arrival and the test needn't wait.
        QTest::mouseClick(next, Qt::LeftButton);
        QCOMPARE(AppRunState().CurrentPosition, 2);
        QVERIFY(question->coverVisible());
        QVERIFY(question->coverLabelVisible());
        // Noted rather than assumed: what counts is that pausing and resuming leave this clock as
        // it was.
        const bool questionClock = question->Timer4->isActive();
        QTest::mouseClick(pause, Qt::LeftButton);
        QVERIFY(question->coverVisible());
        QVERIFY(!question->coverLabelVisible());
        QVERIFY(AppPauseState().CoverLabelHidden);
        QVERIFY(!question->Timer3->isActive());
        QTest::mouseClick(pause, Qt::LeftButton);
        QVERIFY(question->coverVisible());
        QVERIFY(question->coverLabelVisible());
        QVERIFY(question->Timer3->isActive());
        QCOMPARE(question->Timer4->isActive(), questionClock);

        // Finishing the test asks for confirmation, and the answer must be queued before the
        // command, which is not done until it has one.
        messages->answers.enqueue(MessageAnswer::Yes);
        ExecuteCommand(FinishTestCommand);
        QVERIFY(question->isUnloaded());
    }
};

QTEST_MAIN(tst_Pause)
#include "tst_pause.moc"
