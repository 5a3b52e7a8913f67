/*
 * Checks what happens when a run ends: the end time is fixed and capped, unchecked answers are
 * judged, score floors are applied, reports are written, mailed and printed, and the windows are
 * closed. EndFixture holds a small run and fakes that write their calls into one shared log, so
 * the order of steps across windows, writers, mail and status bar can be compared as a list of
 * strings. A test changes the settings it needs, calls end() and reads the log and the run.
 * Positions and questions count from 1.
 */
#include "engine/EndOfTest.h"

#include "engine/ReportFiles.h"

#include "core/StatusBar.h"
#include "engine/RunControl.h"
#include "engine/TestClocks.h"
#include "engine/services/TestTimers.h"

#include "EngineFakes.h"
#include "RunFakes.h"
#include "support/ScriptedMessageService.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A status band that logs the fills of its first bar.
class LoggingBand final : public StatusBandTarget
{
public:
    // The band keeps a reference to the log, so the log must outlive it; the tests declare the
    // band after the fixture that owns the log.
    explicit LoggingBand(QStringList &log)
        : m_log(log)
    { }
    void setValue(int bar, int value) override
    {
        // Just changes are logged: setting the same fill again leaves no entry, which keeps the
        // expected lists free of repeats.
        if (bar == 0 && value != m_values[0])
            m_log << QStringLiteral("fill %1").arg(value);
        m_values[bar] = value;
    }
    int value(int bar) const override { return m_values[bar]; }
    void setCaption(int bar, const QString &caption) override
    {
        // Captions are compared and logged without their surrounding blanks, so padding used for
        // placement does not show up as a new message.
        if (bar == 0 && caption.trimmed() != m_caption.trimmed())
            m_log << QStringLiteral("message ") + caption.trimmed();
        m_caption = caption;
    }
    QString caption(int) const override { return m_caption; }
    void setColours(int, const QColor &, const QColor &) override { }
    QColor startColour(int) const override { return {}; }
    QColor endColour(int) const override { return {}; }
    void repaint() override { }

private:
    QStringList &m_log;
    int m_values[2] = {0, 0};
    QString m_caption;
};

// The order of the members matters: the fakes are built with a reference to log, which therefore
// has to be declared before them. The services point at members of this same object, so a copied
// fixture would still use the fakes of the one it was copied from.
struct EndFixture
{
    QStringList log;
    Questionnaire qn;
    RunState run;
    ReportOutputList outputs;
    FakeQuestionDisplay display {log};
    FakeResultWindows results {log};
    FakeReportWriters writers {log};
    FakeReportMail mail {log};
    FakeDialogs dialogs;
    FakeTextBlocks texts;
    TestTimersModel timers;
    RunControl control; // fresh for each run, as the program's is at a run's start
    EngineServices services;

    explicit EndFixture(int positions = 2)
    {
        QList<QuestionRecord> questions;
        for (int i = 0; i < positions; ++i) {
            QuestionRecord q = makeQuestion(QuestionType::MultipleChoice, 2);
            // Answer "10" is the right one. The first index of ResultPoints is the result and the
            // second the scale: a right answer gives 2 points and a wrong one takes 1 away.
            q.AnswerKey = QStringLiteral("10");
            q.ResultPoints(0, 0) = 2;
            q.ResultPoints(1, 0) = -1;
            questions << q;
        }
        qn = makeQuestionnaire(questions);
        qn.QuestionnairePath = QStringLiteral("/test/storia.qrl");
        run.RunQuestionCount = positions;
        // Entry 0 is a filler in the order, the states and the judgements, which is why those
        // lists are one longer than the number of positions.
        run.QuestionOrder = {0};
        for (int p = 1; p <= positions; ++p)
            run.QuestionOrder << p;
        run.QuestionStates.resize(positions + 1);
        run.Judgements.resize(positions + 1);
        run.ScaleScores = {0};
        services.display = &display;
        services.results = &results;
        services.writers = &writers;
        services.mail = &mail;
        services.dialogs = &dialogs;
        services.texts = &texts;
        services.timers = &timers;
        services.control = &control;
    }
    // Switches a report kind on and gives it a destination. Both parts are needed: the flag in the
    // questionnaire's settings and an entry in the list of outputs. The kinds are 0 archive, 1
    // text, 2 delimited and 3 HTML.
    void enable(int kind, const QString &folder, const QString &name)
    {
        qn.ReportSettings.ReportKindEnabled[std::size_t(kind)] = -1;
        ReportOutput output;
        output.Kind = qint16(kind);
        output.Folder = folder;
        output.FileName = name;
        outputs.Outputs << output;
    }
    void end() { EndQuestionnaire(qn, run, outputs, services); }
};

} // namespace

class TestEndOfTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { prepareTestEnvironment(); }
    // Runs after each test function, and after each row of a table. The bands live on the stack of
    // a test, so the global status bar must let go of its pointer before another test uses it.
    void cleanup() { AppStatusBar().setTarget(nullptr); }

    void endTimeCap_data()
    {
        QTest::addColumn<int>("limitSeconds");
        QTest::addColumn<int>("elapsed");
        QTest::addColumn<int>("kept");
        // The cap replaces an end beyond the limit by start plus limit, so 125 s becomes 120; an
        // end at or before the limit is kept.
        QTest::newRow("125 s over a 2-minute limit") << 120 << 125 << 120;
        QTest::newRow("119 s keeps its end") << 120 << 119 << 119;
        QTest::newRow("exactly the limit") << 120 << 120 << 120;
        // A limit of 0 means that there is none, not that the run has to last 0 seconds.
        QTest::newRow("no limit") << 0 << 5000 << 5000;
    }
    void endTimeCap()
    {
        QFETCH(int, limitSeconds);
        QFETCH(int, elapsed);
        QFETCH(int, kept);
        const QDateTime start(QDate(2026, 3, 2), QTime(9, 0, 0));
        QCOMPARE(start.secsTo(CapRunEnd(start, start.addSecs(elapsed), limitSeconds)), kept);
    }

    void limitUnits_data()
    {
        QTest::addColumn<int>("unitIsSeconds");
        QTest::addColumn<int>("limit");
        QTest::addColumn<int>("seconds");
        QTest::newRow("minutes") << 0 << 2 << 120;
        QTest::newRow("seconds") << 1 << 90 << 90;
    }
    void limitUnits()
    {
        QFETCH(int, unitIsSeconds);
        QFETCH(int, limit);
        QFETCH(int, seconds);
        Questionnaire qn;
        qn.QuestionnaireTimer.UnitIsSeconds = qint16(unitIsSeconds);
        qn.QuestionnaireTimer.Limit = qint16(limit);
        QCOMPARE(QuestionnaireLimitSeconds(qn), seconds);
    }

    void runEndFromTheMonotonicClock()
    {
        // The system time jumps back an hour during the test: the run still lasted 100 s.
        EngineClockScope clock;
        EndFixture f;
        // Index -1 is the clock of the whole questionnaire; positions from 1 up are the clocks of
        // single questions. The clock scope has to exist before this call, so that the start is
        // taken from the controlled time.
        StartTestTimer(f.qn, f.run, f.services, -1);
        // Given in milliseconds: 100000 is the 100 s expected below.
        clock->advance(100000);
        clock->wallClock = clock->wallClock.addSecs(-3600);
        f.end();
        QCOMPARE(f.run.RunStart.secsTo(f.run.RunEnd), 100);
    }

    void runEndCappedAtTheLimit()
    {
        EngineClockScope clock;
        EndFixture f;
        // The unit field is left at minutes, so 2 is a limit of 120 s, and the 125 s that pass are
        // cut to it.
        f.qn.QuestionnaireTimer.Limit = 2;
        StartTestTimer(f.qn, f.run, f.services, -1);
        clock->advance(125000);
        f.end();
        QCOMPARE(f.run.RunStart.secsTo(f.run.RunEnd), 120);
    }

    void capMeasuredAsTheTimesAreShown()
    {
        // 120.5 s from 09:00:00.7 would be shown as 09:00:00 to 09:02:01: over the limit.
        EngineClockScope clock;
        clock->wallClock = clock->wallClock.addMSecs(700);
        EndFixture f;
        f.qn.QuestionnaireTimer.Limit = 2;
        StartTestTimer(f.qn, f.run, f.services, -1);
        clock->advance(120500);
        f.end();
        // The plain distance of 120.5 s would be cut to 120 by secsTo and look within the limit.
        // Counted on whole displayed seconds it is 121, so the cap applies.
        QCOMPARE(RunLengthSeconds(f.run.RunStart, f.run.RunEnd), 120);
        // The cap adds the limit to the exact start and so keeps its 700 ms; the shown times are
        // then 09:00:00 and 09:02:00.
        QCOMPARE(f.run.RunEnd, f.run.RunStart.addSecs(120));
    }

    void defaultReportPaths_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("path");
        // Without a folder the report goes beside the questionnaire, and without a name it takes
        // the questionnaire's base name with the extension of its kind, .txt for kind 1.
        QTest::newRow("empty folder and name") << ""
                                               << ""
                                               << "/test/storia.txt";
        QTest::newRow("folder and name") << "/rep"
                                         << "a.txt"
                                         << "/rep/a.txt";
        // A folder that already ends in a separator must not get a second one.
        QTest::newRow("folder with separator") << "/rep/"
                                               << "a.txt"
                                               << "/rep/a.txt";
        // A name made of blanks counts as empty.
        QTest::newRow("blank name") << ""
                                    << "  "
                                    << "/test/storia.txt";
    }
    void defaultReportPaths()
    {
        QFETCH(QString, folder);
        QFETCH(QString, name);
        QFETCH(QString, path);
        Questionnaire qn;
        qn.QuestionnairePath = QStringLiteral("/test/storia.qrl");
        ReportOutput output;
        output.Folder = folder;
        output.FileName = name;
        QCOMPARE(EndReportPath(qn, output, 1), path);
    }

    void everyStepInOrder()
    {
        ScriptedMessages messages;
        EndFixture f;
        // Mode 1 puts off checking to the end, which brings the progress fills and the final check
        // window into the log.
        f.qn.QuestionnaireOptions.CheckingMode = 1;
        // One range from -100 to 100 surely contains the score of 2, so the evaluation window has
        // something to show.
        f.qn.EvaluationRanges.reset(0, 0, 0, 0);
        f.qn.EvaluationRanges(0, 0).RangeCount = 1;
        f.qn.EvaluationRanges(0, 0).MinScore = -100;
        f.qn.EvaluationRanges(0, 0).MaxScore = 100;
        // Copies and filter come back as the fourth and fifth numbers of the print entry: 2 and 3.
        f.qn.ReportSettings.PrintAtEnd = 2;
        f.qn.ReportSettings.PrintCopies = 2;
        f.qn.ReportSettings.PrintFilter = 3;
        f.qn.ReportSettings.ReportWindowMode = 1;
        // This closing message goes to the dialogs fake, which does not write to the shared log,
        // so it is checked separately below.
        f.qn.QuestionnaireTexts.Messages[5] = QStringLiteral("Grazie");
        for (int kind = 0; kind < 4; ++kind)
            f.enable(kind, QStringLiteral("/rep"), QStringLiteral("r%1.x").arg(kind));
        f.qn.ReportSettings.KindSettings[2].Separator = ';';
        f.qn.ReportSettings.KindSettings[1].SendByMail = 1;
        f.qn.ReportSettings.KindSettings[1].Mail
            = {QStringLiteral("a@b.it"), QStringLiteral("Esito"), QStringLiteral("Testo")};
        // Only position 1 counts as shown. Its answer matches the key, so it gives one right
        // result and 2 points.
        f.run.QuestionStates[1].Shown = true;
        f.run.QuestionStates[1].Answer = QStringLiteral("10");
        LoggingBand band(f.log);
        AppStatusBar().setTarget(&band);
        // Both clocks are on when the end begins, so that the check in the first final window
        // proves they were stopped before it opened.
        f.timers.setTimerEnabled(0, true);
        f.timers.setTimerEnabled(1, true);
        // Called while a fake window is open. QVERIFY in here leaves just the lambda; the failure
        // is still recorded for the test.
        f.results.duringModal = [&](const QString &name) {
            if (name == QStringLiteral("final check"))
                QVERIFY(!f.timers.timerEnabled(0) && !f.timers.timerEnabled(1));
        };

        f.end();

        // Two positions make the fill go by halves, and it is back at 0 before the first window
        // opens. Each kind is written and then mailed before the next kind begins, since the mail
        // needs the finished file. The wait window covers files and printing and goes away before
        // the report window appears.
        const QStringList expected = {
            QStringLiteral("message Quorilo Player 2000"),
            QStringLiteral("message Verifica in corso..."),
            QStringLiteral("fill 50"),
            QStringLiteral("fill 100"),
            QStringLiteral("message Quorilo Player 2000"),
            QStringLiteral("fill 0"),
            QStringLiteral("final check"),
            QStringLiteral("evaluation"),
            QStringLiteral("load report window"),
            QStringLiteral("report wait"),
            QStringLiteral("archive /rep/r0.x"),
            QStringLiteral("text /rep/r1.x 1 1"),
            QStringLiteral("mail a@b.it|Esito|Testo|/rep/r1.x"),
            QStringLiteral("delimited /rep/r2.x 1 1 [;]"),
            QStringLiteral("html /rep/r3.x"),
            QStringLiteral("print 1 1 0 2 3 0 []"),
            QStringLiteral("unload report wait"),
            QStringLiteral("report window"),
            QStringLiteral("unload question window"),
        };
        // Joined into one string, so that a failure shows the sequence around the difference and
        // not just one list entry.
        QCOMPARE(f.log.join(u'\n'), expected.join(u'\n'));
        // Deferred checking judged the one shown position, silently.
        QCOMPARE(f.run.ResultCounts, (std::array<int, 3> {1, 0, 0}));
        QCOMPARE(f.dialogs.feedbackBoxes, QStringList());
        QCOMPARE(f.dialogs.messageWindows, QStringList {QStringLiteral("Grazie")});
        QCOMPARE(double(f.run.ScaleScores.at(0)), 2.0);
    }

    void deferredCheckingOnlyOfShownPositions()
    {
        ScriptedMessages messages;
        EndFixture f(4);
        f.qn.QuestionnaireOptions.CheckingMode = 1;
        LoggingBand band(f.log);
        AppStatusBar().setTarget(&band);
        f.run.QuestionStates[2].Shown = true;
        f.run.QuestionStates[4].Shown = true;
        f.end();
        // The first two entries are status messages. The fill moves by 25 for each of the four
        // positions, including those that were not shown and are not judged.
        QCOMPARE(f.log.mid(2, 4),
                 (QStringList {QStringLiteral("fill 25"), QStringLiteral("fill 50"),
                               QStringLiteral("fill 75"), QStringLiteral("fill 100")}));
        // Index 2 counts null results: the two shown positions have no answer.
        QCOMPARE(f.run.ResultCounts[2], 2); // both judged (as null); the others never
        QVERIFY(!f.run.Judgements.at(1).Judged);
        QVERIFY(!f.run.Judgements.at(3).Judged);
    }

    void scoreFloors_data()
    {
        QTest::addColumn<bool>("floorOn");
        QTest::addColumn<double>("floor");
        QTest::addColumn<double>("score");
        QTest::addColumn<double>("result");
        // With the floor on, a score of -3.5 is raised to 0; with it off, the same score stays
        // negative, as the next row shows.
        QTest::newRow("below floor 0") << true << 0.0 << -3.5 << 0.0;
        QTest::newRow("floor off") << false << 0.0 << -3.5 << -3.5;
        QTest::newRow("raised to 5") << true << 5.0 << 2.0 << 5.0;
        QTest::newRow("above is kept") << true << 5.0 << 7.0 << 7.0;
    }
    void scoreFloors()
    {
        QFETCH(bool, floorOn);
        QFETCH(double, floor);
        QFETCH(double, score);
        QFETCH(double, result);
        EndFixture f;
        f.qn.ScoringOptions.ScaleFloorOn.reset(0, 0);
        f.qn.ScoringOptions.ScaleFloor.reset(0, 0);
        // A flag is stored as -1 for on and 0 for off. The floor's own value cannot tell, because
        // 0 is a valid floor.
        f.qn.ScoringOptions.ScaleFloorOn[0] = floorOn ? -1 : 0;
        f.qn.ScoringOptions.ScaleFloor[0] = float(floor);
        // The score is put in directly, without any answers, so the result shows the floor alone.
        // The values used are exact in a float, which lets the comparison be made in double.
        f.run.ScaleScores = {float(score)};
        f.end();
        QCOMPARE(double(f.run.ScaleScores.at(0)), result);
    }

    void skippedOnlyKindWithoutPrintShowsNoWait()
    {
        EndFixture f;
        f.enable(1, QStringLiteral("/rep"), QStringLiteral("a.txt"));
        // The output list has an entry 0 before anything is enabled, so the one enabled here is
        // entry 1. Marked as not to be created, it leaves no file to write, and without printing
        // there is nothing to wait for.
        f.outputs.Outputs[1].DoNotCreate = true;
        f.end();
        QCOMPARE(f.log,
                 (QStringList {QStringLiteral("load report window"),
                               QStringLiteral("unload report window"),
                               QStringLiteral("unload question window")}));
    }

    void failingWriterStillMailsWithoutAnAttachment()
    {
        ScriptedMessages messages;
        EndFixture f;
        for (int kind = 0; kind < 4; ++kind) {
            f.enable(kind, QStringLiteral("/rep"), QStringLiteral("r.%1").arg(kind));
            ReportKindSettings &settings = f.qn.ReportSettings.KindSettings[std::size_t(kind)];
            settings.SendByMail = 1;
            settings.Mail = {QStringLiteral("k%1@b.it").arg(kind), QStringLiteral("Esito"),
                             QStringLiteral("Testo")};
        }
        f.writers.failingKinds = {0, 2};
        // The first mail finds the service unavailable and the second fails in another way. The
        // two outcomes have to differ here, because just the first may bring a message box.
        f.mail.results << ReportMail::Result::Unavailable << ReportMail::Result::Failed;
        f.end();
        // The writers that gave up answered no name: their kinds' mails go out without one, and
        // every later kind follows.
        QCOMPARE(f.log.filter(QStringLiteral("mail ")),
                 (QStringList {QStringLiteral("mail k0@b.it|Esito|Testo|"),
                               QStringLiteral("mail k1@b.it|Esito|Testo|/rep/r.1"),
                               QStringLiteral("mail k2@b.it|Esito|Testo|"),
                               QStringLiteral("mail k3@b.it|Esito|Testo|/rep/r.3")}));
        // A failed archive, a failed delimited file and two failed mails must not keep the last
        // kind from being written.
        QVERIFY(f.log.contains(QStringLiteral("html /rep/r.3")));
        // Only the mail service that could not be reached has the player's message.
        QCOMPARE(messages->texts(),
                 QStringList {QStringLiteral(
                     "Si è verificato un errore durante l'invio di un messaggio di posta. "
                     "Probabilmente le funzionalità di posta elettronica non sono presenti.")});
    }

    void uniqueNamesForFilesNeverForHtml()
    {
        QTemporaryDir dir;
        EndFixture f;
        f.writers.writeFiles = true;
        for (int kind = 0; kind < 4; ++kind) {
            f.enable(kind, dir.path(), QStringLiteral("r.%1").arg(ReportDefaultExtension(kind)));
            f.qn.ReportSettings.KindSettings[std::size_t(kind)].UniqueFileName = 1;
            // Character 9 is a tab, which appears between the brackets of the delimited entry
            // below.
            f.qn.ReportSettings.KindSettings[std::size_t(kind)].Separator = 9;
            // Puts a file in the way of each kind's name, so that a unique name has to differ from
            // the configured one.
            QFile file(dir.filePath(QStringLiteral("r.%1").arg(ReportDefaultExtension(kind))));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        f.end();
        // With r.rpt taken, the next free name is r1.rpt: the number goes between the base name
        // and the extension.
        QVERIFY(
            f.log.contains(QStringLiteral("archive ") + dir.filePath(QStringLiteral("r1.rpt"))));
        // The two kinds sharing .txt get different names; unique files are not locked.
        QVERIFY(f.log.contains(QStringLiteral("text ") + dir.filePath(QStringLiteral("r1.txt"))
                               + QStringLiteral(" 1 0")));
        // r.txt was there from the start and r1.txt has just gone to the text report, so the
        // delimited one gets r2.txt.
        QVERIFY(f.log.contains(QStringLiteral("delimited ") + dir.filePath(QStringLiteral("r2.txt"))
                               + QStringLiteral(" 1 0 [\t]")));
        // HTML ignores the setting for unique names and writes over the existing r.htm.
        QVERIFY(f.log.contains(QStringLiteral("html ") + dir.filePath(QStringLiteral("r.htm"))));
    }

    void reservedNameWithoutReportIsRemoved_data()
    {
        QTest::addColumn<QList<int>>("failing");
        QTest::addColumn<QStringList>("left"); // the folder's files afterwards
        // A unique name is held by a file in the folder before the writer runs, so a writer that
        // gives up must not leave that file behind.
        QTest::newRow("every writer gave up") << QList<int> {0, 1, 2} << QStringList {};
        // The text report's esito.txt is removed before the delimited report looks for a name, so
        // that one gets esito.txt and not esito1.txt.
        QTest::newRow("the text writer gave up")
            << QList<int> {1}
            << QStringList {QStringLiteral("esito.rpt"), QStringLiteral("esito.txt")};
        QTest::newRow("every writer wrote")
            << QList<int> {}
            << QStringList {QStringLiteral("esito.rpt"), QStringLiteral("esito.txt"),
                            QStringLiteral("esito1.txt")};
    }
    void reservedNameWithoutReportIsRemoved()
    {
        QFETCH(QList<int>, failing);
        QFETCH(QStringList, left);
        QTemporaryDir dir;
        EndFixture f;
        f.writers.writeFiles = true;
        f.writers.failingKinds = failing;
        // Stops before kind 3, because HTML takes no unique name and so reserves nothing.
        for (int kind = 0; kind < 3; ++kind) {
            f.enable(kind, dir.path(),
                     QStringLiteral("esito.%1").arg(ReportDefaultExtension(kind)));
            f.qn.ReportSettings.KindSettings[std::size_t(kind)].UniqueFileName = 1;
        }
        f.end();
        // Hidden and system files are listed too, so that no leftover of any sort goes unnoticed.
        // The listing is sorted by name, as the expected lists are.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name),
                 left);
        // A file that merely holds a name would be empty, so a size above 0 shows that the report
        // was really written.
        for (const QString &name : left)
            QVERIFY(QFileInfo(dir.filePath(name)).size() > 0);
    }

    void printAtEndGeneralReport()
    {
        EndFixture f;
        f.qn.ReportSettings.PrintAtEnd = 1;
        f.qn.ReportSettings.PrintCopies = 3;
        f.qn.ReportSettings.PrintFilter = 2;
        f.end();
        // In print mode 1 the copies are passed on, 3 here, but the configured filter of 2 is not:
        // the entry has 15 in its place. The wait window appears for printing alone, although no
        // file is written.
        QCOMPARE(f.log,
                 (QStringList {QStringLiteral("load report window"), QStringLiteral("report wait"),
                               QStringLiteral("print 1 0 0 3 15 1 []"),
                               QStringLiteral("unload report wait"),
                               QStringLiteral("unload report window"),
                               QStringLiteral("unload question window")}));
    }

    void clockRunningOutInTheFinalWindowsChangesNothing()
    {
        // The finish command ends the test without leaving the question, whose clock is on its
        // last second.
        EndFixture f;
        f.qn.QuestionnaireOptions.CheckingMode = 1;
        f.qn.ReportSettings.ReportWindowMode = 1;
        f.qn.Questions[1].Timer = {0, 10, {}, 0, 0, 1, 0, 1, 0, 0};
        // With one second left, a single counted tick would bring the clock to 0 and expire it,
        // which would act on a run that is already ending.
        f.run.QuestionStates[1].TimeCount = 1;
        f.run.QuestionStates[1].Shown = true;
        f.run.CurrentPosition = 1;
        f.timers.setTimerEnabled(1, true);
        // Delivers ticks by hand to the question's and the questionnaire's clock while each final
        // window is open, whether or not the timers are still on. The end itself has to make them
        // harmless.
        f.results.duringModal = [&](const QString &) {
            TickTestTimer(f.qn, f.run, f.services, 1);
            TickTestTimer(f.qn, f.run, f.services, -1);
        };
        f.end();
        // The count is still 1, so the ticks were not even counted. No question was shown again
        // and the question window was unloaded just once.
        QCOMPARE(f.run.QuestionStates[1].TimeCount, 1);
        QCOMPARE(f.log.filter(QStringLiteral("show ")), QStringList());
        QCOMPARE(f.display.unloads, 1);
        QCOMPARE(f.run.CurrentPosition, 1);
    }

    void endsOncePerRun()
    {
        EndFixture f;
        f.qn.ReportSettings.ReportWindowMode = 1;
        // Counts the final windows that opened; with these settings the report window is the one
        // that does.
        int nested = 0;
        f.results.duringModal = [&](const QString &) {
            // The finish command or a clock calling the end again from inside its windows.
            ++nested;
            // This call comes while the outer end is still at work. It must return without opening
            // a window, or it would come back here again and again.
            f.end();
        };
        f.end();
        // A call after the end has finished must do nothing either, so the run stays ended and not
        // merely protected while its windows are open.
        f.end();
        QCOMPARE(nested, 1);
        QCOMPARE(f.display.unloads, 1);
        QCOMPARE(f.log.filter(QStringLiteral("load report window")).size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestEndOfTest)
#include "tst_endoftest.moc"
