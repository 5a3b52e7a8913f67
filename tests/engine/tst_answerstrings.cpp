/*
 * Tests the conversion between the controls of a question window and the answer strings kept in
 * the run. CollectAnswer reads a window into the state, first in screen order and then in the
 * author's order, and RestoreAnswer writes the stored answer into a window laid out anew. The
 * tests fill a snapshot of the controls or a stored string, run one or both directions, and
 * compare the strings, the controls or the recorded calls. Blank and timed-out answers have forms
 * of their own, which must stay distinct for each question type.
 */
#include "EngineFakes.h"

#include "engine/AnswerStrings.h"
#include "engine/QuestionMessages.h"
#include "engine/RunState.h"

#include <QTest>

namespace {

// Separates the gaps in a cloze answer, so n gaps give n - 1 tabs even when some or all of the
// gaps are empty.
const QString Tab = QStringLiteral("\t");

// The controls of a freshly laid-out question of the record's type: nothing marked, lists on
// their empty entry, gaps with their placeholder, markers hidden at the picture's corner.
AnswerSnapshot laidOut(const QuestionRecord &question, int markers = 0)
{
    AnswerSnapshot s;
    const int n = question.AnswerCount;
    switch (question.QuestionType) {
    case QuestionType::MultipleChoice:
        s.ChoiceMarks = QList<bool>(n, false);
        break;
    case QuestionType::TrueFalse:
        s.TrueMarks = QList<bool>(n, false);
        s.FalseMarks = QList<bool>(n, false);
        break;
    case QuestionType::Matching:
        s.ListChoices = QList<int>(n, 0);
        break;
    case QuestionType::Cloze:
        // The ten underscores are the placeholder of an untouched gap. Collecting turns them into
        // an empty part, so the text here has to match the one the engine looks for.
        s.ClozeFields = QStringList(n, QStringLiteral("__________"));
        break;
    case QuestionType::ImageAreas:
        // The number of markers does not follow from the answer count, which is the number of
        // areas here, so the caller passes it.
        s.Markers = QList<MarkerPosition>(markers, markerAt(false, 0, 0));
        break;
    // An open question needs no setup: its text starts empty in a new snapshot.
    default:
        break;
    }
    return s;
}

QString imageAreasData()
{
    return imageTypeData({rect(0, 0, 50, 50), rect(80, 40, 200, 120), rect(250, 150, 300, 190)});
}

struct OneQuestionRun
{
    Questionnaire questionnaire;
    RunState run;

    explicit OneQuestionRun(const QuestionRecord &question, const QList<int> &answerOrder = {})
        : questionnaire(makeQuestionnaire({question}))
    {
        // Index 0 is filler for questions and positions alike, so position 1 leads to question 1.
        run.QuestionStates.resize(2);
        run.QuestionOrder = {0, 1};
        run.RunQuestionCount = 1;
        // A 0 is put in front of a given order so that it can be read with answer numbers from 1.
        // An order of {3, 1, 2} is stored as {0, 3, 1, 2}.
        run.AnswerOrder
            = {{}, answerOrder.isEmpty() ? QList<int> {} : QList<int> {0} + answerOrder};
    }
    QuestionState &state() { return run.QuestionStates[1]; }
};

} // namespace

// Makes the two types known to Qt's meta-type system, which addColumn and QFETCH use to store and
// fetch the rows. The macro has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(QuestionRecord)
Q_DECLARE_METATYPE(AnswerSnapshot)

class TestAnswerStrings : public QObject
{
    Q_OBJECT

private slots:
    // The controls give the answer strings, and restoring those strings into a freshly laid-out
    // window gives the same controls back.
    void collectAndRestoreRoundTrip_data()
    {
        QTest::addColumn<QuestionRecord>("question");
        QTest::addColumn<QList<int>>("answerOrder");
        QTest::addColumn<AnswerSnapshot>("controls");
        // The display column is the string in screen order and the answer column the same marks in
        // the author's order. They differ only in the shuffled rows.
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("markerData");

        {
            const QuestionRecord q = makeQuestion(QuestionType::MultipleChoice, 4);
            AnswerSnapshot s = laidOut(q);
            s.ChoiceMarks = {false, true, false, true};
            QTest::newRow("choice, second and fourth")
                << q << QList<int> {} << s << QStringLiteral("0101") << QStringLiteral("0101")
                << QString();
            // The order gives the screen place of each answer. With 0101 on screen, answers 1 to 4
            // read places 3, 1, 4 and 2, which hold 0, 0, 1 and 1, so the stored answer is 0011.
            QuestionRecord shuffled = q;
            shuffled.ShuffleAnswers = 1;
            QTest::newRow("choice shuffled 3,1,4,2")
                << shuffled << QList<int> {3, 1, 4, 2} << s << QStringLiteral("0101")
                << QStringLiteral("0011") << QString();
        }
        {
            const QuestionRecord q = makeQuestion(QuestionType::OpenAnswer, 2);
            AnswerSnapshot s;
            // The blanks around the word must survive both directions, so neither step may trim
            // the text.
            s.OpenText = QStringLiteral("  Roma  ");
            QTest::newRow("open keeps its blanks")
                << q << QList<int> {} << s << QStringLiteral("  Roma  ")
                << QStringLiteral("  Roma  ") << QString();
        }
        {
            QuestionRecord q = makeQuestion(QuestionType::TrueFalse, 3);
            AnswerSnapshot s = laidOut(q);
            // Each statement gives one digit: 1 when marked true, 2 when marked false and 0 when
            // left open.
            s.TrueMarks = {true, false, false};
            s.FalseMarks = {false, false, true};
            QTest::newRow("true/false 102") << q << QList<int> {} << s << QStringLiteral("102")
                                            << QStringLiteral("102") << QString();
            // The row above holds its own copy of the record, so the change affects only the next
            // row. Statements 1 to 3 read screen places 3, 1 and 2 of 102, which gives 210.
            q.ShuffleAnswers = 1;
            // The author's statement 1 is shown third, 2 first, 3 second.
            QTest::newRow("true/false shuffled 3,1,2")
                << q << QList<int> {3, 1, 2} << s << QStringLiteral("102") << QStringLiteral("210")
                << QString();
        }
        {
            const QuestionRecord q = makeQuestion(QuestionType::Matching, 3);
            AnswerSnapshot s = laidOut(q);
            // Each list gives two digits, its index plus 1: the empty entry 0 becomes 01, entry 1
            // becomes 02 and entry 3 becomes 04. An unanswered list is therefore 01 and not 00.
            s.ListChoices = {0, 1, 3};
            QuestionRecord withTargets = q;
            // Restoring accepts a code only if it names an entry of the list, so the record must
            // state three targets for 04 to be valid.
            withTargets.TargetCount = 3;
            QTest::newRow("matching 010204")
                << withTargets << QList<int> {} << s << QStringLiteral("010204")
                << QStringLiteral("010204") << QString();
        }
        {
            const QuestionRecord q = makeQuestion(QuestionType::Cloze, 3);
            AnswerSnapshot s = laidOut(q);
            s.ClozeFields
                = {QStringLiteral("alfa"), QStringLiteral("__________"), QStringLiteral("gamma")};
            // The unanswered gap becomes an empty part, seen as two tabs in a row. Its place is
            // kept, so gamma returns to the third gap and not to the second.
            const QString a = QStringLiteral("alfa") + Tab + Tab + QStringLiteral("gamma");
            QTest::newRow("cloze, second gap unanswered")
                << q << QList<int> {} << s << a << a << QString();
        }
        {
            QuestionRecord q = makeQuestion(QuestionType::ImageAreas, 3);
            q.TypeData = imageAreasData();
            AnswerSnapshot s = laidOut(q, 2);
            // The visible marker sets the digit of the second area. The hidden one sets no digit,
            // but its place is stored as well, so that restoring can bring back both markers.
            s.Markers = {markerAt(true, 1500, 900), markerAt(false, 3900, 2400)};
            QTest::newRow("image, one marker in the second area")
                << q << QList<int> {} << s << QStringLiteral("010") << QStringLiteral("010")
                << QStringLiteral("00001000215000900") + QStringLiteral("00010000339002400");
        }
    }
    void collectAndRestoreRoundTrip()
    {
        QFETCH(QuestionRecord, question);
        QFETCH(QList<int>, answerOrder);
        QFETCH(AnswerSnapshot, controls);
        QFETCH(QString, display);
        QFETCH(QString, answer);
        QFETCH(QString, markerData);

        OneQuestionRun r(question, answerOrder);
        FakeQuestionWindow window;
        window.state = controls;
        CollectAnswer(r.questionnaire, r.run, window, 1, TimeoutStatus::None);
        QCOMPARE(r.state().DisplayAnswer, display);
        QCOMPARE(r.state().Answer, answer);
        QCOMPARE(r.state().MarkerData, markerData);

        // A second window is used so that nothing left from the first can hide a control that
        // restoring failed to set.
        FakeQuestionWindow fresh;
        fresh.state = laidOut(question, int(controls.Markers.size()));
        if (question.QuestionType == QuestionType::ImageAreas) {
            // laidOut creates the markers hidden, which would let a restore that skips hidden
            // markers pass unnoticed.
            for (MarkerPosition &m : fresh.state.Markers)
                m.Visible = true; // restoring must hide a stored hidden marker
        }
        RestoreAnswer(r.questionnaire, r.run, fresh, 1);
        // The whole snapshot is compared, so controls that were not marked must come back unmarked
        // too.
        QCOMPARE(fresh.state, controls);
    }

    void timedOutAndBlankForms_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("blank");
        QTest::addColumn<QString>("timedOut");
        const QString marker = QStringLiteral("## (Tempo scaduto) ##");
        QTest::newRow("choice") << 1 << 4 << QStringLiteral("0000") << QStringLiteral("9999");
        QTest::newRow("open") << 2 << 2 << QString() << marker;
        QTest::newRow("true/false") << 3 << 3 << QStringLiteral("000") << QStringLiteral("999");
        // Matching uses two digits per item: 01 is the empty entry and 99 the time-out, so three
        // items give six characters in both forms.
        QTest::newRow("matching") << 4 << 3 << QStringLiteral("010101") << QStringLiteral("999999");
        // The timed-out form holds the marker and two tabs for four gaps, one tab fewer than the
        // blank form. With two gaps or one it is the marker alone.
        QTest::newRow("cloze 4 gaps") << 5 << 4 << Tab.repeated(3) << marker + Tab.repeated(2);
        QTest::newRow("cloze 2 gaps") << 5 << 2 << Tab << marker;
        QTest::newRow("cloze 1 gap") << 5 << 1 << QString() << marker;
        QTest::newRow("image") << 6 << 3 << QStringLiteral("000") << QStringLiteral("999");
    }
    void timedOutAndBlankForms()
    {
        QFETCH(int, type);
        QFETCH(int, n);
        QFETCH(QString, blank);
        QFETCH(QString, timedOut);
        const QuestionRecord q = makeQuestion(QuestionType(type), n);
        QCOMPARE(BlankAnswer(q), blank);
        QCOMPARE(TimedOutAnswer(q), timedOut);
        // The two forms must be told apart for every type, including those whose blank form is an
        // empty string.
        QVERIFY(IsTimedOutAnswer(q, timedOut));
        QVERIFY(!IsTimedOutAnswer(q, blank));
    }

    // What a question keeps when a clock ran out, by time-out mode and required answer.
    void expiryReplacesTheAnswer_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("required");
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("kept");
        const QString marker = QStringLiteral("## (Tempo scaduto) ##");
        // Status 1 is the question's own clock. Mode 0 replaces even a given answer by the
        // timed-out form, so 0100 becomes 9999.
        QTest::newRow("question clock, mode 0")
            << 1 << 1 << 0 << false << QStringLiteral("0100") << QStringLiteral("9999");
        // In mode 1 the given answer is dropped as well, but what takes its place depends on the
        // question: an optional one becomes blank, a required one timed out.
        QTest::newRow("question clock, mode 1, optional")
            << 1 << 1 << 1 << false << QStringLiteral("0100") << QStringLiteral("0000");
        QTest::newRow("question clock, mode 1, required")
            << 1 << 1 << 1 << true << QStringLiteral("0100") << QStringLiteral("9999");
        // Mode 2 keeps what was given, even on a required question.
        QTest::newRow("question clock, mode 2 keeps")
            << 1 << 1 << 2 << true << QStringLiteral("0100") << QStringLiteral("0100");
        // Status 2 is the clock of the whole test. It puts the marker only on a required question
        // that is still empty. The next rows keep their answers although they also use mode 0,
        // which would replace them under the question clock.
        QTest::newRow("test clock, required and empty")
            << 2 << 2 << 0 << true << QString() << marker;
        QTest::newRow("test clock, required and answered")
            << 2 << 2 << 0 << true << QStringLiteral("Roma") << QStringLiteral("Roma");
        QTest::newRow("test clock, optional and empty")
            << 2 << 2 << 0 << false << QString() << QString();
        QTest::newRow("no expiry")
            << 1 << 0 << 0 << true << QStringLiteral("0000") << QStringLiteral("0000");
    }
    void expiryReplacesTheAnswer()
    {
        QFETCH(int, type);
        QFETCH(int, status);
        QFETCH(int, mode);
        QFETCH(bool, required);
        QFETCH(QString, given);
        QFETCH(QString, kept);
        QuestionRecord q = makeQuestion(QuestionType(type), 4);
        q.Timer.TimeOutMode = qint16(mode);
        // Option 0 says that the question must be answered, which decides between the blank and
        // the timed-out form.
        q.Options[0] = required;
        OneQuestionRun r(q);
        FakeQuestionWindow window;
        window.state = laidOut(q);
        // The given string is turned into controls, because CollectAnswer reads the window and not
        // the state. Type 1 gets its marks and the rest get open text, so a row of another type
        // would need a branch of its own here.
        if (type == 1) {
            for (int i = 0; i < given.size(); ++i)
                window.state.ChoiceMarks[i] = given.at(i) == u'1';
        } else {
            window.state.OpenText = given;
        }
        CollectAnswer(r.questionnaire, r.run, window, 1, TimeoutStatus(status));
        QCOMPARE(r.state().Answer, kept);
        QCOMPARE(r.state().DisplayAnswer, kept);
    }

    void clozeWithoutAnswersIsAllTabs()
    {
        const QuestionRecord q = makeQuestion(QuestionType::Cloze, 3);
        const CollectedAnswer c = BuildAnswerString(q, laidOut(q));
        QCOMPARE(c.DisplayAnswer, Tab + Tab);
        // The display string is not empty even when no gap was filled, so callers need this flag
        // to see that nothing was answered.
        QVERIFY(c.NothingAnswered);
    }

    // A timed-out or blank answer of a shuffled question stays as it is.
    void shuffledRepeatedCharacterStaysUnchanged()
    {
        QuestionRecord q = makeQuestion(QuestionType::MultipleChoice, 4);
        q.ShuffleAnswers = 1;
        // Answers 1 to 4 stand in screen places 2, 3, 4 and 1. The 1 in the first place of 1000
        // therefore belongs to answer 4, giving 0001, while 9999 reads the same in any order.
        OneQuestionRun r(q, {2, 3, 4, 1});
        r.state().DisplayAnswer = QStringLiteral("9999");
        QCOMPARE(GetAnswerString(r.questionnaire, r.run, 1), QStringLiteral("9999"));
        r.state().DisplayAnswer = QStringLiteral("1000");
        QCOMPARE(GetAnswerString(r.questionnaire, r.run, 1), QStringLiteral("0001"));
    }

    // Far markers keep the 17-character groups of the reports (held to 9999) while the run keeps
    // their real place, which a later visit restores.
    void farMarkersKeepTheGroupFormat()
    {
        QuestionRecord q = makeQuestion(QuestionType::ImageAreas, 3);
        q.TypeData = imageAreasData();
        OneQuestionRun r(q);
        FakeQuestionWindow window;
        window.state = laidOut(q, 1);
        window.state.Markers[0] = markerAt(true, 12345.0, -30.0);
        CollectAnswer(r.questionnaire, r.run, window, 1, TimeoutStatus::None);
        // The left edge of 12345 is held to 9999 and the top of -30 to 0000. A fifth digit or a
        // minus sign would break the fixed length by which the groups are read.
        QCOMPARE(r.state().MarkerData, QStringLiteral("00001000099990000"));
        QCOMPARE(r.state().MarkerData.size(), 17);
        QCOMPARE(r.state().Markers.at(0).Left, 12345.0);

        FakeQuestionWindow fresh;
        fresh.state = laidOut(q, 1);
        // The real place comes from the marker list in the state. Read back from the digits, the
        // marker would land at 9999 and 0.
        RestoreAnswer(r.questionnaire, r.run, fresh, 1);
        QCOMPARE(fresh.state.Markers.at(0).Left, 12345.0);
        QCOMPARE(fresh.state.Markers.at(0).Top, -30.0);
        QVERIFY(fresh.state.Markers.at(0).Visible);
    }

    void markerCentreRoundsHalvesToEven_data()
    {
        QTest::addColumn<double>("left");
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("tpp");
        QTest::addColumn<int>("x");
        // The centre is the left edge plus half the width, divided by the units per pixel: (1500 +
        // 120) / 15 = 108.
        QTest::newRow("plain") << 1500.0 << 240.0 << 15.0 << 108;
        QTest::newRow("odd width halves down") << 0.0 << 31.0 << 15.0 << 1;
        QTest::newRow("left 2.5 goes to 2") << 2.5 << 0.0 << 1.0 << 2;
        // Rounding 14.5 to the even 14 gives 28 / 14 = 2. With 15 the quotient would stay below 2.
        QTest::newRow("tpp 14.5 rounds to 14") << 28.0 << 0.0 << 14.5 << 2;
        // A scale of 0.2 rounds to 0, and holding it to 1 avoids a division by zero, so 28 stays
        // 28.
        QTest::newRow("tpp below a half is held to 1") << 28.0 << 0.0 << 0.2 << 28;
    }
    void markerCentreRoundsHalvesToEven()
    {
        QFETCH(double, left);
        QFETCH(double, width);
        QFETCH(double, tpp);
        QFETCH(int, x);
        MarkerPosition m = markerAt(true, left, 0);
        m.Width = width;
        QCOMPARE(MarkerCentre(m, tpp, tpp).x(), x);
    }

    void restoreLeavesAnEmptyAnswerAlone()
    {
        const QuestionRecord q = makeQuestion(QuestionType::OpenAnswer, 1);
        OneQuestionRun r(q);
        FakeQuestionWindow window;
        // The state holds no answer yet, as on a first visit. Writing the empty string back would
        // wipe the text already in the field.
        window.state.OpenText = QStringLiteral("testo iniziale");
        RestoreAnswer(r.questionnaire, r.run, window, 1);
        QCOMPARE(window.state.OpenText, QStringLiteral("testo iniziale"));
    }

    void restoreReadsShortAndOddStrings_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QStringList>("calls");
        // Digits 1 and 2 each give one call, with the index counted from 0. The third statement
        // has digit 0 and gets no call.
        QTest::newRow("true/false 120")
            << 3 << QStringLiteral("120")
            << QStringList {QStringLiteral("true 0"), QStringLiteral("false 1")};
        // The string ends before the third answer, which must be read as unmarked and not beyond
        // the end of the string.
        QTest::newRow("choice shorter than its answers")
            << 1 << QStringLiteral("01") << QStringList {QStringLiteral("choice 1")};
    }
    void restoreReadsShortAndOddStrings()
    {
        QFETCH(int, type);
        QFETCH(QString, stored);
        QFETCH(QStringList, calls);
        const QuestionRecord q = makeQuestion(QuestionType(type), 3);
        OneQuestionRun r(q);
        r.state().Answer = stored;
        r.state().DisplayAnswer = stored;
        FakeQuestionWindow window;
        window.state = laidOut(q);
        RestoreAnswer(r.questionnaire, r.run, window, 1);
        // Comparing the calls rather than the state shows that controls without a mark are left
        // untouched instead of being cleared.
        QCOMPARE(window.calls, calls);
    }

    void restoreMatchingSkipsCodesNamingNoEntry()
    {
        QuestionRecord q = makeQuestion(QuestionType::Matching, 4);
        // Two targets and the empty entry make the codes 01 to 03 valid. 00 and 99 name no entry.
        q.TargetCount = 2;
        OneQuestionRun r(q);
        r.state().Answer = QStringLiteral("0103") + QStringLiteral("00") + QStringLiteral("99");
        r.state().DisplayAnswer = r.state().Answer;
        FakeQuestionWindow window;
        window.state = laidOut(q);
        // No valid code leads to entry 5, so a 5 that remains shows that the list was not touched.
        // Codes 01 and 03 select entries 0 and 2, and the last two lists keep their 5.
        window.state.ListChoices = {5, 5, 5, 5};
        RestoreAnswer(r.questionnaire, r.run, window, 1);
        QCOMPARE(window.state.ListChoices, (QList<int> {0, 2, 5, 5}));
    }

    void restoreClozeWithFewerPartsThanGaps()
    {
        const QuestionRecord q = makeQuestion(QuestionType::Cloze, 3);
        OneQuestionRun r(q);
        // Without a tab the string has one part for three gaps. The gaps without a part keep their
        // placeholder, so a later collect still sees them as unanswered.
        r.state().Answer = QStringLiteral("uno");
        r.state().DisplayAnswer = r.state().Answer;
        FakeQuestionWindow window;
        window.state = laidOut(q);
        RestoreAnswer(r.questionnaire, r.run, window, 1);
        QCOMPARE(window.state.ClozeFields,
                 (QStringList {QStringLiteral("uno"), QStringLiteral("__________"),
                               QStringLiteral("__________")}));
    }
};

// The macro defines main, so this file has to be built as a test program of its own, separate from
// other test files that use the same macro.
QTEST_GUILESS_MAIN(TestAnswerStrings)
#include "tst_answerstrings.moc"
