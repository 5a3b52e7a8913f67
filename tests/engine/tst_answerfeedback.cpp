/*
 * Tests what follows the judging of an answer: the wording of the feedback, the box or window that
 * shows it, the result objects that open, and the changes to counts and scores. A test builds a
 * one-question run, stores an answer in its state, calls CheckAnswer for a position and then reads
 * the fakes and the run. The score format and the correct-answer text are tested by direct calls
 * instead. The order matters: the answer, any hint cost and any scripted reply must be in place
 * before the check, because the check reads them and changes the run.
 */
#include "EngineFakes.h"

#include "engine/AnswerChecking.h"
#include "engine/AnswerFeedback.h"
#include "support/ScriptedMessageService.h"
#include "support/TestEnvironment.h"

#include <QTest>

namespace {

const QString CrLf = QStringLiteral("\r\n");
const QString Right = QStringLiteral("Complimenti, la risposta data è esatta.");
const QString Wrong = QStringLiteral("Mi dispiace, la risposta data non è esatta.");
const QString Null = QStringLiteral("La risposta data è considerata nulla.");
// Line breaks belong to the piece that carries them: Heading starts with one and ends with two,
// TimeUp ends with one, and the result sentences have none. The boxes are compared as exact
// strings, so moving a break from one piece to another changes the expected text of several rows.
const QString Heading = CrLf + QStringLiteral("La risposta esatta era:") + CrLf + CrLf;
const QString TimeUp = QStringLiteral("Il tempo massimo è scaduto.") + CrLf;

// One question of a run with its texts and windows.
struct FeedbackRun
{
    Questionnaire questionnaire;
    RunState run;
    FakeTextBlocks texts;
    FakeDialogs dialogs;
    FakeObjectWindows objects;
    // Holds pointers to the three fakes declared above, so a FeedbackRun has to stay where it was
    // built. The pointers in a copy would still lead to the fakes of the first object.
    EngineServices services;

    explicit FeedbackRun(const QuestionRecord &question, const QStringList &blocks = {},
                         const QList<int> &answerOrder = {})
        : questionnaire(makeQuestionnaire({question}))
    {
        // Questions and positions count from 1 and index 0 is filler. One question therefore needs
        // two states and two judgements, and position 1 leads to question 1.
        run.QuestionStates.resize(2);
        run.QuestionOrder = {0, 1};
        run.RunQuestionCount = 1;
        run.ScaleScores = {0};
        run.Judgements.resize(2);
        // The outer list is indexed by question and the inner one by answer, both from 1. An order
        // of {2, 3, 1} is stored as {0, 2, 3, 1}, while no order gives an empty list.
        run.AnswerOrder
            = {{}, answerOrder.isEmpty() ? QList<int> {} : QList<int> {0} + answerOrder};
        texts.answerBlocks[1] = blocks;
        services.texts = &texts;
        services.dialogs = &dialogs;
        services.objects = &objects;
    }
    QuestionState &state() { return run.QuestionStates[1]; }
    // Stores the answer directly, without a question window. Both forms get the same text, which
    // is right as long as the answers are not shuffled; a shuffled question would need two
    // different strings.
    void answer(const QString &text)
    {
        state().Answer = text;
        state().DisplayAnswer = text;
    }
    // Builds the text without judging anything, so the key, the blocks and the answer order decide
    // the result and the stored answer can stay empty.
    QString correctAnswer() { return BuildCorrectAnswerText(questionnaire, run, &texts, 1); }
};

// Single choice, key 0100, 1.5 points when right.
QuestionRecord feedbackQuestion(bool result, bool correct, bool score)
{
    QuestionRecord q = makeQuestion(QuestionType::MultipleChoice, 3);
    q.MinAnswers = q.MaxAnswers = 1;
    // The key marks the second of three answers: "010" is right, "100" is wrong and "000" counts
    // as null because nothing is marked.
    q.AnswerKey = QStringLiteral("010");
    // The first index is the result class (0 right, 1 wrong) and the second the score scale. No
    // points are set here for the null class, and the tests expect 0 for it.
    q.ResultPoints(0, 0) = 1.5f;
    q.ResultPoints(1, 0) = -0.5f;
    // The same flag fills the three entries, so a test can switch a part on or off without caring
    // which class its answer falls into.
    q.ShowResultText = {result, result, result};
    q.ShowCorrectAnswer = {correct, correct, correct};
    q.ShowScoreGained = score;
    return q;
}

// With the key "010" the correct answer is Roma, the text expected after the heading.
const QStringList ThreeAnswers
    = {QStringLiteral("Torino"), QStringLiteral("Roma"), QStringLiteral("Napoli")};

} // namespace

// Qt Test runs the private slots and calls a test once for each row of the slot that has the same
// name plus _data. The tests that use a run build a new one per row, so no count or score passes
// from one row to the next.
class TestAnswerFeedback : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { prepareTestEnvironment(); }

    void scoreInItalian_data()
    {
        QTest::addColumn<double>("score");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << 2.0 << QStringLiteral("2");
        QTest::newRow("half") << 1.5 << QStringLiteral("1,5");
        QTest::newRow("negative half") << -0.5 << QStringLiteral("-0,5");
        // The value is 1.25 units of the fifth decimal and rounds to 1 unit, which gives 0,00001.
        QTest::newRow("five decimals, halves to even") << 0.0000125 << QStringLiteral("0,00001");
        // Widening the float 1.1f to double gives about 1.10000002, and the rounding to five
        // decimals removes the extra digits.
        QTest::newRow("float noise dropped") << double(1.1f) << QStringLiteral("1,1");
        QTest::newRow("no grouping") << 12345.25 << QStringLiteral("12345,25");
        // The value is a tenth of a unit of the fifth decimal and rounds to zero. The minus sign
        // must go with it, so that a user does not read "-0".
        QTest::newRow("zero") << -0.000001 << QStringLiteral("0");
    }
    void scoreInItalian()
    {
        QFETCH(double, score);
        QFETCH(QString, text);
        QCOMPARE(FormatFeedbackScore(score), text);
    }

    // The standard box: T, R, C, P and S in that order, each part only when it is wanted.
    void feedbackText_data()
    {
        QTest::addColumn<bool>("result");
        QTest::addColumn<bool>("correct");
        QTest::addColumn<bool>("score");
        QTest::addColumn<bool>("expired");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("text");
        const QString line = Heading + QStringLiteral("Roma");
        QTest::newRow("right, sentence only")
            << true << false << false << false << QStringLiteral("010") << Right;
        QTest::newRow("wrong with the correct answer")
            << true << true << false << false << QStringLiteral("100") << Wrong + line;
        // The null class has no points, yet its score line is still shown with 0. A blank line
        // separates it from the correct answer above.
        QTest::newRow("null with everything")
            << true << true << true << false << QStringLiteral("000")
            << Null + line + CrLf + CrLf + QStringLiteral("Il punteggio ottenuto è 0.");
        // The two line breaks before the score line are separators. They appear when some text
        // comes first and are left out when the score is the whole message.
        QTest::newRow("score line alone has no blank line")
            << false << false << true << false << QStringLiteral("010")
            << QStringLiteral("Il punteggio ottenuto è 1,5.");
        QTest::newRow("time-out, sentence and score")
            << true << false << true << true << QStringLiteral("100")
            << TimeUp + Wrong + CrLf + CrLf + QStringLiteral("Il punteggio ottenuto è -0,5.");
        // The text begins with a line break although nothing comes before it, because that break
        // is part of the heading and not a separator like the one before the score.
        QTest::newRow("correct answer without sentence")
            << false << true << false << false << QStringLiteral("100") << line;
    }
    void feedbackText()
    {
        QFETCH(bool, result);
        QFETCH(bool, correct);
        QFETCH(bool, score);
        QFETCH(bool, expired);
        QFETCH(QString, answer);
        QFETCH(QString, text);
        // Must exist before CheckAnswer runs, since the box texts are read back from it
        // afterwards.
        ScriptedMessages boxes;
        FeedbackRun r(feedbackQuestion(result, correct, score), ThreeAnswers);
        r.answer(answer);
        // The 1 is the position in the run. The next argument says that the time ran out, and the
        // last one asks for a silent check, which would show no feedback.
        CheckAnswer(r.questionnaire, r.run, r.services, 1, expired, false);
        // Comparing with a list of one text also proves that exactly one box was shown.
        QCOMPARE(boxes->texts(), QStringList {text});
        QCOMPARE(boxes->shown.at(0).request.icon, MessageIcon::Information);
        // Built-in sentences go through the message service. The feedback box of the dialogs is
        // kept for a sentence set in the questionnaire.
        QVERIFY(r.dialogs.feedbackBoxes.isEmpty());
    }

    // Block 5 follows every check, then the block of the class: 2 right, 4 wrong, 3 null.
    void nothingWantedShowsNoBoxButTheBlocks_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("classBlock");
        QTest::newRow("right") << QStringLiteral("010") << QStringLiteral("Se esatta");
        QTest::newRow("wrong") << QStringLiteral("100") << QStringLiteral("Se errata");
        QTest::newRow("null") << QStringLiteral("000") << QStringLiteral("Se nulla");
    }
    void nothingWantedShowsNoBoxButTheBlocks()
    {
        QFETCH(QString, answer);
        QFETCH(QString, classBlock);
        ScriptedMessages boxes;
        FeedbackRun r(feedbackQuestion(false, false, false), ThreeAnswers);
        // The four blocks have different texts and are all filled in for every row, so a block
        // chosen for the wrong class, or shown in the wrong order, makes the comparison fail.
        r.texts.messageBlocks[1][5] = QStringLiteral("Dopo ogni verifica");
        r.texts.messageBlocks[1][2] = QStringLiteral("Se esatta");
        r.texts.messageBlocks[1][3] = QStringLiteral("Se nulla");
        r.texts.messageBlocks[1][4] = QStringLiteral("Se errata");
        r.answer(answer);
        CheckAnswer(r.questionnaire, r.run, r.services, 1, false, false);
        QVERIFY(boxes->shown.isEmpty());
        QCOMPARE(r.dialogs.messageWindows,
                 (QStringList {QStringLiteral("Dopo ogni verifica"), classBlock}));
    }

    // The questionnaire's own sentence goes to the feedback box with the plain parts around it;
    // one with no visible character falls back to the built-in sentence.
    void customSentence()
    {
        ScriptedMessages boxes;
        FeedbackRun r(feedbackQuestion(true, false, true), ThreeAnswers);
        // Entry 0 replaces the sentence for a right answer and entry 1 the one for a wrong answer.
        // The second holds RTF markup but no text to show, so testing the string for emptiness
        // would not be enough to trigger the fallback.
        r.questionnaire.QuestionnaireTexts.Messages[0] = QStringLiteral("{\\rtf1 Bravo!}");
        r.questionnaire.QuestionnaireTexts.Messages[1] = QStringLiteral("{\\rtf1}");
        r.answer(QStringLiteral("010"));
        CheckAnswer(r.questionnaire, r.run, r.services, 1, true, false);
        // The bars separate the three parts given to the box: plain text before, the RTF sentence,
        // plain text after. The time-out line and the score therefore stay outside the markup.
        QCOMPARE(r.dialogs.feedbackBoxes,
                 QStringList {TimeUp + QStringLiteral("|{\\rtf1 Bravo!}|") + CrLf + CrLf
                              + QStringLiteral("Il punteggio ottenuto è 1,5.")});
        QVERIFY(boxes->shown.isEmpty());

        r.answer(QStringLiteral("100"));
        CheckAnswer(r.questionnaire, r.run, r.services, 1, false, false);
        // The same position is judged a second time, so the earlier 1.5 points are taken back
        // first: 1.5 - 1.5 - 0.5 leaves -0.5, not 1.
        QCOMPARE(
            boxes->texts(),
            QStringList {Wrong + CrLf + CrLf + QStringLiteral("Il punteggio ottenuto è -0,5.")});
    }

    // The score line holds the hint costs taken before the check.
    void scoreLineCountsHints()
    {
        ScriptedMessages boxes;
        FeedbackRun r(feedbackQuestion(false, false, true), ThreeAnswers);
        // A hint cost is already in the score when the check starts, and the check adds to it:
        // -0.25 + 1.5 = 1.25.
        r.state().Score = -0.25f;
        r.answer(QStringLiteral("010"));
        CheckAnswer(r.questionnaire, r.run, r.services, 1, false, false);
        QCOMPARE(boxes->texts(), QStringList {QStringLiteral("Il punteggio ottenuto è 1,25.")});
    }

    void correctAnswerLines_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QStringList>("blocks");
        QTest::addColumn<QList<int>>("answerOrder");
        QTest::addColumn<QString>("lines");
        const QString sixty = QString(60, u'x');
        // Answers 2 and 4 are correct. On screen they stand in places 3 and 1, so listing them by
        // screen place would give d before b; the expected text keeps b first.
        QTest::newRow("choice in the author's order, shuffled")
            << 1 << QStringLiteral("0101")
            << QStringList {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"),
                            QStringLiteral("d")}
            << QList<int> {4, 3, 2, 1} << QStringLiteral("b") + CrLf + QStringLiteral("d");
        // A choice text of 60 characters keeps its first 50 and gets three dots. The limit is not
        // shared by the open answers and true/false statements below, which appear in full.
        QTest::newRow("long choice text is cut")
            << 1 << QStringLiteral("1") << QStringList {sixty} << QList<int> {}
            << QString(50, u'x') + QStringLiteral("...");
        QTest::newRow("open answers are not cut")
            << 2 << QString() << QStringList {sixty, QStringLiteral("Roma")} << QList<int> {}
            << sixty + CrLf + QStringLiteral("Roma");
        // The order gives the screen place of each statement: the first is shown second, the
        // second third and the third first. Key digit 1 takes the label V and 2 the label F, while
        // 0 gets three blanks, as wide as "V) ", to keep the texts aligned.
        QTest::newRow("true/false in screen order")
            << 3 << QStringLiteral("120")
            << QStringList {QStringLiteral("uno"), QStringLiteral("due"), sixty}
            << QList<int> {2, 3, 1}
            << QStringLiteral("   ") + sixty + CrLf + QStringLiteral("V) uno") + CrLf
                + QStringLiteral("F) due");
        // The key holds two digits per item. 02 names the second target, Parigi, and 00 means that
        // the item has no partner, shown as a question mark.
        QTest::newRow("matching with a target and none")
            << 4 << QStringLiteral("0200")
            << QStringList {QStringLiteral("Tevere"), QStringLiteral("Senna")} << QList<int> {}
            << QStringLiteral("Parigi - Tevere") + CrLf + QStringLiteral("? - Senna");
        // Code 09 is beyond the two target names, so the name stays empty and the line still
        // appears. This differs from 00, which gives the question mark.
        QTest::newRow("matching target beyond the names")
            << 4 << QStringLiteral("09") << QStringList {QStringLiteral("Po")} << QList<int> {}
            << QStringLiteral(" - Po");
        // Gap 1 is typed, so the lines of its block are accepted answers and are joined with
        // commas. Gap 2 is a choice, so code 02 picks the second line of its block, delta.
        QTest::newRow("cloze typed and choice gaps")
            << 5 << QStringLiteral("0002")
            << QStringList {QStringLiteral("alfa\r\nbeta"), QStringLiteral("gamma\r\ndelta")}
            << QList<int> {} << QStringLiteral("1. alfa, beta") + CrLf + QStringLiteral("2. delta");
        // Code 00 picks no line, and a single blank takes the place of the text after "2. ".
        QTest::newRow("cloze choice without key")
            << 5 << QStringLiteral("0000") << QStringList {QStringLiteral("a"), QStringLiteral("b")}
            << QList<int> {} << QStringLiteral("1. a") + CrLf + QStringLiteral("2.  ");
        QTest::newRow("no line applies")
            << 1 << QStringLiteral("000")
            << QStringList {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}
            << QList<int> {} << QString();
    }
    void correctAnswerLines()
    {
        QFETCH(int, type);
        QFETCH(QString, key);
        QFETCH(QStringList, blocks);
        QFETCH(QList<int>, answerOrder);
        QFETCH(QString, lines);
        QuestionRecord q = makeQuestion(QuestionType(type), int(blocks.size()));
        q.AnswerKey = key;
        // The order counts only when shuffling is switched on, so both are set together.
        q.ShuffleAnswers = answerOrder.isEmpty() ? 0 : 1;
        // One set of type data serves all the rows: V and F are labels 1 and 3, the target names
        // are separated by a tab, and the mask has one digit per gap, 0 for typed and 1 for
        // choice.
        q.ChoiceLabels = {QString(), QStringLiteral("V"), QString(), QStringLiteral("F")};
        q.TypeData = QStringLiteral("Roma\tParigi");
        q.ClozeChoiceMask = QStringLiteral("01");
        FeedbackRun r(q, blocks, answerOrder);
        QCOMPARE(r.correctAnswer(), lines);
    }

    // Result objects fit the class by their placement and open before the feedback.
    void resultObjects_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("suppressed");
        QTest::addColumn<QStringList>("opened");
        // Placements 0, 1 and 2 fit right, wrong and null, 3 fits both wrong and null, and 4 fits
        // any class. Placement 5 belongs to no result, so domanda.png must not open in any row.
        QTest::newRow("right") << QStringLiteral("010") << false
                               << QStringList {QStringLiteral("1:0:giusto.png"),
                                               QStringLiteral("1:4:sempre.wav")};
        QTest::newRow("wrong") << QStringLiteral("100") << false
                               << QStringList {QStringLiteral("1:1:errato.png"),
                                               QStringLiteral("1:3:nonok.png"),
                                               QStringLiteral("1:4:sempre.wav")};
        QTest::newRow("null") << QStringLiteral("000") << false
                              << QStringList {QStringLiteral("1:2:nullo.png"),
                                              QStringLiteral("1:3:nonok.png"),
                                              QStringLiteral("1:4:sempre.wav")};
        QTest::newRow("suppressed") << QStringLiteral("010") << true << QStringList {};
    }
    void resultObjects()
    {
        QFETCH(QString, answer);
        QFETCH(bool, suppressed);
        QFETCH(QStringList, opened);
        ScriptedMessages boxes;
        QuestionRecord q = feedbackQuestion(false, false, false);
        q.ObjectPrompt.SuppressObjects = suppressed ? 1 : 0;
        const QStringList files = {QStringLiteral("giusto.png"),
                                   QStringLiteral("errato.png"),
                                   QStringLiteral("nullo.png"),
                                   QStringLiteral("nonok.png"),
                                   QStringLiteral("sempre.wav"),
                                   QStringLiteral("domanda.png"),
                                   QString()};
        q.Objects.reset(0, int(files.size()) - 1);
        for (int i = 0; i < files.size(); ++i) {
            q.Objects[i].FileName = files.at(i);
            // The last object has no file name but gets placement 4, which fits every class. It
            // would turn up in each row if objects without a name were not skipped.
            q.Objects[i].Placement = qint16(i == 6 ? 4 : i);
        }
        FeedbackRun r(q, ThreeAnswers);
        r.answer(answer);
        CheckAnswer(r.questionnaire, r.run, r.services, 1, false, false);
        QCOMPARE(r.objects.opened, opened);
        CheckAnswer(r.questionnaire, r.run, r.services, 1, false, true);
        QCOMPARE(r.objects.opened, opened); // silent: no objects
    }

    // Leaving a question again replaces its position's judgement: counts never pass the number
    // of positions and the score never passes what one judgement gives.
    void judgingAgainReplacesThePositionsJudgement()
    {
        ScriptedMessages boxes;
        QuestionRecord q = feedbackQuestion(true, false, false);
        // The bounds are classes 0 to 2 and scales 0 to 1. The points of scale 0 are written again
        // after the reset.
        q.ResultPoints.reset(0, 2, 0, 1);
        q.ResultPoints(0, 0) = 1.5f;
        q.ResultPoints(1, 0) = -0.5f;
        q.ResultPoints(0, 1) = 3;
        q.AnswerPoints.reset(0, 2, 0, 1);
        // The second answer is worth 2 on scale 1, on top of the 3 for the right class, so both
        // point tables take part in the replacement.
        q.AnswerPoints(1, 1) = 2;
        FeedbackRun r(q, ThreeAnswers);
        r.questionnaire.ScoreScales.reset(0, 1);
        r.run.ScaleScores = {0, 0};
        r.state().Score = -0.25f; // a hint taken before, which stays
        r.run.ScaleScores[0] = -0.25f;

        r.answer(QStringLiteral("010"));
        CheckAnswer(r.questionnaire, r.run, r.services, 1, false, false);
        CheckAnswer(r.questionnaire, r.run, r.services, 1, false, false);
        QCOMPARE(r.run.ResultCounts, (std::array<int, 3> {1, 0, 0}));
        // Scale 0 is -0.25 + 1.5 = 1.25 and scale 1 is 3 + 2 = 5, the same after two checks as
        // after one. The fractions used are exact in binary, so the floats can be compared
        // directly.
        QCOMPARE(r.run.ScaleScores, (QList<float> {1.25f, 5.0f}));
        QCOMPARE(r.state().Score, 1.25f);

        r.answer(QStringLiteral("100"));
        CheckAnswer(r.questionnaire, r.run, r.services, 1, false, false);
        QCOMPARE(r.run.ResultCounts, (std::array<int, 3> {0, 1, 0}));
        // The earlier points are taken back on both scales before the new ones are added: scale 0
        // becomes -0.25 - 0.5 = -0.75 and scale 1 returns to 0. The hint cost is not part of the
        // judgement and survives.
        QCOMPARE(r.run.ScaleScores, (QList<float> {-0.75f, 0.0f}));
        QCOMPARE(r.state().Score, -0.75f);
        QCOMPARE(boxes->texts(), (QStringList {Right, Right, Wrong})); // shown each time
    }

    // Two positions sharing one question are two judgements.
    void twoPositionsOfOneQuestionCountTwice()
    {
        ScriptedMessages boxes;
        FeedbackRun r(feedbackQuestion(false, false, false), ThreeAnswers);
        // Positions 1 and 2 both lead to question 1. Judgements are kept per position, so the list
        // grows to three entries, while the single question state is shared.
        r.run.QuestionOrder = {0, 1, 1};
        r.run.RunQuestionCount = 2;
        r.run.Judgements.resize(3);
        r.answer(QStringLiteral("010"));
        CheckAnswer(r.questionnaire, r.run, r.services, 1, false, true);
        CheckAnswer(r.questionnaire, r.run, r.services, 2, false, true);
        QCOMPARE(r.run.ResultCounts, (std::array<int, 3> {2, 0, 0}));
        // Each position adds its own 1.5 points; replacing by question instead of by position
        // would leave 1.5.
        QCOMPARE(r.run.ScaleScores.at(0), 3.0f);
    }

    // Point tables with missing cells count them as 0.
    void missingPointCellsCountAsZero()
    {
        QuestionRecord q = makeQuestion(QuestionType::MultipleChoice, 4);
        q.AnswerKey = QStringLiteral("1111");
        q.ResultPoints.reset(0, 0, 0, 0); // only the right class on scale 0
        q.ResultPoints(0, 0) = 1;
        q.AnswerPoints.reset(0, 1, 0, 0); // only items 0 and 1
        q.AnswerPoints(0, 0) = 1;
        q.AnswerPoints(1, 0) = 1;
        FeedbackRun r(q);
        // Three scales are in use while both point tables stop at scale 0, so scales 1 and 2 have
        // no cells at all.
        r.questionnaire.ScoreScales.reset(0, 2);
        r.run.ScaleScores = {0, 0, 0};
        r.answer(QStringLiteral("1111"));
        CheckAnswer(r.questionnaire, r.run, r.services, 1, false, true);
        // One point for the right class and one each for answers 1 and 2 make 3. Answers 3 and 4
        // are marked too but lie outside the table.
        QCOMPARE(r.run.ScaleScores, (QList<float> {3, 0, 0}));
        // Nothing is marked, so the class is null, which has no row in the table. The earlier 3
        // points are taken back and nothing replaces them.
        r.answer(QStringLiteral("0000"));
        CheckAnswer(r.questionnaire, r.run, r.services, 1, false, true);
        QCOMPARE(r.run.ScaleScores, (QList<float> {0, 0, 0}));
    }

    void manualCheckAsksEvenWhenSilent()
    {
        QuestionRecord q = feedbackQuestion(false, false, false);
        q.CheckMode = 1;
        FeedbackRun r(q, ThreeAnswers);
        // The reply is queued before the check asks for it. It says wrong although the answer
        // matches the key, which proves that the manual verdict decides.
        r.dialogs.manualAnswers.enqueue(1);
        r.answer(QStringLiteral("010"));
        CheckAnswer(r.questionnaire, r.run, r.services, 1, false, true);
        QCOMPARE(r.dialogs.manualChecks, QList<int> {1});
        QCOMPARE(r.state().ResultClass, ResultClass::Wrong);
    }
};

QTEST_GUILESS_MAIN(TestAnswerFeedback)
#include "tst_answerfeedback.moc"
