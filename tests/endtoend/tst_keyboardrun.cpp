// A respondent who cannot use a mouse takes the bundled sample questionnaire on a real X server
// with the keyboard alone: the opening message and the wizard with Enter, the respondent's name (a
// letter with no key on the keyboard among them) typed into the grid and the class chosen from its
// list, every question type answered by Tab, Space, the arrows and typed text, the cloze gaps
// through their dialog, a marker placed with the picture's keyboard pointer, the questions moved
// through with the question window's menu, its Shift+F5 asked and declined, and the test ended with
// the toolbar's check tool; the reports then hold every answer. Then another questionnaire is
// looked for through the open dialog and the file dialog. All along, the test checks where the
// keyboard's focus is and that it shows.

#include "Flows.h"
#include "PlayerSession.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRect>
#include <QTest>

namespace {

const QString Main = QStringLiteral("QuoriloFrm");
const QString Respondent = QStringLiteral("Łucja Kowalska");

// What the window manager lets the user do with a window of the program (EWMH's
// _NET_WM_ALLOWED_ACTIONS, as xprop reads it).
QString frameActions(PlayerSession &player, const TestDisplay &display, const QString &window)
{
    const QString id = player.props(window, QString()).value(QStringLiteral("winId")).toString();
    QProcess xprop;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display.server().display());
    xprop.setProcessEnvironment(environment);
    xprop.start(QStringLiteral("xprop"),
                {QStringLiteral("-id"), id, QStringLiteral("_NET_WM_ALLOWED_ACTIONS")});
    if (id.isEmpty() || !xprop.waitForFinished(10000))
        return {};
    return QString::fromLatin1(xprop.readAllStandardOutput()).trimmed();
}

// The frame the fixed windows ask for: a close box, neither minimise nor maximise.
bool framedWithCloseBoxOnly(PlayerSession &player, const TestDisplay &display,
                            const QString &window)
{
    QString actions;
    const bool framed = player.waitFor([&] {
        actions = frameActions(player, display, window);
        return actions.contains(QLatin1String("_NET_WM_ACTION_CLOSE"));
    });
    if (!framed)
        return player.fail(QStringLiteral("no frame on %1: %2").arg(window, actions));
    if (actions.contains(QLatin1String("MINIMIZE")) || actions.contains(QLatin1String("MAXIMIZE")))
        return player.fail(
            QStringLiteral("%1 may be minimised or maximised: %2").arg(window, actions));
    return true;
}

// The gap the keyboard is on, opened with Space, answered in its dialog, which opens with the
// keyboard where the answer is given and "Nessuna risposta" chosen, as the gap holds none yet: a
// list gap on its first alternative, from which one Down goes on to the next, ticked with Space;
// a typed gap in its text box, typed into. Enter closes the dialog.
bool answerGap(PlayerSession &player, const TestDisplay &display, const QStringList &alternatives,
               const QString &typed)
{
    const QString dialog = QStringLiteral("ClozeFrm");
    if (!player.press(QStringLiteral("Space")) || !player.waitForWindow(dialog)
        || !keyboardIn(player, dialog) || !framedWithCloseBoxOnly(player, display, dialog))
        return false;
    const bool typedGap = !player.props(dialog, QStringLiteral("Text1")).isEmpty();
    const QString start = typedGap ? QStringLiteral("Text1") : QStringLiteral("fpSpread1");
    if (!player.waitFor([&] { return focusedName(player) == start; }))
        return player.fail(
            QStringLiteral("the gap's dialog opened on %1").arg(focusedName(player)));
    player.shot(QStringLiteral("05-gap-dialog-%1").arg(start));
    const QString noAnswer = typedGap ? QStringLiteral("Option2(0)") : QStringLiteral("Option1(0)");
    if (!player.props(dialog, noAnswer).value(QStringLiteral("checked")).toBool())
        return player.fail(QStringLiteral("\"Nessuna risposta\" not chosen in the gap's dialog"));
    if (typedGap) {
        if (!player.typeHere(typed))
            return false;
    } else {
        const auto current = [&] {
            return player.focused().value(QStringLiteral("current")).toString();
        };
        if (current() != alternatives.value(0))
            return player.fail(QStringLiteral("the alternatives open on %1").arg(current()));
        if (!player.press(QStringLiteral("Down")) || current() != alternatives.value(1))
            return player.fail(QStringLiteral("Down went to %1").arg(current()));
        if (!player.press(QStringLiteral("Space")))
            return false;
    }
    return player.press(QStringLiteral("Return")) && player.waitForNoWindow(dialog)
        && player.waitFor([&] { return focusedName(player) == QLatin1String("TXTextControl1"); });
}

} // namespace

class TestKeyboardRun : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { prepareTestEnvironment(); }

    void keyboardOnly()
    {
        TestDisplay display;
        QVERIFY2(display.start(), qPrintable(display.error()));
        TestHome home;
        const QString file = copySample(home);
        QVERIFY(!file.isEmpty());
        PlayerSession player(display, home, QStringLiteral("keyboard-run"));
        E2E_STEP(player, "start", player.start({file}));

        // The opening message: Enter is its "Ok".
        const QString message = QStringLiteral("MessageFrm");
        E2E_STEP(player, "opening message", player.waitForWindow(message));
        E2E_STEP(player, "opening message has the keyboard", keyboardIn(player, message));
        E2E_STEP(player, "opening message framed with its close box only",
                 framedWithCloseBoxOnly(player, display, message));
        E2E_STEP(player, "opening message closed",
                 player.press(QStringLiteral("Return")) && player.waitForNoWindow(message));

        // The wizard, page by page with "&Avanti -->" (Alt+A) and at last "Ini&zia" (Alt+Z);
        // the name typed into the grid, which has the keyboard on its page, and Enter.
        const QString wizard = QStringLiteral("WizardBeginTestFrm");
        // The page shown: the container's page and, on the report pages that share one, the
        // report file named.
        const auto page = [&] {
            const QJsonObject pages = player.props(wizard, QStringLiteral("fpTabProADO1"));
            if (pages.isEmpty())
                return QString();
            return QString::number(pages.value(QStringLiteral("index")).toInt())
                + player.props(wizard, QStringLiteral("Text1_1"))
                      .value(QStringLiteral("text"))
                      .toString();
        };
        E2E_STEP(player, "wizard", player.waitForWindow(wizard));
        bool named = false;
        for (int step = 0; step < 12 && !page().isEmpty(); ++step) {
            E2E_STEP(player, QStringLiteral("wizard page %1 has the keyboard").arg(page()),
                     keyboardIn(player, wizard));
            if (!named && focusedName(player) == QLatin1String("fpSpread1")) {
                E2E_STEP(player, "name typed",
                         player.typeHere(Respondent) && player.press(QStringLiteral("Return")));
                player.shot(QStringLiteral("01-name"));
                // Enter went on to the class, a list: Alt+Down opens it on the class shown, Down
                // steps to the next one, which Enter takes; Enter again moves on.
                const auto inList = [&](const QString &entry) {
                    return player.waitFor([&] {
                        const QJsonObject focus = player.focused();
                        return focus.value(QStringLiteral("windowClass")).toString()
                            == QLatin1String("QComboBoxPrivateContainer")
                            && focus.value(QStringLiteral("current")).toString() == entry;
                    });
                };
                E2E_STEP(player, "class list opened",
                         player.press(QStringLiteral("Down"), QStringLiteral("alt"))
                             && inList(QStringLiteral("3A")));
                E2E_STEP(player, "class stepped on",
                         display.server().keyClick(QStringLiteral("Down"))
                             && inList(QStringLiteral("3B")));
                player.shot(QStringLiteral("01-class-list"));
                E2E_STEP(player, "class taken",
                         display.server().keyClick(QStringLiteral("Return")) && player.waitFor([&] {
                             const QJsonObject focus = player.focused();
                             return focus.value(QStringLiteral("name")).toString()
                                 == QLatin1String("ListCell")
                                 && focus.value(QStringLiteral("text")).toString()
                                 == QLatin1String("3B");
                         }) && player.press(QStringLiteral("Return"))
                             && player.waitFor(
                                 [&] { return focusedName(player) == QLatin1String("Command1"); }));
                named = true;
            }
            const QString shown = page();
            const bool last = player.props(wizard, QStringLiteral("Command1"))
                                  .value(QStringLiteral("text"))
                                  .toString()
                == QLatin1String("Ini&zia");
            // A button's letter clicks it a moment later, as its pressed look shows first.
            E2E_STEP(player, QStringLiteral("wizard page %1 left").arg(shown),
                     player.press(last ? QStringLiteral("Z") : QStringLiteral("A"),
                                  QStringLiteral("alt"))
                         && player.waitFor([&] { return page() != shown; }));
        }
        E2E_STEP(player, "begun", player.waitForNoWindow(wizard));
        QVERIFY(named);
        E2E_STEP(player, "first question", waitForTest(player) && player.waitFor([&] {
            return currentQuestion(player) == 1;
        }));

        // The question window's Shift+F5 ("&Termina") asks; Enter keeps the default "No".
        E2E_STEP(player, "finish asked",
                 player.press(QStringLiteral("F5"), QStringLiteral("shift")));
        E2E_STEP(
            player, "finish declined",
            player.waitForWindow(QString::fromLatin1(MessageBoxWindow))
                && keyboardIn(player, QString::fromLatin1(MessageBoxWindow))
                && framedWithCloseBoxOnly(player, display, QString::fromLatin1(MessageBoxWindow))
                && player.windowText(QString::fromLatin1(MessageBoxWindow))
                       .contains(QLatin1String("terminare"))
                && player.press(QStringLiteral("Return"))
                && player.waitForNoWindow(QString::fromLatin1(MessageBoxWindow)));
        // The window manager gives the main window the keyboard back once the box is gone.
        E2E_STEP(player, "test goes on", currentQuestion(player) == 1 && keyboardIn(player, Main));

        // The first Tab of a question lands on its text, which shows it with a ring around it.
        E2E_STEP(player, "first Tab on the question text",
                 player.press(QStringLiteral("Tab"))
                     && focusedName(player) == QLatin1String("TXTextControl1"));
        const QJsonObject questionText = player.props(Main, QStringLiteral("TXTextControl1"));
        const QJsonObject ring = player.props(Main, QStringLiteral("TextFocusRing"));
        const auto rect = [](const QJsonObject &widget) {
            return QRect(widget.value(QStringLiteral("x")).toInt(),
                         widget.value(QStringLiteral("y")).toInt(),
                         widget.value(QStringLiteral("w")).toInt(),
                         widget.value(QStringLiteral("h")).toInt());
        };
        E2E_STEP(player, "question text ringed",
                 ring.value(QStringLiteral("visible")).toBool()
                     && rect(ring).contains(rect(questionText))
                     && rect(ring) != rect(questionText));
        player.shot(QStringLiteral("02-first-tab"));

        // 1. The capital: Tab to its mark, Space.
        const int rome = answerRow(player, QStringLiteral("Roma"));
        const QString romeMark = QStringLiteral("Picture3(%1)").arg(rome);
        E2E_STEP(player, "Roma reached", rome >= 0 && tabTo(player, romeMark));
        E2E_STEP(player, "Roma marked",
                 player.press(QStringLiteral("Space")) && marked(player, romeMark));
        player.shot(QStringLiteral("02-choice"));
        E2E_STEP(player, "to question 2", nextQuestion(player, 2));

        // 2. The volcano, typed into the box that has the keyboard.
        E2E_STEP(player, "typed answer has the keyboard", player.waitFor([&] {
            return focusedName(player) == QLatin1String("TXTextControl3");
        }));
        E2E_STEP(player, "volcano typed", player.typeHere(QStringLiteral("Etna")));
        E2E_STEP(player, "to question 3", nextQuestion(player, 3));

        // 3. Each statement's true or false mark, reached by Tab.
        const QList<std::pair<QString, bool>> statements {
            {QStringLiteral("Il Po è il fiume più lungo d'Italia."), true},
            {QStringLiteral("La Sardegna è più grande della Sicilia."), false},
            {QStringLiteral("Il Monte Bianco si trova in Toscana."), false}};
        for (const auto &[statement, truth] : statements) {
            const int row = answerRow(player, statement);
            const QString mark
                = (truth ? QStringLiteral("Picture4a(%1)") : QStringLiteral("Picture4b(%1)"))
                      .arg(row);
            E2E_STEP(player, QStringLiteral("%1 reached").arg(mark),
                     row >= 0 && tabTo(player, mark));
            E2E_STEP(player, QStringLiteral("%1 marked").arg(mark),
                     player.press(QStringLiteral("Space")) && marked(player, mark));
        }
        player.shot(QStringLiteral("03-true-false"));
        E2E_STEP(player, "to question 4", nextQuestion(player, 4));

        // 4. Each city's list, reached by Tab, its country chosen with Down.
        const QList<std::pair<QString, int>> cities {{QStringLiteral("Parigi"), 2},
                                                     {QStringLiteral("Madrid"), 3},
                                                     {QStringLiteral("Berlino"), 4}};
        for (const auto &[city, country] : cities) {
            const int row = answerRow(player, city);
            const QString list = QStringLiteral("Combo1(%1)").arg(row);
            E2E_STEP(player, QStringLiteral("%1 reached").arg(city),
                     row >= 0 && tabTo(player, list));
            for (int i = 0; i < country; ++i)
                E2E_STEP(player, QStringLiteral("%1 matched").arg(city),
                         player.press(QStringLiteral("Down")));
            E2E_STEP(player, QStringLiteral("%1 shows its country").arg(city),
                     player.props(Main, list).value(QStringLiteral("index")).toInt() == country);
        }
        player.shot(QStringLiteral("04-matching"));
        E2E_STEP(player, "to question 5", nextQuestion(player, 5));

        // 5. Both gaps, from the question text: Tab onto the first, its dialog, Tab onto the
        // second, its dialog.
        E2E_STEP(player, "first gap reached", tabTo(player, QStringLiteral("TXTextControl1")));
        player.shot(QStringLiteral("05-gap"));
        const QStringList rivers {QStringLiteral("Tevere"), QStringLiteral("Po")};
        E2E_STEP(player, "first gap answered",
                 answerGap(player, display, rivers, QStringLiteral("Piemonte")));
        player.shot(QStringLiteral("05-gap-answered"));
        E2E_STEP(player, "second gap reached", player.press(QStringLiteral("Tab")));
        E2E_STEP(player, "second gap answered",
                 answerGap(player, display, rivers, QStringLiteral("Piemonte")));
        player.shot(QStringLiteral("06-cloze"));
        E2E_STEP(player, "to question 6", nextQuestion(player, 6));

        // 6. The picture's keyboard pointer, from the middle up to the northern half; a marker
        // placed there, removed with Delete and placed again.
        E2E_STEP(player, "picture reached", tabTo(player, QStringLiteral("Picture5")));
        const int height
            = player.props(Main, QStringLiteral("Picture5")).value(QStringLiteral("h")).toInt();
        for (int i = 0; i < height / 40; ++i)
            E2E_STEP(player, "pointer moved up", player.press(QStringLiteral("Up")));
        player.shot(QStringLiteral("07-pointer"));
        const auto markerShown = [&] {
            return !player.props(Main, QStringLiteral("Image3(0)")).isEmpty();
        };
        E2E_STEP(player, "marker placed", player.press(QStringLiteral("Space")) && markerShown());
        E2E_STEP(player, "marker removed",
                 player.press(QStringLiteral("Delete")) && !markerShown());
        E2E_STEP(player, "marker placed again",
                 player.press(QStringLiteral("Return")) && markerShown());
        player.shot(QStringLiteral("08-marker"));

        // The end: the toolbar's "Verifica", reached by Tab and pressed with Space; every window
        // the end shows is closed with Enter.
        E2E_STEP(player, "check tool reached", tabTo(player, QStringLiteral("Verifica"), true));
        E2E_STEP(player, "test ended", player.press(QStringLiteral("Space")));
        QStringList seen;
        const auto closeWithEnter = [&](const QString &name) {
            if (!keyboardIn(player, name))
                return false;
            seen << name;
            player.shot(QStringLiteral("09-end-%1").arg(seen.size()));
            return player.press(QStringLiteral("Return"));
        };
        E2E_STEP(player, "end windows closed", closeEndWindows(player, closeWithEnter));
        QVERIFY2(seen.contains(QStringLiteral("EvaluationFrm")), qPrintable(seen.join(u'|')));

        // The text report holds the name (its letter outside the report's character set as
        // "?"), the class and every answer the keyboard gave.
        const QDir folder(home.filePath(QStringLiteral("Documenti")));
        const QString text
            = QString::fromLatin1(fileBytes(folder.filePath(QStringLiteral("esempio.txt"))));
        const QStringList lines = text.split(QStringLiteral("\r\n"));
        for (const QString &line :
             {QStringLiteral("    Nome e cognome: ?ucja Kowalska"),
              QStringLiteral("    Classe: 3B"), QStringLiteral("    Risposte esatte: 6"),
              QStringLiteral(" RD Roma"), QStringLiteral(" RD Etna"),
              QStringLiteral(" RD V) Il Po è il fiume più lungo d'Italia."),
              QStringLiteral(" RD Francia - Parigi"), QStringLiteral("    Germania - Berlino"),
              QStringLiteral(" RD Po"), QStringLiteral("    Piemonte"), QStringLiteral(" RD Nord")})
            QVERIFY2(lines.contains(line), qPrintable(line));
        // The shared HTML report writes the letter as a character reference.
        const QString html
            = QString::fromLatin1(fileBytes(folder.filePath(QStringLiteral("esempio.htm"))));
        QVERIFY(html.contains(QLatin1String("&#321;ucja Kowalska")));

        // Another questionnaire, looked for with the keyboard: the File menu's "Apri..." (its
        // first entry, where the menu opens), its "Apri file" page, its two buttons, reached by
        // Tab, which say what they are; the button of the other places opens the file dialog
        // with the keyboard in its name box, where the path is typed.
        E2E_STEP(player, "main window has the keyboard again", keyboardIn(player, Main));
        const QString open = QStringLiteral("OpenFrm");
        E2E_STEP(player, "open dialog",
                 display.server().keyClick(QStringLiteral("alt+f"))
                     && player.waitForWindow(QStringLiteral("mnuFile"))
                     && display.server().keyClick(QStringLiteral("Return"))
                     && player.waitForWindow(open) && keyboardIn(player, open));
        E2E_STEP(player, "its file page",
                 player.press(QStringLiteral("F"), QStringLiteral("alt")) && player.waitFor([&] {
                     return player.props(open, QStringLiteral("fpTabPro1"))
                                .value(QStringLiteral("index"))
                                .toInt()
                         == 1;
                 }));
        for (const auto &[button, buttonTip] :
             {std::pair {QStringLiteral("Command4_0"), QStringLiteral("Dischetto")},
              std::pair {QStringLiteral("Command4_1"), QStringLiteral("Altre posizioni")}}) {
            const QString tip = buttonTip; // a lambda may not capture a structured binding here
            E2E_STEP(player, QStringLiteral("%1 reached").arg(button), tabTo(player, button));
            const QJsonObject focus = player.focused();
            E2E_STEP(player, QStringLiteral("%1 says what it is").arg(button),
                     focus.value(QStringLiteral("toolTip")).toString() == tip
                         && player.waitFor([&] {
                                return player.props(QStringLiteral(".QTipLabel"), QString())
                                           .value(QStringLiteral("text"))
                                           .toString()
                                    == tip;
                            }));
        }
        player.shot(QStringLiteral("10-open-dialog"));
        // Twice: a path typed and taken, then the dialog left with Escape; each time the
        // keyboard comes back to the button it was opened from.
        const QString files = QStringLiteral(".QFileDialog");
        for (const bool take : {true, false}) {
            E2E_STEP(player, "file dialog",
                     player.press(QStringLiteral("Space")) && player.waitForWindow(files)
                         && keyboardIn(player, files));
            E2E_STEP(player, "file dialog's name box has the keyboard", player.waitFor([&] {
                return focusedName(player) == QLatin1String("fileNameEdit");
            }));
            if (take) {
                player.shot(QStringLiteral("11-file-dialog"));
                E2E_STEP(player, "path typed",
                         player.typeHere(file) && player.press(QStringLiteral("Return")));
            } else {
                E2E_STEP(player, "file dialog left", player.press(QStringLiteral("Escape")));
            }
            E2E_STEP(player, "back from the file dialog",
                     player.waitForNoWindow(files) && keyboardIn(player, open)
                         && focusedName(player) == QLatin1String("Command4_1"));
            E2E_STEP(player, "path chosen",
                     player.props(open, QStringLiteral("Label2_1"))
                             .value(QStringLiteral("text"))
                             .toString()
                         == file);
        }
        E2E_STEP(player, "open dialog left",
                 player.press(QStringLiteral("Escape")) && player.waitForNoWindow(open));
    }
};

QTEST_GUILESS_MAIN(TestKeyboardRun)
#include "tst_keyboardrun.moc"
