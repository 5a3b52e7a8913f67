// Where the keyboard is while an object window is open and once it has closed, on a real X
// server under Openbox, with every key and click sent through the window system (xdotool).
// A window opened from the question (its object buttons, its object icon) leaves the keyboard
// in the answer; a modal one (with the question, after an answer is checked, with the
// evaluation, a hint's) is the active window and holds the keyboard until it closes. However
// a window closes, the keyboard is back on the control that had it, and no key is lost; and
// with the computer locked to the player every window comes up in front of its main window.

#include "Flows.h"
#include "PlayerSession.h"
#include "support/SoundServer.h"
#include "support/TestEnvironment.h"

#include <QGuiApplication>
#include <QJsonObject>
#include <QProcess>
#include <QRect>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString Main = QStringLiteral("QuoriloFrm");
const QString Question = QStringLiteral("QuestionFrm");
const QString AnswerBox = QStringLiteral("TXTextControl3");

// One object of each kind with a window, and the window that shows it.
struct ObjectKind
{
    qint16 kind;
    const char *caption;
    const char *file;
    const char *window;
};

const ObjectKind Kinds[] = {
    {0, "Guarda", "mappa.png", "ObjectWindow1Frm"},
    {1, "Ascolta", "campanello.wav", "ObjectWindow2Frm"},
    {3, "Filmato", "filmato.ogv", "ObjectWindow4Frm"},
    {4, "Leggi", "lettera.rtf", "ObjectWindow5Frm"},
    {5, "Foglio", "foglio.ole", "ObjectWindow6Frm"},
};

MediaObject objectOf(const ObjectKind &kind, qint16 placement)
{
    MediaObject object;
    object.ObjectKind = kind.kind;
    object.Caption = QString::fromUtf8(kind.caption);
    object.Placement = placement;
    object.FileName = QString::fromUtf8(kind.file);
    return object;
}

// Every kind among a question's objects, in the table's order, shown as placed.
void giveEveryKind(QuestionRecord &question, qint16 placement)
{
    question.Objects.reset(0, int(std::size(Kinds)) - 1);
    for (int i = 0; i < int(std::size(Kinds)); ++i)
        question.Objects[i] = objectOf(Kinds[i], placement);
}

// Letters typed through the window system, one key at a time, and their events run.
bool typeLetters(const TestDisplay &display, const QString &letters)
{
    for (QChar letter : letters) {
        if (!display.server().keyClick(QString(letter)))
            return false;
    }
    QTest::qWait(250);
    return true;
}

QString boxText(PlayerSession &player)
{
    return player.props(Main, AnswerBox).value(QStringLiteral("text")).toString();
}

// The answer box has the keyboard and holds expected.
bool boxHolds(PlayerSession &player, const QString &expected, const QString &step)
{
    if (!player.waitFor([&] { return focusedName(player) == AnswerBox; }, 5000))
        return player.fail(
            QStringLiteral("%1: the keyboard is on %2").arg(step, focusedName(player)));
    if (!player.waitFor([&] { return boxText(player) == expected; }, 3000))
        return player.fail(QStringLiteral("%1: the box holds \"%2\", not \"%3\"")
                               .arg(step, boxText(player), expected));
    return true;
}

// The window manager's close box of a window: the rightmost button of its title bar.
bool clickCloseBox(PlayerSession &player, const TestDisplay &display, const QString &window)
{
    const QRect client = widgetRect(player.props(window, QString()));
    if (client.isEmpty())
        return player.fail(QStringLiteral("no window %1").arg(window));
    return display.server().pointerClick(QPoint(client.right() - 6, client.top() - 11))
        || player.fail(QStringLiteral("the click on the close box was not sent"));
}

// The window of that name is the active one and its controls have the keyboard, which a
// letter typed there does not leave.
bool windowHoldsTheKeyboard(PlayerSession &player, const TestDisplay &display,
                            const QString &window, const QString &step)
{
    const auto holds = [&] {
        const QJsonObject focus = player.focused();
        return focus.value(QStringLiteral("window")).toString() == window
            && focus.value(QStringLiteral("active")).toString() == window;
    };
    if (!player.waitFor(holds, 5000) || !typeLetters(display, QStringLiteral("x")) || !holds())
        return player.fail(QStringLiteral("%1: the keyboard is on %2 of %3, the active window %4")
                               .arg(step, focusedName(player),
                                    player.focused().value(QStringLiteral("window")).toString(),
                                    player.focused().value(QStringLiteral("active")).toString()));
    return true;
}

// Waits until the window of that name is shown and placed by the window manager.
bool windowSettled(PlayerSession &player, const QString &window)
{
    if (!player.waitForWindow(window))
        return false;
    QTest::qWait(300);
    return true;
}

// The video window's file: a second of a film's sound alone. Its pictures would depend on the
// program's thread taking each frame in time, which a loaded machine or the sanitizers do not
// always allow (the media library then stops the film with an "Internal data stream error");
// the window's pictures are tested on their own, and the keyboard is the same without them.
QByteArray filmSound()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("filmato.ogv"));
    QProcess make;
    make.start(QStringLiteral("gst-launch-1.0"),
               {QStringLiteral("-q"), QStringLiteral("audiotestsrc"),
                QStringLiteral("num-buffers=43"), QStringLiteral("volume=0.1"), QStringLiteral("!"),
                QStringLiteral("audioconvert"), QStringLiteral("!"), QStringLiteral("vorbisenc"),
                QStringLiteral("!"), QStringLiteral("oggmux"), QStringLiteral("!"),
                QStringLiteral("filesink"), QStringLiteral("location=") + path});
    if (!make.waitForFinished(30000) || make.exitCode() != 0)
        return {};
    return fileBytes(path);
}

} // namespace

class TestObjectWindowFocus : public QObject
{
    Q_OBJECT

    NullSinkSoundServer m_sound;
    QList<SampleFile> m_files;

    QString variant(const TestHome &home, const std::function<void(Questionnaire &)> &change)
    {
        return writeSampleVariant(home, QStringLiteral("oggetti.qrl"), change, m_files);
    }

private slots:
    void initTestCase()
    {
        prepareTestEnvironment();
        // The sound plays to a sink of nothing: a machine without sound would say so in a box.
        QVERIFY2(m_sound.start(), qPrintable(m_sound.error()));
        qputenv("PULSE_SERVER", m_sound.address());
        const QByteArray video = filmSound();
        QVERIFY2(!video.isEmpty(), "gst-launch-1.0 made no film");
        m_files = {{QStringLiteral("filmato.ogv"), video},
                   {QStringLiteral("lettera.rtf"),
                    "{\\rtf1 Gentile partecipante,\\par ecco la lettera.\\par }"},
                   {QStringLiteral("foglio.ole"), "dati dell'oggetto"}};
    }

    void theButtonsWindowsLeaveTheKeyboardInTheAnswer_data()
    {
        QTest::addColumn<QString>("closing");
        QTest::addColumn<bool>("locked");
        QTest::newRow("close tool") << QStringLiteral("tool") << false;
        QTest::newRow("title bar's close box") << QStringLiteral("box") << false;
        QTest::newRow("object button again") << QStringLiteral("button") << false;
        QTest::newRow("move to another question") << QStringLiteral("move") << false;
        // The computer locked to the player: its main window fills the screen, on top.
        QTest::newRow("close tool, locked") << QStringLiteral("tool") << true;
    }

    void theButtonsWindowsLeaveTheKeyboardInTheAnswer()
    {
        QFETCH(QString, closing);
        QFETCH(bool, locked);
        TestDisplay display;
        QVERIFY2(display.start(), qPrintable(display.error()));
        TestHome home;
        const QString file = variant(home, [&](Questionnaire &q) {
            q.QuestionnaireOptions.LockSystem = locked ? -1 : 0;
            giveEveryKind(q.Questions[2], 5);
        });
        QVERIFY(!file.isEmpty());
        PlayerSession player(display, home,
                             QStringLiteral("object-window-focus-%1%2")
                                 .arg(closing, locked ? QStringLiteral("-locked") : QString()));
        E2E_STEP(player, "begun", beginSample(player, file));
        E2E_STEP(player, "to the open answer", nextQuestion(player, 2));
        QString typed;
        for (int i = 0; i < int(std::size(Kinds)); ++i) {
            const ObjectKind &kind = Kinds[i];
            const QString window = QString::fromUtf8(kind.window);
            const QString button = QStringLiteral("CSCmdBtn1(%1)").arg(i);
            const QString step = QString::fromUtf8(kind.caption);
            typed += QStringLiteral("ab");
            E2E_STEP(player, step + QStringLiteral(": typed before"),
                     typeLetters(display, QStringLiteral("ab")) && boxHolds(player, typed, step));
            E2E_STEP(player, step + QStringLiteral(": opened"),
                     clickOn(player, display, Main, button) && windowSettled(player, window));
            typed += QStringLiteral("cd");
            E2E_STEP(player, step + QStringLiteral(": typed while open"),
                     typeLetters(display, QStringLiteral("cd"))
                         && boxHolds(player, typed, step + QStringLiteral(" open")));
            player.shot(step + QStringLiteral("-open"));
            if (closing == QLatin1String("tool")) {
                E2E_STEP(player, step + QStringLiteral(": closed"),
                         clickOn(player, display, window, QStringLiteral("=Chiudi"))
                             && player.waitForNoWindow(window));
            } else if (closing == QLatin1String("box")) {
                E2E_STEP(player, step + QStringLiteral(": closed"),
                         clickCloseBox(player, display, window) && player.waitForNoWindow(window));
            } else if (closing == QLatin1String("button")) {
                E2E_STEP(player, step + QStringLiteral(": closed"),
                         clickOn(player, display, Main, button) && player.waitForNoWindow(window));
            } else {
                E2E_STEP(player, step + QStringLiteral(": moved on"),
                         player.press(QStringLiteral("Q"), QStringLiteral("alt"))
                             && player.press(QStringLiteral("A")) && reachQuestion(player, 3)
                             && player.waitForNoWindow(window));
                E2E_STEP(player, step + QStringLiteral(": the next question has the keyboard"),
                         player.waitFor([&] { return focusedName(player) == Question; }));
                E2E_STEP(player, step + QStringLiteral(": back"),
                         player.press(QStringLiteral("Q"), QStringLiteral("alt"))
                             && player.press(QStringLiteral("N")) && reachQuestion(player, 2));
            }
            typed += QStringLiteral("ef");
            E2E_STEP(player, step + QStringLiteral(": typed after"),
                     typeLetters(display, QStringLiteral("ef"))
                         && boxHolds(player, typed, step + QStringLiteral(" closed")));
        }
    }

    void theIconsWindowLeavesTheKeyboardInTheAnswer()
    {
        TestDisplay display;
        QVERIFY2(display.start(), qPrintable(display.error()));
        TestHome home;
        const QString file = variant(home, [](Questionnaire &q) {
            giveEveryKind(q.Questions[2], 5);
            q.Questions[2].ObjectPrompt.ShowObjectIcon = -1;
        });
        QVERIFY(!file.isEmpty());
        PlayerSession player(display, home, QStringLiteral("object-window-focus-icon"));
        E2E_STEP(player, "begun", beginSample(player, file));
        E2E_STEP(player, "to the open answer", nextQuestion(player, 2));
        const QString window = QStringLiteral("ObjectWindow1Frm");
        E2E_STEP(player, "typed before",
                 typeLetters(display, QStringLiteral("ab"))
                     && boxHolds(player, QStringLiteral("ab"), QStringLiteral("before")));
        const QRect icon = widgetRect(player.props(Main, QStringLiteral("Image4")));
        E2E_STEP(player, "icon shown", !icon.isEmpty());
        QProcess xdotool;
        xdotool.setProcessEnvironment(display.server().environment());
        xdotool.start(QStringLiteral("xdotool"),
                      {QStringLiteral("mousemove"), QString::number(icon.center().x()),
                       QString::number(icon.center().y()), QStringLiteral("click"),
                       QStringLiteral("--repeat"), QStringLiteral("2"), QStringLiteral("1")});
        E2E_STEP(player, "double-clicked",
                 xdotool.waitForFinished(10000) && xdotool.exitCode() == 0
                     && player.waitForWindow(window));
        QTest::qWait(300);
        E2E_STEP(player, "typed while open",
                 typeLetters(display, QStringLiteral("cd"))
                     && boxHolds(player, QStringLiteral("abcd"), QStringLiteral("open")));
        E2E_STEP(player, "closed",
                 clickOn(player, display, window, QStringLiteral("=Chiudi"))
                     && player.waitForNoWindow(window));
        E2E_STEP(player, "typed after",
                 typeLetters(display, QStringLiteral("ef"))
                     && boxHolds(player, QStringLiteral("abcdef"), QStringLiteral("after")));
    }

    void modalWindowsHoldTheKeyboardAndGiveItBack_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<bool>("locked");
        for (const bool locked : {false, true}) {
            const char *const suffix = locked ? ", locked" : "";
            QTest::addRow("with the question%s", suffix) << QStringLiteral("display") << locked;
            QTest::addRow("a hint's%s", suffix) << QStringLiteral("hint") << locked;
            QTest::addRow("after the answer is checked%s", suffix)
                << QStringLiteral("checking") << locked;
            QTest::addRow("with the evaluation%s", suffix)
                << QStringLiteral("evaluation") << locked;
        }
    }

    void modalWindowsHoldTheKeyboardAndGiveItBack()
    {
        QFETCH(QString, route);
        QFETCH(bool, locked);
        TestDisplay display;
        QVERIFY2(display.start(), qPrintable(display.error()));
        TestHome home;
        const int kinds = int(std::size(Kinds));
        const QString file = variant(home, [&](Questionnaire &q) {
            q.QuestionnaireOptions.LockSystem = locked ? -1 : 0;
            if (route == QLatin1String("display")) {
                giveEveryKind(q.Questions[2], 5);
                q.Questions[2].ObjectPrompt.PromptMode = 1;
            } else if (route == QLatin1String("hint")) {
                QuestionRecord &open = q.Questions[2];
                open.Hints.reset(0, kinds);
                for (int i = 0; i < kinds; ++i) {
                    open.Hints[i + 1].Title = QString::fromUtf8(Kinds[i].caption);
                    open.Hints[i + 1].Object = objectOf(Kinds[i], 0);
                }
            } else if (route == QLatin1String("checking")) {
                // After each answer is checked, whatever its result; a sound plays unseen.
                giveEveryKind(q.Questions[1], 4);
            } else {
                // A scale of its own for each kind, each with one range that every score reaches.
                const int scales = q.ScoreScales.upper() + 1;
                q.ScoreScales.reset(0, scales + kinds - 1);
                BoundedArray2D<EvaluationRange> ranges = q.EvaluationRanges;
                q.EvaluationRanges.reset(0, scales + kinds - 1, 0, 1);
                for (int s = 0; s < scales; ++s) {
                    for (int r = 0; r <= 1; ++r)
                        q.EvaluationRanges(s, r) = ranges(s, r);
                }
                for (int i = 0; i < kinds; ++i) {
                    const int scale = scales + i;
                    q.ScoreScales[scale] = {QString::fromUtf8(Kinds[i].caption), QString()};
                    EvaluationRange &range = q.EvaluationRanges(scale, 0);
                    range.MinScore = -1000;
                    range.MaxScore = 1000;
                    range.Name = QStringLiteral("Ogni punteggio");
                    range.Text = QStringLiteral("<SCORE> punti.");
                    range.RangeCount = 1;
                    range.Object = objectOf(Kinds[i], 0);
                }
            }
        });
        QVERIFY(!file.isEmpty());
        PlayerSession player(display, home,
                             QStringLiteral("object-window-focus-%1%2")
                                 .arg(route, locked ? QStringLiteral("-locked") : QString()));
        E2E_STEP(player, "begun", beginSample(player, file));

        // The first window comes once the feedback on the answer left is closed.
        const auto firstAfterFeedback = [&] {
            const QString first = QString::fromUtf8(Kinds[0].window);
            return closeFeedbackUntil(
                player, [&] { return !player.props(first, QString()).isEmpty(); }, first);
        };
        // Each window in its turn holds the keyboard, and closes by its close tool, by the title
        // bar's close box or by Esc, in turn.
        const auto eachWindowInTurn = [&](const std::function<bool(int)> &open) {
            for (int i = 0; i < kinds; ++i) {
                const ObjectKind &kind = Kinds[i];
                const QString window = QString::fromUtf8(kind.window);
                const QString step = QString::fromUtf8(kind.caption);
                // After checking and with the evaluation a sound plays unseen, with no window.
                if (route != QLatin1String("display") && route != QLatin1String("hint")
                    && kind.kind == 1)
                    continue;
                if (!open(i) || !windowSettled(player, window)
                    || !windowHoldsTheKeyboard(player, display, window, step))
                    return false;
                player.shot(route + u'-' + step);
                const bool closed = i % 3 == 0
                    ? clickOn(player, display, window, QStringLiteral("=Chiudi"))
                    : i % 3 == 1 ? clickCloseBox(player, display, window)
                                 : display.server().keyClick(QStringLiteral("Escape"));
                if (!closed || !player.waitForNoWindow(window))
                    return false;
            }
            return true;
        };

        if (route == QLatin1String("display")) {
            E2E_STEP(player, "to the open answer",
                     player.press(QStringLiteral("Q"), QStringLiteral("alt"))
                         && player.press(QStringLiteral("A")));
            // The feedback on the first question's answer comes first.
            E2E_STEP(player, "the windows",
                     eachWindowInTurn([&](int i) { return i > 0 || firstAfterFeedback(); }));
            E2E_STEP(player, "the question", reachQuestion(player, 2));
            E2E_STEP(player, "typed after",
                     typeLetters(display, QStringLiteral("ab"))
                         && boxHolds(player, QStringLiteral("ab"), QStringLiteral("after")));
        } else if (route == QLatin1String("hint")) {
            E2E_STEP(player, "to the open answer", nextQuestion(player, 2));
            E2E_STEP(player, "typed before",
                     typeLetters(display, QStringLiteral("ab"))
                         && boxHolds(player, QStringLiteral("ab"), QStringLiteral("before")));
            QString typed = QStringLiteral("ab");
            const QString chooser = QStringLiteral("HintFrm");
            // After each hint's window the keyboard is back in the box, for the next letters.
            E2E_STEP(player, "the hints' windows", eachWindowInTurn([&](int i) {
                         if (i > 0) {
                             typed += QStringLiteral("cd");
                             if (!typeLetters(display, QStringLiteral("cd"))
                                 || !boxHolds(player, typed, QStringLiteral("after a hint")))
                                 return false;
                         }
                         return clickOn(player, display, Main, QStringLiteral("=Suggerimento"))
                             && player.waitForWindow(chooser)
                             && player.clickItem(chooser, QStringLiteral("List1"),
                                                 QString::fromUtf8(Kinds[i].caption), 0)
                             && player.click(chooser, QStringLiteral("Command1"))
                             && player.waitForNoWindow(chooser);
                     }));
            typed += QStringLiteral("ef");
            E2E_STEP(player, "typed after",
                     typeLetters(display, QStringLiteral("ef"))
                         && boxHolds(player, typed, QStringLiteral("after")));
        } else if (route == QLatin1String("checking")) {
            E2E_STEP(player, "a mark", tabTo(player, QStringLiteral("Picture3(1)")));
            E2E_STEP(player, "moved on",
                     player.press(QStringLiteral("Q"), QStringLiteral("alt"))
                         && player.press(QStringLiteral("A")));
            E2E_STEP(player, "the windows", eachWindowInTurn([](int) { return true; }));
            E2E_STEP(player, "the next question", reachQuestion(player, 2));
            E2E_STEP(player, "typed after",
                     typeLetters(display, QStringLiteral("ab"))
                         && boxHolds(player, QStringLiteral("ab"), QStringLiteral("after")));
        } else {
            // The answer is confirmed once every question was shown.
            for (int question = 2; question <= 6; ++question)
                E2E_STEP(player, QStringLiteral("to question %1").arg(question),
                         player.press(QStringLiteral("Q"), QStringLiteral("alt"))
                             && player.press(QStringLiteral("A"))
                             && reachQuestion(player, question));
            const QRect map = widgetRect(player.props(Main, QStringLiteral("Picture5")));
            E2E_STEP(player, "a marker",
                     !map.isEmpty()
                         && player.clickAt(Main, QStringLiteral("Picture5"), map.width() / 2,
                                           map.height() / 4));
            E2E_STEP(player, "test ended", player.click(Main, QStringLiteral("=Verifica")));
            // The last answer's feedback first.
            E2E_STEP(player, "the windows",
                     eachWindowInTurn([&](int i) { return i > 0 || firstAfterFeedback(); }));
            const QString evaluation = QStringLiteral("EvaluationFrm");
            E2E_STEP(player, "the evaluation holds the keyboard",
                     player.waitForWindow(evaluation)
                         && windowHoldsTheKeyboard(player, display, evaluation, evaluation));
            // It and the windows after it stand in front, where a click reaches them.
            E2E_STEP(player, "the end's windows closed by a click",
                     closeEndWindows(player, [&](const QString &window) {
                         for (const QString &caption :
                              {QStringLiteral("=Ok"), QStringLiteral("=OK"),
                               QStringLiteral("=Chiudi"), QStringLiteral("=Continua")}) {
                             if (!player.props(window, caption).isEmpty())
                                 return clickOn(player, display, window, caption);
                         }
                         return player.fail(QStringLiteral("no button closes ") + window);
                     }));
        }
    }
};

// A gui application: the sample variant's picture is drawn here, on the offscreen platform the
// tests run on; the player has its own display.
int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    TestObjectWindowFocus test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_objectwindowfocus.moc"
