/*
 * Checks how a questionnaire run is turned into report content: information rows, comment list,
 * answer rows, score and duration texts, and the explanation line. Free helpers build a run in
 * memory and flatten the resulting rows into short strings, so a test can compare a whole section
 * at once. The answer tests share one questionnaire that initTestCase writes to a temporary folder
 * and loads back; tests that need other settings change a copy of it. Two numberings run through
 * all of this: question states are indexed by question, while run order, judgements and reported
 * rows go by run position, and both start at 1.
 */
#include "reports/AnswerFilter.h"
#include "reports/ReportModel.h"

#include "core/AppFolders.h"
#include "core/Questionnaire.h"
#include "core/QuestionnaireDataFile.h"

#include "support/QuestionnaireBuilder.h"
#include "support/ScriptedMessageService.h"
#include "support/TestEnvironment.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

// The rows as one line each: "H heading", "D label=value", "S" for a spacer.
QStringList rowLines(const QList<ReportInfoRow> &rows)
{
    // Labels already carry their own colon, so a data row reads like "D Titolo:=Storia". A
    // spacer's height is lost here, so tests that care about it must look at the rows themselves.
    QStringList lines;
    for (const ReportInfoRow &row : rows) {
        switch (row.kind) {
        case ReportInfoRow::Kind::Heading:
            lines << QStringLiteral("H ") + row.heading;
            break;
        case ReportInfoRow::Kind::Data:
            lines << QStringLiteral("D ") + row.label + QLatin1Char('=') + row.value;
            break;
        case ReportInfoRow::Kind::Spacer:
            lines << QStringLiteral("S");
            break;
        }
    }
    return lines;
}

// The lines from the first heading `from` up to (not including) the next heading.
QStringList section(const QStringList &lines, const QString &from)
{
    // The whole line must match, so asking for "Domande" finds "H Domande" and not the data line
    // "D Domande totali:=4".
    const qsizetype start = lines.indexOf(QStringLiteral("H ") + from);
    // An absent section gives an empty list, which lets a data row state "no such section" by
    // expecting an empty QStringList.
    if (start < 0)
        return {};
    QStringList result {lines.at(start)};
    // Spacer lines before the next heading belong to the result, so the expected lists must
    // include their closing "S".
    for (qsizetype i = start + 1; i < lines.size() && !lines.at(i).startsWith(QLatin1String("H "));
         ++i)
        result << lines.at(i);
    return result;
}

// Builds a plain run in which position p shows question p and every question was shown. Tests then
// change only what they are about. With 0 questions it still has valid scores and times, enough
// for the information rows.
RunState runOf(int questions)
{
    RunState run;
    run.RunQuestionCount = questions;
    // One extra slot, because index 0 stays unused and questions and positions count from 1.
    run.QuestionStates.resize(questions + 1);
    run.QuestionOrder.resize(questions + 1);
    for (int p = 1; p <= questions; ++p) {
        run.QuestionOrder[p] = p;
        run.QuestionStates[p].Shown = true;
    }
    // Scores for scales 0 to 2. A test that defines more scales has to extend this list as well.
    run.ScaleScores = {7.5f, 3.0f, 0.0f};
    run.RunStart = QDateTime(QDate(2024, 2, 1), QTime(9, 5, 7));
    // 3725 seconds are 1 h, 2 min and 5 s, so a start at 09:05:07 ends at 10:07:12 on the same
    // day.
    run.RunEnd = run.RunStart.addSecs(3725);
    return run;
}

// Gives scale s the range count rangeCounts[s]. The bounds passed to reset are inclusive, so three
// counts make rows 0 to 2; the count sits in column 0 of each row.
void setRanges(Questionnaire &questionnaire, const QList<int> &rangeCounts)
{
    questionnaire.EvaluationRanges.reset(0, int(rangeCounts.size()) - 1, 0, 1);
    for (int s = 0; s < rangeCounts.size(); ++s)
        questionnaire.EvaluationRanges(s, 0).RangeCount = qint16(rangeCounts.at(s));
}

} // namespace

// The report model: the information rows in their fixed order, the comments, and the answer
// rows read from real question text files.
class TestReportModel : public QObject
{
    Q_OBJECT

private:
    // The folder is removed together with the test object, so the questionnaire file written into
    // it stays available to all the tests.
    QTemporaryDir m_dir;
    // Filled once by buildQuestionnaire and shared by the answer tests. A test that needs other
    // settings must change a copy, or the tests after it would see the change.
    Questionnaire m_loaded;

    // Six questions: 1 choice, 2 open, 3 true/false (not checked), 4 matching, 5 cloze,
    // 6 image; their text files hold "Domanda q" and "q.a" for answer a.
    void buildQuestionnaire()
    {
        QuestionnaireBuilder builder;
        builder.questionnaire = QuestionnaireBuilder::sampleQuestionnaire();
        Questionnaire &q = builder.questionnaire;
        for (int i = 1; i <= q.QuestionCount; ++i) {
            QStringList answers;
            for (int a = 1; a <= q.Questions[i].AnswerCount; ++a)
                answers << QStringLiteral("%1.%2").arg(i).arg(a);
            // Blocks are appended in question order, so question 2 gets "Domanda 2" with answers
            // "2.1", "2.2" and so on. A text read from the wrong question therefore shows up at
            // once.
            builder.textBlocks << QuestionnaireBuilder::questionBlock(
                QStringLiteral("Domanda %1").arg(i), answers);
        }
        // Question 3 is the one whose answer counts as not checked in the filter tests; the loop
        // below gives all the others mode 0.
        q.Questions[3].CheckMode = 2;
        for (int i = 1; i <= q.QuestionCount; ++i) {
            if (i != 3)
                q.Questions[i].CheckMode = 0;
        }
        // One character per answer: "1010" makes answers 1 and 3 of question 1 the right ones.
        q.Questions[1].AnswerKey = QStringLiteral("1010");
        const QString path = m_dir.filePath(QStringLiteral("modello.qop"));
        // A failing QVERIFY returns from this helper only, but the failure is still recorded for
        // the calling initTestCase.
        QVERIFY(builder.writeTo(path));
        QVERIFY(LoadQuestionnaireData(path, m_loaded));
        QCOMPARE(m_loaded.QuestionCount, 6);
    }

    // A mixed run over five positions: p1 question 2 right, p2 question 1 wrong, p3 question 5
    // never shown, p4 question 4 null, p5 question 3 not checked (class wrong).
    RunState mixedRun() const
    {
        // Starts from six questions although the run has five positions, because QuestionStates is
        // indexed by question and needs a slot for question 6 too.
        RunState run = runOf(6);
        run.RunQuestionCount = 5;
        // Order and numbering differ on purpose: position 1 holds question 2, position 3 holds
        // question 5. Code that mixes up the two indexes picks the wrong state.
        run.QuestionOrder = {0, 2, 1, 5, 4, 3, 0};
        run.QuestionStates[5].Shown = false;
        // Question 6 has no position in this run; the trailing 0 in the order fills its slot.
        run.QuestionStates[6].Shown = false;
        run.QuestionStates[2].ResultClass = ResultClass::Correct;
        run.QuestionStates[2].Answer = QStringLiteral("Roma");
        run.QuestionStates[1].ResultClass = ResultClass::Wrong;
        // Same form as the answer key: the second character is set, so answer 2 was given where 1
        // and 3 are right.
        run.QuestionStates[1].Answer = QStringLiteral("0100");
        run.QuestionStates[4].ResultClass = ResultClass::Null;
        // Wrong by class but unchecked by mode. The filter tests expect this row under bit 8 and
        // not under bit 2, so the check mode must win over the class.
        run.QuestionStates[3].ResultClass = ResultClass::Wrong;
        // Judgements go by position, unlike the states above. Positions 1, 2 and 4 are marked as
        // judged; position 3 was never shown and position 5 is not checked.
        run.Judgements.resize(6);
        for (int p : {1, 2, 4})
            run.Judgements[p].Judged = true;
        run.HasCheckedAnswers = true;
        return run;
    }

private slots:
    void initTestCase()
    {
        prepareTestEnvironment();
        QVERIFY(m_dir.isValid());
        QVERIFY(EnsureTempFolder());
        // Kept in scope while the questionnaire is written and loaded.
        ScriptedMessages messages;
        buildQuestionnaire();
    }

    // Compares the complete row list, so an extra, missing or moved row fails. The questionnaire
    // has no scales, user data or comments, and none of those sections may leave a heading or a
    // spacer behind.
    void fixedRowsComeFirst()
    {
        Questionnaire questionnaire;
        questionnaire.QuestionnairePath = QStringLiteral("/q/prova.qrl");
        questionnaire.QuestionnaireHeader.Properties.reset(1, 1);
        // The title row takes its value from this property. Argomento is given nothing, and its
        // row must still appear with an empty cell.
        questionnaire.QuestionnaireHeader.Properties[1]
            = {QStringLiteral("TITOLO"), QStringLiteral("Storia")};
        questionnaire.QuestionnaireHeader.Info[11] = QStringLiteral("Anna");
        const RunState run = runOf(0);
        const QStringList lines = rowLines(BuildInfoRows(questionnaire, run, {}, {}));
        const QStringList expected = {
            QStringLiteral("H Informazioni sul questionario"),
            QStringLiteral("D Nome file:=/q/prova.qrl"),
            QStringLiteral("D Titolo:=Storia"),
            QStringLiteral("D Argomento:="),
            QStringLiteral("D Autore:=Anna"),
            QStringLiteral("S"),
            QStringLiteral("H Informazioni generali"),
            QStringLiteral("D Iniziato:=giovedì, 1 febbraio 2024 @ 09:05:07"),
            QStringLiteral("D Terminato:=giovedì, 1 febbraio 2024 @ 10:07:12"),
            QStringLiteral("D Tempo totale:=01:02:05"),
            QStringLiteral("S"),
            QStringLiteral("H Domande"),
            QStringLiteral("D Domande totali:=0"),
            QStringLiteral("S"),
        };
        QCOMPARE(lines, expected);
        const QList<ReportInfoRow> rows = BuildInfoRows(questionnaire, run, {}, {});
        // Rows 5 and 10 are the first two spacers, after the questionnaire section and after the
        // general section. Their heights differ, which the flattened lines can't show.
        QCOMPARE(rows.at(5).spacerHeight, 110);
        QCOMPARE(rows.at(10).spacerHeight, 105);
    }

    // The cases pin down when the score section appears: scale 0 or scale 1 must have ranges.
    // Ranges on scale 2 alone don't count. Once the section appears, it lists all the scales,
    // including those without ranges and those with a score of 0.
    void scoreSection_data()
    {
        QTest::addColumn<int>("scales");
        QTest::addColumn<QList<int>>("rangeCounts");
        QTest::addColumn<QStringList>("expected");

        const QStringList withScores = {
            QStringLiteral("H Punteggio"), QStringLiteral("D Generale:=7,5"),
            QStringLiteral("D Storia:=3"), QStringLiteral("D Geografia:=0"), QStringLiteral("S")};
        const QStringList twoScales
            = {QStringLiteral("H Punteggio"), QStringLiteral("D Generale:=7,5"),
               QStringLiteral("D Storia:=3"), QStringLiteral("S")};
        // The range table has just row 0 here, so the check on scale 1 must first make sure that
        // the scale exists.
        QTest::newRow("scale 0 without ranges, scale 1 absent")
            << 1 << QList<int> {0} << QStringList();
        QTest::newRow("scale 0 with ranges") << 3 << QList<int> {2, 0, 0} << withScores;
        QTest::newRow("scale 0 without, scale 1 with ranges")
            << 2 << QList<int> {0, 1} << twoScales;
        QTest::newRow("scale 1 without ranges") << 2 << QList<int> {0, 0} << QStringList();
        QTest::newRow("only scale 2 with ranges") << 3 << QList<int> {0, 0, 4} << QStringList();
    }

    void scoreSection()
    {
        QFETCH(int, scales);
        QFETCH(QList<int>, rangeCounts);
        QFETCH(QStringList, expected);
        Questionnaire questionnaire;
        const QString names[]
            = {QStringLiteral("Generale"), QStringLiteral("Storia"), QStringLiteral("Geografia")};
        // Inclusive bounds again: 3 scales give indexes 0 to 2, matching the rows that setRanges
        // creates.
        questionnaire.ScoreScales.reset(0, scales - 1);
        for (int s = 0; s < scales; ++s)
            questionnaire.ScoreScales[s].Name = names[s];
        setRanges(questionnaire, rangeCounts);
        const QStringList lines = rowLines(BuildInfoRows(questionnaire, runOf(0), {}, {}));
        QCOMPARE(section(lines, QStringLiteral("Punteggio")), expected);
    }

    void questionCounts_data()
    {
        QTest::addColumn<int>("notShown");
        QTest::addColumn<bool>("checked");
        QTest::addColumn<QStringList>("expected");

        // The result counts are filled in this case too, yet give no rows because the run has no
        // checked answers. The row for shown questions is missing because it would repeat the
        // total.
        QTest::newRow("all shown, nothing checked")
            << 0 << false
            << QStringList {QStringLiteral("H Domande"), QStringLiteral("D Domande totali:=4"),
                            QStringLiteral("S")};
        QTest::newRow("one not shown, checked: counts of 0 give no row")
            << 1 << true
            << QStringList {QStringLiteral("H Domande"),
                            QStringLiteral("D Domande totali:=4"),
                            QStringLiteral("D Domande mostrate:=3"),
                            QStringLiteral("D Risposte esatte:=2"),
                            QStringLiteral("D Risposte nulle:=1"),
                            QStringLiteral("S")};
    }

    void questionCounts()
    {
        QFETCH(int, notShown);
        QFETCH(bool, checked);
        QFETCH(QStringList, expected);
        RunState run = runOf(4);
        // Hides the first questions: with notShown 1, question 1 is hidden and 3 of 4 remain as
        // shown.
        for (int q = 1; q <= notShown; ++q)
            run.QuestionStates[q].Shown = false;
        run.HasCheckedAnswers = checked;
        // Right, wrong and null in this order. The 0 for wrong is what must produce no row in the
        // checked case.
        run.ResultCounts = {2, 0, 1};
        // The questionnaire is empty, so the total of 4 can come only from the run.
        const QStringList lines = rowLines(BuildInfoRows(Questionnaire(), run, {}, {}));
        QCOMPARE(section(lines, QStringLiteral("Domande")), expected);
    }

    void runLength_data()
    {
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("end");
        QTest::addColumn<QString>("expected");

        const QDateTime morning(QDate(2024, 2, 1), QTime(10, 30, 0));
        QTest::newRow("3725 seconds")
            << morning << morning.addSecs(3725) << QStringLiteral("01:02:05");
        // The minutes go down from 30 to 20 while the hour goes up, so subtracting hours and
        // minutes separately would give a wrong result; the true length is 50 minutes.
        QTest::newRow("10:30 to 11:20 crosses the hour")
            << morning << QDateTime(QDate(2024, 2, 1), QTime(11, 20, 0))
            << QStringLiteral("00:50:00");
        QTest::newRow("exactly one hour")
            << morning << morning.addSecs(3600) << QStringLiteral("01:00:00");
        // Hours go on past 24 and past two digits instead of turning into days.
        QTest::newRow("100 hours")
            << morning << morning.addSecs(100 * 3600) << QStringLiteral("100:00:00");
        // An invalid start date gives a zero length, as does an end before the start in the last
        // case.
        QTest::newRow("no start") << QDateTime() << morning << QStringLiteral("00:00:00");
        // The times are shown to the second: the total is their difference as shown.
        const QDateTime late = morning.addMSecs(20900);
        // Both times lose their fraction before the subtraction: 20.9 becomes 20 and 36.1 becomes
        // 36, which gives 16. Rounding the real 15.2 seconds would give 15.
        QTest::newRow("20.9 to 36.1: 15.2 s shown as 16")
            << late << late.addMSecs(15200) << QStringLiteral("00:00:16");
        const QDateTime early = morning.addMSecs(20100);
        // The opposite case: 20.1 and 36.9 become 20 and 36, again 16, where rounding 16.8 would
        // give 17.
        QTest::newRow("20.1 to 36.9: 16.8 s shown as 16")
            << early << early.addMSecs(16800) << QStringLiteral("00:00:16");
        // One millisecond of real time, but the shown second changes from 59 to 0 of the next
        // minute, so the length is 1 second.
        QTest::newRow("59.999 to the next second")
            << morning.addMSecs(59999) << morning.addSecs(60) << QStringLiteral("00:00:01");
        QTest::newRow("end before start")
            << morning << morning.addSecs(-5) << QStringLiteral("00:00:00");
    }

    void runLength()
    {
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, end);
        QFETCH(QString, expected);
        QCOMPARE(RunLengthText(start, end), expected);
    }

    // Scores use a decimal comma, at most five decimals, no trailing zeros and no thousands
    // separator.
    void scores_data()
    {
        QTest::addColumn<double>("score");
        QTest::addColumn<QString>("expected");
        QTest::newRow("seven and a half") << 7.5 << QStringLiteral("7,5");
        QTest::newRow("whole") << 12.0 << QStringLiteral("12");
        QTest::newRow("rounded to five decimals") << 1.0 / 3 << QStringLiteral("0,33333");
        QTest::newRow("negative") << -2.25 << QStringLiteral("-2,25");
        QTest::newRow("no grouping") << 12345.5 << QStringLiteral("12345,5");
    }

    void scores()
    {
        QFETCH(double, score);
        QFETCH(QString, expected);
        QCOMPARE(ReportScoreText(score), expected);
    }

    void userData()
    {
        Questionnaire questionnaire;
        questionnaire.UserDataFields.reset(1, 2);
        questionnaire.UserDataFields[1].Name = QStringLiteral("Nome");
        // This name already ends with a colon and must not get a second one, while "Nome" gets one
        // added.
        questionnaire.UserDataFields[2].Name = QStringLiteral("Classe:");
        // Holds one value for two fields, so reading the value for field 2 without a bounds check
        // would go past the end.
        BoundedArray<QString> values(1, 1);
        values[1] = QStringLiteral("Anna");
        const QStringList lines = rowLines(BuildInfoRows(questionnaire, runOf(0), values, {}));
        // A missing value gives an empty cell; the section ends with two spacers.
        QCOMPARE(
            lines.mid(lines.indexOf(QStringLiteral("H Dati dell'utente"))),
            (QStringList {QStringLiteral("H Dati dell'utente"), QStringLiteral("D Nome:=Anna"),
                          QStringLiteral("D Classe:="), QStringLiteral("S"), QStringLiteral("S")}));
    }

    void comments_data()
    {
        QTest::addColumn<QString>("questionnaireComment");
        QTest::addColumn<QStringList>("questionComments"); // by run position from 1
        QTest::addColumn<QStringList>("expected");

        QTest::newRow("none: no section, no spacer")
            << QString() << QStringList {QString(), QString(), QString()} << QStringList();
        // The carriage return and the line feed each become a blank, hence the two blanks between
        // "riga 1" and "riga 2" in the cell.
        QTest::newRow("one: one spacer")
            << QString() << QStringList {QString(), QString(), QStringLiteral("riga 1\r\nriga 2")}
            << QStringList {QStringLiteral("H Commenti dell'utente"),
                            QStringLiteral("D Domanda 3:=riga 1  riga 2"), QStringLiteral("S")};
        QTest::newRow("two: questionnaire first, two spacers")
            << QStringLiteral("bello")
            << QStringList {QStringLiteral("facile"), QString(), QString()}
            << QStringList {QStringLiteral("H Commenti dell'utente"),
                            QStringLiteral("D Questionario:=bello"),
                            QStringLiteral("D Domanda 1:=facile"), QStringLiteral("S"),
                            QStringLiteral("S")};
    }

    void comments()
    {
        QFETCH(QString, questionnaireComment);
        QFETCH(QStringList, questionComments);
        QFETCH(QStringList, expected);
        // Positions and questions differ: run position p shows question 4 - p.
        RunState run = runOf(3);
        // Reversed order: the comment given for position 3 is stored under question 1 and must
        // still be reported as "Domanda 3". The row label follows the position, not the question
        // number.
        run.QuestionOrder = {0, 3, 2, 1};
        run.QuestionnaireComment = questionnaireComment;
        for (int p = 1; p <= 3; ++p)
            run.QuestionStates[4 - p].Comment = questionComments.at(p - 1);
        const QList<ReportComment> comments = CollectComments(run);
        const QList<ReportInfoRow> rows = BuildInfoRows(Questionnaire(), run, {}, comments);
        const QStringList lines = rowLines(rows);
        // The comments are the last section, so everything from the heading to the end is
        // compared, including one spacer or two.
        const qsizetype start = lines.indexOf(QStringLiteral("H Commenti dell'utente"));
        QCOMPARE(start < 0 ? QStringList() : lines.mid(start), expected);
        // Comment rows carry their comment's number, from 1.
        int k = 0;
        for (const ReportInfoRow &row : rows) {
            // Headings, spacers and other data rows carry 0; the rest must count 1, 2, 3 without
            // gaps, and the final count must equal the number of collected comments.
            if (row.commentNumber != 0)
                QCOMPARE(row.commentNumber, ++k);
        }
        QCOMPARE(k, comments.size());
        // The model keeps the line breaks that the cell shows as blanks.
        if (!questionComments.at(2).isEmpty())
            QCOMPARE(comments.last().text, QStringLiteral("riga 1\r\nriga 2"));
    }

    // The filter is a sum of bits: 1 right, 2 wrong, 4 null, 8 not checked. Both 0 and 15 mean all
    // rows, while 16 has none of these bits and gives an empty table. Position 3 is in none of the
    // lists because its question was never shown.
    void answerRowsFollowTheFilter_data()
    {
        QTest::addColumn<int>("filter");
        QTest::addColumn<QList<int>>("positions");
        QTest::newRow("0") << 0 << QList<int> {1, 2, 4, 5};
        QTest::newRow("15") << 15 << QList<int> {1, 2, 4, 5};
        QTest::newRow("1 right") << 1 << QList<int> {1};
        QTest::newRow("2 wrong") << 2 << QList<int> {2};
        QTest::newRow("4 null") << 4 << QList<int> {4};
        QTest::newRow("8 not checked") << 8 << QList<int> {5};
        QTest::newRow("3 right and wrong") << 3 << QList<int> {1, 2};
        QTest::newRow("16 nothing") << 16 << QList<int> {};
    }

    void answerRowsFollowTheFilter()
    {
        QFETCH(int, filter);
        QFETCH(QList<int>, positions);
        ScriptedMessages messages;
        const RunState run = mixedRun();
        const QList<ReportAnswerRow> rows
            = BuildAnswerRows(m_loaded, run, filter, AnswerTableKind::Report);
        QList<int> got;
        for (const ReportAnswerRow &row : rows) {
            got << row.position;
            // Each row must pair its position with the question found there in the run order, and
            // the text must come from that same question.
            QCOMPARE(row.questionIndex, run.QuestionOrder.at(row.position));
            QCOMPARE(row.questionText, QStringLiteral("Domanda %1").arg(row.questionIndex));
        }
        QCOMPARE(got, positions);
        // Reading the question texts must not bring up any message.
        QVERIFY(messages->shown.isEmpty());
    }

    // Position 1 (question 2, its class still the initial Correct) left unjudged: reported and
    // filtered as null, in the report window's table and the final check's alike.
    void unjudgedQuestionCountsAsNull_data()
    {
        QTest::addColumn<int>("filter");
        QTest::addColumn<QList<int>>("positions");
        QTest::newRow("0") << 0 << QList<int> {1, 2, 4, 5};
        // Position 1 is the only right answer in the mixed run, so once it is unjudged nothing is
        // left for this filter; it moves to the null rows instead.
        QTest::newRow("1 right") << 1 << QList<int> {};
        QTest::newRow("4 null") << 4 << QList<int> {1, 4};
    }
    void unjudgedQuestionCountsAsNull()
    {
        QFETCH(int, filter);
        QFETCH(QList<int>, positions);
        ScriptedMessages messages;
        RunState run = mixedRun();
        // Takes back the judgement and leaves the class at Correct, so the row can turn out null
        // only if the judged flag is looked at.
        run.Judgements[1].Judged = false;
        for (const AnswerTableKind kind : {AnswerTableKind::Report, AnswerTableKind::FinalCheck}) {
            QList<int> got;
            for (const ReportAnswerRow &row : BuildAnswerRows(m_loaded, run, filter, kind)) {
                got << row.position;
                if (row.position == 1)
                    QCOMPARE(row.resultClass, ResultClass::Null);
            }
            QCOMPARE(got, positions);
        }
    }

    void answerRowsHoldTheTexts()
    {
        ScriptedMessages messages;
        // With filter 0 the rows are positions 1, 2, 4 and 5, so index 1 is position 2 and index 3
        // is position 5.
        const QList<ReportAnswerRow> rows
            = BuildAnswerRows(m_loaded, mixedRun(), 0, AnswerTableKind::Report);
        QCOMPARE(rows.size(), 4);
        // p2: the choice question with answer 2 marked, answers 1 and 3 right.
        const ReportAnswerRow &choice = rows.at(1);
        QCOMPARE(choice.answerTexts,
                 (QStringList {QStringLiteral("1.1"), QStringLiteral("1.2"), QStringLiteral("1.3"),
                               QStringLiteral("1.4")}));
        QCOMPARE(choice.given, QStringLiteral("1.2"));
        // Key "1010" picks the first and third text, joined by a tab; isList must recognise such a
        // joined value as several answers.
        QCOMPARE(choice.right, QStringLiteral("1.1\t1.3"));
        QVERIFY(ReportAnswerRow::isList(choice.right));
        QVERIFY(choice.showsResultPicture && choice.hasRightAnswerButton);
        // p5: not checked, so neither a picture nor a right-answer button.
        QVERIFY(!rows.at(3).checked);
        QVERIFY(!rows.at(3).showsResultPicture && !rows.at(3).hasRightAnswerButton);
    }

    void finalCheckFollowsTheFeedbackOptions()
    {
        ScriptedMessages messages;
        Questionnaire questionnaire = m_loaded;
        // Question 1 (wrong) shows its result but not the right answer; question 2 (right)
        // shows neither.
        questionnaire.Questions[1].ShowResultText = {true, true, true};
        questionnaire.Questions[1].ShowCorrectAnswer = {true, false, true};
        // Question 2 was answered right, so its first entries apply and hide both, although the
        // other entries are true.
        questionnaire.Questions[2].ShowResultText = {false, true, true};
        questionnaire.Questions[2].ShowCorrectAnswer = {false, true, true};
        // Filter 3 keeps right and wrong answers: row 0 is question 2 and row 1 is question 1.
        const QList<ReportAnswerRow> finalRows
            = BuildAnswerRows(questionnaire, mixedRun(), 3, AnswerTableKind::FinalCheck);
        QCOMPARE(finalRows.size(), 2);
        QVERIFY(!finalRows.at(0).showsResultPicture && !finalRows.at(0).hasRightAnswerButton);
        QVERIFY(finalRows.at(1).showsResultPicture && !finalRows.at(1).hasRightAnswerButton);
        const QList<ReportAnswerRow> reportRows
            = BuildAnswerRows(questionnaire, mixedRun(), 3, AnswerTableKind::Report);
        // The same questionnaire and run in the report table: question 2 now has both picture and
        // button, so the feedback options limit the final check alone.
        QVERIFY(reportRows.at(0).showsResultPicture && reportRows.at(0).hasRightAnswerButton);
    }

    void unreadableTextFileKeepsTheRow()
    {
        ScriptedMessages messages;
        Questionnaire questionnaire = m_loaded;
        // Points question 1 to a file that was never created, in the copy only.
        questionnaire.Questions[1].TextFile = m_dir.filePath(QStringLiteral("mancante.que"));
        RunState run = mixedRun();
        const QList<ReportAnswerRow> rows
            = BuildAnswerRows(questionnaire, run, WrongAnswers, AnswerTableKind::Report);
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.at(0).questionIndex, 1);
        QCOMPARE(rows.at(0).questionText, QString());
        // The row keeps four empty texts, one per answer, so their number doesn't depend on the
        // file. The given answer is empty too, since its text would have come from there.
        QCOMPARE(rows.at(0).answerTexts, QStringList(4, QString()));
        QCOMPARE(rows.at(0).given, QString());
        // One failed file gives one message, not one per missing text.
        QCOMPARE(messages->shown.size(), 1);
        QVERIFY(messages->texts().at(0).startsWith(
            QLatin1String("Errore durante il caricamento del testo. ")));
    }

    void fillReportModelTakesEverything()
    {
        ScriptedMessages messages;
        Questionnaire questionnaire = m_loaded;
        // The filter comes from the questionnaire's own settings and keeps wrong answers only,
        // which leaves position 2.
        questionnaire.ReportSettings.AnswerFilter = 2;
        RunState run = mixedRun();
        // Position 4 is a null answer that the filter removes from the table, yet its comment must
        // still be collected: comments don't follow the answer filter.
        run.QuestionStates[4].Comment = QStringLiteral("nota");
        ReportModel model;
        model.answers << ReportAnswerRow(); // a previous test's row does not survive
        FillReportModel(questionnaire, run, {}, model);
        QCOMPARE(model.answerFilter, 2);
        QVERIFY(model.hasCheckedAnswers);
        QCOMPARE(model.answers.size(), 1);
        QCOMPARE(model.answers.at(0).position, 2);
        QCOMPARE(model.comments, (QList<ReportComment> {{4, QStringLiteral("nota")}}));
        QVERIFY(rowLines(model.infoRows).contains(QStringLiteral("D Domanda 4:=nota")));
    }

    // Without checked answers the filter plays no part in the text, as the first case shows with
    // filter 2. With checked answers, 15 gives the text for all answers, and a partial filter
    // names its classes in bit order: 14 is 2 + 4 + 8, so wrong, null and not checked.
    void explanations_data()
    {
        QTest::addColumn<bool>("checked");
        QTest::addColumn<int>("filter");
        QTest::addColumn<QString>("expected");
        QTest::newRow("nothing checked")
            << false << 2
            << QStringLiteral("Nella tabella sono elencate tutte le risposte date. Premi il "
                              "pulsante a fianco di ogni risposta per visualizzare la relativa "
                              "domanda.");
        QTest::newRow("checked, every answer")
            << true << 15
            << QStringLiteral("Nella tabella sono elencate tutte le risposte. Premi i pulsanti a "
                              "fianco di ogni risposta per visualizzare le domande e le risposte "
                              "esatte.");
        QTest::newRow("checked, some classes")
            << true << 14
            << QStringLiteral("Nella tabella sono elencate le risposte errate, nulle, senza "
                              "verifica. Premi i pulsanti per visualizzare le domande e le "
                              "risposte esatte.");
        // No bit matches, so the list of class names is empty and the sentence must close without
        // a stray blank or comma.
        QTest::newRow("checked, a filter with none of the bits")
            << true << 16
            << QStringLiteral("Nella tabella sono elencate le risposte. Premi i pulsanti per "
                              "visualizzare le domande e le risposte esatte.");
    }

    void explanations()
    {
        QFETCH(bool, checked);
        QFETCH(int, filter);
        QFETCH(QString, expected);
        QCOMPARE(ReportExplanation(checked, filter), expected);
    }
};

// Runs initTestCase first, then the test slots, each with the rows of its matching _data slot. The
// class with Q_OBJECT is defined in a .cpp file, so the generated moc code has to be included
// after it.
QTEST_MAIN(TestReportModel)
#include "tst_reportmodel.moc"
