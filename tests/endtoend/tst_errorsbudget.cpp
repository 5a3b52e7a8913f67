// The errors budget on a real run: one wrong answer allowed, answers judged at once. The first
// wrong answer leaves none to spare, the second ends the test with the box that says so, and
// the test ends as after its last question: the end's windows, then the report with both wrong
// answers and only the two questions shown.

#include "Flows.h"
#include "PlayerSession.h"
#include "support/TestEnvironment.h"

#include <QFile>
#include <QTest>

namespace {

const QString Main = QStringLiteral("QuoriloFrm");

// The progress line in the status band.
QString progressLine(PlayerSession &player)
{
    return player.props(Main, QStringLiteral("ProgressBar1(0)"))
        .value(QStringLiteral("text"))
        .toString()
        .trimmed();
}

// Confirms the answer on the screen with "Verifica" and closes the feedback each answer gets,
// until the progress line says what is awaited.
bool confirmUntil(PlayerSession &player, const QString &awaited)
{
    if (!player.click(Main, QStringLiteral("=Verifica")))
        return false;
    return player.waitFor([&] {
        for (const QString &window :
             {QStringLiteral("CustomMsgBoxFrm"), QStringLiteral("MessageFrm")}) {
            if (!player.props(window, QString()).isEmpty()) {
                player.click(window, QStringLiteral("Command1"));
                return false;
            }
        }
        return progressLine(player).contains(awaited);
    });
}

} // namespace

class TestErrorsBudget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { prepareTestEnvironment(); }

    void secondWrongAnswerEndsTheTest()
    {
        TestDisplay display;
        QVERIFY2(display.start(), qPrintable(display.error()));
        TestHome home;
        const QString report = home.filePath(QStringLiteral("Documenti/errori.txt"));
        const QString file = home.filePath(QStringLiteral("Documenti/Errori.qrl"));
        QuestionnaireBuilder fixture = reportingQuestionnaire(4, QStringLiteral("Errori"), report);
        QuestionnaireOptions &options = fixture.questionnaire.QuestionnaireOptions;
        options.MaxErrors = 1;
        options.CheckingMode = CheckEachAnswer;
        options.ShowNavigationButtons = 0;
        options.ProgressInStatusBar = 1;
        options.ProgressItems[0] = 1; // "Domanda corrente"
        options.ProgressItems[7] = 1; // "Errori rimasti"
        QVERIFY(writeQuestionnaireFile(file, fixture));

        PlayerSession player(display, home, QStringLiteral("errors-budget"));
        E2E_STEP(player, "start", player.start({file}));
        E2E_STEP(player, "begin", passStartWizard(player) && waitForTest(player));
        E2E_STEP(player, "one error allowed", player.waitFor([&] {
            return progressLine(player) == QLatin1String("Domanda corrente: 1, Errori rimasti: 1");
        }));
        player.shot(QStringLiteral("1-first-question"));

        // "Quanto fa n + 1?": the first answer is wrong, the second right.
        E2E_STEP(player, "first wrong answer", player.click(Main, QStringLiteral("Picture3(0)")));
        E2E_STEP(player, "none left to spare",
                 confirmUntil(player, QStringLiteral("Domanda corrente: 2, Errori rimasti: 0")));
        player.shot(QStringLiteral("2-none-to-spare"));

        E2E_STEP(player, "second wrong answer", player.click(Main, QStringLiteral("Picture3(2)")));
        E2E_STEP(player, "confirmed", player.click(Main, QStringLiteral("=Verifica")));
        E2E_STEP(player, "told why the test ends", player.waitFor([&] {
            return player.windowText(QString::fromLatin1(MessageBoxWindow))
                .contains(QStringLiteral("Hai superato il numero di errori permessi (1)"));
        }));
        player.shot(QStringLiteral("3-budget-spent"));
        QVERIFY(!QFile::exists(report)); // the end waits for the box
        E2E_STEP(player, "box closed",
                 player.clickButton(QString::fromLatin1(MessageBoxWindow), QStringLiteral("OK")));

        // Whatever else the end shows is closed as a person closes it; no second budget box.
        QStringList seen;
        const auto readAndClose = [&](const QString &name) {
            seen << name + QStringLiteral(": ") + player.windowText(name).simplified();
            return clickClosingButton(player, name);
        };
        E2E_STEP(player, "end windows closed", closeEndWindows(player, readAndClose));
        E2E_STEP(player, "test ended", player.waitFor([&] {
            return player.windows().size() == 1
                && !player.props(Main, QStringLiteral("=Inizia")).isEmpty();
        }));
        QVERIFY2(seen.filter(QStringLiteral("errori permessi")).isEmpty(),
                 qPrintable(seen.join(u'|')));
        player.shot(QStringLiteral("4-ended"));

        const DelimitedReport written = readDelimitedReport(report);
        QCOMPARE(written.rows.size(), 1);
        const auto field = [&](const char *name) {
            return written.field(0, name);
        };
        QCOMPARE(field("Domande totali"), QStringLiteral("4"));
        QCOMPARE(field("Domande mostrate"), QStringLiteral("2"));
        QCOMPARE(field("Risposte errate"), QStringLiteral("2"));
        // The answers as given, and none for the questions never shown.
        QCOMPARE(field("Domanda 1"), QStringLiteral("1"));
        QCOMPARE(field("Domanda 2"), QStringLiteral("4"));
        QCOMPARE(field("Domanda 3"), QStringLiteral("<none>"));
    }
};

QTEST_GUILESS_MAIN(TestErrorsBudget)
#include "tst_errorsbudget.moc"
