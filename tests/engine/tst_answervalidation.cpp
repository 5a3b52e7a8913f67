/*
 * Checks the rules that decide whether an answer lets the participant leave a question. Small
 * builders make a question record and a state holding the answer, runAll passes the pair through
 * four rule functions, and a table of rows compares the message that comes out. An empty message
 * means no objection, so rows that should pass expect QString(). The last test calls
 * ValidateAnswer on a one-question run instead, to check the message box and the focus that follow
 * a refusal.
 */
#include "EngineFakes.h"

#include "engine/AnswerValidation.h"
#include "support/ScriptedMessageService.h"
#include "support/TestEnvironment.h"

#include <QTest>

namespace {

// Answers to this question have one character per choice, so "0110" marks the second and the
// third. Options[0] is the flag that makes an answer compulsory, here and in the builders below.
QuestionRecord choice(int min, int max, bool required = false)
{
    QuestionRecord q = makeQuestion(QuestionType::MultipleChoice, 4);
    q.MinAnswers = qint16(min);
    q.MaxAnswers = qint16(max);
    q.Options[0] = required;
    return q;
}

// The target names are tab-separated in TypeData, from where the messages quote them. The limits
// of 1 and 1 apply to how often a target is used, not to how many items are assigned. In the
// answer each item takes two digits: "01" is unassigned, "02" is the first target and "03" the
// second.
QuestionRecord matching(bool firstIsNone, bool required = false)
{
    QuestionRecord q = makeQuestion(QuestionType::Matching, 2);
    q.TargetCount = 2;
    q.TypeData = QStringLiteral("Roma\tParigi");
    q.MinAnswers = 1;
    q.MaxAnswers = 1;
    q.FirstTargetIsNone = firstIsNone ? 1 : 0;
    q.Options[0] = required;
    return q;
}

// The kind settles how the two limits are read: the rows for kinds 0 and 3 measure the length of
// the text, those for 1 and 2 the value of a number. The limits count only while ValidateInput is
// set.
QuestionRecord open(int kind, float min, float max, bool required = false)
{
    QuestionRecord q = makeQuestion(QuestionType::OpenAnswer, 1);
    q.ValidateInput = 1;
    q.InputKind = qint16(kind);
    q.InputLimits = {min, max, 0};
    q.Options[0] = required;
    return q;
}

// MaxAnswers has to admit two markers, or the count rule would refuse the two-marker rows before
// the area rule could be seen at work.
QuestionRecord image(bool anyPoint = false, bool required = false)
{
    QuestionRecord q = makeQuestion(QuestionType::ImageAreas, 2);
    q.TypeData = imageTypeData({rect(0, 0, 50, 50), rect(80, 40, 200, 120)});
    q.MaxAnswers = 2;
    q.AnyPointAccepted = anyPoint ? 1 : 0;
    q.Options[0] = required;
    return q;
}

QuestionState answered(const QString &answer, QList<MarkerPosition> markers = {})
{
    QuestionState s;
    s.Answer = answer;
    s.DisplayAnswer = answer;
    s.Markers = std::move(markers);
    return s;
}

// The braced list is evaluated completely, left to right, before the loop starts, so all four
// rules run for each row and the loop picks the first objection. A rule must therefore answer an
// empty string for question types that are not its concern.
QString runAll(const QuestionRecord &q, const QuestionState &s)
{
    for (const QString &m : {ValidateAnswerCounts(q, s), ValidateAnswerGiven(q, s),
                             ValidateTextAnswer(q, s), ValidateHotspotSelection(q, s)}) {
        if (!m.isEmpty())
            return m;
    }
    return {};
}

} // namespace

// addColumn and QFETCH carry the records through QVariant, which needs them known as metatypes.
// The macro has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(QuestionRecord)
Q_DECLARE_METATYPE(QuestionState)

class TestAnswerValidation : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { prepareTestEnvironment(); }

    // The first rule that refuses gives its message; an empty message lets the question go.
    void rulesInTheirOrder_data()
    {
        QTest::addColumn<QuestionRecord>("question");
        QTest::addColumn<QuestionState>("state");
        QTest::addColumn<QString>("message");
        const QString required
            = QStringLiteral("Per continuare è necessario specificare una risposta.");
        const QString badSelection = QStringLiteral("La selezione effettuata non è valida.");

        // One mark against a minimum of 2. The next row has four marks against a maximum of 3, so
        // each limit is broken on its own.
        QTest::newRow("choice below the minimum")
            << choice(2, 3) << answered(QStringLiteral("0100"))
            << QStringLiteral("Il numero minimo di risposte deve essere uguale a 2.");
        QTest::newRow("choice above the maximum")
            << choice(2, 3) << answered(QStringLiteral("1111"))
            << QStringLiteral("Il numero massimo di risposte deve essere uguale a 3.");
        QTest::newRow("choice within the limits")
            << choice(2, 3) << answered(QStringLiteral("0110")) << QString();
        // With no mark at all the minimum of 2 is not applied; whether an empty answer may pass is
        // left to the required flag, as the next row shows.
        QTest::newRow("choice empty, not required")
            << choice(2, 3) << answered(QStringLiteral("0000")) << QString();
        QTest::newRow("choice empty, required")
            << choice(2, 3, true) << answered(QStringLiteral("0000")) << required;
        // A maximum of 0 is a real limit and does not mean unlimited, so a single mark is already
        // too many.
        QTest::newRow("choice with maximum 0 refuses a mark")
            << choice(0, 0) << answered(QStringLiteral("0100"))
            << QStringLiteral("Il numero massimo di risposte deve essere uguale a 0.");
        QTest::newRow("true/false empty, required") << [] {
            QuestionRecord q = makeQuestion(QuestionType::TrueFalse, 3);
            q.Options[0] = true;
            return q;
        }() << answered(QStringLiteral("000")) << required;

        // Both items take "02", so Roma is used twice against a maximum of 1. Parigi, unused,
        // breaks its minimum too, but Roma comes first and gives the message.
        QTest::newRow("matching, Roma used twice")
            << matching(false) << answered(QStringLiteral("0202"))
            << QStringLiteral("L'associazione \"Roma\" deve essere utilizzata al massimo 1 volta.");
        // The same answer as above, but now the first target stands for no association and is
        // exempt from the limits. The check moves on to Parigi, used 0 times where 1 is the
        // minimum.
        QTest::newRow("matching, first target means none")
            << matching(true) << answered(QStringLiteral("0202"))
            << QStringLiteral("L'associazione \"Parigi\" deve essere utilizzata almeno 1 volta.");
        QTest::newRow("matching, one item each")
            << matching(false) << answered(QStringLiteral("0302")) << QString();
        // An entirely unassigned answer skips the per-target minimum, just as an empty choice
        // skips its own.
        QTest::newRow("matching, nothing assigned")
            << matching(false) << answered(QStringLiteral("0101")) << QString();
        QTest::newRow("matching, nothing assigned, required")
            << matching(false, true) << answered(QStringLiteral("0101")) << required;
        {
            // Two uses of Roma fit the limits 2 to 3, so the message is about Parigi, and its
            // wording changes from "volta" to "volte" for a limit other than 1.
            QuestionRecord q = matching(false);
            q.MinAnswers = 2;
            q.MaxAnswers = 3;
            QTest::newRow("matching, plural limit")
                << q << answered(QStringLiteral("0202"))
                << QStringLiteral(
                       "L'associazione \"Parigi\" deve essere utilizzata almeno 2 volte.");
        }

        QTest::newRow("open free text too short")
            << open(0, 3, 10) << answered(QStringLiteral("ab"))
            << QStringLiteral("La risposta specificata non è valida: è necessario inserire un "
                              "minimo di 3 e un massimo di 10 caratteri.");
        QTest::newRow("open letters within limits")
            << open(3, 3, 10) << answered(QStringLiteral("abc")) << QString();
        QTest::newRow("open number too large")
            << open(1, 0, 100) << answered(QStringLiteral("150"))
            << QStringLiteral("La risposta specificata non è valida: è necessario inserire un "
                              "valore minimo di 0 e un valore massimo di 100.");
        // 1e400 does not fit a double and 1e300 in the next row does not fit a float. Both must
        // end in the ordinary range message instead of slipping through a failed or overflowing
        // conversion.
        QTest::newRow("open number beyond every range")
            << open(1, -10, 10) << answered(QStringLiteral("1e400"))
            << QStringLiteral("La risposta specificata non è valida: è necessario inserire un "
                              "valore minimo di -10 e un valore massimo di 10.");
        QTest::newRow("open number beyond a single")
            << open(1, -10, 10) << answered(QStringLiteral("1e300"))
            << QStringLiteral("La risposta specificata non è valida: è necessario inserire un "
                              "valore minimo di -10 e un valore massimo di 10.");
        // Trailing text does not make the number invalid: 12 lies between 0 and 100, so the answer
        // passes.
        QTest::newRow("open number with letters after it")
            << open(1, 0, 100) << answered(QStringLiteral("12 mele")) << QString();
        // The message writes the limits with a decimal comma. Both 2.5 and 7.25 are exact in a
        // float, so no rounding digits can appear in the text.
        QTest::newRow("open decimal limits in Italian")
            << open(1, 2.5f, 7.25f) << answered(QStringLiteral("8"))
            << QStringLiteral("La risposta specificata non è valida: è necessario inserire un "
                              "valore minimo di 2,5 e un valore massimo di 7,25.");
        // The limit has to appear as 100000, without the thousands separator that Italian number
        // formatting would put in.
        QTest::newRow("open limits without grouping")
            << open(2, 0, 100000) << answered(QStringLiteral("-1"))
            << QStringLiteral("La risposta specificata non è valida: è necessario inserire un "
                              "valore minimo di 0 e un valore massimo di 100000.");
        QTest::newRow("open empty, not required")
            << open(0, 3, 10) << answered(QString()) << QString();
        QTest::newRow("open empty, required")
            << open(0, 3, 10, true) << answered(QString()) << required;
        {
            QuestionRecord q = open(0, 3, 10);
            q.ValidateInput = 0;
            QTest::newRow("open without validation")
                << q << answered(QStringLiteral("a")) << QString();
        }
        {
            // Gaps are separated by tabs, so three empty gaps still give the non-empty string
            // "\t\t". The required rule has to look into the gaps; one filled gap is enough to
            // satisfy it.
            QuestionRecord q = makeQuestion(QuestionType::Cloze, 3);
            q.Options[0] = true;
            QTest::newRow("cloze every gap empty, required")
                << q << answered(QStringLiteral("\t\t")) << required;
            QTest::newRow("cloze one gap filled")
                << q << answered(QStringLiteral("\tx\t")) << QString();
        }

        // One marker in an area does not excuse the other: a single visible marker outside the
        // areas refuses the whole selection.
        QTest::newRow("image, second marker outside every area")
            << image()
            << answered(QStringLiteral("10"), {markerAt(true, 0, 0), markerAt(true, 4000, 2500)})
            << badSelection;
        // Marker positions are on a finer scale than the area rectangles: 1500, 900 counts as
        // inside the area made from 80, 40, 200, 120.
        QTest::newRow("image, both markers in areas")
            << image()
            << answered(QStringLiteral("11"), {markerAt(true, 0, 0), markerAt(true, 1500, 900)})
            << QString();
        QTest::newRow("image, hidden marker outside does not count")
            << image()
            << answered(QStringLiteral("10"), {markerAt(true, 0, 0), markerAt(false, 4000, 2500)})
            << QString();
        QTest::newRow("image, any point accepted")
            << image(true) << answered(QStringLiteral("00"), {markerAt(true, 4000, 2500)})
            << QString();
        QTest::newRow("image, nothing placed, required")
            << image(false, true) << answered(QStringLiteral("00"), {markerAt(false, 0, 0)})
            << required;
        QTest::newRow("image, nothing placed, not required")
            << image() << answered(QStringLiteral("00"), {markerAt(false, 0, 0)}) << QString();
        {
            // Only one of the two markers is visible, so one answer stands against a minimum of 2.
            QuestionRecord q = image();
            q.MinAnswers = 2;
            QTest::newRow("image, fewer markers than the minimum")
                << q
                << answered(QStringLiteral("10"), {markerAt(true, 0, 0), markerAt(false, 0, 0)})
                << QStringLiteral("Il numero minimo di risposte deve essere uguale a 2.");
        }
    }
    void rulesInTheirOrder()
    {
        QFETCH(QuestionRecord, question);
        QFETCH(QuestionState, state);
        QFETCH(QString, message);
        QCOMPARE(runAll(question, state), message);
    }

    // The chain shows the first refusal only, and a refused open answer gets the focus back.
    void refusalIsShownOnceWithFocus()
    {
        ScriptedMessages boxes;
        // Questions and states are addressed from 1, so the lists below have an unused entry 0 and
        // position 1 is the single question.
        Questionnaire qn = makeQuestionnaire({open(0, 3, 10)});
        RunState run;
        run.QuestionStates.resize(2);
        run.QuestionOrder = {0, 1};
        run.RunQuestionCount = 1;
        run.QuestionStates[1] = answered(QStringLiteral("ab"));
        FakeQuestionWindow window;
        EngineServices services;
        services.window = &window;
        QVERIFY(!ValidateAnswer(qn, run, services, 1));
        QCOMPARE(boxes->shown.size(), 1);
        QCOMPARE(boxes->shown.at(0).request.icon, MessageIcon::Information);
        QVERIFY(boxes->shown.at(0).request.title.isEmpty());
        QCOMPARE(window.calls, QStringList {QStringLiteral("focus")});

        // Four characters fit the limits 3 to 10. The count of boxes must stay at 1, which shows
        // that an accepted answer adds none.
        run.QuestionStates[1] = answered(QStringLiteral("abcd"));
        QVERIFY(ValidateAnswer(qn, run, services, 1));
        QCOMPARE(boxes->shown.size(), 1);
    }
};

// The test class is declared in this source file, so its moc output has to be included after it.
QTEST_GUILESS_MAIN(TestAnswerValidation)
#include "tst_answervalidation.moc"
