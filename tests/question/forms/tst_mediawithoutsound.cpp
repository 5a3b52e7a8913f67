// The sound and video windows on a machine with no audio output at all: no sound server (the
// test names one that does not exist) and no sound card the media framework may list. The
// terminal gets one line that says what to do, not the multimedia library's lines at every sound.

#include "question/forms/ObjectWindow2Frm.h"
#include "question/forms/ObjectWindow4Frm.h"
#include "question/forms/ObjectWindowLauncher.h"

#include "Platform/forms/MediaPlayer.h"
#include "Platform/forms/QtSoundPlayer.h"
#include "Platform/forms/ThemePictures.h"
#include "core/Environment.h"
#include "core/forms/WindowRegistry.h"

#include "MediaFiles.h"
#include "QuestionTestRun.h"
#include "support/ScriptedMessageService.h"
#include "support/SoundServer.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace {

// What the program writes to the terminal, with the category of each message.
QStringList g_terminal;

void recordTerminal(QtMsgType, const QMessageLogContext &context, const QString &message)
{
    g_terminal << QString::fromLatin1(context.category ? context.category : "")
            + QLatin1String(": ") + message;
}

int terminalLinesWith(const QString &text)
{
    int count = 0;
    for (const QString &line : std::as_const(g_terminal))
        count += line.contains(text) ? 1 : 0;
    return count;
}

} // namespace

class TestMediaWithoutSound : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_wave;

private slots:
    void initTestCase()
    {
        prepareTestEnvironment();
        ShowWelcomeWindow = false;
        QVERIFY(m_dir.isValid());
        m_wave = writeWave(m_dir.filePath(QStringLiteral("suono.wav")), 1.0);
        // Before the media module is loaded, as the default handler is.
        qInstallMessageHandler(recordTerminal);
    }
    void cleanup() { flushDeletions(); }

    // The player cannot play the sound: the load error says so, once, and the play button
    // offers to play.
    void soundWindowShowsTheLoadError()
    {
        ScriptedMessages messages;
        auto *window = new ObjectWindow2Frm;
        QSignalSpy failed(window->MediaPlayer1, &MediaPlayer::Failed);
        window->SetFileName(m_wave);
        window->show();
        QVERIFY(failed.wait(15000));
        QCOMPARE(messages->shown.size(), 1);
        QCOMPARE(messages->shown.at(0).request.text,
                 QStringLiteral("Si è verificato un errore (31005) durante il caricamento del "
                                "file. Nessuna uscita audio disponibile: il suono non può essere "
                                "riprodotto"));
        QVERIFY(!window->MediaPlayer1->IsPlaying());
        auto *play = window->MediaPlayer1->findChild<QToolButton *>(QStringLiteral("Play"));
        QVERIFY(play);
        QCOMPARE(play->icon().pixmap(16).toImage(),
                 ThemePicture(QStringLiteral("media-playback-start")).pixmap(16).toImage());
        // A click on play after the failure plays nothing and says nothing more.
        play->click();
        QTest::qWait(200);
        QVERIFY(!window->MediaPlayer1->IsPlaying());
        QCOMPARE(messages->shown.size(), 1);
        window->Unload();
    }

    // An unseen sound (the feedback's) shows the message too, then does not linger.
    void unseenSoundShowsTheLoadErrorAndUnloads()
    {
        ScriptedMessages messages;
        MediaObject sound = headerObject(1, QStringLiteral("Suono"));
        sound.FileName = m_wave;
        AppObjectWindowLauncher().ShowObjectWindow(sound, 1, 0, -1, true, true);
        QTRY_VERIFY_WITH_TIMEOUT(messages->shown.size() == 1, 15000);
        QVERIFY(messages->shown.at(0).request.text.startsWith(
            QStringLiteral("Si è verificato un errore (31005)")));
        flushDeletions();
        for (QWidget *w : AppWindows().windows())
            QVERIFY(w->objectName() != u"ObjectWindow2Frm");
    }

    // A video still shows its pictures without sound.
    void videoPlaysWithoutSound()
    {
        const QString video = writeVideo(m_dir.filePath(QStringLiteral("filmato.ogv")), true);
        QVERIFY2(!video.isEmpty(), "gst-launch-1.0 could not make the video");
        ScriptedMessages messages;
        ObjectWindow4Frm window;
        QSignalSpy sized(window.MediaPlayer1, &MediaPlayer::VideoSized);
        window.SetFileName(video);
        window.show();
        QVERIFY(sized.wait(15000));
        QCOMPARE(window.MediaPlayer1->VideoSize(), QSize(160, 120));
        QVERIFY(messages->shown.isEmpty());
    }

    // After the sounds and the video above, and a wave sound played three times.
    void theTerminalGetsOneLineThatSaysWhatToDo()
    {
        QtSoundPlayer sounds;
        QVERIFY(sounds.loadModule());
        for (int i = 0; i < 3; ++i)
            sounds.play(m_wave);
        QTest::qWait(500);
        sounds.stop();
        QCOMPARE(terminalLinesWith(
                     QStringLiteral("Nessun server audio risponde (PulseAudio o PipeWire): i "
                                    "suoni dei questionari potrebbero non sentirsi. Per ascoltarli "
                                    "avviare il server audio del desktop (per esempio con "
                                    "'pulseaudio --start').")),
                 1);
        for (const QString &text :
             {QStringLiteral("pa_context_connect"), QStringLiteral("No audio device detected"),
              QStringLiteral("Failed to connect")})
            QVERIFY2(terminalLinesWith(text) == 0, qPrintable(g_terminal.join(u'\n')));
    }
};

int main(int argc, char **argv)
{
    useNoSoundOutput();
    QApplication app(argc, argv);
    TestMediaWithoutSound test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_mediawithoutsound.moc"
