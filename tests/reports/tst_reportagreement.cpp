#include "HtmlReportFixtures.h"
#include "PrintedReportFixtures.h"
#include "ReportWriterFixtures.h"

#include "reports/HtmlDetailPage.h"
#include "reports/PrintedReport.h"
#include "reports/ReportModel.h"
#include "reports/TextReport.h"

#include "Platform/Cp1252.h"
#include "Platform/PageDocument.h"
#include "core/AppFolders.h"
#include "engine/AnswerChecking.h"
#include "engine/EndOfTest.h"
#include "engine/Navigation.h"
#include "engine/RunControl.h"
#include "engine/RunSetup.h"
#include "engine/TestClocks.h"
#include "engine/services/TestTimers.h"

#include "engine/EngineFakes.h"
#include "engine/RunFakes.h"
#include "support/ScriptedMessageService.h"
#include "support/TestEnvironment.h"

#include <QTemporaryDir>
#include <QTest>
#include <QTime>

// One finished run as every report and the report model tell it, made by the engine itself: the
// clock started within a second and the run ended fifteen seconds and a fraction later, and the
// respondent pressed "Termina" on the last question, which was never judged. Every report must
// give the same total time, the difference of its two times as they are shown, and none may
// report the unjudged question as right.

namespace {

QString valueOf(const QList<ReportInfoRow> &rows, const QString &label)
{
    for (const ReportInfoRow &row : rows) {
        if (row.label == label)
            return row.value;
    }
    return QStringLiteral("<missing %1>").arg(label);
}

// The seconds from the time at the end of one shown date to that of another.
int shownDifference(const QString &from, const QString &to)
{
    const QTime start = QTime::fromString(from.right(8), QStringLiteral("HH:mm:ss"));
    const QTime end = QTime::fromString(to.right(8), QStringLiteral("HH:mm:ss"));
    return start.isValid() && end.isValid() ? start.secsTo(end) : -1;
}

} // namespace

class TestReportAgreement : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    HtmlFixture m_fixture;
    ReportModel m_model;
    std::array<int, 3> m_countsBeforeTheEnd {};
    float m_scoreBeforeTheEnd = 0;

private slots:
    void initTestCase()
    {
        prepareTestEnvironment();
        QVERIFY(m_dir.isValid());
        QVERIFY(EnsureTempFolder());
        ScriptedMessages messages;
        QVERIFY(m_fixture.load(m_dir.path()));
        Questionnaire &qn = m_fixture.questionnaire;
        qn.QuestionnaireOptions.RandomOrder = 0;
        qn.QuestionnaireOptions.QuestionsToPresent = -1;
        qn.QuestionnaireOptions.CheckingMode = CheckEachAnswer;
        // No report file, print or mail at the end: the reports are made below.
        qn.ReportSettings.ReportKindEnabled = {};
        qn.ReportSettings.PrintAtEnd = 0;
        // A whole-test band of exactly the run's shown length, in seconds.
        qn.QuestionnaireTimer.UnitIsSeconds = 1;
        qn.QuestionnaireTimeBands.reset(0, 0, 0, 0);
        qn.QuestionnaireTimeBands(0, 0) = TimeBand {16, 16, 10, 0, 1};

        RunState &run = m_fixture.run;
        const RunState answered = run;
        QVERIFY(InitTestSession(qn, run, 0, 0));
        QCOMPARE(run.QuestionOrder, (QList<int> {0, 1, 2, 3, 4, 5, 6}));

        EngineClockScope clock;
        clock->wallClock = QDateTime(QDate(2026, 3, 2), QTime(15, 52, 20, 900));
        QStringList log;
        FakeQuestionDisplay display {log};
        FakeResultWindows results {log};
        FakeReportWriters writers {log};
        FakeDialogs dialogs;
        FakeTextBlocks texts;
        TestTimersModel timers;
        RunControl control;
        EngineServices services;
        services.display = &display;
        services.results = &results;
        services.writers = &writers;
        services.dialogs = &dialogs;
        services.texts = &texts;
        services.timers = &timers;
        services.control = &control;
        StartTestTimer(qn, run, services, -1);

        // Positions 1 to 5 answered and left, each judged as it was left; position 6 on the
        // screen when the test was finished, shown but never judged.
        for (int p = 1; p <= 6; ++p) {
            QuestionState &state = run.QuestionStates[p];
            state.Shown = true;
            state.Answer = answered.QuestionStates.at(p).Answer;
            state.MarkerData = answered.QuestionStates.at(p).MarkerData;
            if (p < 6) {
                QVERIFY(CheckAnswer(qn, run, services, p, false, true));
                NoteQuestionChecked(qn, run, p);
            }
            clock->advance(p < 6 ? 2500 : 2700);
        }
        run.CurrentPosition = 6;
        m_countsBeforeTheEnd = run.ResultCounts;
        m_scoreBeforeTheEnd = run.ScaleScores.at(0);
        EndQuestionnaire(qn, run, AppReportOutputs(), services);
        FillReportModel(qn, run, m_fixture.values, m_model);
        QVERIFY2(messages->shown.isEmpty(), qPrintable(messages->texts().join(u'|')));
    }

    void theRunAsTheEngineLeftIt()
    {
        const RunState &run = m_fixture.run;
        QVERIFY(run.HasCheckedAnswers);
        QVERIFY(!run.isJudged(6));
        QCOMPARE(run.QuestionStates.at(6).ResultClass, ResultClass::Correct);
        QCOMPARE(run.reportedResultClass(6), ResultClass::Null);
        // The counts are the judgements' only: the unjudged question is not among them.
        QCOMPARE(run.ResultCounts, m_countsBeforeTheEnd);
        QCOMPARE(run.ResultCounts[0] + run.ResultCounts[1] + run.ResultCounts[2], 4);
        QCOMPARE(run.RunStart.time(), QTime(15, 52, 20, 900));
        QCOMPARE(run.RunEnd.time(), QTime(15, 52, 36, 100));
        // The whole-test band holds the length the reports show.
        QCOMPARE(double(run.ScaleScores.at(0) - m_scoreBeforeTheEnd), 10.0);
    }

    void totalTimeIsTheDifferenceOfTheTimesShown()
    {
        const QString started = valueOf(m_model.infoRows, QStringLiteral("Iniziato:"));
        const QString ended = valueOf(m_model.infoRows, QStringLiteral("Terminato:"));
        QVERIFY2(started.endsWith(QLatin1String("15:52:20")), qPrintable(started));
        QVERIFY2(ended.endsWith(QLatin1String("15:52:36")), qPrintable(ended));
        QCOMPARE(shownDifference(started, ended), 16);
        QCOMPARE(valueOf(m_model.infoRows, QStringLiteral("Tempo totale:")),
                 QStringLiteral("00:00:16"));

        // The text report, the detail page and the printed report write those rows or times.
        const QString text = fromCp1252(TextReportBlock(m_model, true, pinnedCreation()));
        QVERIFY(text.contains(QStringLiteral("    Tempo totale: 00:00:16\r\n")));
        const QString page = QString::fromLatin1(
            HtmlDetailPage(m_fixture.source(), QDateTime(QDate(2026, 3, 2), QTime(16, 0))));
        QVERIFY(page.contains(QStringLiteral("Questionario iniziato il: 02/03/2026, 15:52:20")));
        QVERIFY(page.contains(QStringLiteral("Questionario terminato il: 02/03/2026, 15:52:36")));
        QVERIFY(page.contains(QStringLiteral("Tempo totale: 00:00:16<")));
        ScriptedMessages messages;
        PageDocument document;
        QVERIFY(document.beginDoc());
        LayOutPrintedReport(document, m_fixture.questionnaire, m_fixture.run, m_model, false, 15);
        document.endDoc();
        const QStringList drawn = drawnTexts(document);
        const qsizetype label = drawn.indexOf(QStringLiteral("Tempo totale:"));
        QVERIFY(label >= 0 && label + 1 < drawn.size());
        QCOMPARE(drawn.at(label + 1).trimmed(), QStringLiteral("00:00:16"));
    }

    void unjudgedQuestionIsNeverReportedRight()
    {
        // The report window's and the final check's rows: the null class, so the null picture.
        for (const AnswerTableKind kind : {AnswerTableKind::Report, AnswerTableKind::FinalCheck}) {
            ScriptedMessages messages;
            const QList<ReportAnswerRow> rows
                = BuildAnswerRows(m_fixture.questionnaire, m_fixture.run, 0, kind);
            QCOMPARE(rows.size(), 6);
            QCOMPARE(rows.at(5).resultClass, ResultClass::Null);
            QVERIFY(rows.at(5).checked);
        }
        // The filters take it for null, never for right.
        ScriptedMessages messages;
        QList<int> rightOnes;
        for (const ReportAnswerRow &row : BuildAnswerRows(m_fixture.questionnaire, m_fixture.run,
                                                          RightAnswers, AnswerTableKind::Report))
            rightOnes << row.position;
        QVERIFY(!rightOnes.contains(6));
        const QList<ReportAnswerRow> nullOnes = BuildAnswerRows(
            m_fixture.questionnaire, m_fixture.run, NullAnswers, AnswerTableKind::Report);
        QVERIFY(!nullOnes.isEmpty());
        QCOMPARE(nullOnes.last().position, 6);

        // The text report marks it "*", as a null answer.
        const QString text = fromCp1252(TextReportBlock(m_model, true, pinnedCreation()));
        QVERIFY2(text.contains(QStringLiteral("\r\n*** Dove?\r\n")), qPrintable(text));
        QVERIFY(!text.contains(QStringLiteral("*O* Dove?")));

        // The detail page gives its row the null colours.
        const QString row = QString::fromLatin1(HtmlDetailRow(m_fixture.source(), 6));
        QVERIFY2(row.contains(QStringLiteral("bgcolor=\"#E6E6E6\"")), qPrintable(row));
        QVERIFY(row.contains(QStringLiteral("bgcolor=\"#F4F4F4\"")));

        // The printed report draws its badge and rule in black, and its right-answers-only copy
        // leaves it out.
        PageDocument document;
        QVERIFY(document.beginDoc());
        LayOutPrintedReport(document, m_fixture.questionnaire, m_fixture.run, m_model, true, 15);
        document.endDoc();
        const QList<const PageOp *> rules = rulesOf(document);
        QCOMPARE(rules.size(), 6);
        QCOMPARE(rules.last()->penColor, QColor(0, 0, 0));
        PageDocument rightOnly;
        QVERIFY(rightOnly.beginDoc());
        LayOutPrintedReport(rightOnly, m_fixture.questionnaire, m_fixture.run, m_model, true,
                            RightAnswers);
        rightOnly.endDoc();
        QCOMPARE(rulesOf(rightOnly).size(), rightOnes.size());
        QVERIFY(!drawnTexts(rightOnly).contains(QStringLiteral("Dove?")));
    }
};

QTEST_MAIN(TestReportAgreement)
#include "tst_reportagreement.moc"
