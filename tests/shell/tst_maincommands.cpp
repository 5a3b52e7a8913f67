/*
 * Drives a real main window through toolbar clicks and the F5 key, and checks what comes of them.
 * In most tests a fake set of command windows records the calls or stands in for the question
 * window; one test uses the real question window. A questionnaire is written to a shared temporary
 * folder and opened with ExecuteCommand before any tool of a running test is used. The open
 * questionnaire, the run state, the report outputs and the engine services are application-wide,
 * so they are reset before each test.
 */
#include "shell/ExecuteCommand.h"
#include "shell/QuoriloFrm.h"

#include "Platform/CommandBar.h"
#include "Platform/forms/CommandBarWidget.h"
#include "core/AppFolders.h"
#include "core/Environment.h"
#include "core/Questionnaire.h"
#include "engine/ReportOutputs.h"
#include "engine/RunControl.h"
#include "engine/RunState.h"
#include "engine/services/EngineServices.h"
#include "question/forms/QuestionFrm.h"

#include "support/FakeCommandWindows.h"
#include "support/QuestionnaireFixtures.h"
#include "support/ScriptedMessageService.h"
#include "support/ScriptedProtectionPages.h"
#include "support/TestEnvironment.h"

#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

namespace {

// Gets from a tool's name to the widget a mouse click needs: the band gives the command, the
// toolbar whose object name equals the band's gives the widget made for that command's action. The
// result is null when there is no such toolbar or the widget is no QToolButton, so callers verify
// it first.
QToolButton *toolButton(QuoriloFrm &window, const QString &band, const QString &tool)
{
    CommandTool *command = window.ActiveBar21().band(band)->tool(tool);
    auto *row = window.toolbarWidget()->findChild<QToolBar *>(band);
    return row ? qobject_cast<QToolButton *>(row->widgetForAction(command->action())) : nullptr;
}

} // namespace

// The real main window, offscreen, with faked command windows: its tools and menu shortcuts give
// their commands to the dispatcher.
class TestMainCommands : public QObject
{
    Q_OBJECT

private:
    // One folder for the whole test object, removed with it; each test writes under a file name of
    // its own.
    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        prepareTestEnvironment();
        ShowWelcomeWindow = false;
        // A failure here stops the run, since Qt Test runs no test function after a failed
        // initTestCase.
        QVERIFY(EnsureTempFolder());
    }

    // Runs before each test function and each data row, so a questionnaire or run left by one
    // cannot reach the next.
    void init()
    {
        AppQuestionnaire().clear();
        AppRunState() = RunState();
        AppReportOutputs() = ReportOutputList();
        AppEngineServices() = EngineServices();
    }

    // Each row pairs a tool of barMain with the one call its click must cause.
    void toolClicksReachTheDispatcher_data()
    {
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QString>("call");
        QTest::newRow("open") << "mnuOpen"
                              << "open dialog without welcome";
        QTest::newRow("help") << "mnuHelp"
                              << "help";
        QTest::newRow("exit") << "mnuExit"
                              << "close main window";
    }
    void toolClicksReachTheDispatcher()
    {
        QFETCH(QString, tool);
        QFETCH(QString, call);
        QuoriloFrm window;
        window.Load(QString());
        // Made after Load, so its list cannot hold calls from the loading.
        FakeCommandWindows windows;
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QToolButton *button = toolButton(window, QStringLiteral("barMain"), tool);
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
        // The whole list is compared, so a second call fails as a missing one does: a click on
        // mnuHelp must leave exactly "help".
        QCOMPARE(windows.calls, QStringList {call});
    }

    // A whole test through the window: the begin tool starts it, the test band's tools move it,
    // and F5, which the menu still delivers, does not begin a second run under it.
    void testThroughTheWindow()
    {
        // Declared before the window and so destroyed after it: the scripted answers last as long
        // as the window does.
        ScriptedMessages messages;
        ScriptedProtection pages;
        QuoriloFrm window;
        window.Load(QString());
        FakeCommandWindows windows;
        // Opening a questionnaire begins its test at once when the question window can load, as
        // realQuestionWindow shows. Keeping it unavailable leaves the questionnaire open with no
        // test, so the begin tool has something to start.
        windows.questionWindowAvailable = false;
        const QString path = m_dir.filePath(QStringLiteral("finestra.qrl"));
        QVERIFY(writeQuestionnaireFile(path, plainQuestionnaire(3, QStringLiteral("Finestra"))));
        ExecuteCommand(OpenQuestionnaireCommand, path);
        QCOMPARE(window.windowTitle(), QStringLiteral("Quorilo Player - Finestra"));
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));

        windows.questionWindowAvailable = true;
        QToolButton *begin
            = toolButton(window, QStringLiteral("barMain"), QStringLiteral("mnuStart"));
        QVERIFY(begin && begin->isEnabled());
        QTest::mouseClick(begin, Qt::LeftButton);
        QVERIFY(windows.questionWindowLoaded());
        QCOMPARE(windows.display.shown, QList<int> {1});
        // Lets pending events run before the test band's button is looked up and its visibility
        // checked.
        QTest::qWait(0);

        QToolButton *next
            = toolButton(window, QStringLiteral("barTest"), QStringLiteral("mnuNext"));
        QVERIFY(next && next->isVisible() && next->isEnabled());
        QTest::mouseClick(next, Qt::LeftButton);
        QCOMPARE(AppRunState().CurrentPosition, 2);

        // What a second run would disturb is kept for comparison. The position is 2 by now, and a
        // fresh run stands at 1, so a restart would show there too.
        const QList<int> order = AppRunState().QuestionOrder;
        const std::int64_t started = runControl().runStartMilliseconds;
        windows.calls.clear();
        QTest::keyClick(&window, Qt::Key_F5);
        QCOMPARE(windows.calls, QStringList());
        QCOMPARE(AppRunState().QuestionOrder, order);
        QCOMPARE(AppRunState().CurrentPosition, 2);
        QCOMPARE(runControl().runStartMilliseconds, started);
        QCOMPARE(AppQuestionnaire().data().QuestionnairePath, path);
    }

    // With the program's own windows: the begin tool loads the real question window, the finish
    // tool asks, and Yes abandons the test, which gives the main toolbar back.
    void realQuestionWindow()
    {
        ScriptedMessages messages;
        ScriptedProtection pages;
        QuoriloFrm window;
        window.Load(QString());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QString path = m_dir.filePath(QStringLiteral("vera.qrl"));
        QVERIFY(writeQuestionnaireFile(path, plainQuestionnaire(3, QStringLiteral("Vera"))));
        ExecuteCommand(OpenQuestionnaireCommand, path);
        // Both halves are needed, because an instance can still exist after it has been unloaded.
        QVERIFY(QuestionFrm::instance() && !QuestionFrm::instance()->isUnloaded());
        QVERIFY(window.ActiveBar21().band(QStringLiteral("barTest"))->isVisible());
        QVERIFY(!window.ActiveBar21().band(QStringLiteral("barMain"))->isVisible());
        QCOMPARE(AppRunState().CurrentPosition, 1);
        QTest::qWait(0);

        QToolButton *next
            = toolButton(window, QStringLiteral("barTest"), QStringLiteral("mnuNext"));
        QVERIFY(next && next->isEnabled());
        QTest::mouseClick(next, Qt::LeftButton);
        QCOMPARE(AppRunState().CurrentPosition, 2);

        QToolButton *stop
            = toolButton(window, QStringLiteral("barTest"), QStringLiteral("mnuStop"));
        QVERIFY(stop && stop->isVisible() && stop->isEnabled());
        messages->clear();
        // Queued before the click, because the question is asked and answered while the click is
        // handled; the checks below follow without waiting.
        messages->answers.enqueue(MessageAnswer::Yes);
        QTest::mouseClick(stop, Qt::LeftButton);
        QCOMPARE(messages->texts(),
                 QStringList {
                     QStringLiteral("Vuoi veramente terminare lo svolgimento del questionario?")});
        // Either outcome counts as closed: no instance left, or one that is unloaded.
        QVERIFY(!QuestionFrm::instance() || QuestionFrm::instance()->isUnloaded());
        QVERIFY(runControl().ended());
        QVERIFY(window.ActiveBar21().band(QStringLiteral("barMain"))->isVisible());
        QVERIFY(!window.ActiveBar21().band(QStringLiteral("barTest"))->isVisible());
        // Abandoning the test leaves the questionnaire itself open.
        QCOMPARE(AppQuestionnaire().data().QuestionnairePath, path);
    }

    // F5 is delivered: with the questionnaire open and no test, it begins one.
    void f5BeginsWithoutARunningTest()
    {
        ScriptedMessages messages;
        ScriptedProtection pages;
        QuoriloFrm window;
        window.Load(QString());
        FakeCommandWindows windows;
        windows.questionWindowAvailable = false;
        const QString path = m_dir.filePath(QStringLiteral("f5.qrl"));
        QVERIFY(writeQuestionnaireFile(path, plainQuestionnaire(2)));
        ExecuteCommand(OpenQuestionnaireCommand, path);
        // A window's shortcuts work only while it is active, so the key press below depends on
        // this wait.
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // Switched on only after the opening, so a loaded question window can come from F5 alone.
        windows.questionWindowAvailable = true;
        QTest::keyClick(&window, Qt::Key_F5);
        QVERIFY(windows.questionWindowLoaded());
    }
};

QTEST_MAIN(TestMainCommands)
#include "tst_maincommands.moc"
