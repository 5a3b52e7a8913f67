/*
 * Checks the highest score a run can reach on a scale and the percentage made from it. Each row
 * describes questions by their result and item points, picks the positions the run presents, and
 * gives a score with the expected maximum and percent. The maximum adds up the best outcome of
 * each presented question, and the percentage is the score's share of it, held between 0 and 100.
 * A maximum of 0 or less counts as full.
 */
#include "EngineFakes.h"

#include "engine/MaximumScores.h"

#include <QTest>

namespace {

// Builds a question with points on scale 0 only. The result list is in the order right, wrong,
// null, and minAnswers raises the number of answers only when required is set.
QuestionRecord withPoints(QuestionType type, const QList<float> &result, const QList<float> &items,
                          int maxAnswers = 1, int minAnswers = 0, bool required = false)
{
    QuestionRecord q = makeQuestion(type, int(items.size()));
    // value() gives 0 for a missing entry, so a result list shorter than three is allowed.
    for (int c = 0; c < 3; ++c)
        q.ResultPoints(c, 0) = result.value(c);
    for (int i = 0; i < items.size(); ++i)
        q.AnswerPoints(i, 0) = items.at(i);
    q.MaxAnswers = qint16(maxAnswers);
    q.MinAnswers = qint16(minAnswers);
    q.Options[0] = required;
    return q;
}

// A run presenting the given positions of the questionnaire, with a score on scale 0.
RunState runOf(const QList<int> &order, float score)
{
    RunState run;
    // The leading 0 fills the unused entry, because run positions count from 1.
    run.QuestionOrder = QList<int> {0} + order;
    run.RunQuestionCount = int(order.size());
    run.ScaleScores = {score};
    return run;
}

} // namespace

// Makes the list usable as a test data column. The macro has to stand outside any namespace and
// before the first use of the type.
Q_DECLARE_METATYPE(QList<QuestionRecord>)

class TestMaximumScores : public QObject
{
    Q_OBJECT

private slots:
    void maximumAndPercent_data()
    {
        QTest::addColumn<QList<QuestionRecord>>("questions");
        QTest::addColumn<QList<int>>("order");
        QTest::addColumn<float>("score");
        QTest::addColumn<float>("maximum");
        QTest::addColumn<float>("percent");

        QList<QuestionRecord> tenTrueFalse;
        QList<int> tenPositions;
        for (int i = 0; i < 10; ++i) {
            tenTrueFalse.append(withPoints(QuestionType::TrueFalse, {1, 0, 0}, {0, 0}));
            tenPositions.append(i + 1);
        }
        QTest::newRow("ten true/false, score 7")
            << tenTrueFalse << tenPositions << 7.0f << 10.0f << 70.0f;
        QTest::newRow("all zero is full whatever the score")
            << QList<QuestionRecord> {withPoints(QuestionType::MultipleChoice, {0, 0, 0}, {0, 0})}
            << QList<int> {1} << -3.0f << 0.0f << 100.0f;
        QTest::newRow("single choice: best result and best item")
            << QList<QuestionRecord> {withPoints(QuestionType::MultipleChoice, {1, -1, 0},
                                                 {0, 0, 2, 0})}
            << QList<int> {1} << 1.5f << 3.0f << 50.0f;
        // The best result gives 1 and the two best items 3 and 2, together 6, so a score of 3 is
        // 50 percent.
        QTest::newRow("two answers: the two best items") << QList<QuestionRecord> {withPoints(
            QuestionType::MultipleChoice, {1, -1, 0}, {3, -1, 2, 0.5f}, 2)}
                                                         << QList<int> {1} << 3.0f << 6.0f << 50.0f;
        // Five answers are allowed but only two items exist, so the maximum stops at 1 + 2 = 3.
        QTest::newRow("more answers allowed than there are")
            << QList<QuestionRecord> {withPoints(QuestionType::MultipleChoice, {0, 0, 0}, {1, 2},
                                                 5)}
            << QList<int> {1} << 1.5f << 3.0f << 50.0f;
        QTest::newRow("score below 0 gives 0")
            << QList<QuestionRecord> {withPoints(QuestionType::TrueFalse, {10, 0, 0}, {0})}
            << QList<int> {1} << -4.0f << 10.0f << 0.0f;
        QTest::newRow("score above the maximum gives 100")
            << QList<QuestionRecord> {withPoints(QuestionType::TrueFalse, {10, 0, 0}, {0})}
            << QList<int> {1} << 12.0f << 10.0f << 100.0f;
        // Answering costs at least 1 point, but no answer is required, so leaving the question
        // empty gives the higher total of 0.
        QTest::newRow("negative cloze: the minimum is higher")
            << QList<QuestionRecord> {withPoints(QuestionType::Cloze, {0, 0, 0}, {-1, -2})}
            << QList<int> {1} << -1.0f << 0.0f << 100.0f;
        // Two answers give -5 - 1 - 2 = -8 and the required three give -11. The higher total, -8,
        // is the maximum, and being negative it counts as full.
        QTest::newRow("negative maximum is full") << QList<QuestionRecord> {withPoints(
            QuestionType::MultipleChoice, {-5, -5, -5}, {-1, -2, -3}, 2, 3, true)}
                                                  << QList<int> {1} << -9.0f << -8.0f << 100.0f;
        // The two best items would give 5, but three required answers give 1 + 2 + 3 = 6, and the
        // larger total is used.
        QTest::newRow("required answers raise the minimum above the maximum")
            << QList<QuestionRecord> {withPoints(QuestionType::MultipleChoice, {0, 0, 0}, {1, 2, 3},
                                                 2, 3, true)}
            << QList<int> {1} << 3.0f << 6.0f << 50.0f;
        // Only the best item counts for each question: 1 + 3 and 1 + 4 make 9.
        QTest::newRow("open answer and image: one best item")
            << QList<QuestionRecord> {withPoints(QuestionType::OpenAnswer, {1, 0, 0}, {2, 3}),
                                      withPoints(QuestionType::ImageAreas, {1, 0, 0}, {1, 4})}
            << QList<int> {1, 2} << 4.5f << 9.0f << 50.0f;
        // The run presents positions 3 and 1, worth 2 each. The 8 points of question 2 stay out,
        // so the maximum is 4 and not 12.
        QTest::newRow("only the questions of the run")
            << QList<QuestionRecord> {withPoints(QuestionType::TrueFalse, {2, 0, 0}, {0}),
                                      withPoints(QuestionType::TrueFalse, {8, 0, 0}, {0}),
                                      withPoints(QuestionType::TrueFalse, {2, 0, 0}, {0})}
            << QList<int> {3, 1} << 1.0f << 4.0f << 25.0f;
        // The sum follows the entries in the run's order, not the distinct questions, so position
        // 1 adds its 2 points twice.
        QTest::newRow("a question listed twice counts twice")
            << QList<QuestionRecord> {withPoints(QuestionType::TrueFalse, {2, 0, 0}, {0})}
            << QList<int> {1, 1} << 1.0f << 4.0f << 25.0f;
    }
    void maximumAndPercent()
    {
        QFETCH(QList<QuestionRecord>, questions);
        QFETCH(QList<int>, order);
        QFETCH(float, score);
        QFETCH(float, maximum);
        QFETCH(float, percent);
        const Questionnaire qn = makeQuestionnaire(questions);
        const RunState run = runOf(order, score);
        QCOMPARE(MaximumScaleScore(qn, run, 0), maximum);
        QCOMPARE(GetCategoryScorePercent(qn, run, 0), percent);
    }

    // A scale the point tables do not reach has nothing to gain: full.
    void scaleBeyondThePointTables()
    {
        const Questionnaire qn
            = makeQuestionnaire({withPoints(QuestionType::TrueFalse, {1, 0, 0}, {1})});
        RunState run = runOf({1}, 0);
        // Scale 2 has a score but no points to earn, and scale 7 lies past the end of this list as
        // well. Both must give 100 instead of reading outside the tables.
        run.ScaleScores = {0, 0, 5};
        QCOMPARE(GetCategoryScorePercent(qn, run, 2), 100.0f);
        QCOMPARE(GetCategoryScorePercent(qn, run, 7), 100.0f);
    }
};

QTEST_GUILESS_MAIN(TestMaximumScores)
#include "tst_maximumscores.moc"
