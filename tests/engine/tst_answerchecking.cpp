#include "EngineFakes.h"

#include "engine/AnswerChecking.h"
#include "engine/AnswerStrings.h"
#include "engine/MaximumScores.h"

#include <QTest>

// A reference table worked out by hand from the rules of judging, scoring and the maximum:
// each row is a run of one question on two scales, judged silently.
//
// Every question below gets the result points (right, wrong, null) = (2, -1, 0) on scale 0 and
// (1, 0, 0.5) on scale 1; item points are given per question.

namespace {

void standardPoints(QuestionRecord &q, const QList<float> &items0, const QList<float> &items1 = {})
{
    q.ResultPoints(0, 0) = 2;
    q.ResultPoints(1, 0) = -1;
    q.ResultPoints(2, 0) = 0;
    q.ResultPoints(0, 1) = 1;
    q.ResultPoints(1, 1) = 0;
    q.ResultPoints(2, 1) = 0.5;
    for (int i = 0; i < items0.size(); ++i)
        q.AnswerPoints(i, 0) = items0.at(i);
    for (int i = 0; i < items1.size(); ++i)
        q.AnswerPoints(i, 1) = items1.at(i);
}

// Single choice, key 0110: maximum 2 on scale 0, 2 on scale 1.
QuestionRecord singleChoice()
{
    QuestionRecord q = makeQuestion(QuestionType::MultipleChoice, 4, 2);
    q.MinAnswers = 1;
    q.MaxAnswers = 1;
    q.AnswerKey = QStringLiteral("0110");
    standardPoints(q, {0, 0, 0, 0}, {0, 1, 1, 0});
    return q;
}

// Up to two answers, key 0110, items 3, -1, 2, 0.5: maximum 2 + 3 + 2 = 7.
QuestionRecord multipleChoice()
{
    QuestionRecord q = makeQuestion(QuestionType::MultipleChoice, 4, 2);
    q.MinAnswers = 0;
    q.MaxAnswers = 2;
    q.AnswerKey = QStringLiteral("0110");
    standardPoints(q, {3, -1, 2, 0.5});
    return q;
}

// Accepted answers with items 1 and 0.5 (one item for a single accepted answer): maximum 3.
QuestionRecord openAnswer(int accepted = 2, bool caseSensitive = false, bool exact = false,
                          bool wildcards = false)
{
    QuestionRecord q = makeQuestion(QuestionType::OpenAnswer, accepted, 2);
    q.MatchOptions = {caseSensitive, exact, wildcards};
    standardPoints(q, accepted == 2 ? QList<float> {1, 0.5} : QList<float> {1});
    return q;
}

QuestionRecord toleranceAnswer(int inputKind = 1)
{
    QuestionRecord q = openAnswer(1);
    q.InputKind = qint16(inputKind);
    q.ValidateInput = 1;
    q.InputLimits = {0, 100, 0.5f};
    return q;
}

// Key 1221, one point per statement: maximum 6.
QuestionRecord trueFalse(bool shuffled = false)
{
    QuestionRecord q = makeQuestion(QuestionType::TrueFalse, 4, 2);
    q.AnswerKey = QStringLiteral("1221");
    q.ShuffleAnswers = shuffled ? 1 : 0;
    standardPoints(q, {1, 1, 1, 1});
    return q;
}

// Two items, key 0300 (item 1 on target 3, item 2 on none), items 1 and 2: maximum 5.
QuestionRecord matching(const QString &key = QStringLiteral("0300"))
{
    QuestionRecord q = makeQuestion(QuestionType::Matching, 2, 2);
    q.TargetCount = 3;
    q.AnswerKey = key;
    standardPoints(q, {1, 2});
    return q;
}

// Gap 1 typed (alfa, beta), gap 2 a choice whose key is 2 (gamma, delta), gap 3 typed with no
// alternatives; one point per gap: maximum 5.
QuestionRecord cloze()
{
    QuestionRecord q = makeQuestion(QuestionType::Cloze, 3, 2);
    q.ClozeChoiceMask = QStringLiteral("010");
    q.AnswerKey = QStringLiteral("000200");
    standardPoints(q, {1, 1, 1});
    return q;
}
const QStringList ClozeBlocks
    = {QStringLiteral("alfa\r\nbeta"), QStringLiteral("gamma\r\ndelta"), QString()};

// Two areas, two markers, key 01, items 1 and 2: maximum 2 + 2 = 4.
QuestionRecord imageAreas()
{
    QuestionRecord q = makeQuestion(QuestionType::ImageAreas, 2, 2);
    q.TypeData = imageTypeData({rect(0, 0, 50, 50), rect(80, 40, 200, 120)});
    q.MinAnswers = 0;
    q.MaxAnswers = 2;
    q.AnswerKey = QStringLiteral("01");
    standardPoints(q, {1, 2});
    return q;
}

const MarkerPosition Hidden = markerAt(false, 0, 0);
const MarkerPosition InArea0 = markerAt(true, 0, 0); // centre (8, 8)
const MarkerPosition InArea1 = markerAt(true, 1500, 900); // centre (108, 68)
const MarkerPosition Outside = markerAt(true, 4000, 2500);

QuestionRecord manual(QuestionRecord q, int mode = 1)
{
    q.CheckMode = qint16(mode);
    return q;
}

constexpr int NotJudged = -1;

} // namespace

Q_DECLARE_METATYPE(QuestionRecord)
Q_DECLARE_METATYPE(QList<MarkerPosition>)

class TestAnswerChecking : public QObject
{
    Q_OBJECT

private slots:
    void referenceTable_data()
    {
        QTest::addColumn<QuestionRecord>("question");
        QTest::addColumn<QString>("display"); // the answer in screen order
        QTest::addColumn<QList<int>>("answerOrder"); // shuffled questions only
        QTest::addColumn<QStringList>("accepted");
        QTest::addColumn<QStringList>("blocks");
        QTest::addColumn<QList<MarkerPosition>>("markers");
        QTest::addColumn<int>("manualClass");
        QTest::addColumn<float>("hintCost");
        QTest::addColumn<int>("resultClass");
        QTest::addColumn<float>("points0");
        QTest::addColumn<float>("points1");
        QTest::addColumn<float>("maximum0");
        QTest::addColumn<float>("percent0");
        QTest::addColumn<float>("percent1");

        const QList<int> none;
        const QStringList noText;
        const QList<MarkerPosition> noMarkers;
        const QStringList romaParigi = {QStringLiteral("Roma"), QStringLiteral("Parigi")};
        const QString timedOut = QStringLiteral("## (Tempo scaduto) ##");
        auto row = [&](const char *name, const QuestionRecord &q, const QString &display, int cls,
                       float p0, float p1, float max0, float pc0, float pc1) {
            QTest::newRow(name) << q << display << none << noText << noText << noMarkers << -1
                                << 0.0f << cls << p0 << p1 << max0 << pc0 << pc1;
        };

        // Single choice: any one of the correct answers is enough.
        row("single: one right of two", singleChoice(), QStringLiteral("0100"), 0, 2, 2, 2, 100,
            100);
        row("single: wrong", singleChoice(), QStringLiteral("1000"), 1, -1, 0, 2, 0, 0);
        row("single: null", singleChoice(), QStringLiteral("0000"), 2, 0, 0.5f, 2, 0, 25);
        row("single: timed out", singleChoice(), QStringLiteral("9999"), 1, -1, 0, 2, 0, 0);
        {
            QuestionRecord required = singleChoice();
            required.Options[0] = true;
            row("single: required left empty", required, QStringLiteral("0000"), 2, 0, 0.5f, 2, 0,
                25);
            QuestionRecord other = singleChoice();
            other.AnswerKey = QStringLiteral("0001");
            other.OtherAnswerIndex = 4;
            row("single: the other answer", other, QStringLiteral("0001"), 0, 2, 1, 2, 100, 50);
        }
        {
            QuestionRecord shuffled = singleChoice();
            shuffled.ShuffleAnswers = 1;
            // Author's answers 1..4 shown at 3, 1, 4, 2.
            QTest::newRow("single shuffled: screen 2 is answer 4")
                << shuffled << QStringLiteral("0100") << QList<int> {3, 1, 4, 2} << noText << noText
                << noMarkers << -1 << 0.0f << 1 << -1.0f << 0.0f << 2.0f << 0.0f << 0.0f;
            QTest::newRow("single shuffled: screen 1 is answer 2")
                << shuffled << QStringLiteral("1000") << QList<int> {3, 1, 4, 2} << noText << noText
                << noMarkers << -1 << 0.0f << 0 << 2.0f << 2.0f << 2.0f << 100.0f << 100.0f;
        }

        // Several answers: only the key itself is right, marked items earn all the same.
        row("multiple: the key", multipleChoice(), QStringLiteral("0110"), 0, 3, 1, 7, 300.0f / 7,
            100);
        row("multiple: part of the key", multipleChoice(), QStringLiteral("0100"), 1, -2, 0, 7, 0,
            0);
        row("multiple: wrong earns its items", multipleChoice(), QStringLiteral("1100"), 1, 1, 0, 7,
            100.0f / 7, 0);
        row("multiple: everything marked", multipleChoice(), QStringLiteral("1111"), 1, 3.5f, 0, 7,
            50, 0);
        QTest::newRow("multiple: the key after a hint costing 0.5")
            << multipleChoice() << QStringLiteral("0110") << none << noText << noText << noMarkers
            << -1 << -0.5f << 0 << 3.0f << 1.0f << 7.0f << 250.0f / 7 << 100.0f;

        // Open answers.
        auto open = [&](const char *name, const QuestionRecord &q, const QStringList &accepted,
                        const QString &answer, int cls, float p0, float max0, float pc0) {
            const float p1 = cls == 0 ? 1 : cls == 1 ? 0 : 0.5f;
            QTest::newRow(name) << q << answer << none << accepted << noText << noMarkers << -1
                                << 0.0f << cls << p0 << p1 << max0 << pc0 << p1 * 100;
        };
        open("open: trimmed, any case", openAnswer(), romaParigi, QStringLiteral("roma."), 0, 3, 3,
             100);
        open("open: wrong", openAnswer(), romaParigi, QStringLiteral("Milano"), 1, -1, 3, 0);
        open("open: empty is null", openAnswer(), romaParigi, QString(), 2, 0, 3, 0);
        open("open: timed out", openAnswer(), romaParigi, timedOut, 1, -1, 3, 0);
        open("open: exact text keeps the blank", openAnswer(2, true, true), romaParigi,
             QStringLiteral(" Roma"), 1, -1, 3, 0);
        const QStringList patterns = {QStringLiteral("R?MA"), QStringLiteral("*")};
        open("open: wildcards, both match", openAnswer(2, false, false, true), patterns,
             QStringLiteral("roma"), 0, 3.5f, 3, 100);
        open("open: wildcards, the asterisk", openAnswer(2, false, false, true), patterns,
             QStringLiteral("Milano"), 0, 2.5f, 3, 250.0f / 3);
        open("open: empty still tries the asterisk", openAnswer(2, false, false, true), patterns,
             QString(), 2, 0.5f, 3, 50.0f / 3);
        open("open: timed out beats the asterisk", openAnswer(2, false, false, true), patterns,
             timedOut, 1, -1, 3, 0);
        const QStringList digitPattern = {QStringLiteral("R#MA")};
        open("open: case-sensitive digit", openAnswer(1, true, false, true), digitPattern,
             QStringLiteral("R0MA"), 0, 3, 3, 100);
        open("open: case-sensitive small letters", openAnswer(1, true, false, true), digitPattern,
             QStringLiteral("r0ma"), 1, -1, 3, 0);
        const QStringList threeAndHalf = {QStringLiteral("3.5")};
        open("tolerance: bound included", toleranceAnswer(), threeAndHalf, QStringLiteral("4"), 0,
             3, 3, 100);
        open("tolerance: beyond", toleranceAnswer(), threeAndHalf, QStringLiteral("4.1"), 1, -1, 3,
             0);
        open("tolerance: comma reads 3", toleranceAnswer(), threeAndHalf, QStringLiteral("3,9"), 0,
             3, 3, 100);
        open("tolerance: leading point", toleranceAnswer(), {QStringLiteral("0.7")},
             QStringLiteral(".5"), 0, 3, 3, 100);
        open("tolerance: whole numbers compare exactly", toleranceAnswer(2), threeAndHalf,
             QStringLiteral("4"), 1, -1, 3, 0);
        open("tolerance: timed out", toleranceAnswer(), {QStringLiteral("0")}, timedOut, 1, -1, 3,
             0);

        // True/false: the answer must equal the key; every right statement earns.
        auto tf = [&](const char *name, const QString &answer, int cls, float p0, float pc0) {
            const float p1 = cls == 0 ? 1 : cls == 1 ? 0 : 0.5f;
            QTest::newRow(name) << trueFalse() << answer << none << noText << noText << noMarkers
                                << -1 << 0.0f << cls << p0 << p1 << 6.0f << pc0 << p1 * 100;
        };
        tf("true/false: right", QStringLiteral("1221"), 0, 6, 100);
        tf("true/false: one unanswered", QStringLiteral("1021"), 1, 2, 100.0f / 3);
        tf("true/false: null", QStringLiteral("0000"), 2, 0, 0);
        tf("true/false: timed out", QStringLiteral("9999"), 1, -1, 0);
        QTest::newRow("true/false shuffled: right")
            << trueFalse(true) << QStringLiteral("1122") << QList<int> {2, 3, 4, 1} << noText
            << noText << noMarkers << -1 << 0.0f << 0 << 6.0f << 1.0f << 6.0f << 100.0f << 100.0f;

        // Matching: key digits are the target, the answer's the list entry (target + 1).
        auto match = [&](const char *name, const QString &key, const QString &answer, int cls,
                         float p0, float pc0) {
            const float p1 = cls == 0 ? 1 : cls == 1 ? 0 : 0.5f;
            QTest::newRow(name) << matching(key) << answer << none << noText << noText << noMarkers
                                << -1 << 0.0f << cls << p0 << p1 << 5.0f << pc0 << p1 * 100;
        };
        match("matching: right", QStringLiteral("0300"), QStringLiteral("0401"), 0, 5, 100);
        match("matching: wrong target", QStringLiteral("0300"), QStringLiteral("0501"), 1, 1, 20);
        match("matching: nothing assigned", QStringLiteral("0300"), QStringLiteral("0101"), 2, 2,
              40);
        match("matching: nothing assigned, key none", QStringLiteral("0000"),
              QStringLiteral("0101"), 2, 3, 60);
        match("matching: timed out", QStringLiteral("0300"), QStringLiteral("9999"), 1, -1, 0);

        // Cloze.
        auto gaps = [&](const char *name, const QString &answer, int cls, float p0, float pc0) {
            const float p1 = cls == 0 ? 1 : cls == 1 ? 0 : 0.5f;
            QTest::newRow(name) << cloze() << answer << none << noText << ClozeBlocks << noMarkers
                                << -1 << 0.0f << cls << p0 << p1 << 5.0f << pc0 << p1 * 100;
        };
        gaps("cloze: every gap right", QStringLiteral("Beta\tdelta\tx"), 0, 5, 100);
        gaps("cloze: right, right, empty", QStringLiteral("alfa\tdelta\t"), 1, 1, 20);
        gaps("cloze: empty, right, right", QStringLiteral("\tdelta\tx"), 1, 1, 20);
        gaps("cloze: all empty", QStringLiteral("\t\t"), 2, 0, 0);
        gaps("cloze: wrong, empty, empty", QStringLiteral("omega\t\t"), 1, -1, 0);
        gaps("cloze: wrong choice", QStringLiteral("alfa\tgamma\tx"), 1, 1, 20);
        gaps("cloze: choice matching no alternative", QStringLiteral("alfa\tepsilon\tx"), 1, 1, 20);
        gaps("cloze: shorter answer leaves gaps empty", QStringLiteral("alfa"), 1, -1 + 1, 0);
        gaps("cloze: timed out", timedOut + QStringLiteral("\t"), 1, -1, 0);

        // Image areas: judged and scored from the question's own stored markers and areas.
        auto image = [&](const char *name, const QString &answer,
                         const QList<MarkerPosition> &markers, int cls, float p0, float pc0) {
            const float p1 = cls == 0 ? 1 : cls == 1 ? 0 : 0.5f;
            QTest::newRow(name) << imageAreas() << answer << none << noText << noText << markers
                                << -1 << 0.0f << cls << p0 << p1 << 4.0f << pc0 << p1 * 100;
        };
        image("image: right", QStringLiteral("01"), {Hidden, InArea1}, 0, 4, 100);
        image("image: both areas", QStringLiteral("11"), {InArea0, InArea1}, 1, 2, 50);
        image("image: nothing placed", QStringLiteral("00"), {Hidden, Hidden}, 2, 0, 0);
        image("image: two markers in one area", QStringLiteral("01"), {InArea1, InArea1}, 0, 6,
              100);
        image("image: timed out with a marker", QStringLiteral("99"), {Hidden, InArea1}, 1, -1, 0);
        image("image: only the second marker, outside", QStringLiteral("00"), {Hidden, Outside}, 1,
              -1, 0);

        // Judged by the respondent: the class chosen, the items the answer gives.
        QTest::newRow("manual: judged right")
            << manual(singleChoice()) << QStringLiteral("1000") << none << noText << noText
            << noMarkers << 0 << 0.0f << 0 << 2.0f << 1.0f << 2.0f << 100.0f << 50.0f;
        QTest::newRow("manual: judged null")
            << manual(singleChoice()) << QStringLiteral("0100") << none << noText << noText
            << noMarkers << 2 << 0.0f << 2 << 0.0f << 1.5f << 2.0f << 0.0f << 75.0f;
        QTest::newRow("never checked")
            << manual(singleChoice(), 2) << QStringLiteral("0100") << none << noText << noText
            << noMarkers << -1 << 0.0f << NotJudged << 0.0f << 0.0f << 2.0f << 0.0f << 0.0f;
    }
    void referenceTable()
    {
        QFETCH(QuestionRecord, question);
        QFETCH(QString, display);
        QFETCH(QList<int>, answerOrder);
        QFETCH(QStringList, accepted);
        QFETCH(QStringList, blocks);
        QFETCH(QList<MarkerPosition>, markers);
        QFETCH(int, manualClass);
        QFETCH(float, hintCost);
        QFETCH(int, resultClass);
        QFETCH(float, points0);
        QFETCH(float, points1);
        QFETCH(float, maximum0);
        QFETCH(float, percent0);
        QFETCH(float, percent1);

        const Questionnaire qn = makeQuestionnaire({question}, 2);
        RunState run;
        run.QuestionStates.resize(2);
        run.QuestionOrder = {0, 1};
        run.RunQuestionCount = 1;
        run.ScaleScores = {hintCost, 0};
        run.Judgements.resize(2);
        run.AnswerOrder
            = {{}, answerOrder.isEmpty() ? QList<int> {} : QList<int> {0} + answerOrder};
        QuestionState &state = run.QuestionStates[1];
        state.DisplayAnswer = display;
        state.Answer = GetAnswerString(qn, run, 1);
        state.AcceptedTexts = accepted;
        state.Score = hintCost;
        state.Markers = markers;
        for (int t = 0; t < markers.size(); ++t)
            state.MarkerData
                += MarkerGroup(t, markers.at(t).Visible, 0, markers.at(t).Left, markers.at(t).Top);

        FakeTextBlocks texts;
        texts.answerBlocks[1] = blocks;
        FakeDialogs dialogs;
        if (manualClass >= 0)
            dialogs.manualAnswers.enqueue(manualClass);
        EngineServices services;
        services.texts = &texts;
        services.dialogs = &dialogs;

        QVERIFY(CheckAnswer(qn, run, services, 1, false, true));
        if (resultClass == NotJudged) {
            QCOMPARE(run.ResultCounts, (std::array<int, 3> {0, 0, 0}));
            QCOMPARE(state.ResultClass, ResultClass::Correct);
        } else {
            QCOMPARE(int(state.ResultClass), resultClass);
            std::array<int, 3> counts {0, 0, 0};
            counts[std::size_t(resultClass)] = 1;
            QCOMPARE(run.ResultCounts, counts);
        }
        QCOMPARE(run.ScaleScores.at(0) - hintCost, points0);
        QCOMPARE(run.ScaleScores.at(1), points1);
        QCOMPARE(state.Score, run.ScaleScores.at(0));
        QCOMPARE(MaximumScaleScore(qn, run, 0), maximum0);
        QCOMPARE(GetCategoryScorePercent(qn, run, 0), percent0);
        QCOMPARE(GetCategoryScorePercent(qn, run, 1), percent1);
        QCOMPARE(dialogs.manualChecks.size(), question.CheckMode == 1 ? 1 : 0);
        QVERIFY(dialogs.feedbackBoxes.isEmpty() && dialogs.messageWindows.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestAnswerChecking)
#include "tst_answerchecking.moc"
