// Where the keyboard is on the question window, on a real X server, with every key and click
// sent through the window system (xdotool) and the focus rings read back from the screen.
// During a pause, Tab and Shift+Tab keep to the tools still in use, and nothing under the
// cover takes the keyboard or shows it; the resume gives it back where it was, the cloze's gap
// included. After a move, by any route, the question shown has the keyboard (an open answer in
// its box) and no ring of the question left stays on the screen.

#include "Flows.h"
#include "PlayerSession.h"
#include "support/TestEnvironment.h"

#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QJsonObject>
#include <QRect>
#include <QTest>

namespace {

const QString Main = QStringLiteral("QuoriloFrm");
const QString Question = QStringLiteral("QuestionFrm");
const QString Cover = QStringLiteral("Picture4");
const QString QuestionText = QStringLiteral("TXTextControl1");
const QString AnswerBox = QStringLiteral("TXTextControl3");

// Room a ring takes around the control it shows the focus of.
constexpr int RingRoom = 6;

QRect scaled(const QRect &rect, double scale)
{
    return QRect(qFloor(rect.x() * scale), qFloor(rect.y() * scale), qCeil(rect.width() * scale),
                 qCeil(rect.height() * scale));
}

// The question window's pixels in the focus colour outside allowed (the control that has the
// keyboard, with its ring's room): fails naming the first one met.
bool noFocusColourOutside(PlayerSession &player, const TestDisplay &display, const QRect &allowed,
                          const QString &step)
{
    const QJsonObject main = player.props(Main, QString());
    const QColor colour(main.value(QStringLiteral("highlight")).toString());
    const double scale = main.value(QStringLiteral("scale")).toDouble(1.0);
    const QRect area = scaled(widgetRect(player.props(Main, Question)), scale);
    const QRect ok = allowed.isEmpty() ? QRect() : scaled(allowed, scale);
    if (!colour.isValid() || area.isEmpty())
        return player.fail(QStringLiteral("%1: no question window or focus colour").arg(step));
    const QImage screen = display.server().grabScreen();
    int count = 0;
    QPoint first;
    for (int y = area.top(); y <= area.bottom() && y < screen.height(); ++y) {
        for (int x = area.left(); x <= area.right() && x < screen.width(); ++x) {
            if (ok.contains(x, y) || screen.pixelColor(x, y).rgb() != colour.rgb())
                continue;
            if (count++ == 0)
                first = QPoint(x, y);
        }
    }
    if (count == 0)
        return true;
    player.shot(QStringLiteral("stray-") + step);
    return player.fail(QStringLiteral("%1: %2 pixels in the focus colour outside %3, first at "
                                      "%4,%5")
                           .arg(step)
                           .arg(count)
                           .arg(allowed.isEmpty() ? QStringLiteral("any control")
                                                  : QStringLiteral("the focused control"))
                           .arg(first.x())
                           .arg(first.y()));
}

// The focused control's place with its ring's room; empty for the window itself.
QRect ringPlace(PlayerSession &player)
{
    const QJsonObject focus = player.focused();
    if (focus.value(QStringLiteral("name")).toString() == Question)
        return {};
    return widgetRect(focus).adjusted(-RingRoom, -RingRoom, RingRoom, RingRoom);
}

// While the cover stands the keyboard is on it or on an enabled tool outside the question
// window, and the question window shows no focus colour at all.
bool keyboardOffTheCover(PlayerSession &player, const TestDisplay &display, const QString &step)
{
    QTest::qWait(150); // the key's focus change, and its repaint
    const QJsonObject focus = player.focused();
    const QString name = focus.value(QStringLiteral("name")).toString();
    const bool tool
        = focus.value(QStringLiteral("class")).toString() == QLatin1String("QToolButton")
        && focus.value(QStringLiteral("enabled")).toBool()
        && !widgetRect(focus).intersects(widgetRect(player.props(Main, Question)));
    if (name != Cover && !tool)
        return player.fail(QStringLiteral("%1: the keyboard is on %2 (%3)")
                               .arg(step, name, focus.value(QStringLiteral("class")).toString()));
    return noFocusColourOutside(player, display, {}, step);
}

// A pause by the key, Tab and Shift+Tab three times each under it, and the resume: the keyboard
// back on control, the one ring on the screen its own.
bool pauseOver(PlayerSession &player, const TestDisplay &display, const QString &control)
{
    if (focusedName(player) != control)
        return player.fail(
            QStringLiteral("%1 does not have the keyboard before the pause").arg(control));
    if (!pressPauseKey(player, display, true)
        || !player.waitFor([&] { return focusedName(player) == Cover; })
        || !keyboardOffTheCover(player, display, control + QStringLiteral(" paused")))
        return false;
    player.shot(control + QStringLiteral("-paused"));
    for (const QString &key :
         {QStringLiteral("Tab"), QStringLiteral("Tab"), QStringLiteral("Tab"),
          QStringLiteral("shift+Tab"), QStringLiteral("shift+Tab"), QStringLiteral("shift+Tab")}) {
        if (!display.server().keyClick(key)
            || !keyboardOffTheCover(player, display,
                                    QStringLiteral("%1 paused, after %2").arg(control, key)))
            return false;
    }
    if (!pressPauseKey(player, display, false))
        return false;
    if (!player.waitFor([&] { return focusedName(player) == control; }))
        return player.fail(QStringLiteral("the keyboard is not back on %1 but on %2")
                               .arg(control, focusedName(player)));
    QTest::qWait(150);
    player.shot(control + QStringLiteral("-resumed"));
    return noFocusColourOutside(player, display, ringPlace(player),
                                control + QStringLiteral(" resumed"));
}

// After a move: the question's own control has the keyboard (the box of an open answer, the
// window itself otherwise, its first Tab on the question text) and no other ring shows.
bool keyboardOnTheQuestion(PlayerSession &player, const TestDisplay &display, bool openAnswer,
                           const QString &step)
{
    const QString expected = openAnswer ? AnswerBox : Question;
    if (!player.waitFor([&] { return focusedName(player) == expected; }, 5000))
        return player.fail(QStringLiteral("%1: the keyboard is on %2, not on %3")
                               .arg(step, focusedName(player), expected));
    QTest::qWait(150);
    if (!noFocusColourOutside(player, display, ringPlace(player), step))
        return false;
    if (openAnswer)
        return true;
    if (!display.server().keyClick(QStringLiteral("Tab"))
        || !player.waitFor([&] { return focusedName(player) == QuestionText; }, 5000))
        return player.fail(QStringLiteral("%1: the first Tab went to %2, not to the question text")
                               .arg(step, focusedName(player)));
    QTest::qWait(150);
    return noFocusColourOutside(player, display, ringPlace(player),
                                step + QStringLiteral(", first Tab"));
}

// A tool of the test band, pressed by the keyboard: Tab to it, then the key.
bool pressTool(PlayerSession &player, const TestDisplay &display, const QString &caption,
               const QString &key)
{
    return tabTo(player, caption, true) && display.server().keyClick(key);
}

} // namespace

class TestQuestionFocus : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { prepareTestEnvironment(); }

    void nothingUnderTheCoverTakesTheKeyboard()
    {
        TestDisplay display;
        QVERIFY2(display.start(), qPrintable(display.error()));
        TestHome home;
        const QString file = copySample(home);
        QVERIFY(!file.isEmpty());
        PlayerSession player(display, home, QStringLiteral("question-focus-paused"));
        E2E_STEP(player, "begun", beginSample(player, file));

        // The sample's six questions, each paused with the keyboard on one of its answers.
        E2E_STEP(player, "choice: a mark", tabTo(player, QStringLiteral("Picture3(1)")));
        E2E_STEP(player, "choice", pauseOver(player, display, QStringLiteral("Picture3(1)")));
        E2E_STEP(player, "to the open answer", nextQuestion(player, 2));
        E2E_STEP(player, "open answer: the box",
                 player.waitFor([&] { return focusedName(player) == AnswerBox; }));
        E2E_STEP(player, "open answer", pauseOver(player, display, AnswerBox));
        E2E_STEP(player, "to true or false", nextQuestion(player, 3));
        E2E_STEP(player, "true or false: a mark", tabTo(player, QStringLiteral("Picture4b(1)")));
        E2E_STEP(player, "true or false",
                 pauseOver(player, display, QStringLiteral("Picture4b(1)")));
        E2E_STEP(player, "to matching", nextQuestion(player, 4));
        E2E_STEP(player, "matching: a list", tabTo(player, QStringLiteral("Combo1(1)")));
        E2E_STEP(player, "matching", pauseOver(player, display, QStringLiteral("Combo1(1)")));
        E2E_STEP(player, "to the cloze", nextQuestion(player, 5));
        // The second gap, a typed one: Tab onto the text lands on the first, Tab again steps on.
        E2E_STEP(player, "cloze: the second gap",
                 tabTo(player, QuestionText) && display.server().keyClick(QStringLiteral("Tab")));
        QTest::qWait(150);
        E2E_STEP(player, "cloze", pauseOver(player, display, QuestionText));
        // Enter opens the gap the keyboard was on: the typed gap's dialog has its box ready.
        const QString gapDialog = QStringLiteral("ClozeFrm");
        E2E_STEP(player, "Enter opens the second gap",
                 display.server().keyClick(QStringLiteral("Return"))
                     && player.waitForWindow(gapDialog, 5000) && player.waitFor([&] {
                            return focusedName(player) == QLatin1String("Text1");
                        }));
        E2E_STEP(player, "gap dialog closed",
                 display.server().keyClick(QStringLiteral("Escape"))
                     && player.waitForNoWindow(gapDialog) && keyboardIn(player, Main));
        E2E_STEP(player, "to the picture", nextQuestion(player, 6));
        E2E_STEP(player, "picture: the keyboard pointer",
                 tabTo(player, QStringLiteral("Picture5")));
        E2E_STEP(player, "picture", pauseOver(player, display, QStringLiteral("Picture5")));
    }

    void aMoveGivesTheKeyboardToTheQuestion_data()
    {
        QTest::addColumn<bool>("checkedAtTheEnd");
        QTest::newRow("feedback after each answer") << false;
        QTest::newRow("checked at the end") << true;
    }

    void aMoveGivesTheKeyboardToTheQuestion()
    {
        QFETCH(bool, checkedAtTheEnd);
        TestDisplay display;
        QVERIFY2(display.start(), qPrintable(display.error()));
        TestHome home;
        // The cloze's time runs out, which moves on by itself.
        const QString file
            = writeSampleVariant(home, QStringLiteral("esempio.qrl"), [&](Questionnaire &q) {
                  if (checkedAtTheEnd)
                      q.QuestionnaireOptions.CheckingMode = CheckAtTheEnd;
                  q.Questions[5].Timer.Limit = 4; // seconds
                  q.Questions[5].Timer.Visible = -1;
              });
        QVERIFY(!file.isEmpty());
        PlayerSession player(display, home,
                             checkedAtTheEnd ? QStringLiteral("question-focus-moves-end")
                                             : QStringLiteral("question-focus-moves"));
        E2E_STEP(player, "begun", beginSample(player, file));
        E2E_STEP(player, "first question",
                 keyboardOnTheQuestion(player, display, false, QStringLiteral("1")));

        struct Move
        {
            const char *route;
            std::function<bool()> make;
            int to;
        };
        const auto byMenu = [&] {
            return player.press(QStringLiteral("Q"), QStringLiteral("alt"))
                && player.press(QStringLiteral("A"));
        };
        const auto byMenuBack = [&] {
            return player.press(QStringLiteral("Q"), QStringLiteral("alt"))
                && player.press(QStringLiteral("N"));
        };
        const QString next = QStringLiteral("Successiva");
        const QString previous = QStringLiteral("Precedente");
        const QList<Move> moves {
            {"tool by Space",
             [&] { return pressTool(player, display, next, QStringLiteral("space")); }, 2},
            {"tool by Enter",
             [&] { return pressTool(player, display, next, QStringLiteral("Return")); }, 3},
            {"tool clicked, back", [&] { return clickOn(player, display, Main, u'=' + previous); },
             2},
            {"menu", byMenu, 3},
            {"menu, back", byMenuBack, 2},
            {"tool clicked", [&] { return clickOn(player, display, Main, u'=' + next); }, 3},
            {"tool by Space, back",
             [&] { return pressTool(player, display, previous, QStringLiteral("space")); }, 2},
            {"tool by Enter, on",
             [&] { return pressTool(player, display, next, QStringLiteral("Return")); }, 3},
            {"tool clicked, on", [&] { return clickOn(player, display, Main, u'=' + next); }, 4},
            {"menu, on", byMenu, 5},
            {"time over", [] { return true; }, 6},
        };
        for (const Move &move : moves) {
            const QString step
                = QStringLiteral("%1 to %2").arg(QLatin1String(move.route)).arg(move.to);
            E2E_STEP(player, step, move.make() && reachQuestion(player, move.to));
            E2E_STEP(player, step + QStringLiteral(", the keyboard"),
                     keyboardOnTheQuestion(player, display, move.to == 2, step));
            player.shot(step);
        }
    }
};

// A gui application: the sample variant's picture is drawn here, on the offscreen platform the
// tests run on; the player has its own display.
int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    TestQuestionFocus test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_questionfocus.moc"
