/*
 * Moves a small run from question to question against fakes and checks what each move leaves
 * behind: position, time spent, collected answer, judged counts and window calls. Tests build a
 * NavFixture, adjust its flags or choice marks, then call NavigateToQuestion through go(), or
 * LeaveQuestion directly. The services point back at the fixture's own fakes, and the log they
 * share is how ended() learns that the run is over. The status bar and the mouse pointer are
 * shared by the whole process, so tests attach or reset them themselves.
 */
#include "engine/Navigation.h"

#include "Platform/Pointer.h"

#include "core/StatusBar.h"
#include "engine/RunControl.h"
#include "engine/TestClocks.h"
#include "engine/services/StatusTools.h"
#include "engine/services/TestTimers.h"

#include "EngineFakes.h"
#include "RunFakes.h"
#include "support/ScriptedMessageService.h"
#include "support/TestEnvironment.h"

#include <QTest>

namespace {

// The services hold pointers to the fixture's own members and onShow captures this, so an instance
// has to stay where it was built; a copy would still refer to the first one.
struct NavFixture
{
    // Declared first because display and results are initialised with it, and members are built in
    // declaration order.
    QStringList log;
    Questionnaire qn;
    RunState run;
    FakeQuestionWindow window;
    FakeQuestionDisplay display {log};
    FakeResultWindows results {log};
    FakeDialogs dialogs;
    FakeTextBlocks texts;
    FakeHeaderView header;
    TestTimersModel timers;
    StatusToolsModel tools;
    RunControl control; // fresh for each run, as the program's is at a run's start
    EngineServices services;
    // Tests move the time by hand with advance() instead of waiting.
    EngineClockScope clock;

    explicit NavFixture(int positions = 3)
    {
        QList<QuestionRecord> questions;
        for (int i = 0; i < positions; ++i) {
            QuestionRecord q = makeQuestion(QuestionType::MultipleChoice, 2);
            // One character per option: marking only the first option is right, marking only the
            // second is wrong.
            q.AnswerKey = QStringLiteral("10");
            q.Options[0]
                = true; // an answer is required: leaving without one is refused when validated
            questions << q;
        }
        qn = makeQuestionnaire(questions);
        run.RunQuestionCount = positions;
        // Positions count from 1, so entry 0 is a filler: three positions give {0, 1, 2, 3}. The
        // per-position lists below are one longer than the run for the same reason.
        run.QuestionOrder = {0};
        for (int p = 1; p <= positions; ++p)
            run.QuestionOrder << p;
        run.QuestionStates.resize(positions + 1);
        run.Judgements.resize(positions + 1);
        run.ScaleScores = {0};
        run.CurrentPosition = 1;
        // Nothing is marked at the start, so a validated leave is refused until a test sets a
        // mark.
        window.state.ChoiceMarks = {false, false};
        services.window = &window;
        services.display = &display;
        services.results = &results;
        services.dialogs = &dialogs;
        services.texts = &texts;
        services.header = &header;
        services.timers = &timers;
        services.control = &control;
        services.statusTools = &tools;
        // Sets the flag for each position the display is asked to show. The position must lie
        // inside the run, since the result of stateAt() is used unchecked. A test that replaces
        // this handler loses the marking.
        display.onShow = [this](int position) {
            run.stateAt(position)->Shown = true;
        };
        // The run starts on position 1 without navigating to it, so onShow never fires for it and
        // the flag is set by hand.
        run.stateAt(1)->Shown = true;
    }
    // Leaves the current position for target. A target one past the last position ends the run
    // when there are no navigation buttons; forceEnd ends it even with a valid target. In
    // timeoutStatus the tests pass 1 when the question's clock ran out and 2 when the
    // questionnaire's did.
    void go(int target, int timeoutStatus = 0, bool forceEnd = false)
    {
        NavigateToQuestion(qn, run, services, target, timeoutStatus, forceEnd);
    }
    // Reads the end from the log, which the fixture never clears, so once true it stays true.
    bool ended() const { return log.contains(QStringLiteral("unload question window")); }
};

} // namespace

class TestNavigation : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { prepareTestEnvironment(); }
    // The band is one member for all tests and is not reset here, so a test that checks a bar
    // fills it first.
    void init() { AppStatusBar().setTarget(&m_band); }
    void cleanup() { AppStatusBar().setTarget(nullptr); }

    void visitTime_data()
    {
        QTest::addColumn<int>("limit");
        QTest::addColumn<int>("milliseconds");
        QTest::addColumn<int>("tenths");
        // Limits are in seconds and times are stored in tenths: 45000 ms would be 450 but the
        // limit of 30 holds it at 300. A limit of 0 means none, and 12340 ms, which is 123.4
        // tenths, is stored as 123.
        QTest::newRow("45 s capped at a 30 s limit") << 30 << 45000 << 300;
        QTest::newRow("45.3 s without limit") << 0 << 45300 << 453;
        QTest::newRow("under the limit") << 30 << 12340 << 123;
    }
    void visitTime()
    {
        QFETCH(int, limit);
        QFETCH(int, milliseconds);
        QFETCH(int, tenths);
        NavFixture f;
        f.qn.Questions[1].Timer.Limit = qint16(limit);
        StartTestTimer(f.qn, f.run, f.services, 1);
        f.clock->advance(milliseconds);
        LeaveQuestion(f.qn, f.run, f.services, 1);
        QCOMPARE(f.run.QuestionStates[1].TimeSpent, tenths);
        // A second visit adds to the first.
        StartTestTimer(f.qn, f.run, f.services, 1);
        f.clock->advance(1000);
        LeaveQuestion(f.qn, f.run, f.services, 1);
        // 1000 ms is 10 tenths. In the capped row the sum becomes 310, so the limit bounds each
        // visit and not the total.
        QCOMPARE(f.run.QuestionStates[1].TimeSpent, tenths + 10);
    }

    // Switches on everything a question may leave behind, then checks that leaving takes it all
    // back.
    void leavingClosesTheQuestion()
    {
        NavFixture f;
        f.timers.setTimerEnabled(1, true);
        f.tools.setToolVisible(QStringLiteral("QuestionTime"), true);
        f.tools.setToolVisible(QStringLiteral("TimeSeparator2"), true);
        f.tools.setToolVisible(QStringLiteral("FillOcx2"), true);
        f.header.buttons[0] = HeaderButton();
        AppStatusBar().FillPercent(40);
        LeaveQuestion(f.qn, f.run, f.services, 1);
        QVERIFY(!f.timers.timerEnabled(1));
        QVERIFY(!f.tools.toolVisible(QStringLiteral("QuestionTime")));
        QVERIFY(!f.tools.toolVisible(QStringLiteral("TimeSeparator2")));
        QVERIFY(!f.tools.toolVisible(QStringLiteral("FillOcx2")));
        QCOMPARE(f.tools.displayKinds.value(QStringLiteral("Time")), 6);
        QCOMPARE(f.tools.displayKinds.value(QStringLiteral("Date")), 5);
        QCOMPARE(m_band.value(0), 0); // the first bar was the question clock's
        // Compares the whole log, so an additional call fails the test as much as a swapped order
        // does.
        QCOMPARE(
            f.log,
            (QStringList {QStringLiteral("hide information"), QStringLiteral("close objects")}));
        QVERIFY(f.header.buttons.isEmpty());
    }

    // With a visible questionnaire timer that has a limit, the first bar belongs to that clock, so
    // leaving a question must keep its 40 percent.
    void questionnaireBarIsLeftAlone()
    {
        NavFixture f;
        f.qn.QuestionnaireTimer.Visible = 1;
        f.qn.QuestionnaireTimer.Limit = 10;
        AppStatusBar().FillPercent(40);
        LeaveQuestion(f.qn, f.run, f.services, 1);
        QCOMPARE(m_band.value(0), 40);
    }

    // The fake window keeps its marks between moves, so the same right answer is collected at all
    // three positions. Ending does not move the position: it stays at 3, and the counts, ordered
    // right, wrong, null, reach {3, 0, 0}.
    void withoutNavigationButtons()
    {
        ScriptedMessages messages;
        NavFixture f;
        f.window.state.ChoiceMarks = {true, false};
        f.go(2);
        QCOMPARE(f.run.CurrentPosition, 2);
        f.go(3);
        QCOMPARE(f.run.CurrentPosition, 3);
        QVERIFY(!f.ended());
        f.go(4); // leaving the last question ends the test
        QVERIFY(f.ended());
        QCOMPARE(f.run.CurrentPosition, 3);
        QCOMPARE(f.run.ResultCounts, (std::array<int, 3> {3, 0, 0}));
    }

    // No option is marked although an answer is required. The answer is collected before it is
    // validated, so the refused move has already stored "00", but judging comes later and the
    // counts stay at zero.
    void refusedAnswerStays()
    {
        ScriptedMessages messages;
        NavFixture f;
        f.timers.setTimerEnabled(1, true);
        f.go(2);
        QCOMPARE(messages->shown.size(), 1);
        QCOMPARE(f.run.CurrentPosition, 1);
        QVERIFY(f.timers.timerEnabled(1)); // its clock runs on
        QCOMPARE(f.run.QuestionStates[1].Answer, QStringLiteral("00")); // collected all the same
        QCOMPARE(f.run.ResultCounts, (std::array<int, 3> {0, 0, 0}));
    }

    // Each row sets just one condition, and each is enough by itself to let an unanswered question
    // go.
    void neverValidated_data()
    {
        QTest::addColumn<bool>("navigationButtons");
        QTest::addColumn<int>("checkMode");
        QTest::addColumn<int>("timeoutStatus");
        QTest::newRow("navigation buttons") << true << 0 << 0;
        QTest::newRow("judged by the respondent") << false << 1 << 0;
        QTest::newRow("its clock ran out") << false << 0 << 1;
    }
    void neverValidated()
    {
        QFETCH(bool, navigationButtons);
        QFETCH(int, checkMode);
        QFETCH(int, timeoutStatus);
        ScriptedMessages messages;
        NavFixture f;
        f.qn.QuestionnaireOptions.ShowNavigationButtons = navigationButtons ? -1 : 0;
        f.qn.Questions[1].CheckMode = qint16(checkMode);
        f.go(2, timeoutStatus);
        QCOMPARE(f.run.CurrentPosition, 2);
        // Other boxes may appear on the way, so only those opening with the refusal's first word
        // count as a failure.
        for (const ScriptedMessageService::Shown &box : messages->shown)
            QVERIFY2(!box.request.text.startsWith(QStringLiteral("Impossibile")),
                     qPrintable(box.request.text));
    }

    void withNavigationButtons()
    {
        NavFixture f;
        f.qn.QuestionnaireOptions.ShowNavigationButtons = -1;
        // Without buttons, leaving the last question would end the run; here all are flagged as
        // shown to prove that this alone does not end it either.
        for (int q = 1; q <= 3; ++q)
            f.run.QuestionStates[q].Shown = true;
        f.go(3); // last: every question has been shown, still no end
        QCOMPARE(f.run.CurrentPosition, 3);
        QVERIFY(!f.ended());
        f.go(1);
        QCOMPARE(f.run.CurrentPosition, 1);
        // Position 2 is a valid target, so it is forceEnd that ends the run here.
        f.go(2, 0, true); // save
        QVERIFY(f.ended());
    }

    // With checking deferred, a question whose clock ran out is noted in HasCheckedAnswers but not
    // judged yet, so the counts stay at zero.
    void deferredCheckingTimeOutMessage()
    {
        ScriptedMessages messages;
        NavFixture f;
        f.qn.QuestionnaireOptions.CheckingMode = 1;
        // The box shows the arrow; the next question is built under the hourglass again.
        setPointer(PointerShape::Normal);
        PointerShape whileShowing = PointerShape::Normal;
        // Replaces the fixture's handler to catch the pointer at the moment the next question is
        // shown; after go() returns it would be too late to tell.
        f.display.onShow = [&](int) {
            whileShowing = currentPointer();
        };
        f.go(2, 1);
        QCOMPARE(messages->texts(), QStringList {QStringLiteral("Il tempo massimo è scaduto.")});
        QCOMPARE(whileShowing, PointerShape::Busy);
        // Puts the shared pointer back before the remaining checks, so that a later failure cannot
        // leave the hourglass to the next test.
        setPointer(PointerShape::Normal);
        // A timed-out question without marks stores "99", not the "00" of an ordinary leave.
        QCOMPARE(f.run.QuestionStates[1].Answer, QStringLiteral("99"));
        QCOMPARE(f.run.ResultCounts, (std::array<int, 3> {0, 0, 0}));
        QVERIFY(f.run.HasCheckedAnswers);
        QCOMPARE(f.run.CurrentPosition, 2);
    }

    // The answer is right, yet CheckMode 2 keeps it out of both the counts and HasCheckedAnswers.
    void neverCheckedQuestionIsNotNoted()
    {
        ScriptedMessages messages;
        NavFixture f;
        f.qn.Questions[1].CheckMode = 2;
        f.window.state.ChoiceMarks = {true, false};
        f.go(2);
        QVERIFY(!f.run.HasCheckedAnswers);
        QCOMPARE(f.run.ResultCounts, (std::array<int, 3> {0, 0, 0}));
    }

    // The wrong answers a run allows: the answer judged at once that goes beyond them ends the
    // test the normal way after one box; deferred answers are judged only at the end, so there
    // they never cut the test short. answers: one letter per position left, R right, W wrong.
    void errorsBudget_data()
    {
        QTest::addColumn<int>("budget");
        QTest::addColumn<int>("checkingMode");
        QTest::addColumn<QString>("answers");
        QTest::addColumn<int>("endedAt"); // the position left when the test ended
        QTest::addColumn<bool>("told");
        QTest::newRow("none allowed: the first wrong answer ends it")
            << 0 << 0 << "RW" << 2 << true;
        // The first W makes one wrong answer, which is not more than 1; the second makes two, so
        // the run ends on leaving position 3.
        QTest::newRow("one allowed: the second wrong answer ends it")
            << 1 << 0 << "WRW" << 3 << true;
        QTest::newRow("one allowed, one given") << 1 << 0 << "WRRR" << 4 << false;
        QTest::newRow("unlimited") << -1 << 0 << "WWWW" << 4 << false;
        // The last W does go beyond 0, but leaving position 4 ends the run in any case, so no box
        // is shown.
        QTest::newRow("the last question ends it anyway") << 0 << 0 << "RRRW" << 4 << false;
        QTest::newRow("judged at the end") << 0 << 1 << "WWWW" << 4 << false;
    }
    void errorsBudget()
    {
        QFETCH(int, budget);
        QFETCH(int, checkingMode);
        QFETCH(QString, answers);
        QFETCH(int, endedAt);
        QFETCH(bool, told);
        ScriptedMessages messages;
        NavFixture f(4);
        f.run.ErrorBudget = budget;
        f.qn.QuestionnaireOptions.CheckingMode = qint16(checkingMode);
        // Makes the end open the report window, whose single log entry shows that the run ended
        // the normal way.
        f.qn.ReportSettings.ReportWindowMode = 1;
        // Stays at -1 if the report window never opens, which the check at the end tells apart
        // from a report opened before the box.
        int boxesBeforeReport = -1;
        f.results.duringModal = [&](const QString &name) {
            if (name == QLatin1String("report window"))
                boxesBeforeReport = int(messages->shown.size());
        };
        for (const QChar answer : answers) {
            // Checked before every move, so the run has to end on exactly the last letter of the
            // row and not sooner.
            QVERIFY(!f.ended());
            f.window.state.ChoiceMarks = {answer == u'R', answer == u'W'};
            f.go(f.run.CurrentPosition + 1);
        }
        QVERIFY(f.ended());
        QCOMPARE(f.run.CurrentPosition, endedAt);
        QCOMPARE(f.log.count(QStringLiteral("report window")), 1);
        const QString box = QStringLiteral("Hai superato il numero di errori permessi (%1): lo "
                                           "svolgimento del questionario termina qui.")
                                .arg(budget);
        QCOMPARE(messages->texts().count(box), told ? 1 : 0);
        if (told)
            QCOMPARE(boxesBeforeReport, 1); // told first, then the end's windows
    }

    // The expiry arrives with navigation buttons on and a right answer marked: the answer is still
    // collected and judged before the run ends.
    void questionnaireExpiryEndsWhateverTheFlags()
    {
        ScriptedMessages messages;
        NavFixture f;
        f.qn.QuestionnaireOptions.ShowNavigationButtons = -1;
        f.window.state.ChoiceMarks = {true, false};
        f.go(2, 2, true);
        QVERIFY(f.ended());
        QCOMPARE(f.run.QuestionStates[1].Answer, QStringLiteral("10"));
        QCOMPARE(f.run.ResultCounts, (std::array<int, 3> {1, 0, 0}));
    }

private:
    StatusBandModel m_band;
};

// Runs on a QCoreApplication, so no test here may create a widget. The include below is needed
// because a Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestNavigation)
#include "tst_navigation.moc"
