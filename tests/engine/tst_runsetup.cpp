/*
 * Begins runs with InitTestSession and reads back what it leaves in the RunState: question order,
 * shuffled answers, allowances, clock counts and section flags. The builders make a small
 * questionnaire, a test changes the settings it is about, and the begin does the rest. The third
 * argument of InitTestSession is the wizard's question count or the index of a selection,
 * depending on QuestionsToPresent; the arguments after it are the wizard's allowances. Tests that
 * expect an exact random order install a ScriptedRandom through a RandomScope before the begin;
 * the others check only properties that hold for whatever is drawn. Lists by question or position
 * leave element 0 unused.
 */
#include "EngineFakes.h"

#include "engine/RunSetup.h"
#include "support/ScriptedMessageService.h"

#include <QSet>
#include <QTest>

namespace {

// The value of toPresent picks the rule for the run's length: -1 presents the whole questionnaire,
// -2 takes the number from the wizard, -3 follows a selection, and a number from 0 up is a count
// held between 1 and what there is.
Questionnaire questionnaireOf(int count, int toPresent = -1, bool random = false)
{
    QList<QuestionRecord> questions;
    for (int i = 0; i < count; ++i)
        questions.append(makeQuestion(QuestionType::MultipleChoice, 4));
    Questionnaire qn = makeQuestionnaire(questions, 3);
    qn.QuestionnaireOptions.QuestionsToPresent = qint16(toPresent);
    qn.QuestionnaireOptions.RandomOrder = random ? 1 : 0;
    // Bounds 1 to 2 give two sections, so a run's list of section flags has three elements, with 0
    // unused.
    qn.Sections.reset(1, 2);
    return qn;
}

QList<int> order(const RunState &run)
{
    // Drops the unused element 0, so that the expected lists hold just the question numbers in the
    // order of presentation.
    return run.QuestionOrder.mid(1);
}

// The -3 makes the begin follow the selection whose index is passed to InitTestSession. Just one
// exists, at index 1, and its sequence is question numbers parted by tabs. With eight questions, a
// number outside 1 to 8 is foreign to the questionnaire.
Questionnaire withSelection(const QString &sequence, bool random = false)
{
    Questionnaire qn = questionnaireOf(8, -3, random);
    qn.Selections.reset(1, 1);
    qn.Selections[1].Sequence = sequence;
    return qn;
}

} // namespace

class TestRunSetup : public QObject
{
    Q_OBJECT

private slots:
    void orderWithoutRandom_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("toPresent");
        QTest::addColumn<int>("wizard");
        QTest::addColumn<QList<int>>("expected");
        QTest::newRow("all questions") << 4 << -1 << 0 << QList<int> {1, 2, 3, 4};
        QTest::newRow("five of twelve") << 12 << 5 << 0 << QList<int> {1, 2, 3, 4, 5};
        // The -2 hands the choice to the wizard's 2, so two of the six questions are presented.
        QTest::newRow("chosen in the wizard") << 6 << -2 << 2 << QList<int> {1, 2};
        QTest::newRow("more than there are is held to all") << 3 << 9 << 0 << QList<int> {1, 2, 3};
        QTest::newRow("zero is held to one") << 3 << 0 << 0 << QList<int> {1};
        QTest::newRow("wizard zero is held to one") << 3 << -2 << 0 << QList<int> {1};
    }
    void orderWithoutRandom()
    {
        QFETCH(int, count);
        QFETCH(int, toPresent);
        QFETCH(int, wizard);
        QFETCH(QList<int>, expected);
        RunState run;
        QVERIFY(InitTestSession(questionnaireOf(count, toPresent), run, wizard, 0));
        QCOMPARE(order(run), expected);
        QCOMPARE(run.RunQuestionCount, int(expected.size()));
        // States are kept by question number, for the presented and the others alike, while
        // judgements are kept by position. Five of twelve thus gives 13 states and 6 judgements,
        // element 0 included.
        QCOMPARE(run.QuestionStates.size(), count + 1);
        QCOMPARE(run.Judgements.size(), expected.size() + 1);
    }

    // Each place takes the k-th of the numbers left, and the last one left takes its room.
    void randomOrderDrawsWithoutReplacement()
    {
        // 0.5 of 4 left picks the third (3); the list becomes 1 2 4; 0.0 picks 1 (list 4 2);
        // 0.99 of 2 picks the second (2); then 4.
        RandomScope random(std::make_unique<ScriptedRandom>(QList<double> {0.5, 0.0, 0.99, 0.0}));
        RunState run;
        QVERIFY(InitTestSession(questionnaireOf(4, -1, true), run, 0, 0));
        QCOMPARE(order(run), (QList<int> {3, 1, 2, 4}));
    }

    void randomSubsetHasDistinctQuestions()
    {
        // No scripted values here: the order changes from run to run, so only its size, range and
        // lack of repeats can be checked.
        RunState run;
        QVERIFY(InitTestSession(questionnaireOf(12, 5, true), run, 0, 0));
        const QList<int> drawn = order(run);
        QCOMPARE(drawn.size(), 5);
        // A set merges equal numbers, so it keeps five elements only if no question was drawn
        // twice.
        const QSet<int> distinct(drawn.begin(), drawn.end());
        QCOMPARE(distinct.size(), 5);
        for (int q : drawn)
            QVERIFY(q >= 1 && q <= 12);
    }

    // Every question has the same chance of the first place.
    void randomFirstPlaceIsUniform()
    {
        QList<int> firsts(5, 0);
        const Questionnaire qn = questionnaireOf(4, -1, true);
        for (int i = 0; i < 4000; ++i) {
            RunState run;
            QVERIFY(InitTestSession(qn, run, 0, 0));
            ++firsts[run.QuestionOrder.at(1)];
        }
        // With an even chance each question is expected first 1000 times in 4000 runs, with a
        // standard deviation of about 27. The margin of 150 is more than five of those, so chance
        // alone should hardly ever fail the test, while a biased draw would show.
        for (int q = 1; q <= 4; ++q)
            QVERIFY2(firsts.at(q) > 850 && firsts.at(q) < 1150,
                     qPrintable(QString::number(firsts.at(q))));
    }

    void selections_data()
    {
        QTest::addColumn<QString>("sequence");
        QTest::addColumn<QList<int>>("expected");
        // A selection may name a question twice, and both places are kept. Positions and question
        // numbers are therefore not one to one.
        QTest::newRow("7, 3, 7") << QStringLiteral("7\t3\t7") << QList<int> {7, 3, 7};
        // Of the seven entries only 2 and 5 are numbers from 1 to 8. The rest leave no gap, so 5
        // moves up to position 2 and RunQuestionCount is 2.
        QTest::newRow("empty and foreign entries dropped")
            << QStringLiteral("2\t\t9\t0\tabc\t-1\t5") << QList<int> {2, 5};
        QTest::newRow("fractions to the nearest") << QStringLiteral("2.6\t4") << QList<int> {3, 4};
    }
    void selections()
    {
        QFETCH(QString, sequence);
        QFETCH(QList<int>, expected);
        RunState run;
        QVERIFY(InitTestSession(withSelection(sequence), run, 1, 0));
        QCOMPARE(order(run), expected);
        QCOMPARE(run.RunQuestionCount, int(expected.size()));
    }

    void selectionIsShuffledWithRandomOrder()
    {
        // The list starts as 7, 3, 5. A draw of 0.9 among three picks the third, 5; then 0.0 picks
        // 7 from 7 and 3, and 3 is what remains.
        RandomScope random(std::make_unique<ScriptedRandom>(QList<double> {0.9, 0.0, 0.0}));
        RunState run;
        QVERIFY(InitTestSession(withSelection(QStringLiteral("7\t3\t5"), true), run, 1, 0));
        QCOMPARE(order(run), (QList<int> {5, 7, 3}));
    }

    // Nothing to present: the begin is refused and the previous run stays as it was.
    void nothingToPresentRefusesTheBegin_data()
    {
        QTest::addColumn<QString>("sequence");
        QTest::addColumn<int>("selection");
        QTest::addColumn<int>("count");
        QTest::newRow("selection of foreign entries") << QStringLiteral("0\t99") << 1 << 8;
        QTest::newRow("empty selection") << QString() << 1 << 8;
        // The sequence itself is valid, but the run asks for selection 4 where only selection 1
        // exists. That counts as nothing to present, like an empty sequence.
        QTest::newRow("selection index outside") << QStringLiteral("1") << 4 << 8;
        QTest::newRow("questionnaire without questions") << QString() << 0 << 0;
    }
    void nothingToPresentRefusesTheBegin()
    {
        QFETCH(QString, sequence);
        QFETCH(int, selection);
        QFETCH(int, count);
        ScriptedMessages boxes;
        Questionnaire qn = count == 0 ? questionnaireOf(0) : withSelection(sequence);
        RunState run;
        // Serves as a mark on the earlier run. It survives only if the begin finds out that there
        // is nothing to present before it resets the state.
        run.QuestionnaireComment = QStringLiteral("prima");
        QVERIFY(!InitTestSession(qn, run, selection, 0));
        // Comparing the whole list also checks that the message appears exactly once.
        QCOMPARE(boxes->texts(),
                 QStringList {QStringLiteral("Impossibile continuare: il questionario non contiene "
                                             "domande da presentare.")});
        QCOMPARE(run.QuestionnaireComment, QStringLiteral("prima"));
    }

    void shuffledAnswersArePermutations()
    {
        QList<QuestionRecord> questions;
        for (int i = 0; i < 20; ++i)
            questions.append(makeQuestion(QuestionType::MultipleChoice, 4));
        questions[14].ShuffleAnswers = 1; // question 15
        // Raised above the four answers it was made with, so its row must hold 1 to 5. This shows
        // that the row's length follows the question's own AnswerCount.
        questions[14].AnswerCount = 5;
        questions[1] = makeQuestion(QuestionType::TrueFalse, 3); // question 2
        questions[1].ShuffleAnswers = 1;
        questions[2] = makeQuestion(QuestionType::Matching, 3); // never shuffled
        questions[2].ShuffleAnswers = 1;
        Questionnaire qn = makeQuestionnaire(questions);
        qn.Selections.reset(1, 1);
        // The three questions are presented at positions 1 to 3, yet answerOrder is asked below by
        // question number: 15, 2 and 3.
        qn.Selections[1].Sequence = QStringLiteral("15\t2\t3");
        qn.QuestionnaireOptions.QuestionsToPresent = -3;
        RunState run;
        QVERIFY(InitTestSession(qn, run, 1, 0));
        for (const auto &[q, n] : {std::pair {15, 5}, std::pair {2, 3}}) {
            QList<int> row;
            for (int j = 1; j <= n; ++j)
                row.append(run.answerOrder(q, j));
            // Sorting takes the chance out of the row. It equals 1 to n only if each answer number
            // occurs once, so a lost or doubled answer fails the comparison.
            std::sort(row.begin(), row.end());
            QList<int> expected;
            for (int j = 1; j <= n; ++j)
                expected.append(j);
            QCOMPARE(row, expected);
            QCOMPARE(run.answerOrder(q, 0), 0);
        }
        // Question 3 is presented and has ShuffleAnswers set, but its type gets no row, so the
        // lookup gives 0.
        QCOMPARE(run.answerOrder(3, 1), 0);
        // Question 1 is neither in the selection nor set to shuffle, and has no row either.
        QCOMPARE(run.answerOrder(1, 1), 0);
    }

    // The hints and the wrong answers a run allows, from the questionnaire's setting or, for
    // -2, from the start wizard; a setting that means nothing allows no hints and no limit of
    // errors.
    void allowances_data()
    {
        QTest::addColumn<int>("setting");
        QTest::addColumn<int>("wizard");
        QTest::addColumn<int>("hints");
        QTest::addColumn<int>("errors");
        QTest::newRow("wizard unlimited") << -2 << -1 << -1 << -1;
        QTest::newRow("wizard three") << -2 << 3 << 3 << 3;
        QTest::newRow("wizard none") << -2 << 0 << 0 << 0;
        // The wizard's 5 in this row and the next ones must have no effect, since only a setting
        // of -2 looks at the wizard.
        QTest::newRow("setting unlimited") << -1 << 5 << -1 << -1;
        QTest::newRow("setting two") << 2 << 5 << 2 << 2;
        QTest::newRow("setting none") << 0 << 5 << 0 << 0;
        QTest::newRow("setting unknown") << -3 << 5 << 0 << -1;
    }
    void allowances()
    {
        QFETCH(int, setting);
        QFETCH(int, wizard);
        QFETCH(int, hints);
        QFETCH(int, errors);
        Questionnaire qn = questionnaireOf(2);
        qn.QuestionnaireOptions.MaxHints = qint16(setting);
        qn.QuestionnaireOptions.MaxErrors = qint16(setting);
        RunState run;
        QVERIFY(InitTestSession(qn, run, 0, wizard, wizard));
        QCOMPARE(run.RemainingHints, hints);
        QCOMPARE(run.ErrorBudget, errors);
        // The value worked out goes into the run and the setting stays as it was. If the begin
        // wrote a wizard's 3 over the -2, the next respondent's choice would be ignored.
        QCOMPARE(int(qn.QuestionnaireOptions.MaxHints), setting);
        QCOMPARE(int(qn.QuestionnaireOptions.MaxErrors), setting);
    }

    // A second respondent on the same open questionnaire starts from the same allowance and from
    // an empty run.
    void secondBeginStartsAfresh()
    {
        Questionnaire qn = questionnaireOf(3);
        qn.QuestionnaireOptions.MaxHints = 2;
        RunState run;
        QVERIFY(InitTestSession(qn, run, 0, 0));
        // From here the run is given values that differ from those of a fresh begin, so that a
        // field the second begin forgets to reset shows up below.
        run.RemainingHints = 0;
        run.ResultCounts = {2, 1, 0};
        run.ScaleScores[1] = 4;
        run.QuestionnaireComment = QStringLiteral("commento");
        run.HasCheckedAnswers = true;
        run.QuestionStates[2].Answer = QStringLiteral("0100");
        run.QuestionStates[2].Shown = true;
        run.SectionIntroShown[1] = true;
        run.TypeInstructionShown[0] = true;
        run.Judgements[1].Judged = true;
        run.CurrentPosition = 3;
        QVERIFY(InitTestSession(qn, run, 0, 0));
        QCOMPARE(run.RemainingHints, 2);
        QCOMPARE(run.ResultCounts, (std::array<int, 3> {0, 0, 0}));
        // One zero for each of the three scales the questionnaire was made with.
        QCOMPARE(run.ScaleScores, (QList<float> {0, 0, 0}));
        QVERIFY(run.QuestionnaireComment.isEmpty());
        QVERIFY(!run.HasCheckedAnswers);
        QVERIFY(run.QuestionStates[2].Answer.isEmpty());
        QVERIFY(!run.QuestionStates[2].Shown);
        QCOMPARE(run.SectionIntroShown, (QList<bool> {false, false, false}));
        QVERIFY(!run.TypeInstructionShown[0]);
        QVERIFY(!run.Judgements[1].Judged);
        QCOMPARE(run.CurrentPosition, 3); // the begin command sets it
    }

    void clockCounts_data()
    {
        QTest::addColumn<int>("unitIsSeconds");
        QTest::addColumn<int>("countDown");
        QTest::addColumn<int>("limit");
        QTest::addColumn<int>("testCount");
        QTest::addColumn<int>("questionCount");
        // The same limit of 20 means 20 minutes, or 1200 seconds, for the questionnaire but 20
        // seconds for the question.
        QTest::newRow("minutes, counting down") << 0 << 1 << 20 << 1200 << 20;
        QTest::newRow("seconds, counting down") << 1 << 1 << 90 << 90 << 90;
        // Counting up, the limit does not enter into the starting value.
        QTest::newRow("counting up starts at 0") << 0 << 0 << 20 << 0 << 0;
    }
    void clockCounts()
    {
        QFETCH(int, unitIsSeconds);
        QFETCH(int, countDown);
        QFETCH(int, limit);
        QFETCH(int, testCount);
        QFETCH(int, questionCount);
        Questionnaire qn = questionnaireOf(2);
        qn.QuestionnaireTimer.UnitIsSeconds = qint16(unitIsSeconds);
        qn.QuestionnaireTimer.CountDown = qint16(countDown);
        qn.QuestionnaireTimer.Limit = qint16(limit);
        // A question's clock counts seconds whatever its unit field says.
        qn.Questions[2].Timer.UnitIsSeconds = 0;
        qn.Questions[2].Timer.CountDown = qint16(countDown);
        qn.Questions[2].Timer.Limit = qint16(limit);
        RunState run;
        QVERIFY(InitTestSession(qn, run, 0, 0));
        QCOMPARE(run.QuestionnaireTimeCount, testCount);
        QCOMPARE(run.QuestionStates[2].TimeCount, questionCount);
        // Question 1 keeps the timer settings it was made with, and its count is 0.
        QCOMPARE(run.QuestionStates[1].TimeCount, 0);
    }

    void sectionFlagsFollowTheSections()
    {
        Questionnaire qn = questionnaireOf(1);
        qn.Sections.reset(1, 4);
        RunState run;
        // One flag that is set, against the five needed for bounds 1 to 4: the reset has to
        // correct both the length and the content.
        run.SectionIntroShown = {true};
        ResetSectionIntroFlags(qn, run);
        QCOMPARE(run.SectionIntroShown, QList<bool>(5, false));
    }
};

QTEST_GUILESS_MAIN(TestRunSetup)
#include "tst_runsetup.moc"
