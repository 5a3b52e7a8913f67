// A whole run against fakes: the begin, questions answered and left, clocks running out, the
// checking at once or at the end, moving back and forth, and the end of the test.

#include "engine/EndOfTest.h"
#include "engine/Navigation.h"
#include "engine/QuestionMessages.h"
#include "engine/RunControl.h"
#include "engine/RunSetup.h"
#include "engine/TestClocks.h"
#include "engine/services/StatusTools.h"
#include "engine/services/TestTimers.h"

#include "Platform/MessageService.h"
#include "core/StatusBar.h"

#include "EngineFakes.h"
#include "RunFakes.h"
#include "support/TestEnvironment.h"

#include <QTest>

#include <functional>

namespace {

// Records every box and runs a hook inside it, as a modal box lets the clocks tick.
class HookedMessageService final : public MessageService
{
public:
    QStringList *log = nullptr;
    std::function<void()> inside;

    MessageAnswer ask(const MessageRequest &request) override
    {
        *log << QStringLiteral("box ") + request.text;
        if (inside) {
            auto hook = std::move(inside);
            inside = nullptr;
            hook();
        }
        return defaultAnswer(request.buttons, request.defaultButton);
    }
    std::optional<QString> input(const InputRequest &) override { return std::nullopt; }
    void beep() override { }
};

struct Run
{
    QStringList log;
    Questionnaire qn;
    RunState run;
    ReportOutputList outputs;
    FakeQuestionWindow window;
    FakeQuestionDisplay display {log};
    FakeResultWindows results {log};
    FakeReportWriters writers {log};
    FakeDialogs dialogs;
    FakeTextBlocks texts;
    FakeObjectWindows objects;
    FakeHeaderView header;
    TestTimersModel timers;
    StatusToolsModel tools;
    RunControl control; // fresh for each run, as the program's is at a run's start
    EngineServices services;
    HookedMessageService *messages = nullptr;
    std::unique_ptr<MessageService> previousMessages;
    EngineClockScope clock;
    // What the respondent marks on each question when it is shown, by question index.
    QHash<int, QList<bool>> marks;

    Run()
    {
        QList<QuestionRecord> questions;
        for (int i = 0; i < 3; ++i) {
            QuestionRecord q = makeQuestion(QuestionType::MultipleChoice, 2);
            q.AnswerKey = QStringLiteral("10");
            q.ResultPoints(0, 0) = 2;
            q.ResultPoints(1, 0) = -1;
            q.ShowResultText = {true, true, true};
            questions << q;
        }
        qn = makeQuestionnaire(questions);
        qn.QuestionnairePath = QStringLiteral("/test/storia.qrl");
        qn.QuestionnaireTimer = {1, 600, {}, 0, 0, 1, 0, 0, 0, 0}; // 600 s counting up
        qn.ReportSettings.ReportKindEnabled[1] = -1;
        services.window = &window;
        services.display = &display;
        services.results = &results;
        services.writers = &writers;
        services.dialogs = &dialogs;
        services.texts = &texts;
        services.objects = &objects;
        services.header = &header;
        services.timers = &timers;
        services.control = &control;
        services.statusTools = &tools;
        auto service = std::make_unique<HookedMessageService>();
        messages = service.get();
        messages->log = &log;
        previousMessages = setMessageService(std::move(service));
        display.onShow = [this](int position) {
            showQuestion(position);
        };
    }
    ~Run() { setMessageService(std::move(previousMessages)); }

    // What the question window does when it shows a question.
    void showQuestion(int position)
    {
        const int q = run.questionAt(position);
        QuestionState *state = run.stateAt(position);
        state->Shown = true;
        window.state = AnswerSnapshot();
        const QuestionRecord &question = qn.Questions[q];
        if (question.QuestionType == QuestionType::ImageAreas)
            window.state.Markers
                = QList<MarkerPosition>(question.MaxAnswers, markerAt(false, 0, 0));
        else
            window.state.ChoiceMarks = QList<bool>(2, false);
        RestoreAnswer(qn, run, window, position);
        const ClockSpec spec = QuestionClockSpec(qn.Questions[q]);
        if (spec.limitSeconds > 0 && !clockShouldRun(spec, state->TimeCount)) {
            display.cover = true; // "Il tempo a disposizione per questa domanda è scaduto"
            return;
        }
        display.cover = false;
        if (marks.contains(q))
            window.state.ChoiceMarks = marks.take(q);
        StartTestTimer(qn, run, services, position);
    }

    void begin()
    {
        BuildReportOutputList(qn, AppReportOutputs());
        QVERIFY(InitTestSession(qn, run, 0, 0));
        StartTestTimer(qn, run, services, -1);
        ShowQuestionAt(qn, run, services, 1);
    }

    // Seconds pass: each enabled timer ticks once a second.
    void wait(int seconds)
    {
        for (int i = 0; i < seconds; ++i) {
            clock->advance(1000);
            if (timers.timerEnabled(0))
                TickTestTimer(qn, run, services, -1);
            if (timers.timerEnabled(1))
                TickTestTimer(qn, run, services, run.CurrentPosition);
        }
    }
    void next() { NavigateToQuestion(qn, run, services, run.CurrentPosition + 1, 0, false); }
    void previous() { NavigateToQuestion(qn, run, services, run.CurrentPosition - 1, 0, false); }
    void save() { NavigateToQuestion(qn, run, services, run.CurrentPosition + 1, 0, true); }

    const QuestionState &state(int q) const { return run.QuestionStates.at(q); }
    int count(const QString &entry) const { return int(log.count(entry)); }
};

} // namespace

class TestTestRun : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { prepareTestEnvironment(); }
    void init() { AppStatusBar().setTarget(&m_band); }
    void cleanup() { AppStatusBar().setTarget(nullptr); }

    void immediateCheckingWithAQuestionClock()
    {
        Run r;
        r.qn.Questions[2].Timer = {0, 5, {}, 0, 0, 1, 0, 1, 0, 0}; // 5 s counting down
        r.marks[1] = {true, false};
        r.marks[2] = {false, true};
        r.marks[3] = {false, true};
        r.begin();
        QCOMPARE(r.log, QStringList {QStringLiteral("show 1")});

        r.wait(3);
        r.next();
        QCOMPARE(r.run.CurrentPosition, 2);
        r.wait(5); // question 2's clock runs out
        QCOMPARE(r.run.CurrentPosition, 3);
        r.wait(2);
        r.next(); // the last question is left: the test ends

        QCOMPARE(r.state(1).Answer, QStringLiteral("10"));
        QCOMPARE(r.state(2).Answer, QStringLiteral("99")); // the timed-out marker
        QCOMPARE(r.state(3).Answer, QStringLiteral("01"));
        QCOMPARE(r.state(1).TimeSpent, 30);
        QCOMPARE(r.state(2).TimeSpent, 50);
        QCOMPARE(r.state(3).TimeSpent, 20);
        QCOMPARE(r.state(1).ResultClass, ResultClass::Correct);
        QCOMPARE(r.state(2).ResultClass, ResultClass::Wrong);
        QCOMPARE(r.state(3).ResultClass, ResultClass::Wrong);
        QCOMPARE(r.run.ResultCounts, (std::array<int, 3> {1, 2, 0}));
        QCOMPARE(double(r.run.ScaleScores.at(0)), 0.0);
        QVERIFY(r.run.HasCheckedAnswers);
        QCOMPARE(r.run.RunStart.secsTo(r.run.RunEnd), 10);
        QCOMPARE(r.count(QStringLiteral("text /test/storia.txt 1 1")), 1);
        QCOMPARE(r.count(QStringLiteral("unload question window")), 1);
        QCOMPARE(r.log.last(), QStringLiteral("unload question window"));
        QVERIFY(!r.timers.timerEnabled(0));
        QVERIFY(!r.timers.timerEnabled(1));
    }

    void questionnaireClockRunsOutInsideAFeedbackBox()
    {
        Run r;
        r.qn.QuestionnaireTimer = {1, 4, {}, 0, 0, 1, 0, 1, 0, 0}; // 4 s counting down
        r.marks[1] = {true, false};
        r.marks[2] = {true, false};
        r.begin();
        r.wait(2);
        // The respondent reads the feedback of question 1 for 3 s: the clock runs out inside it.
        r.messages->inside = [&] {
            r.wait(3);
        };
        const qsizetype before = r.log.size();
        r.next();

        const QStringList steps = r.log.mid(before);
        // Nothing ran inside the box: the next question came first, then the end, once.
        const qsizetype box
            = steps.indexOf(QStringLiteral("box Complimenti, la risposta data è esatta."));
        QVERIFY(box >= 0);
        QCOMPARE(steps.indexOf(QStringLiteral("show 2")), box + 1);
        QVERIFY(steps.indexOf(QStringLiteral("load report window")) > box + 1);
        QCOMPARE(r.count(QStringLiteral("unload question window")), 1);
        QCOMPARE(r.count(QStringLiteral("show 3")), 0);
        // Question 2 was on the screen when the expiry was carried out: collected and judged
        // (the test's time running out keeps the answer given), with the time-out line.
        QCOMPARE(r.state(2).Answer, QStringLiteral("10"));
        QCOMPARE(r.state(2).ResultClass, ResultClass::Correct);
        QVERIFY(steps.contains(QStringLiteral(
            "box Il tempo massimo è scaduto.\r\nComplimenti, la risposta data è esatta.")));
        QVERIFY(!r.state(3).Shown);
        QCOMPARE(r.run.ResultCounts, (std::array<int, 3> {2, 0, 0}));
        // The end is capped at the 4-second limit.
        QCOMPARE(r.run.RunStart.secsTo(r.run.RunEnd), 4);
        QVERIFY(r.control.ended());

        // A tick still queued changes nothing.
        TickTestTimer(r.qn, r.run, r.services, -1);
        QCOMPARE(r.count(QStringLiteral("unload question window")), 1);
    }

    void questionClockRunsOutInsideAValidationMessage()
    {
        Run r;
        r.qn.Questions[1].Options[0] = true; // an answer is required
        r.qn.Questions[1].Timer = {0, 5, {}, 0, 0, 1, 0, 1, 0, 0};
        r.begin();
        r.wait(2);
        // Leaving without an answer is refused; the respondent reads the refusal for 4 s.
        r.messages->inside = [&] {
            r.wait(4);
        };
        r.next();
        const qsizetype refusal = r.log.indexOf(
            QStringLiteral("box Per continuare è necessario specificare una risposta."));
        QVERIFY2(refusal >= 0, qPrintable(r.log.join(u'|')));
        // After the box the run-out clock moved the test on, once.
        QCOMPARE(r.run.CurrentPosition, 2);
        QCOMPARE(r.count(QStringLiteral("show 2")), 1);
        QVERIFY(r.log.indexOf(QStringLiteral("show 2")) > refusal);
        QCOMPARE(r.state(1).Answer, QStringLiteral("99"));
        QCOMPARE(r.state(1).ResultClass, ResultClass::Wrong);
        QCOMPARE(r.state(1).TimeSpent, 50);
        QVERIFY(!r.control.hasPendingExpiry());
    }

    void deferredCheckingWithNavigation()
    {
        Run r;
        r.qn.QuestionnaireOptions.ShowNavigationButtons = -1;
        r.qn.QuestionnaireOptions.CheckingMode = 1;
        r.qn.Questions[3].Timer = {0, 2, {}, 0, 0, 1, 0, 1, 0, 0}; // 2 s counting down
        r.marks[1] = {false, true};
        r.marks[2] = {true, false};
        r.marks[3] = {true, false};
        r.begin();
        r.wait(1);
        r.next();
        r.wait(1);
        r.previous(); // back to question 1: its answer is restored
        QCOMPARE(r.window.state.ChoiceMarks, (QList<bool> {false, true}));
        r.window.state.ChoiceMarks = {true, false}; // corrected
        r.wait(1);
        NavigateToQuestion(r.qn, r.run, r.services, r.run.RunQuestionCount, 0, false); // last
        QCOMPARE(r.run.CurrentPosition, 3);
        r.wait(2); // the last question's clock runs out: it stays, now run out, never beyond
        QCOMPARE(r.run.CurrentPosition, 3);
        QVERIFY(r.display.cover);
        QCOMPARE(r.count(QStringLiteral("show 3")), 2);
        QCOMPARE(r.count(QStringLiteral("box Il tempo massimo è scaduto.")), 1);
        QCOMPARE(r.run.ResultCounts, (std::array<int, 3> {0, 0, 0})); // nothing judged yet
        r.save();

        QCOMPARE(r.state(1).Answer, QStringLiteral("10"));
        QCOMPARE(r.state(2).Answer, QStringLiteral("10"));
        QCOMPARE(r.state(3).Answer, QStringLiteral("99"));
        QCOMPARE(r.state(1).TimeSpent, 20);
        QCOMPARE(r.state(2).TimeSpent, 10);
        QCOMPARE(r.state(3).TimeSpent, 20);
        QCOMPARE(r.run.ResultCounts, (std::array<int, 3> {2, 1, 0}));
        QCOMPARE(double(r.run.ScaleScores.at(0)), 3.0);
        QCOMPARE(r.count(QStringLiteral("final check")), 1);
        QCOMPARE(r.count(QStringLiteral("unload question window")), 1);
        // Deferred checking is silent: the only box was the time-out.
        QCOMPARE(r.log.filter(QStringLiteral("box ")).size(), 1);
    }

    // An image question left with no marker placed when a clock runs out holds the timed-out
    // marker although its marker data says nothing was placed: it is wrong, not unanswered.
    void imageQuestionRunsOutWithNoMarker_data()
    {
        QTest::addColumn<int>("checkingMode");
        QTest::addColumn<bool>("questionnaireClock");
        QTest::addColumn<QList<int>>("counts");
        QTest::addColumn<double>("score");
        // Question 1 right (2), the image wrong (-1), question 3 right (2) when it is reached.
        QTest::newRow("immediate, its own clock") << 0 << false << QList<int> {2, 1, 0} << 3.0;
        QTest::newRow("deferred, its own clock") << 1 << false << QList<int> {2, 1, 0} << 3.0;
        QTest::newRow("immediate, the test's clock") << 0 << true << QList<int> {1, 1, 0} << 1.0;
        QTest::newRow("deferred, the test's clock") << 1 << true << QList<int> {1, 1, 0} << 1.0;
    }
    void imageQuestionRunsOutWithNoMarker()
    {
        QFETCH(int, checkingMode);
        QFETCH(bool, questionnaireClock);
        QFETCH(QList<int>, counts);
        QFETCH(double, score);

        Run r;
        QuestionRecord image = makeQuestion(QuestionType::ImageAreas, 2);
        image.TypeData = imageTypeData({rect(0, 0, 50, 50), rect(80, 40, 200, 120)});
        image.MinAnswers = image.MaxAnswers = 1;
        image.AnswerKey = QStringLiteral("10");
        image.ResultPoints(0, 0) = 2;
        image.ResultPoints(1, 0) = -1;
        image.AnswerPoints(0, 0) = 4;
        image.AnswerPoints(1, 0) = 4;
        image.Options[0] = true; // an answer is required
        image.ShowResultText = {true, true, true};
        if (questionnaireClock)
            r.qn.QuestionnaireTimer = {1, 3, {}, 0, 0, 1, 0, 1, 0, 0}; // 3 s counting down
        else
            image.Timer = {0, 3, {}, 0, 0, 1, 0, 1, 0, 0};
        r.qn.Questions[2] = image;
        r.qn.QuestionnaireOptions.CheckingMode = qint16(checkingMode);
        r.marks[1] = {true, false};
        r.marks[3] = {true, false};

        r.begin();
        r.wait(1);
        r.next();
        QCOMPARE(r.run.CurrentPosition, 2);
        r.wait(3); // no marker is ever placed
        if (!questionnaireClock) {
            QCOMPARE(r.run.CurrentPosition, 3);
            r.next();
        }
        QVERIFY(r.control.ended());

        QCOMPARE(r.state(2).Answer, QStringLiteral("99"));
        QCOMPARE(r.state(2).ResultClass, ResultClass::Wrong);
        QCOMPARE(r.run.ResultCounts, (std::array<int, 3> {counts[0], counts[1], counts[2]}));
        QCOMPARE(double(r.run.ScaleScores.at(0)), score);
        QCOMPARE(double(r.state(2).Score), -1.0);
        if (checkingMode == 0)
            QVERIFY(r.log.contains(QStringLiteral(
                "box Il tempo massimo è scaduto.\r\nMi dispiace, la risposta data non è esatta.")));
    }

    void pausedQuestionIsNotCollected()
    {
        Run r;
        r.marks[1] = {true, false};
        r.begin();
        r.wait(2);
        r.display.cover = true; // paused
        r.next();
        QCOMPARE(r.run.CurrentPosition, 2);
        QCOMPARE(r.state(1).Answer, QString());
        QCOMPARE(r.state(1).TimeSpent, 0);
        QCOMPARE(r.run.ResultCounts, (std::array<int, 3> {0, 0, 0}));
    }

private:
    StatusBandModel m_band;
};

QTEST_GUILESS_MAIN(TestTestRun)
#include "tst_testrun.moc"
