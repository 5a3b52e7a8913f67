// A respondent's whole run through the bundled sample questionnaire, on a real X server: the
// start wizard (name, the three report files), every question answered through the question
// window (a hint taken, the cloze gaps through their dialog, a marker placed on the picture),
// one answer changed on the way back, the end with its evaluation, and the three reports read
// back and compared with what the answers given are worth.

#include "Flows.h"
#include "PlayerSession.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {

const QString Main = QStringLiteral("QuoriloFrm");
// The respondent's name, typed into the wizard as a person types it, accents and all.
const QString Respondent = QStringLiteral("Zoë Niccolò Bianchi");

bool waitForQuestion(PlayerSession &player, int question)
{
    return player.waitFor([&] { return currentQuestion(player) == question; });
}

// Moves with the tool named tool and answers the feedback box each answer left gets ("Esatto!"
// and the like), until question is shown; the feedback texts are added to feedback.
bool moveTo(PlayerSession &player, const QString &tool, int question, QStringList &feedback)
{
    if (!player.click(Main, QLatin1Char('=') + tool))
        return false;
    return player.waitFor([&] {
        // The feedback box of the questionnaire's texts, then the question's own result text.
        for (const QString &window :
             {QStringLiteral("CustomMsgBoxFrm"), QStringLiteral("MessageFrm")}) {
            if (player.props(window, QString()).isEmpty())
                continue;
            feedback << player.props(window, QStringLiteral("TXTextControl1"))
                            .value(QStringLiteral("text"))
                            .toString()
                            .trimmed();
            player.click(window, QStringLiteral("Command1"));
            return false;
        }
        return currentQuestion(player) == question;
    });
}

// Clicks along the question text's first lines until a gap's dialog opens on the page asked
// for (the typed answer's or the list's), as a person looks for the blank with the mouse; a
// dialog of the other gap is closed untouched and the search goes on.
bool openGap(PlayerSession &player, bool typed)
{
    const QString dialog = QStringLiteral("ClozeFrm");
    const QJsonObject text = player.props(Main, QStringLiteral("TXTextControl1"));
    const int width = text.value(QStringLiteral("w")).toInt();
    for (int y = 8; y <= 40; y += 16) {
        for (int x = 4; x < width; x += 12) {
            if (!player.clickAt(Main, QStringLiteral("TXTextControl1"), x, y))
                return false;
            if (player.props(dialog, QString()).isEmpty())
                continue;
            // The dialog takes the keyboard once the window system has made it active.
            if (!player.waitFor([&] {
                    return player.props(dialog, QString()).value(QStringLiteral("active")).toBool();
                }))
                return false;
            const bool typedPage = !player.props(dialog, QStringLiteral("Text1")).isEmpty();
            if (typedPage == typed)
                return true;
            if (!player.clickButton(dialog, QStringLiteral("Annulla"))
                || !player.waitForNoWindow(dialog))
                return false;
        }
    }
    return player.fail(QStringLiteral("no gap found in the question text"));
}

} // namespace

class TestSampleRun : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { prepareTestEnvironment(); }

    void wholeRun()
    {
        TestDisplay display;
        QVERIFY2(display.start(), qPrintable(display.error()));
        TestHome home;
        // The respondent keeps the questionnaire among the documents; the reports go beside it.
        const QString file = copySample(home);
        QVERIFY(!file.isEmpty());
        PlayerSession player(display, home, QStringLiteral("sample-run"));
        E2E_STEP(player, "start", player.start({file}));

        // The wizard: the welcome, the respondent's name, the three reports, then "Inizia".
        // The open begins at once; the respondent first asks for the answers to be checked at
        // the end, through the questionnaire's options, then begins again.
        const QString wizard = QStringLiteral("WizardBeginTestFrm");
        const QString options = QStringLiteral("QuestionnaireOptionsFrm");
        // The author's opening message, shown as the questionnaire opens.
        E2E_STEP(player, "opening message", player.waitForWindow(QStringLiteral("MessageFrm")));
        E2E_STEP(player, "opening message text",
                 player.props(QStringLiteral("MessageFrm"), QStringLiteral("TXTextControl1"))
                     .value(QStringLiteral("text"))
                     .toString()
                     .contains(QLatin1String("questionario di esempio")));
        player.shot(QStringLiteral("00-opening-message"));
        E2E_STEP(player, "opening message closed",
                 player.click(QStringLiteral("MessageFrm"), QStringLiteral("Command1"))
                     && player.waitForNoWindow(QStringLiteral("MessageFrm")));
        E2E_STEP(player, "wizard", player.waitForWindow(wizard));
        E2E_STEP(player, "wizard cancelled",
                 player.click(wizard, QStringLiteral("Command2"))
                     && player.waitForNoWindow(wizard));
        E2E_STEP(player, "options",
                 player.click(Main, QStringLiteral("=Opzioni")) && player.waitForWindow(options));
        E2E_STEP(player, "checked at the end", player.click(options, QStringLiteral("Option1_1")));
        player.shot(QStringLiteral("00-options"));
        E2E_STEP(player, "options kept",
                 player.click(options, QStringLiteral("Command1"))
                     && player.waitForNoWindow(options));
        E2E_STEP(player, "begin asked",
                 player.click(Main, QStringLiteral("=Inizia")) && player.waitForWindow(wizard));
        player.shot(QStringLiteral("01-welcome"));
        E2E_STEP(player, "welcome page", player.click(wizard, QStringLiteral("Command1")));
        E2E_STEP(player, "name typed",
                 player.type(wizard, QStringLiteral("fpSpread1"), Respondent)
                     && player.key(wizard, QStringLiteral("fpSpread1"), QStringLiteral("Return")));
        player.shot(QStringLiteral("02-data"));
        for (int page = 0; page < 4; ++page)
            E2E_STEP(player, QStringLiteral("wizard page %1").arg(page + 2),
                     player.click(wizard, QStringLiteral("Command1")));
        E2E_STEP(player, "last page",
                 player.props(wizard, QStringLiteral("Command1"))
                     .value(QStringLiteral("text"))
                     .toString()
                     .contains(QLatin1String("Ini")));
        player.shot(QStringLiteral("03-ready"));
        E2E_STEP(player, "begin", player.click(wizard, QStringLiteral("Command1")));
        E2E_STEP(player, "first question", waitForTest(player) && waitForQuestion(player, 1));
        QStringList feedback;

        // 1. The capital, after a hint that costs half a point.
        E2E_STEP(player, "hint asked", player.click(Main, QStringLiteral("=Suggerimento")));
        E2E_STEP(player, "hint's cost accepted",
                 answerMessage(player, QStringLiteral("mezzo punto"), QStringLiteral("OK")));
        E2E_STEP(player, "hint shown",
                 answerMessage(player, QStringLiteral("Tevere"), QStringLiteral("OK")));
        const int rome = answerRow(player, QStringLiteral("Roma"));
        E2E_STEP(player, "Roma shown", rome >= 0);
        E2E_STEP(player, "Roma marked",
                 player.click(Main, QStringLiteral("Picture3(%1)").arg(rome)));
        player.shot(QStringLiteral("04-choice"));
        E2E_STEP(player, "to question 2",
                 moveTo(player, QStringLiteral("Successiva"), 2, feedback));

        // 2. The volcano, typed.
        E2E_STEP(player, "volcano typed",
                 player.type(Main, QStringLiteral("TXTextControl3"), QStringLiteral("Etna")));
        player.shot(QStringLiteral("05-open"));
        E2E_STEP(player, "to question 3",
                 moveTo(player, QStringLiteral("Successiva"), 3, feedback));

        // 3. True or false: the Po is the longest river (true), Sardinia is not larger than
        // Sicily (false), Mont Blanc is not in Tuscany (false).
        const QList<std::pair<QString, bool>> statements {
            {QStringLiteral("Il Po è il fiume più lungo d'Italia."), true},
            {QStringLiteral("La Sardegna è più grande della Sicilia."), false},
            {QStringLiteral("Il Monte Bianco si trova in Toscana."), false}};
        for (const auto &[statement, truth] : statements) {
            const int row = answerRow(player, statement);
            E2E_STEP(player, QStringLiteral("statement \"%1\" shown").arg(statement), row >= 0);
            E2E_STEP(player, QStringLiteral("statement \"%1\" marked").arg(statement),
                     player.click(
                         Main,
                         (truth ? QStringLiteral("Picture4a(%1)") : QStringLiteral("Picture4b(%1)"))
                             .arg(row)));
        }
        player.shot(QStringLiteral("06-true-false"));
        E2E_STEP(player, "to question 4",
                 moveTo(player, QStringLiteral("Successiva"), 4, feedback));

        // 4. Each city with its country; Berlin left for the way back.
        // The lists' entries: none chosen, "(nessuno)", then the countries in the author's order.
        const QList<std::pair<QString, int>> cities {{QStringLiteral("Parigi"), 2},
                                                     {QStringLiteral("Madrid"), 3},
                                                     {QStringLiteral("Berlino"), 3}};
        for (const auto &[city, country] : cities) {
            const int row = answerRow(player, city);
            E2E_STEP(player, QStringLiteral("%1 shown").arg(city), row >= 0);
            E2E_STEP(player, QStringLiteral("%1 matched").arg(city),
                     player.choose(Main, QStringLiteral("Combo1(%1)").arg(row), country));
        }
        player.shot(QStringLiteral("07-matching"));
        E2E_STEP(player, "to question 5",
                 moveTo(player, QStringLiteral("Successiva"), 5, feedback));

        // 5. The river, from the first gap's list, and the region typed into the second.
        E2E_STEP(player, "first gap opened", openGap(player, false));
        player.shot(QStringLiteral("08-cloze-list"));
        E2E_STEP(player, "Po ticked",
                 player.clickItem(QStringLiteral("ClozeFrm"), QStringLiteral("fpSpread1"),
                                  QStringLiteral("Po"), 0));
        player.shot(QStringLiteral("08-cloze-ticked"));
        E2E_STEP(player, "Po confirmed",
                 player.clickButton(QStringLiteral("ClozeFrm"), QStringLiteral("Ok")));
        E2E_STEP(player, "first gap closed", player.waitForNoWindow(QStringLiteral("ClozeFrm")));
        E2E_STEP(player, "second gap opened", openGap(player, true));
        E2E_STEP(player, "region typed",
                 player.type(QStringLiteral("ClozeFrm"), QStringLiteral("Text1"),
                             QStringLiteral("Piemonte")));
        player.shot(QStringLiteral("09-cloze-typed"));
        E2E_STEP(player, "second gap closed",
                 player.key(QStringLiteral("ClozeFrm"), QStringLiteral("Text1"),
                            QStringLiteral("Return"))
                     && player.waitForNoWindow(QStringLiteral("ClozeFrm")));
        E2E_STEP(player, "to question 6",
                 moveTo(player, QStringLiteral("Successiva"), 6, feedback));

        // 6. A marker on the northern half of the map.
        const QJsonObject map = player.props(Main, QStringLiteral("Picture5"));
        E2E_STEP(player, "map shown", !map.isEmpty());
        E2E_STEP(player, "marker placed",
                 player.clickAt(Main, QStringLiteral("Picture5"),
                                map.value(QStringLiteral("w")).toInt() / 2,
                                map.value(QStringLiteral("h")).toInt() / 4));
        player.shot(QStringLiteral("10-marker"));

        // Back to the matching question: Berlin goes with Germany.
        E2E_STEP(player, "back to question 4",
                 moveTo(player, QStringLiteral("Precedente"), 5, feedback)
                     && moveTo(player, QStringLiteral("Precedente"), 4, feedback));
        const int berlin = answerRow(player, QStringLiteral("Berlino"));
        E2E_STEP(player, "Berlin changed",
                 berlin >= 0 && player.choose(Main, QStringLiteral("Combo1(%1)").arg(berlin), 4));
        player.shot(QStringLiteral("11-changed"));
        E2E_STEP(player, "to the last question",
                 moveTo(player, QStringLiteral("Ultima"), 6, feedback));

        // The end: the last answer confirmed ends the test.
        E2E_STEP(player, "test ended", player.click(Main, QStringLiteral("=Verifica")));
        // Each window the end shows is read and closed as a person closes it, until the main
        // window's band is back.
        QStringList seen;
        const auto readAndClose = [&](const QString &name) {
            seen << name + QStringLiteral(": ") + player.windowText(name).simplified().left(200);
            player.shot(QStringLiteral("12-end-%1").arg(seen.size()));
            return clickClosingButton(player, name);
        };
        E2E_STEP(player, "end windows closed", closeEndWindows(player, readAndClose));
        // What the end showed: the final check of the answers, the evaluation of the score
        // (5.5: six right answers, half a point spent on the hint) and the closing message.
        QCOMPARE(seen.size(), 3);
        QVERIFY2(seen.at(0).startsWith(QLatin1String("FinalCheckFrm")), qPrintable(seen.at(0)));
        QCOMPARE(seen.at(1), QStringLiteral("EvaluationFrm: Complimenti: 5.5 punti!"));
        QCOMPARE(seen.at(2), QStringLiteral("MessageFrm: Grazie per aver svolto il questionario."));
        QVERIFY2(feedback.isEmpty(), qPrintable(feedback.join(u'|')));

        const QDir folder(home.filePath(QStringLiteral("Documenti")));
        // The reports kept beside the screenshots, for a failing run to be looked at.
        const QDir output(endToEndOutputFolder(QStringLiteral("sample-run")));
        for (const QString &name : folder.entryList({QStringLiteral("esempio*")}, QDir::Files)) {
            QFile::remove(output.filePath(name));
            QFile::copy(folder.filePath(name), output.filePath(name));
        }
        // The text report, in the program's 8-bit character set: the score per scale, the
        // counts, who answered, and each answer as given.
        const QString text
            = QString::fromLatin1(fileBytes(folder.filePath(QStringLiteral("esempio.txt"))));
        const QStringList reportLines = text.split(QStringLiteral("\r\n"));
        for (const QString &line :
             {QStringLiteral("    Punteggio: 5,5"), QStringLiteral("    Cultura generale: 6"),
              QStringLiteral("    Domande totali: 6"), QStringLiteral("    Risposte esatte: 6"),
              QStringLiteral("    Nome e cognome: ") + Respondent, QStringLiteral("    Classe: 3A"),
              QStringLiteral(" RD Roma"), QStringLiteral(" RD Etna"),
              QStringLiteral(" RD V) Il Po è il fiume più lungo d'Italia."),
              QStringLiteral("    F) Il Monte Bianco si trova in Toscana."),
              QStringLiteral(" RD Francia - Parigi"), QStringLiteral("    Germania - Berlino"),
              QStringLiteral(" RD Po"), QStringLiteral("    Piemonte"), QStringLiteral(" RD Nord")})
            QVERIFY2(reportLines.contains(line), qPrintable(line));
        QCOMPARE(text.count(QLatin1String("*O* ")), 6);
        QCOMPARE(text.count(QLatin1String("*X* ")), 0);

        // The class's delimited report: one header and this respondent's row, field by field.
        const DelimitedReport classReport
            = readDelimitedReport(folder.filePath(QStringLiteral("esempio_classe.txt")));
        QCOMPARE(classReport.rows.size(), 1);
        QCOMPARE(classReport.rows.at(0).size(), classReport.names.size());
        const auto field = [&](const char *name) {
            return classReport.field(0, name);
        };
        QCOMPARE(field("Nome file"), file);
        QCOMPARE(field("Punteggio"), QStringLiteral("5,5"));
        QCOMPARE(field("Cultura generale"), QStringLiteral("6"));
        QCOMPARE(field("Domande totali"), QStringLiteral("6"));
        QCOMPARE(field("Risposte esatte"), QStringLiteral("6"));
        QCOMPARE(field("Nome e cognome"), Respondent);
        QCOMPARE(field("Classe"), QStringLiteral("3A"));
        QCOMPARE(field("La capitale"), QStringLiteral("Roma"));
        QCOMPARE(field("Il vulcano"), QStringLiteral("Etna"));
        QCOMPARE(field("La mappa"), QStringLiteral("Nord"));

        // The shared HTML report: this respondent's row, linked to a detail page of its own.
        const QString html
            = QString::fromLatin1(fileBytes(folder.filePath(QStringLiteral("esempio.htm"))));
        QVERIFY(html.contains(u'>' + Respondent + u'<'));
        QVERIFY(html.contains(QLatin1String(">3A<")));
        const qsizetype link = html.indexOf(QLatin1String("<a href=\"esempio"));
        QVERIFY(link >= 0);
        const QString detail = html.mid(link + 9).section(u'"', 0, 0);
        const QString page = QString::fromLatin1(fileBytes(folder.filePath(detail)));
        QVERIFY2(page.contains(Respondent), qPrintable(detail));
        // The evaluation as the window showed it, with its score (not the author's placeholder).
        QVERIFY2(page.contains(QLatin1String("Complimenti: 5.5 punti!")), qPrintable(detail));
        QVERIFY2(!page.contains(QLatin1String("SCORE")), qPrintable(detail));
        QVERIFY2(page.contains(QLatin1String("Risposte esatte: 6")), qPrintable(detail));
    }
};

QTEST_GUILESS_MAIN(TestSampleRun)
#include "tst_samplerun.moc"
