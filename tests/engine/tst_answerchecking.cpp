/*
 * Checks judgement, score and percentage for each question type against expected numbers written
 * out in a table. Small factories build one question per type, referenceTable_data combines them
 * with answers into CheckCase rows, and Qt Test runs referenceTable once per row. That method
 * builds a run holding a single question, translates the screen answer into the author's order,
 * calls CheckAnswer silently, and compares the run's counts and scores with the row. The scores
 * follow one pattern: points for the result class plus the items the answer earns. Percentages
 * relate this to the maximum and stay within 0 and 100.
 */
#include "EngineFakes.h"

#include "engine/AnswerChecking.h"
#include "engine/AnswerStrings.h"
#include "engine/MaximumScores.h"

#include <QTest>

#include <optional>

// A reference table worked out by hand from the rules of judging, scoring and the maximum:
// each row is a run of one question on two scales, judged silently.
//
// Every question below gets the result points (right, wrong, null) = (2, -1, 0) on scale 0 and
// (1, 0, 0.5) on scale 1; item points are given per question.

namespace {

// The first index of ResultPoints is the result class (0 right, 1 wrong, 2 null), the second the
// scale. Without items1 the second scale gets no item points from here, which is what secondScale
// in the table relies on.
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
    // On scale 1 both correct answers carry an item of 1, but only one can be marked, so the
    // maximum is 1 + 1 = 2 and not 3.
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
    // The maximum takes the two best items, 3 and 2, although the first is not in the key. The key
    // itself earns only 2 - 1 + 2 = 3, so a right answer here stays below 100 percent.
    standardPoints(q, {3, -1, 2, 0.5});
    return q;
}

// Accepted answers with items 1 and 0.5 (one item for a single accepted answer): maximum 3.
QuestionRecord openAnswer(int accepted = 2, bool caseSensitive = false, bool exact = false,
                          bool wildcards = false)
{
    QuestionRecord q = makeQuestion(QuestionType::OpenAnswer, accepted, 2);
    q.MatchOptions = {caseSensitive, exact, wildcards};
    // The maximum counts just the best item, 2 + 1 = 3, even where wildcards let an answer earn
    // both items.
    standardPoints(q, accepted == 2 ? QList<float> {1, 0.5} : QList<float> {1});
    return q;
}

// Builds on a single accepted answer, so the item is 1 and the maximum 3. With kind 1 the rows
// below expect the tolerance to apply; with kind 2 they expect an exact comparison.
QuestionRecord toleranceAnswer(int inputKind = 1)
{
    QuestionRecord q = openAnswer(1);
    q.InputKind = qint16(inputKind);
    q.ValidateInput = 1;
    // The last value is the tolerance: with 3.5 accepted, 4 is right and 4.1 is wrong.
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
    // Two digits per item: "0300" reads as 03 for item 1 and 00, no target, for item 2.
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
    // Two digits per gap: 00, 02, 00. Only the choice gap has a key here; the typed gaps are
    // judged by the text blocks in ClozeBlocks.
    q.AnswerKey = QStringLiteral("000200");
    standardPoints(q, {1, 1, 1});
    return q;
}
// One block per gap, with the alternatives separated by CRLF. The empty third block makes any
// typed text right, while an empty gap still is not.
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
    // Area 0 is not in the key, so its item of 1 is left out of the maximum, although a marker
    // placed there does earn it.
    standardPoints(q, {1, 2});
    return q;
}

const MarkerPosition Hidden = markerAt(false, 0, 0);
const MarkerPosition InArea0 = markerAt(true, 0, 0); // centre (8, 8)
// The offsets convert at 15 units per pixel and the centre lies 8 pixels further: 1500 / 15 + 8 =
// 108 and 900 / 15 + 8 = 68.
const MarkerPosition InArea1 = markerAt(true, 1500, 900); // centre (108, 68)
// The centre comes to about (274, 174), outside both areas.
const MarkerPosition Outside = markerAt(true, 4000, 2500);

// Takes the question by value, so a factory's result can be changed and passed on. Mode 1 lets the
// respondent judge; mode 2 leaves the question without a judgement.
QuestionRecord manual(QuestionRecord q, int mode = 1)
{
    q.CheckMode = qint16(mode);
    return q;
}

constexpr ResultClass R = ResultClass::Correct;
constexpr ResultClass W = ResultClass::Wrong;
constexpr ResultClass N = ResultClass::Null;

// One row of the reference table: the question, the answer on the screen and what the run holds
// for it, then the judgement and the scores expected after a silent check.
struct CheckCase
{
    // Rows use designated initializers, which must follow the order of these declarations. The
    // default on each field lets a row leave out what does not apply to it, so a new field needs a
    // default too.
    QuestionRecord question {};
    QString display {}; // the answer in screen order
    // Entry i is the screen position of the author's answer i, not the other way round.
    QList<int> answerOrder {}; // shuffled questions only
    QStringList accepted {};
    QStringList blocks {};
    QList<MarkerPosition> markers {};
    std::optional<ResultClass> manualClass {}; // the respondent's judgement, when asked
    // Zero or negative: the amount is added to the score on scale 0 before the check. points0
    // leaves it out, percent0 includes it.
    float hintCost = 0;
    std::optional<ResultClass> resultClass {}; // none: the question is never judged
    float points0 = 0;
    float points1 = 0;
    float maximum0 = 0;
    float percent0 = 0;
    float percent1 = 0;
};

} // namespace

// Needed to store the type in a QVariant for the test table. The macro has to stand at global
// scope, after the complete type.
Q_DECLARE_METATYPE(CheckCase)

class TestAnswerChecking : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs this with referenceTable by the _data suffix, so the two must be renamed
    // together.
    void referenceTable_data()
    {
        QTest::addColumn<CheckCase>("row");

        const QStringList romaParigi = {QStringLiteral("Roma"), QStringLiteral("Parigi")};
        const QString timedOut = QStringLiteral("## (Tempo scaduto) ##");
        const auto add = [](const char *name, const CheckCase &row) {
            QTest::newRow(name) << row;
        };
        // The second scale's points of the standard items: 1 right, 0 wrong, 0.5 null.
        const auto secondScale = [](ResultClass cls) {
            // Holds only for questions without item points on scale 1, where the result points are
            // the whole score and the maximum is 1. Single choice has such items, so its rows
            // state the second scale themselves.
            return cls == R ? 1.0f : cls == W ? 0.0f : 0.5f;
        };
        // For plain rows that need only a question and an answer; rows with an answer order,
        // accepted texts, markers or a hint cost call add directly or use a helper of their type.
        auto row = [&](const char *name, const QuestionRecord &q, const QString &display,
                       ResultClass cls, float p0, float p1, float max0, float pc0, float pc1) {
            add(name,
                {.question = q,
                 .display = display,
                 .resultClass = cls,
                 .points0 = p0,
                 .points1 = p1,
                 .maximum0 = max0,
                 .percent0 = pc0,
                 .percent1 = pc1});
        };

        // Single choice: any one of the correct answers is enough.
        row("single: one right of two", singleChoice(), QStringLiteral("0100"), R, 2, 2, 2, 100,
            100);
        row("single: wrong", singleChoice(), QStringLiteral("1000"), W, -1, 0, 2, 0, 0);
        // Null earns 0.5 on scale 1, a quarter of its maximum of 2.
        row("single: null", singleChoice(), QStringLiteral("0000"), N, 0, 0.5f, 2, 0, 25);
        // A display of nines stands for an expired question: it is judged wrong, not null, and
        // earns no items.
        row("single: timed out", singleChoice(), QStringLiteral("9999"), W, -1, 0, 2, 0, 0);
        {
            QuestionRecord required = singleChoice();
            // Setting this option changes nothing in a silent check: the numbers equal those of
            // the plain null row.
            required.Options[0] = true;
            row("single: required left empty", required, QStringLiteral("0000"), N, 0, 0.5f, 2, 0,
                25);
            QuestionRecord other = singleChoice();
            other.AnswerKey = QStringLiteral("0001");
            other.OtherAnswerIndex = 4;
            // Answer 4 has no item on scale 1, so the score is 1 of 2. The maximum still counts
            // the best item, whether or not the key allows it.
            row("single: the other answer", other, QStringLiteral("0001"), R, 2, 1, 2, 100, 50);
        }
        {
            QuestionRecord shuffled = singleChoice();
            shuffled.ShuffleAnswers = 1;
            // Author's answers 1..4 shown at 3, 1, 4, 2.
            add("single shuffled: screen 2 is answer 4",
                {.question = shuffled,
                 .display = QStringLiteral("0100"),
                 .answerOrder = {3, 1, 4, 2},
                 .resultClass = W,
                 .points0 = -1,
                 .points1 = 0,
                 .maximum0 = 2,
                 .percent0 = 0,
                 .percent1 = 0});
            // Position 1 belongs to answer 2, giving 0100. That is one of the two correct answers
            // and earns its item on scale 1.
            add("single shuffled: screen 1 is answer 2",
                {.question = shuffled,
                 .display = QStringLiteral("1000"),
                 .answerOrder = {3, 1, 4, 2},
                 .resultClass = R,
                 .points0 = 2,
                 .points1 = 2,
                 .maximum0 = 2,
                 .percent0 = 100,
                 .percent1 = 100});
        }

        // Several answers: only the key itself is right, marked items earn all the same.
        row("multiple: the key", multipleChoice(), QStringLiteral("0110"), R, 3, 1, 7, 300.0f / 7,
            100);
        // Wrong gives -1 and the marked item another -1, so the score is -2; the percentage stops
        // at 0.
        row("multiple: part of the key", multipleChoice(), QStringLiteral("0100"), W, -2, 0, 7, 0,
            0);
        // -1 + 3 - 1 = 1, so a wrong answer can still end above zero.
        row("multiple: wrong earns its items", multipleChoice(), QStringLiteral("1100"), W, 1, 0, 7,
            100.0f / 7, 0);
        // All four items count although at most two answers are allowed: -1 + 3 - 1 + 2 + 0.5 =
        // 3.5, half of 7.
        row("multiple: everything marked", multipleChoice(), QStringLiteral("1111"), W, 3.5f, 0, 7,
            50, 0);
        // The run starts at -0.5 and the answer adds 3, so the percentage comes from 2.5 of 7.
        add("multiple: the key after a hint costing 0.5",
            {.question = multipleChoice(),
             .display = QStringLiteral("0110"),
             .hintCost = -0.5f,
             .resultClass = R,
             .points0 = 3,
             .points1 = 1,
             .maximum0 = 7,
             .percent0 = 250.0f / 7,
             .percent1 = 100});

        // Open answers.
        auto open = [&](const char *name, const QuestionRecord &q, const QStringList &accepted,
                        const QString &answer, ResultClass cls, float p0, float max0, float pc0) {
            add(name,
                {.question = q,
                 .display = answer,
                 .accepted = accepted,
                 .resultClass = cls,
                 .points0 = p0,
                 .points1 = secondScale(cls),
                 .maximum0 = max0,
                 .percent0 = pc0,
                 .percent1 = secondScale(cls) * 100});
        };
        // The trailing point and the case are ignored, so "roma." matches "Roma" and earns 2 + 1.
        open("open: trimmed, any case", openAnswer(), romaParigi, QStringLiteral("roma."), R, 3, 3,
             100);
        open("open: wrong", openAnswer(), romaParigi, QStringLiteral("Milano"), W, -1, 3, 0);
        open("open: empty is null", openAnswer(), romaParigi, QString(), N, 0, 3, 0);
        open("open: timed out", openAnswer(), romaParigi, timedOut, W, -1, 3, 0);
        open("open: exact text keeps the blank", openAnswer(2, true, true), romaParigi,
             QStringLiteral(" Roma"), W, -1, 3, 0);
        const QStringList patterns = {QStringLiteral("R?MA"), QStringLiteral("*")};
        // Each matching pattern earns its item: 2 + 1 + 0.5 = 3.5, above the maximum of 3, so the
        // percentage is held at 100.
        open("open: wildcards, both match", openAnswer(2, false, false, true), patterns,
             QStringLiteral("roma"), R, 3.5f, 3, 100);
        open("open: wildcards, the asterisk", openAnswer(2, false, false, true), patterns,
             QStringLiteral("Milano"), R, 2.5f, 3, 250.0f / 3);
        // The class is null, worth 0, yet the asterisk matches the empty text and adds its 0.5.
        open("open: empty still tries the asterisk", openAnswer(2, false, false, true), patterns,
             QString(), N, 0.5f, 3, 50.0f / 3);
        // The asterisk would match the marker text as well, so expiry has to be decided before the
        // patterns are tried.
        open("open: timed out beats the asterisk", openAnswer(2, false, false, true), patterns,
             timedOut, W, -1, 3, 0);
        const QStringList digitPattern = {QStringLiteral("R#MA")};
        // The # stands for one digit. The next row has a digit in the same place and fails on the
        // small letters alone.
        open("open: case-sensitive digit", openAnswer(1, true, false, true), digitPattern,
             QStringLiteral("R0MA"), R, 3, 3, 100);
        open("open: case-sensitive small letters", openAnswer(1, true, false, true), digitPattern,
             QStringLiteral("r0ma"), W, -1, 3, 0);
        const QStringList threeAndHalf = {QStringLiteral("3.5")};
        open("tolerance: bound included", toleranceAnswer(), threeAndHalf, QStringLiteral("4"), R,
             3, 3, 100);
        open("tolerance: beyond", toleranceAnswer(), threeAndHalf, QStringLiteral("4.1"), W, -1, 3,
             0);
        // Reading ends at the comma, so "3,9" counts as 3, exactly 0.5 away from 3.5.
        open("tolerance: comma reads 3", toleranceAnswer(), threeAndHalf, QStringLiteral("3,9"), R,
             3, 3, 100);
        open("tolerance: leading point", toleranceAnswer(), {QStringLiteral("0.7")},
             QStringLiteral(".5"), R, 3, 3, 100);
        // The same 4 against 3.5 as in the first tolerance row, now wrong because kind 2 gives no
        // tolerance.
        open("tolerance: whole numbers compare exactly", toleranceAnswer(2), threeAndHalf,
             QStringLiteral("4"), W, -1, 3, 0);
        // The accepted value is 0, so this would come out right if the marker text were read as
        // the number zero.
        open("tolerance: timed out", toleranceAnswer(), {QStringLiteral("0")}, timedOut, W, -1, 3,
             0);

        // True/false: the answer must equal the key; every right statement earns.
        auto tf
            = [&](const char *name, const QString &answer, ResultClass cls, float p0, float pc0) {
                  add(name,
                      {.question = trueFalse(),
                       .display = answer,
                       .resultClass = cls,
                       .points0 = p0,
                       .points1 = secondScale(cls),
                       .maximum0 = 6,
                       .percent0 = pc0,
                       .percent1 = secondScale(cls) * 100});
              };
        tf("true/false: right", QStringLiteral("1221"), R, 6, 100);
        // Three of the four statements are right: -1 + 3 = 2 of 6. A single gap makes the answer
        // wrong, not null.
        tf("true/false: one unanswered", QStringLiteral("1021"), W, 2, 100.0f / 3);
        tf("true/false: null", QStringLiteral("0000"), N, 0, 0);
        tf("true/false: timed out", QStringLiteral("9999"), W, -1, 0);
        // The author's string takes screen positions 2, 3, 4, 1 of 1122 and gives the key 1221.
        // Applying the order the other way would give 2112, so this row fixes the direction.
        add("true/false shuffled: right",
            {.question = trueFalse(true),
             .display = QStringLiteral("1122"),
             .answerOrder = {2, 3, 4, 1},
             .resultClass = R,
             .points0 = 6,
             .points1 = 1,
             .maximum0 = 6,
             .percent0 = 100,
             .percent1 = 100});

        // Matching: key digits are the target, the answer's the list entry (target + 1).
        auto match = [&](const char *name, const QString &key, const QString &answer,
                         ResultClass cls, float p0, float pc0) {
            add(name,
                {.question = matching(key),
                 .display = answer,
                 .resultClass = cls,
                 .points0 = p0,
                 .points1 = secondScale(cls),
                 .maximum0 = 5,
                 .percent0 = pc0,
                 .percent1 = secondScale(cls) * 100});
        };
        // Entry 04 is target 3 and entry 01 is no target, so both items are earned: 2 + 1 + 2 = 5.
        match("matching: right", QStringLiteral("0300"), QStringLiteral("0401"), R, 5, 100);
        match("matching: wrong target", QStringLiteral("0300"), QStringLiteral("0501"), W, 1, 20);
        // Null, but leaving item 2 without a target agrees with the key and still earns its 2
        // points.
        match("matching: nothing assigned", QStringLiteral("0300"), QStringLiteral("0101"), N, 2,
              40);
        // The answer agrees with the key in full and is null all the same: assigning nothing is
        // never judged right.
        match("matching: nothing assigned, key none", QStringLiteral("0000"),
              QStringLiteral("0101"), N, 3, 60);
        match("matching: timed out", QStringLiteral("0300"), QStringLiteral("9999"), W, -1, 0);

        // Cloze.
        auto gaps
            = [&](const char *name, const QString &answer, ResultClass cls, float p0, float pc0) {
                  add(name,
                      {.question = cloze(),
                       .display = answer,
                       .blocks = ClozeBlocks,
                       .resultClass = cls,
                       .points0 = p0,
                       .points1 = secondScale(cls),
                       .maximum0 = 5,
                       .percent0 = pc0,
                       .percent1 = secondScale(cls) * 100});
              };
        gaps("cloze: every gap right", QStringLiteral("Beta\tdelta\tx"), R, 5, 100);
        // The two right gaps still earn their points: -1 + 2 = 1 of 5.
        gaps("cloze: right, right, empty", QStringLiteral("alfa\tdelta\t"), W, 1, 20);
        gaps("cloze: empty, right, right", QStringLiteral("\tdelta\tx"), W, 1, 20);
        gaps("cloze: all empty", QStringLiteral("\t\t"), N, 0, 0);
        gaps("cloze: wrong, empty, empty", QStringLiteral("omega\t\t"), W, -1, 0);
        gaps("cloze: wrong choice", QStringLiteral("alfa\tgamma\tx"), W, 1, 20);
        gaps("cloze: choice matching no alternative", QStringLiteral("alfa\tepsilon\tx"), W, 1, 20);
        // The missing gaps count as empty: -1 for the wrong result and 1 for the first gap.
        gaps("cloze: shorter answer leaves gaps empty", QStringLiteral("alfa"), W, -1 + 1, 0);
        // The marker followed by one tab is the expired form of a cloze answer.
        gaps("cloze: timed out", timedOut + QStringLiteral("\t"), W, -1, 0);
        // Only the exact timed-out form is one: this is the marker's text typed into gap 1.
        gaps("cloze: marker text typed, other gaps right", timedOut + QStringLiteral("\tdelta\tx"),
             W, 1, 20);

        // Image areas: judged and scored from the question's own stored markers and areas.
        auto image
            = [&](const char *name, const QString &answer, const QList<MarkerPosition> &markers,
                  ResultClass cls, float p0, float pc0) {
                  add(name,
                      {.question = imageAreas(),
                       .display = answer,
                       .markers = markers,
                       .resultClass = cls,
                       .points0 = p0,
                       .points1 = secondScale(cls),
                       .maximum0 = 4,
                       .percent0 = pc0,
                       .percent1 = secondScale(cls) * 100});
              };
        image("image: right", QStringLiteral("01"), {Hidden, InArea1}, R, 4, 100);
        image("image: both areas", QStringLiteral("11"), {InArea0, InArea1}, W, 2, 50);
        image("image: nothing placed", QStringLiteral("00"), {Hidden, Hidden}, N, 0, 0);
        // Items are counted per marker, not per area: 2 + 2 + 2 = 6, above the maximum of 4, so
        // the percentage is held at 100.
        image("image: two markers in one area", QStringLiteral("01"), {InArea1, InArea1}, R, 6,
              100);
        // The marker lies in the correct area but earns nothing once the time is up.
        image("image: timed out with a marker", QStringLiteral("99"), {Hidden, InArea1}, W, -1, 0);
        image("image: timed out with no marker", QStringLiteral("99"), {Hidden, Hidden}, W, -1, 0);
        // No area is marked, yet a visible marker counts as an answer, so the result is wrong and
        // not null.
        image("image: only the second marker, outside", QStringLiteral("00"), {Hidden, Outside}, W,
              -1, 0);

        // Judged by the respondent: the class chosen, the items the answer gives.
        add("manual: judged right",
            {.question = manual(singleChoice()),
             .display = QStringLiteral("1000"),
             .manualClass = R,
             .resultClass = R,
             .points0 = 2,
             .points1 = 1,
             .maximum0 = 2,
             .percent0 = 100,
             .percent1 = 50});
        // Items are still earned under the chosen class: 0.5 for null plus 1 for answer 2 gives
        // 1.5 of 2.
        add("manual: judged null",
            {.question = manual(singleChoice()),
             .display = QStringLiteral("0100"),
             .manualClass = N,
             .resultClass = N,
             .points0 = 0,
             .points1 = 1.5f,
             .maximum0 = 2,
             .percent0 = 0,
             .percent1 = 75});
        add("never checked",
            {.question = manual(singleChoice(), 2),
             .display = QStringLiteral("0100"),
             .resultClass = std::nullopt,
             .points0 = 0,
             .points1 = 0,
             .maximum0 = 2,
             .percent0 = 0,
             .percent1 = 0});
    }
    void referenceTable()
    {
        QFETCH(CheckCase, row);
        const QuestionRecord &question = row.question;
        const std::optional<ResultClass> &resultClass = row.resultClass;
        const float hintCost = row.hintCost;
        const QList<MarkerPosition> &markers = row.markers;

        const Questionnaire qn = makeQuestionnaire({question}, 2);
        RunState run;
        // Questions count from 1, so slot 0 is a filler here, in QuestionOrder and in Judgements.
        run.QuestionStates.resize(2);
        run.QuestionOrder = {0, 1};
        run.RunQuestionCount = 1;
        // Only scale 0 starts with the hint cost; state.Score below must start with the same
        // amount, as the two are compared at the end.
        run.ScaleScores = {hintCost, 0};
        run.Judgements.resize(2);
        // Answer positions count from 1 as well, hence the 0 put in front. An empty list stands
        // for an unshuffled question.
        run.AnswerOrder
            = {{}, row.answerOrder.isEmpty() ? QList<int> {} : QList<int> {0} + row.answerOrder};
        QuestionState &state = run.QuestionStates[1];
        state.DisplayAnswer = row.display;
        // Needs DisplayAnswer and the answer order in place, since it turns the screen order into
        // the author's order.
        state.Answer = GetAnswerString(qn, run, 1);
        state.AcceptedTexts = row.accepted;
        state.Score = hintCost;
        state.Markers = markers;
        // The markers are stored twice, as a list and as text groups, and both must describe the
        // same positions.
        for (int t = 0; t < markers.size(); ++t)
            state.MarkerData
                += MarkerGroup(t, markers.at(t).Visible, 0, markers.at(t).Left, markers.at(t).Top);

        FakeTextBlocks texts;
        texts.answerBlocks[1] = row.blocks;
        FakeDialogs dialogs;
        // A reply is queued only for rows in which the respondent is expected to judge.
        if (row.manualClass)
            dialogs.manualAnswers.enqueue(int(*row.manualClass));
        EngineServices services;
        services.texts = &texts;
        services.dialogs = &dialogs;

        QVERIFY(CheckAnswer(qn, run, services, 1, /*expired=*/false, /*silent=*/true));
        if (!resultClass) {
            QCOMPARE(run.ResultCounts, (std::array<int, 3> {0, 0, 0}));
            // Correct is also what the state holds when no judgement was made, so the zero counts
            // above are the real proof.
            QCOMPARE(state.ResultClass, ResultClass::Correct);
        } else {
            QCOMPARE(state.ResultClass, *resultClass);
            std::array<int, 3> counts {0, 0, 0};
            // The class value is the index into the counts, so exactly one slot may have gone up.
            counts[std::size_t(*resultClass)] = 1;
            QCOMPARE(run.ResultCounts, counts);
        }
        // The hint cost is taken off again, so the row states only what the check itself added.
        QCOMPARE(run.ScaleScores.at(0) - hintCost, row.points0);
        QCOMPARE(run.ScaleScores.at(1), row.points1);
        QCOMPARE(state.Score, run.ScaleScores.at(0));
        QCOMPARE(MaximumScaleScore(qn, run, 0), row.maximum0);
        QCOMPARE(GetCategoryScorePercent(qn, run, 0), row.percent0);
        QCOMPARE(GetCategoryScorePercent(qn, run, 1), row.percent1);
        // The respondent must be asked once in mode 1 and not at all otherwise.
        QCOMPARE(dialogs.manualChecks.size(), question.CheckMode == 1 ? 1 : 0);
        // A silent check must not open a feedback box or a message window.
        QVERIFY(dialogs.feedbackBoxes.isEmpty() && dialogs.messageWindows.isEmpty());
    }
};

// Runs on QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestAnswerChecking)
#include "tst_answerchecking.moc"
