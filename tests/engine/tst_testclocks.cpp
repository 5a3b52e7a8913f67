/*
 * Drives the two clocks of a run, the questionnaire's and the question's, against faked timers,
 * status tools and display. StartTestTimer shows a clock and enables its timer; TickTestTimer is
 * then called by hand for each second, so no real time passes. A last argument of -1 means the
 * questionnaire's clock, with timer and caption 0, and 1 means the first question's, with timer
 * and caption 1. Expiry moves the run on or ends it, which the tests read from the fixture's log.
 * While an EngineStep is alive, an expiry waits in RunControl until the step ends.
 */
#include "engine/TestClocks.h"

#include "core/StatusBar.h"
#include "engine/Navigation.h"
#include "engine/RunControl.h"
#include "engine/services/StatusTools.h"
#include "engine/services/TestTimers.h"

#include "EngineFakes.h"
#include "Platform/SoundPlayer.h"
#include "RunFakes.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

// Notes the files it is asked to play instead of sounding them. The list belongs to the test, must
// be set before the first play, and has to outlive the player's use.
class RecordingSoundPlayer final : public SoundPlayer
{
public:
    QStringList *played = nullptr;
    void play(const QString &file) override { *played << file; }
    void stop() override { }
    bool isPlaying() const override { return false; }
};

// A run of two questions standing at position 1, with its services wired to the fixture's own
// members. The services hold plain pointers to them, so a copied fixture would still point into
// the first one.
struct ClockFixture
{
    QStringList log;
    Questionnaire qn;
    RunState run;
    TestTimersModel timers;
    StatusToolsModel tools;
    // Members are built in the order of their declaration, so log has to stay above the display
    // that is given it.
    FakeQuestionDisplay display {log};
    RunControl control; // fresh for each run, as the program's is at a run's start
    EngineServices services;

    ClockFixture()
    {
        qn = makeQuestionnaire({makeQuestion(QuestionType::MultipleChoice, 2),
                                makeQuestion(QuestionType::MultipleChoice, 2)});
        run.RunQuestionCount = 2;
        // Positions and question numbers agree here, so 1 can stand for either.
        run.QuestionOrder = {0, 1, 2};
        run.QuestionStates.resize(3);
        run.Judgements.resize(3);
        run.ScaleScores = {0};
        run.CurrentPosition = 1;
        services.timers = &timers;
        services.control = &control;
        services.statusTools = &tools;
        services.display = &display;
    }
    // Hands out the questionnaire's own settings, so assigning to the result changes the clock the
    // engine reads.
    TimerSettings &questionTimer(int q = 1) { return qn.Questions[q].Timer; }
};

} // namespace

class TestTestClocks : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_band = StatusBandModel();
        AppStatusBar().setTarget(&m_band);
    }
    // The status bar is shared by the whole program, so it must not keep the address of this
    // object's band after a test.
    void cleanup() { AppStatusBar().setTarget(nullptr); }

    void labelClockShowsItsTools()
    {
        ClockFixture f;
        // The first value is the unit, 0 for minutes here, and the second the limit. The sixth
        // makes the clock visible, the seventh picks the display (0 plain label, 1 alternate
        // label, 2 bar) and the eighth makes it count down.
        f.qn.QuestionnaireTimer
            = {0, 2, {}, 0, 0, 1, 1, 1, 0, 0}; // 2 minutes down, alternate label
        // The tests do not go through InitTestSession, so the starting count is set by hand: 2
        // minutes are 120 seconds.
        f.run.QuestionnaireTimeCount = 120;
        StartTestTimer(f.qn, f.run, f.services, -1);
        QCOMPARE(f.tools.captions[0], QStringLiteral("02:00"));
        QVERIFY(f.tools.alternate[0]);
        QVERIFY(f.tools.toolVisible(QStringLiteral("QuestionnaireTime")));
        QVERIFY(f.tools.toolVisible(QStringLiteral("TimeSeparator")));
        QVERIFY(!f.tools.toolVisible(QStringLiteral("TimeSeparator2")));
        QVERIFY(f.timers.timerEnabled(0));
        QVERIFY(f.run.RunStart.isValid());

        f.questionTimer() = {0, 20, {}, 0, 0, 1, 0, 0, 0, 0}; // 20 s up, plain label
        StartTestTimer(f.qn, f.run, f.services, 1);
        QCOMPARE(f.tools.captions[1], QStringLiteral("00:00"));
        QVERIFY(!f.tools.alternate[1]);
        QVERIFY(f.tools.toolVisible(QStringLiteral("TimeSeparator2")));
        QVERIFY(f.timers.timerEnabled(1));

        TickTestTimer(f.qn, f.run, f.services, -1);
        TickTestTimer(f.qn, f.run, f.services, 1);
        // One tick takes the questionnaire's clock from 120 down to 119 and the question's from 0
        // up to 1.
        QCOMPARE(f.tools.captions[0], QStringLiteral("01:59"));
        QCOMPARE(f.tools.captions[1], QStringLiteral("00:01"));
        QCOMPARE(f.run.QuestionStates[1].TimeCount, 1);
    }

    void hiddenClockStillRunsAndExpires()
    {
        ClockFixture f;
        f.questionTimer() = {0, 2, {}, 0, 0, 0, 7, 1, 0, 0}; // invisible, no display, 2 s down
        f.run.QuestionStates[1].TimeCount = 2;
        StartTestTimer(f.qn, f.run, f.services, 1);
        QVERIFY(!f.tools.toolVisible(QStringLiteral("QuestionTime")));
        QVERIFY(f.timers.timerEnabled(1));
        TickTestTimer(f.qn, f.run, f.services, 1);
        // The first tick leaves 1 second, so nothing has happened yet; the second reaches 0, stops
        // the timer and shows position 2.
        QVERIFY(f.log.isEmpty());
        TickTestTimer(f.qn, f.run, f.services, 1);
        QVERIFY(!f.timers.timerEnabled(1));
        QCOMPARE(f.log, QStringList {QStringLiteral("show 2")});
        QCOMPARE(f.run.CurrentPosition, 2);
    }

    void expiryArguments_data()
    {
        QTest::addColumn<bool>("questionnaireClock");
        QTest::addColumn<QString>("step");
        QTest::newRow("question clock moves on") << false << "show 2";
        QTest::newRow("questionnaire clock ends the test") << true << "unload question window";
    }
    void expiryArguments()
    {
        QFETCH(bool, questionnaireClock);
        QFETCH(QString, step);
        ClockFixture f;
        f.qn.QuestionnaireOptions.ShowNavigationButtons = -1;
        const TimerSettings oneSecond = {1, 1, {}, 0, 0, 1, 0, 1, 0, 0};
        if (questionnaireClock) {
            f.qn.QuestionnaireTimer = oneSecond;
            f.run.QuestionnaireTimeCount = 1;
        } else {
            f.questionTimer() = oneSecond;
            f.run.QuestionStates[1].TimeCount = 1;
        }
        // The clock is not started first: the tick alone takes the count from 1 to 0 and triggers
        // the expiry.
        TickTestTimer(f.qn, f.run, f.services, questionnaireClock ? -1 : 1);
        QCOMPARE(f.log, QStringList {step});
    }

    void limitZeroNeverStarts()
    {
        ClockFixture f;
        f.questionTimer() = {0, 0, {}, 0, 0, 1, 0, 1, 0, 0};
        // The clock is set to be visible, but a limit of 0 means there is no clock, so it is
        // neither shown nor run.
        StartTestTimer(f.qn, f.run, f.services, 1);
        QVERIFY(!f.timers.timerEnabled(1));
        QVERIFY(!f.tools.toolVisible(QStringLiteral("QuestionTime")));
    }

    void barUsesTheFreeBar_data()
    {
        QTest::addColumn<bool>("questionnaireShown");
        QTest::addColumn<int>("bar");
        QTest::newRow("questionnaire clock shown: second bar") << true << 1;
        QTest::newRow("questionnaire clock hidden: first bar") << false << 0;
    }
    void barUsesTheFreeBar()
    {
        QFETCH(bool, questionnaireShown);
        QFETCH(int, bar);
        ClockFixture f;
        // This clock is never started; its visible setting alone decides whether the first bar
        // counts as taken.
        f.qn.QuestionnaireTimer
            = {1, 600, {}, 0, 0, qint16(questionnaireShown ? 1 : 0), 0, 0, 0, 0};
        f.questionTimer()
            = {0, 60, {}, 0, 0, 1, 2, 1, 0x0000ff, 0xff0000}; // 60 s down, bar red to blue
        f.run.QuestionStates[1].TimeCount = 60;
        StartTestTimer(f.qn, f.run, f.services, 1);
        QCOMPARE(m_band.value(bar), 100);
        // The colour number keeps red in its lowest byte, so 0x0000ff is red and 0xff0000 is blue.
        QCOMPARE(m_band.startColour(bar), QColor(255, 0, 0));
        QCOMPARE(m_band.endColour(bar), QColor(0, 0, 255));
        QCOMPARE(f.tools.toolVisible(QStringLiteral("FillOcx2")), bar == 1);
        TickTestTimer(f.qn, f.run, f.services, 1);
        // The bar shows the share of time left: 59 of 60 seconds is 98.3 percent, shown as 98.
        QCOMPARE(m_band.value(bar), 98);
    }

    void alertPlaysOnlyExistingFiles()
    {
        QTemporaryDir dir;
        const QString sound = dir.filePath(QStringLiteral("beep.wav"));
        // An empty file is enough, because the recording player never opens it and only its
        // existence counts.
        QFile file(sound);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QStringList played;
        auto player = std::make_unique<RecordingSoundPlayer>();
        player->played = &played;
        // The player is shared by the program, so the previous one is kept and put back at the
        // end. The recording one points to a list that dies with this test.
        auto previous = setSoundPlayer(std::move(player));

        ClockFixture f;
        f.questionTimer() = {0, 30, sound, 10, 0, 1, 0, 1, 0, 0};
        f.run.QuestionStates[1].TimeCount = 30;
        StartTestTimer(f.qn, f.run, f.services, 1);
        for (int i = 0; i < 20; ++i)
            TickTestTimer(f.qn, f.run, f.services, 1);
        // The alert comes every 10 seconds, so twenty ticks from 30 down to 10 sound it twice.
        QCOMPARE(played, (QStringList {sound, sound}));
        f.questionTimer().AlertSound = dir.filePath(QStringLiteral("missing.wav"));
        for (int i = 0; i < 10; ++i)
            TickTestTimer(f.qn, f.run, f.services, 1);
        QCOMPARE(played.size(), 2);
        setSoundPlayer(std::move(previous));
    }

    void expiryWhileBusyWaitsForTheStep()
    {
        ClockFixture f;
        f.questionTimer() = {0, 1, {}, 0, 0, 1, 0, 1, 0, 0};
        f.run.QuestionStates[1].TimeCount = 1;
        {
            // The step lasts as long as this object, so the inner block decides when it ends and
            // the kept expiry is carried out.
            EngineStep step(f.control); // a feedback box of an engine step is open
            TickTestTimer(f.qn, f.run, f.services, 1);
            QVERIFY(f.log.isEmpty());
            QVERIFY(f.control.hasPendingExpiry());
        }
        QCOMPARE(f.log, QStringList {QStringLiteral("show 2")});
        QVERIFY(!f.control.hasPendingExpiry());
    }

    void navigationInsideAStepIsRefused()
    {
        ClockFixture f;
        {
            EngineStep step(f.control);
            NavigateToQuestion(f.qn, f.run, f.services, 2, 0, false);
        }
        // Checked after the step has ended: the navigation was refused outright, not kept for
        // later as an expiry is.
        QVERIFY(f.log.isEmpty());
        QCOMPARE(f.run.CurrentPosition, 1);
    }

    void staleQuestionExpiryIsDropped()
    {
        ClockFixture f;
        f.questionTimer() = {0, 1, {}, 0, 0, 1, 0, 1, 0, 0};
        f.run.QuestionStates[1].TimeCount = 1;
        {
            EngineStep step(f.control);
            TickTestTimer(f.qn, f.run, f.services, 1);
            // The waiting expiry belongs to the question at position 1. Carrying it out now would
            // act on a question whose time has not run out.
            f.run.CurrentPosition = 2; // the step moved on meanwhile
        }
        QVERIFY(f.log.isEmpty());
    }

    void tickAfterTheEndChangesNothing()
    {
        ClockFixture f;
        f.qn.QuestionnaireTimer = {1, 5, {}, 0, 0, 1, 0, 1, 0, 0};
        f.run.QuestionnaireTimeCount = 1;
        QVERIFY(f.control.beginEnd());
        // Imitates a timer still running when the end has already begun.
        f.timers.setTimerEnabled(0, true);
        TickTestTimer(f.qn, f.run, f.services, -1);
        // The count of 1 would have reached 0 and ended the test a second time. The late tick
        // leaves it alone and only switches the timer off.
        QCOMPARE(f.run.QuestionnaireTimeCount, 1);
        QVERIFY(!f.timers.timerEnabled(0));
        QVERIFY(f.log.isEmpty());
    }

private:
    // Held by the test object because the status bar writes to it through a pointer; init replaces
    // its content before each test.
    StatusBandModel m_band;
};

QTEST_GUILESS_MAIN(TestTestClocks)
#include "tst_testclocks.moc"
