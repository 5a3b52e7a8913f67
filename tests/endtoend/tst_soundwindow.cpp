// The sound window of a question's object button on the real desktop: once with a sound server
// that plays to a null sink, where the sound plays to its end and the window stays, and once on
// a machine with no audio output at all, where the window says that the sound cannot be played.

#include "Flows.h"
#include "PlayerSession.h"
#include "support/SoundServer.h"
#include "support/TestEnvironment.h"
#include "support/WaveFiles.h"

#include <QJsonObject>
#include <QRect>
#include <QTest>

namespace {

const QString Main = QStringLiteral("QuoriloFrm");
const QString Sound = QStringLiteral("ObjectWindow2Frm");

// One question with an object button "Ascolta" that opens the sound; withTheQuestion, the
// sound's window also opens by itself, modal, as the question is shown.
bool writeSoundQuestionnaire(const QString &path, bool withTheQuestion = false)
{
    QuestionnaireBuilder b = plainQuestionnaire(1, QStringLiteral("Ascolto"));
    if (withTheQuestion)
        b.questionnaire.Questions[1].ObjectPrompt.PromptMode = 1;
    MediaObject &sound = b.questionnaire.Questions[1].Objects[0];
    sound.ObjectKind = 1;
    sound.Caption = QStringLiteral("Ascolta");
    sound.Placement = 5;
    sound.FileName = QStringLiteral("intervista.wav");
    return writeQuestionnaireFile(
        path, b,
        QrlBuilder().addUser({}).addFile(QStringLiteral("intervista.wav"), quietToneWave(2)));
}

} // namespace

class TestSoundWindow : public QObject
{
    Q_OBJECT

    // Starts the player on the questionnaire and opens the sound from its object button.
    static bool openSound(PlayerSession &player, const QString &file)
    {
        return player.start({file}) && passStartWizard(player) && waitForTest(player)
            && player.click(Main, QStringLiteral("CSCmdBtn1(0)")) && player.waitForWindow(Sound);
    }

private slots:
    void initTestCase() { prepareTestEnvironment(); }
    void cleanup()
    {
        qunsetenv("PULSE_SERVER");
        qunsetenv("GST_PLUGIN_FEATURE_RANK");
    }

    void soundPlaysToItsEnd_data()
    {
        QTest::addColumn<QString>("fontDpi");
        QTest::newRow("96 dpi") << QString();
        QTest::newRow("120 dpi") << QStringLiteral("120");
    }

    void soundPlaysToItsEnd()
    {
        QFETCH(QString, fontDpi);
        NullSinkSoundServer server;
        QVERIFY2(server.start(), qPrintable(server.error()));
        qputenv("PULSE_SERVER", server.address());
        TestDisplay display;
        QVERIFY2(display.start(), qPrintable(display.error()));
        TestHome home;
        const QString file = home.filePath(QStringLiteral("Documenti/ascolto.qrl"));
        QVERIFY(writeSoundQuestionnaire(file));

        PlayerSession player(display, home,
                             fontDpi.isEmpty() ? QStringLiteral("sound-window")
                                               : QStringLiteral("sound-window-") + fontDpi);
        if (!fontDpi.isEmpty())
            player.setEnvironment(QStringLiteral("QT_FONT_DPI"), fontDpi);
        E2E_STEP(player, "sound opened", openSound(player, file));
        E2E_STEP(player, "playing", player.waitFor([&] {
            return !player.props(Sound, QStringLiteral("=0:00 / 0:02")).isEmpty();
        }));
        player.shot(QStringLiteral("1-playing"));
        E2E_STEP(player, "pause offered while playing",
                 player.props(Sound, QStringLiteral("Play")).value(QStringLiteral("toolTip"))
                     == QLatin1String("Pausa"));
        // The player and its buttons stand whole inside the window (the bar under the window's
        // bottom edge is the window manager's resize handle).
        const auto rectOf = [&](const QString &name) {
            const QJsonObject widget = player.props(Sound, name);
            return QRect(widget.value(QStringLiteral("x")).toInt(),
                         widget.value(QStringLiteral("y")).toInt(),
                         widget.value(QStringLiteral("w")).toInt(),
                         widget.value(QStringLiteral("h")).toInt());
        };
        const QRect window = rectOf(QString());
        for (const QString &control : {QStringLiteral("MediaPlayer1"), QStringLiteral("Play"),
                                       QStringLiteral("Stop"), QStringLiteral("Time")})
            E2E_STEP(player, QStringLiteral("%1 inside the window").arg(control),
                     !rectOf(control).isEmpty() && window.contains(rectOf(control)));
        E2E_STEP(player, "played to its end", player.waitFor([&] {
            return !player.props(Sound, QStringLiteral("=0:02 / 0:02")).isEmpty();
        }));
        // The play button offers to play again once the sound has ended.
        E2E_STEP(player, "play offered again", player.waitFor([&] {
            return player.props(Sound, QStringLiteral("Play")).value(QStringLiteral("toolTip"))
                == QLatin1String("Riproduci");
        }));
        player.shot(QStringLiteral("2-ended"));
        E2E_STEP(player, "no message",
                 player.props(QString::fromLatin1(MessageBoxWindow), {}).isEmpty());
        E2E_STEP(player, "window closed",
                 player.click(Sound, QStringLiteral("=Chiudi")) && player.waitForNoWindow(Sound));
        E2E_STEP(player, "finished", finishTest(player));
    }

    void noAudioOutputIsSaid()
    {
        useNoSoundOutput();
        TestDisplay display;
        QVERIFY2(display.start(), qPrintable(display.error()));
        TestHome home;
        const QString file = home.filePath(QStringLiteral("Documenti/ascolto.qrl"));
        QVERIFY(writeSoundQuestionnaire(file));

        PlayerSession player(display, home, QStringLiteral("sound-without-output"));
        E2E_STEP(player, "sound opened", openSound(player, file));
        const QString error = QStringLiteral("Si è verificato un errore (31005) durante il "
                                             "caricamento del file. Nessuna uscita audio "
                                             "disponibile: il suono non può essere riprodotto");
        E2E_STEP(player, "the load error", player.waitFor([&] {
            return player
                       .props(QString::fromLatin1(MessageBoxWindow),
                              QStringLiteral("qt_msgbox_label"))
                       .value(QStringLiteral("text"))
                       .toString()
                == error;
        }));
        player.shot(QStringLiteral("1-load-error"));
        E2E_STEP(
            player, "message closed",
            answerMessage(player, QStringLiteral("Nessuna uscita audio"), QStringLiteral("OK")));
        player.shot(QStringLiteral("2-after-the-error"));
        E2E_STEP(player, "window closed",
                 player.click(Sound, QStringLiteral("=Chiudi")) && player.waitForNoWindow(Sound));
        E2E_STEP(player, "finished", finishTest(player));
    }

    void escapeClosesTheLoadErrorAlone()
    {
        // The window opens with the question, modal and active, so the error is its own box.
        useNoSoundOutput();
        TestDisplay display;
        QVERIFY2(display.start(), qPrintable(display.error()));
        TestHome home;
        const QString file = home.filePath(QStringLiteral("Documenti/ascolto.qrl"));
        QVERIFY(writeSoundQuestionnaire(file, true));

        PlayerSession player(display, home, QStringLiteral("sound-error-escaped"));
        E2E_STEP(player, "sound opened with the question",
                 player.start({file}) && passStartWizard(player) && player.waitForWindow(Sound));
        const QString box = QString::fromLatin1(MessageBoxWindow);
        E2E_STEP(player, "the load error, the sound window's own", player.waitFor([&] {
            const QJsonObject focus = player.focused();
            return !player.props(box, QStringLiteral("qt_msgbox_label")).isEmpty()
                && focus.value(QStringLiteral("windowClass")).toString()
                == QLatin1String("QMessageBox");
        }));
        // Esc answers the box and leaves the window open; a second Esc closes the window.
        E2E_STEP(player, "Esc on the error",
                 display.server().keyClick(QStringLiteral("Escape"))
                     && player.waitForNoWindow(box));
        QTest::qWait(300);
        E2E_STEP(player, "the window stays", !player.props(Sound, QString()).isEmpty());
        E2E_STEP(player, "Esc on the window",
                 keyboardIn(player, Sound) && display.server().keyClick(QStringLiteral("Escape"))
                     && player.waitForNoWindow(Sound));
        E2E_STEP(player, "the test goes on", waitForTest(player) && finishTest(player));
    }
};

QTEST_GUILESS_MAIN(TestSoundWindow)
#include "tst_soundwindow.moc"
