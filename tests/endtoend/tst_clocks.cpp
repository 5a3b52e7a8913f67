// The clocks on a real run: the first question's clock runs out while its answer stands, and the
// questionnaire's clock runs out under the box that says so; the test ends once the box is
// answered. The answers collected so far are judged (the first kept, as its question asks; the
// second question shown but not answered) and the report is written once.

#include "Flows.h"
#include "PlayerSession.h"
#include "support/TestEnvironment.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTest>

namespace {

const QString Main = QStringLiteral("QuoriloFrm");

QString clockText(PlayerSession &player, const QString &name)
{
    return player.props(Main, name).value(QStringLiteral("text")).toString();
}

} // namespace

class TestClocks : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { prepareTestEnvironment(); }

    void questionClockThenQuestionnaireClock()
    {
        TestDisplay display;
        QVERIFY2(display.start(), qPrintable(display.error()));
        TestHome home;
        const QString report = home.filePath(QStringLiteral("Documenti/tempi.txt"));
        const QString file = home.filePath(QStringLiteral("Documenti/A tempo.qrl"));
        QuestionnaireBuilder fixture = reportingQuestionnaire(3, QStringLiteral("A tempo"), report);
        Questionnaire &q = fixture.questionnaire;
        q.Questions[1].Timer.Limit = 2; // seconds
        q.Questions[1].Timer.Visible = 1;
        q.Questions[1].Timer.TimeOutMode = 2; // the answer given stands
        q.QuestionnaireTimer.UnitIsSeconds = 1;
        q.QuestionnaireTimer.Limit = 5;
        q.QuestionnaireTimer.Visible = 1;
        QVERIFY(writeQuestionnaireFile(file, fixture));

        PlayerSession player(display, home, QStringLiteral("clocks"));
        E2E_STEP(player, "start", player.start({file}));
        E2E_STEP(player, "begin", passStartWizard(player) && waitForTest(player));
        QElapsedTimer clock;
        clock.start();
        // The right answer of "Quanto fa 1 + 1?" is the second.
        E2E_STEP(player, "answer given", player.click(Main, QStringLiteral("Picture3(1)")));
        player.shot(QStringLiteral("1-answered"));

        E2E_STEP(player, "question clock runs out",
                 player.waitFor(
                     [&] {
                         return player.windowText(QString::fromLatin1(MessageBoxWindow))
                             .contains(QStringLiteral("Il tempo massimo è scaduto."));
                     },
                     15000));
        const qint64 questionExpiry = clock.elapsed();
        QVERIFY2(questionExpiry >= 1500, qPrintable(QString::number(questionExpiry)));
        // The questionnaire's clock runs out under the box; nothing happens until it is closed.
        E2E_STEP(player, "questionnaire clock stops at its limit",
                 player.waitFor(
                     [&] {
                         return clockText(player, QStringLiteral("LabelExt1(0)"))
                             == QLatin1String("00:05");
                     },
                     15000));
        QTest::qWait(1500);
        player.shot(QStringLiteral("2-both-clocks-out"));
        QVERIFY(!QFile::exists(report));
        QVERIFY(player.windowText(QString::fromLatin1(MessageBoxWindow))
                    .contains(QStringLiteral("Il tempo massimo è scaduto.")));

        E2E_STEP(player, "question's box closed",
                 player.clickButton(QString::fromLatin1(MessageBoxWindow), QStringLiteral("OK")));
        // Then the questionnaire's own time-out, said once, and the test ends: the main window's
        // band comes back.
        E2E_STEP(player, "questionnaire's box",
                 answerMessage(player, QStringLiteral("Il tempo massimo è scaduto."),
                               QStringLiteral("OK")));
        E2E_STEP(player, "test ended", player.waitFor([&] {
            return !player.props(Main, QStringLiteral("=Inizia")).isEmpty();
        }));
        QCOMPARE(player.windows().size(), 1);
        player.shot(QStringLiteral("3-ended"));

        const DelimitedReport written = readDelimitedReport(report);
        QCOMPARE(written.rows.size(), 1);
        const auto field = [&](const char *name) {
            return written.field(0, name);
        };
        QCOMPARE(field("Domande totali"), QStringLiteral("3"));
        QCOMPARE(field("Domande mostrate"), QStringLiteral("2"));
        QCOMPARE(field("Risposte esatte"), QStringLiteral("1"));
        QCOMPARE(field("Domanda 1"), QStringLiteral("2"));
        QCOMPARE(field("Domanda 2"), QString());
        QCOMPARE(field("Tempo totale"), QStringLiteral("00:00:05"));
    }
};

QTEST_GUILESS_MAIN(TestClocks)
#include "tst_clocks.moc"
