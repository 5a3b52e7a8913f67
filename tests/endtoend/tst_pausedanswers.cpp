// A pause on a real X server, the keys and clicks made through the window system (xdotool) as a
// person's are. While the cover stands nothing under it takes an answer: on a choice, a typed
// answer, a cloze and a picture question every key and click given during the pause leaves the
// answer as it was, and the resume gives the keyboard back where it was. The pause is taken and
// given back with the keyboard alone, by the pause tool's key; the clocks stand still and the
// test's tools are disabled meanwhile, each getting back its own state; over a question whose
// time is over, the pause hides the cover's message and the resume shows it again.

#include "Flows.h"
#include "PlayerSession.h"
#include "support/TestEnvironment.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QMap>
#include <QProcess>
#include <QRect>
#include <QTest>

namespace {

const QString Main = QStringLiteral("QuoriloFrm");
const QString PauseKey = QStringLiteral("Pause");

// The test band's tools by caption, each that the pause disables; the pause tool and the hint
// are not among them.
const QStringList PausedTools {
    QStringLiteral("Commento"),   QStringLiteral("Prima"),  QStringLiteral("Precedente"),
    QStringLiteral("Successiva"), QStringLiteral("Ultima"), QStringLiteral("Verifica"),
    QStringLiteral("Continua"),   QStringLiteral("Salva"),  QStringLiteral("Termina")};

bool xdotool(const TestDisplay &display, const QStringList &arguments)
{
    QProcess tool;
    tool.setProcessEnvironment(display.server().environment());
    tool.start(QStringLiteral("xdotool"), arguments);
    return tool.waitForFinished(10000) && tool.exitCode() == 0;
}

// A left click at a point of the screen, through the window system.
bool clickAt(const TestDisplay &display, QPoint at)
{
    return xdotool(display,
                   {QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
                    QStringLiteral("click"), QStringLiteral("1")});
}

// Keys through the window system, one after the other, then what each key types.
bool keys(const TestDisplay &display, const QStringList &names)
{
    for (const QString &name : names) {
        if (!display.server().keyClick(name))
            return false;
    }
    return true;
}

bool typed(const TestDisplay &display, const QString &text)
{
    return xdotool(display,
                   {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), text});
}

// The test band's tools as they stand: caption, then whether each is enabled.
QMap<QString, bool> toolStates(PlayerSession &player)
{
    QMap<QString, bool> states;
    for (const QString &tool :
         PausedTools + QStringList {QStringLiteral("Pausa"), QStringLiteral("Suggerimento")}) {
        const QJsonObject button = player.props(Main, u'=' + tool);
        if (!button.isEmpty())
            states.insert(tool, button.value(QStringLiteral("enabled")).toBool());
    }
    return states;
}

bool pauseToolChecked(PlayerSession &player)
{
    return player.props(Main, QStringLiteral("=Pausa")).value(QStringLiteral("checked")).toBool();
}

// Clicks during a pause at the middle and the corners of each widget, on the cover over it.
bool clickOver(PlayerSession &player, const TestDisplay &display, const QStringList &widgets)
{
    for (const QString &name : widgets) {
        const QRect area = widgetRect(player.props(Main, name));
        if (area.isEmpty())
            return player.fail(QStringLiteral("no %1 to click over").arg(name));
        for (const QPoint &at :
             {area.center(), area.topLeft() + QPoint(3, 3), area.bottomRight() - QPoint(3, 3)}) {
            if (!clickAt(display, at))
                return false;
        }
    }
    return true;
}

QString clockText(PlayerSession &player, int clock)
{
    return player.props(Main, QStringLiteral("LabelExt1(%1)").arg(clock))
        .value(QStringLiteral("text"))
        .toString();
}

// Nothing of the window but the main one is shown for a while: no gap dialog, no box.
bool noOtherWindowFor(PlayerSession &player, int ms)
{
    QElapsedTimer wait;
    wait.start();
    while (wait.elapsed() < ms) {
        const QJsonArray shown = player.windows();
        for (const QJsonValue &window : shown) {
            const QString name = window.toObject().value(QStringLiteral("name")).toString();
            if (name != Main)
                return player.fail(QStringLiteral("%1 opened during the pause").arg(name));
        }
        QTest::qWait(100);
    }
    return true;
}

} // namespace

class TestPausedAnswers : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { prepareTestEnvironment(); }

    void nothingIsAnsweredUnderThePause()
    {
        TestDisplay display;
        QVERIFY2(display.start(), qPrintable(display.error()));
        TestHome home;
        const QString file = copySample(home);
        QVERIFY(!file.isEmpty());
        PlayerSession player(display, home, QStringLiteral("paused-answers"));
        E2E_STEP(player, "start", player.start({file}));
        const QString message = QStringLiteral("MessageFrm");
        const QString wizard = QStringLiteral("WizardBeginTestFrm");
        E2E_STEP(player, "opening message closed",
                 player.waitForWindow(message) && player.click(message, QStringLiteral("Command1"))
                     && player.waitForNoWindow(message));
        E2E_STEP(player, "wizard's welcome",
                 player.waitForWindow(wizard) && player.click(wizard, QStringLiteral("Command1")));
        E2E_STEP(player, "name typed",
                 player.type(wizard, QStringLiteral("fpSpread1"), QStringLiteral("Anna Bruni"))
                     && player.key(wizard, QStringLiteral("fpSpread1"), QStringLiteral("Return")));
        E2E_STEP(player, "begun", passStartWizard(player) && waitForTest(player));
        E2E_STEP(player, "first question", player.waitFor([&] {
            return currentQuestion(player) == 1 && keyboardIn(player, Main);
        }));

        // 1. The capital: "Roma" marked with the keyboard, the focus left on its mark. During
        // the pause, Space, Tab, Tab, Space (which ticked another answer before) and a click on
        // every mark; after it, "Roma" alone is marked and its mark has the keyboard again.
        const int rome = answerRow(player, QStringLiteral("Roma"));
        const QString romeMark = QStringLiteral("Picture3(%1)").arg(rome);
        E2E_STEP(player, "Roma marked",
                 rome >= 0 && tabTo(player, romeMark) && player.press(QStringLiteral("Space"))
                     && marked(player, romeMark));
        QStringList marks;
        for (int i = 0; !player.props(Main, QStringLiteral("Picture3(%1)").arg(i)).isEmpty(); ++i)
            marks << QStringLiteral("Picture3(%1)").arg(i);
        QCOMPARE(marks.size(), 4);
        E2E_STEP(player, "choice paused", pressPauseKey(player, display, true));
        player.shot(QStringLiteral("1-choice-paused"));
        // The keyboard is on the cover; Tab leaves the question for the tools still in use (the
        // hint and the pause), and Shift+Tab stays among them, past the answers.
        E2E_STEP(player, "the cover has the keyboard",
                 player.waitFor([&] { return focusedName(player) == QLatin1String("Picture4"); }));
        E2E_STEP(player, "keys on the paused choice",
                 keys(display,
                      {QStringLiteral("space"), QStringLiteral("Return"), QStringLiteral("Down"),
                       QStringLiteral("space"), QStringLiteral("Up"), QStringLiteral("a")})
                     && noOtherWindowFor(player, 300) && questionCovered(player));
        const auto onATool = [&] {
            const QJsonObject focus = player.focused();
            return focus.value(QStringLiteral("class")).toString() == QLatin1String("QToolButton")
                && focus.value(QStringLiteral("enabled")).toBool();
        };
        E2E_STEP(player, "Tab to the tools",
                 keys(display, {QStringLiteral("Tab")}) && player.waitFor(onATool));
        E2E_STEP(player, "Shift+Tab among the tools",
                 keys(display, {QStringLiteral("shift+Tab")}) && player.waitFor(onATool));
        // A click on the cover gives it the keyboard back, off the tools, where Space does nothing.
        E2E_STEP(player, "clicks on the paused choice",
                 clickOver(player, display, marks) && player.waitFor([&] {
                     return focusedName(player) == QLatin1String("Picture4");
                 }) && keys(display, {QStringLiteral("space")})
                     && noOtherWindowFor(player, 500) && questionCovered(player));
        E2E_STEP(player, "choice resumed", pressPauseKey(player, display, false));
        for (const QString &mark : marks)
            E2E_STEP(player, QStringLiteral("%1 as before the pause").arg(mark),
                     marked(player, mark) == (mark == romeMark));
        E2E_STEP(player, "Roma's mark has the keyboard again",
                 player.waitFor([&] { return focusedName(player) == romeMark; }));
        E2E_STEP(player, "to question 2", nextQuestion(player, 2));

        // 2. The typed answer: "Etna" typed; during the pause, a click on the box and more text;
        // after it, "Etna" as it was, the keyboard in the box again.
        E2E_STEP(player, "typed answer has the keyboard", player.waitFor([&] {
            return focusedName(player) == QLatin1String("TXTextControl3");
        }));
        E2E_STEP(player, "volcano typed", typed(display, QStringLiteral("Etna")));
        const auto answerText = [&] {
            return player.props(Main, QStringLiteral("TXTextControl3"))
                .value(QStringLiteral("text"))
                .toString();
        };
        E2E_STEP(player, "volcano shown",
                 player.waitFor([&] { return answerText() == QLatin1String("Etna"); }));
        E2E_STEP(player, "typed answer paused", pressPauseKey(player, display, true));
        E2E_STEP(player, "typing on the paused answer",
                 typed(display, QStringLiteral("scritto in pausa"))
                     && clickOver(player, display, {QStringLiteral("TXTextControl3")})
                     && typed(display, QStringLiteral(" ancora"))
                     && keys(display,
                             {QStringLiteral("BackSpace"), QStringLiteral("ctrl+a"),
                              QStringLiteral("Delete")}));
        player.shot(QStringLiteral("2-typed-paused"));
        E2E_STEP(player, "typed answer resumed", pressPauseKey(player, display, false));
        E2E_STEP(player, "typed answer as before the pause", answerText() == QLatin1String("Etna"));
        E2E_STEP(player, "typed answer has the keyboard again", player.waitFor([&] {
            return focusedName(player) == QLatin1String("TXTextControl3");
        }));
        E2E_STEP(player, "to question 3", nextQuestion(player, 3));
        E2E_STEP(player, "to question 4", nextQuestion(player, 4));
        E2E_STEP(player, "to question 5", nextQuestion(player, 5));

        // 5. The cloze: nothing filled in; during the pause, Space and Enter, then Tab twice (on a
        // question not covered it steps onto a gap, here it goes to the tools), clicks over the
        // text and Enter on the cover; no dialog opens, the text stays.
        const auto clozeText = [&] {
            return player.props(Main, QStringLiteral("TXTextControl1"))
                .value(QStringLiteral("text"))
                .toString();
        };
        const QString cloze = clozeText();
        E2E_STEP(player, "cloze text shown", !cloze.isEmpty());
        E2E_STEP(player, "cloze paused", pressPauseKey(player, display, true));
        E2E_STEP(player, "keys and clicks on the paused cloze",
                 keys(display,
                      {QStringLiteral("space"), QStringLiteral("Return"), QStringLiteral("Tab"),
                       QStringLiteral("Tab")})
                     && player.waitFor(onATool)
                     && clickOver(player, display, {QStringLiteral("TXTextControl1")})
                     && keys(display, {QStringLiteral("Return")}) && noOtherWindowFor(player, 800));
        E2E_STEP(player, "cloze resumed", pressPauseKey(player, display, false));
        E2E_STEP(player, "cloze as before the pause", clozeText() == cloze);
        E2E_STEP(player, "to question 6", nextQuestion(player, 6));

        // 6. The picture: no marker; during the pause, clicks over the picture, then the keys
        // that reach it and place a marker at the keyboard's pointer on a question not covered
        // (Tab goes to the tools); none is placed. After it, a click places one.
        const auto markerShown = [&] {
            return !player.props(Main, QStringLiteral("Image3(0)")).isEmpty();
        };
        E2E_STEP(player, "picture shown", player.waitFor([&] {
            return !player.props(Main, QStringLiteral("Picture5")).isEmpty();
        }) && !markerShown());
        E2E_STEP(player, "picture paused", pressPauseKey(player, display, true));
        E2E_STEP(player, "keys and clicks on the paused picture",
                 clickOver(player, display, {QStringLiteral("Picture5")})
                     && keys(display,
                             {QStringLiteral("space"), QStringLiteral("Return"),
                              QStringLiteral("Tab"), QStringLiteral("Tab")})
                     && player.waitFor(onATool));
        player.shot(QStringLiteral("6-picture-paused"));
        E2E_STEP(player, "picture resumed", pressPauseKey(player, display, false));
        E2E_STEP(player, "no marker placed during the pause", !markerShown());
        E2E_STEP(
            player, "a click places one once the pause is over",
            clickAt(display, widgetRect(player.props(Main, QStringLiteral("Picture5"))).center())
                && player.waitFor(markerShown));
        player.shot(QStringLiteral("6-picture-answered"));
    }

    void theKeyPausesAndResumes()
    {
        TestDisplay display;
        QVERIFY2(display.start(), qPrintable(display.error()));
        TestHome home;
        const QString report = home.filePath(QStringLiteral("Documenti/pausa.txt"));
        const QString file = home.filePath(QStringLiteral("Documenti/Pausa.qrl"));
        QuestionnaireBuilder fixture = reportingQuestionnaire(3, QStringLiteral("Pausa"), report);
        Questionnaire &q = fixture.questionnaire;
        for (int i = 1; i <= 3; ++i)
            q.Questions[i].Options[3] = true; // the pause allowed
        q.Questions[1].Timer.Limit = 6; // seconds
        q.Questions[1].Timer.Visible = 1;
        q.Questions[1].Timer.TimeOutMode = 2; // the answer given stands
        q.QuestionnaireTimer.UnitIsSeconds = 1;
        q.QuestionnaireTimer.Limit = 600;
        q.QuestionnaireTimer.Visible = 1;
        QVERIFY(writeQuestionnaireFile(file, fixture));

        PlayerSession player(display, home, QStringLiteral("pause-key"));
        E2E_STEP(player, "start", player.start({file}));
        E2E_STEP(player, "begin", passStartWizard(player) && waitForTest(player));
        // The question shown, by its text ("Quanto fa 1 + 1?" is the first).
        const auto shownQuestion = [&] {
            return player.props(Main, QStringLiteral("TXTextControl1"))
                .value(QStringLiteral("text"))
                .toString()
                .section(u' ', 2, 2)
                .toInt();
        };
        E2E_STEP(player, "first question", player.waitFor([&] {
            return shownQuestion() == 1
                && player.props(Main, QString()).value(QStringLiteral("active")).toBool();
        }));

        // The tool and the menu show the key.
        const QString keyName = QStringLiteral("Pausa");
        E2E_STEP(player, "the tool tip names the key",
                 player.props(Main, QStringLiteral("=Pausa")).value(QStringLiteral("toolTip"))
                     == QStringLiteral("Pausa (%1)").arg(keyName));
        // The question window's menu, opened with its letter, shows the key beside "Pausa".
        const QString menu = QStringLiteral("mnuQuestionnaire");
        E2E_STEP(player, "question menu opened",
                 display.server().keyClick(QStringLiteral("alt+q")) && player.waitForWindow(menu));
        bool shown = false;
        for (const QJsonValue &entry :
             player.props(menu, QString()).value(QStringLiteral("entries")).toArray()) {
            const QJsonObject item = entry.toObject();
            if (item.value(QStringLiteral("name")).toString() == QLatin1String("mnuQ_Pause"))
                shown = item.value(QStringLiteral("text")).toString()
                    == QStringLiteral("&Pausa\t") + keyName;
        }
        player.shot(QStringLiteral("0-menu"));
        E2E_STEP(player, "question menu closed",
                 display.server().keyClick(QStringLiteral("Escape")) && player.waitForNoWindow(menu)
                     && keyboardIn(player, Main));
        E2E_STEP(player, "the question's menu shows the key", shown);

        // Paused with the key: both clocks stand still, the tools are disabled but the pause
        // (shown pressed) and the hint; the key again gives back the clocks and each tool's own
        // state.
        const QMap<QString, bool> before = toolStates(player);
        E2E_STEP(player, "tools seen",
                 before.value(QStringLiteral("Pausa"))
                     && before.contains(QStringLiteral("Successiva")));
        E2E_STEP(player, "clocks run",
                 player.waitFor([&] { return clockText(player, 1) == QLatin1String("00:01"); }));
        E2E_STEP(player, "paused by the key", pressPauseKey(player, display, true));
        const QString questionnaireClock = clockText(player, 0);
        const QString questionClock = clockText(player, 1);
        player.shot(QStringLiteral("1-paused"));
        QMap<QString, bool> whilePaused = toolStates(player);
        for (auto it = whilePaused.cbegin(); it != whilePaused.cend(); ++it) {
            const bool stays
                = it.key() == QLatin1String("Pausa") || it.key() == QLatin1String("Suggerimento");
            E2E_STEP(player, QStringLiteral("%1 during the pause").arg(it.key()),
                     it.value() == (stays ? before.value(it.key()) : false));
        }
        E2E_STEP(player, "pause tool pressed", pauseToolChecked(player));
        QTest::qWait(2500);
        E2E_STEP(player, "clocks stand still",
                 clockText(player, 0) == questionnaireClock
                     && clockText(player, 1) == questionClock);
        E2E_STEP(player, "resumed by the key", pressPauseKey(player, display, false));
        E2E_STEP(player, "tools back as they were", toolStates(player) == before);
        E2E_STEP(player, "pause tool released", !pauseToolChecked(player));
        E2E_STEP(player, "clocks run again", player.waitFor([&] {
            return clockText(player, 1) != questionClock
                && clockText(player, 0) != questionnaireClock;
        }));

        // The question's time runs out; back on it, the cover stands with its message.
        E2E_STEP(player, "question's time over",
                 answerMessage(player, QStringLiteral("Il tempo massimo è scaduto."),
                               QStringLiteral("OK"), 15000)
                     && player.waitFor([&] { return shownQuestion() == 2; }));
        E2E_STEP(player, "back on the expired question",
                 player.click(Main, QStringLiteral("=Precedente")) && player.waitFor([&] {
                     // The question's controls are not built again under the cover: its
                     // message tells it.
                     return questionCovered(player)
                         && !player.props(Main, QStringLiteral("Label1")).isEmpty();
                 }));
        const QMap<QString, bool> expired = toolStates(player);
        const QString expiredClock = clockText(player, 1);
        E2E_STEP(player, "the keyboard reaches the main window", keyboardIn(player, Main));
        E2E_STEP(player, "pause over the expired question",
                 display.server().keyClick(PauseKey) && player.waitFor([&] {
                     return player.props(Main, QStringLiteral("Label1")).isEmpty()
                         && pauseToolChecked(player);
                 }) && questionCovered(player));
        player.shot(QStringLiteral("2-paused-over-expired"));
        const QString pausedQuestionnaireClock = clockText(player, 0);
        E2E_STEP(player, "navigation disabled over the expired question",
                 !toolStates(player).value(QStringLiteral("Successiva"), true));
        QTest::qWait(2200);
        E2E_STEP(player, "questionnaire clock stands still",
                 clockText(player, 0) == pausedQuestionnaireClock);
        E2E_STEP(player, "resumed over the expired question",
                 display.server().keyClick(PauseKey) && player.waitFor([&] {
                     return !player.props(Main, QStringLiteral("Label1")).isEmpty()
                         && !pauseToolChecked(player);
                 }) && questionCovered(player));
        E2E_STEP(player, "tools as over the expired question", toolStates(player) == expired);
        E2E_STEP(player, "questionnaire clock runs, the question's stays off", player.waitFor([&] {
            return clockText(player, 0) != pausedQuestionnaireClock;
        }) && clockText(player, 1) == expiredClock);
        E2E_STEP(player, "finished", finishTest(player));
    }
};

QTEST_GUILESS_MAIN(TestPausedAnswers)
#include "tst_pausedanswers.moc"
