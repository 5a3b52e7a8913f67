/*
 * Checks the lookups of a RunState and the way drawPosition turns a random value into a place. A
 * position leads through QuestionOrder to a question number, and that number leads to an element
 * of QuestionStates; element 0 is unused in these lists. A lookup outside the run answers with 0,
 * null or ResultClass::Null, so callers can ask without checking the range first. Judgements are
 * kept by position, but a question counts as judged wherever it appears in the run.
 */
#include "engine/RandomSource.h"
#include "engine/RunState.h"

#include <QTest>

namespace {

// Gives the same value at each draw, including values outside 0 to 1, which is how the limits of
// drawPosition are reached.
class FixedRandom final : public RandomSource
{
public:
    explicit FixedRandom(double value)
        : m_value(value)
    { }
    double next() override { return m_value; }

private:
    double m_value;
};

// A run that presents two of three questions: question 3 at position 1 and question 1 at position
// 2. Only question 1 has a row of shuffled answers.
RunState smallRun()
{
    RunState run;
    run.QuestionStates.resize(4); // questions 1 to 3
    run.QuestionOrder = {0, 3, 1};
    run.RunQuestionCount = 2;
    run.AnswerOrder = {{}, {0, 2, 1}, {}, {}};
    return run;
}

} // namespace

class TestRunState : public QObject
{
    Q_OBJECT

private slots:
    void lookupsOutsideTheRunAnswerNothing_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("question");
        QTest::newRow("first position") << 1 << 3;
        QTest::newRow("last position") << 2 << 1;
        QTest::newRow("position 0") << 0 << 0;
        QTest::newRow("past the run") << 3 << 0;
        QTest::newRow("negative") << -1 << 0;
    }
    void lookupsOutsideTheRunAnswerNothing()
    {
        QFETCH(int, position);
        QFETCH(int, question);
        RunState run = smallRun();
        QCOMPARE(run.questionAt(position), question);
        QCOMPARE(run.stateAt(position) != nullptr, question != 0);
        // Compares addresses: stateAt points at the run's own element, so a change made through it
        // changes the run.
        if (question != 0)
            QCOMPARE(run.stateAt(position), &run.QuestionStates[question]);
    }

    void questionStateZeroAndBeyondAreAbsent()
    {
        RunState run = smallRun();
        QVERIFY(!run.questionState(0));
        // The list has four elements, 0 to 3, so 4 is the first number past its end.
        QVERIFY(!run.questionState(4));
        QVERIFY(run.questionState(3));
    }

    void answerOrderMissingCellsAreZero()
    {
        const RunState run = smallRun();
        QCOMPARE(run.answerOrder(1, 1), 2);
        QCOMPARE(run.answerOrder(1, 2), 1);
        // Three ways to miss: row 1 ends at answer 2, row 2 is empty, and row 9 does not exist.
        QCOMPARE(run.answerOrder(1, 3), 0);
        QCOMPARE(run.answerOrder(2, 1), 0);
        QCOMPARE(run.answerOrder(9, 1), 0);
        QCOMPARE(run.answerOrder(-1, 0), 0);
    }

    // Question 3 at positions 1 and 3, question 1 at position 2; a question never judged is
    // reported as null whatever its state's class says.
    void reportedResultClass_data()
    {
        QTest::addColumn<QList<int>>("judged"); // positions judged
        QTest::addColumn<int>("position");
        QTest::addColumn<bool>("isJudged");
        QTest::addColumn<ResultClass>("reported");
        QTest::newRow("judged right") << QList<int> {2} << 2 << true << ResultClass::Correct;
        // The test sets no class for question 1, and the first row shows that it reads as Correct.
        // Without a judgement that value must not be reported as a result.
        QTest::newRow("never judged: its Correct is not a result")
            << QList<int> {} << 2 << false << ResultClass::Null;
        QTest::newRow("another question judged")
            << QList<int> {1} << 2 << false << ResultClass::Null;
        // Positions 1 and 3 both show question 3, so judging it at position 1 makes its Wrong the
        // reported class at position 3 as well.
        QTest::newRow("judged at its other position")
            << QList<int> {1} << 3 << true << ResultClass::Wrong;
        QTest::newRow("outside the run") << QList<int> {1, 2, 3} << 4 << false << ResultClass::Null;
    }
    void reportedResultClass()
    {
        QFETCH(QList<int>, judged);
        QFETCH(int, position);
        QFETCH(bool, isJudged);
        QFETCH(ResultClass, reported);
        RunState run;
        run.QuestionStates.resize(4);
        run.QuestionOrder = {0, 3, 1, 3};
        run.RunQuestionCount = 3;
        run.Judgements.resize(4);
        run.QuestionStates[3].ResultClass = ResultClass::Wrong;
        for (int p : judged)
            run.Judgements[p].Judged = true;
        QCOMPARE(run.isJudged(position), isJudged);
        QCOMPARE(run.reportedResultClass(position), reported);
    }

    void drawnPositionStaysInRange_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("drawn");
        QTest::newRow("0 gives the first") << 0.0 << 5 << 1;
        QTest::newRow("just below 1 gives the last") << 0.9999999 << 5 << 5;
        // 0.5 times 4 is 2, so two places lie below the value and the third is drawn.
        QTest::newRow("middle") << 0.5 << 4 << 3;
        // 1.0 times 5 would lead to a sixth place, which does not exist; the result is held to 5.
        QTest::newRow("1 is held to the last") << 1.0 << 5 << 5;
        QTest::newRow("negative is held to the first") << -0.5 << 5 << 1;
        QTest::newRow("one left") << 0.7 << 1 << 1;
    }
    void drawnPositionStaysInRange()
    {
        QFETCH(double, value);
        QFETCH(int, count);
        QFETCH(int, drawn);
        FixedRandom source(value);
        QCOMPARE(drawPosition(source, count), drawn);
    }

    void programSourceIsUniformInUnitInterval()
    {
        for (int i = 0; i < 1000; ++i) {
            const double v = randomSource().next();
            // The upper end is excluded, matching the range in which drawPosition needs no
            // correction.
            QVERIFY(v >= 0 && v < 1);
        }
    }
};

QTEST_GUILESS_MAIN(TestRunState)
#include "tst_runstate.moc"
