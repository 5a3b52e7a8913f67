// The sound and video windows with real media: a sound server with a null sink started by the
// test in its own folder, a sound written by the test and a video made by GStreamer's tools.

#include "question/forms/ObjectWindow2Frm.h"
#include "question/forms/ObjectWindow4Frm.h"
#include "question/forms/ObjectWindowLauncher.h"

#include "Platform/forms/MediaPlayer.h"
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

QString g_noServer; // why no sound server could be started

// Linux lists the files mapped into the process in this file, so a loaded library shows up by
// name. The answer is also false when the list cannot be opened.
bool multimediaLoaded()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6Multimedia");
}

} // namespace

// The tests play real sound against the server started in main(), so they wait for signals or poll
// with long limits instead of counting on fixed times.
class TestMediaWindows : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Path of a sound lasting one second, written by initTestCase() and played by several tests.
    QString m_wave;

private slots:
    void initTestCase()
    {
        // Before anything else: a start has loaded no multimedia library.
        QVERIFY(!multimediaLoaded());
        // A skip in initTestCase() skips the whole class, so a machine without a sound server
        // reports a reason and not a row of failures. The library check above needs no server and
        // has run by then.
        if (!g_noServer.isEmpty())
            QSKIP(qPrintable(g_noServer));
        prepareTestEnvironment();
        ShowWelcomeWindow = false;
        QVERIFY(m_dir.isValid());
        m_wave = writeWave(m_dir.filePath(QStringLiteral("suono.wav")), 1.0);
    }
    void cleanup() { flushDeletions(); }

    // A sound played unseen gets a hidden window that is registered like the others, which is how
    // the test finds it, and that unloads itself when the sound ends.
    void unseenSoundPlaysToItsEndAndUnloads()
    {
        MediaObject sound = headerObject(1, QStringLiteral("Suono"));
        sound.FileName = m_wave;
        RunningTest test({}, {sound});
        PictureButton *button = test.button(0);
        // A known starting state, compared again at the end to show that playing did not touch the
        // button.
        button->setState(0);
        ScriptedMessages messages;
        AppObjectWindowLauncher().ShowObjectWindow(sound, 1, 0, -1, true, true);
        QVERIFY(multimediaLoaded());
        // The window goes away by itself during the wait, so a guarded pointer is used, which
        // turns null when the widget is deleted.
        QPointer<QWidget> window;
        for (QWidget *w : AppWindows().windows()) {
            if (w->objectName() == u"ObjectWindow2Frm")
                window = w;
        }
        QVERIFY(window);
        QVERIFY(!window->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(!AppWindows().isLoaded(window), 15000);
        QVERIFY(messages->shown.isEmpty());
        QCOMPARE(button->state(), 0); // bound to no button
    }

    // The play button shows what a click on it does: pause while the sound plays, play again
    // once it has ended.
    void shownSoundStaysAfterItsEnd()
    {
        ScriptedMessages messages;
        auto *window = new ObjectWindow2Frm;
        // Connected before the file is set, since setting it starts the playing.
        QSignalSpy ended(window->MediaPlayer1, &MediaPlayer::EndOfStream);
        auto *play = window->MediaPlayer1->findChild<QToolButton *>(QStringLiteral("Play"));
        QVERIFY(play);
        // QIcon has no comparison of its own, so both icons are drawn at 16 pixels and their
        // images compared.
        const auto shows = [play](const char *picture) {
            return play->icon().pixmap(16).toImage()
                == ThemePicture(QString::fromLatin1(picture)).pixmap(16).toImage();
        };
        window->SetFileName(m_wave);
        // At the 15 units to a pixel used in videoSizedFromItsFrames(), this is 300 x 100 pixels.
        QCOMPARE(QSize(window->Width(), window->Height()), QSize(4500, 1500));
        window->show();
        QTRY_VERIFY_WITH_TIMEOUT(window->MediaPlayer1->IsPlaying(), 15000);
        QVERIFY(shows("media-playback-pause"));
        QCOMPARE(play->toolTip(), QStringLiteral("Pausa"));
        // wait() counts only a signal that arrives after it is called, so the checks between the
        // start and this line must stay shorter than the one-second sound.
        QVERIFY(ended.wait(15000));
        QTRY_VERIFY(!window->MediaPlayer1->IsPlaying());
        QVERIFY(shows("media-playback-start"));
        QCOMPARE(play->toolTip(), QStringLiteral("Riproduci"));
        QVERIFY(AppWindows().isLoaded(window));
        QVERIFY(window->isVisible());
        QVERIFY(messages->shown.isEmpty());
        window->Unload();
    }

    // The properties hold start and end, parted by a tab, in tenths of a second: "15" and "42"
    // become 1.5 and 4.2 seconds. They are set before the file, whose loading starts the playing.
    void partPlayed()
    {
        ObjectWindow2Frm window;
        window.SetProperties(QStringLiteral("15\t42"));
        window.SetFileName(m_wave);
        QCOMPARE(window.MediaPlayer1->SelectionStart(), 1.5);
        QCOMPARE(window.MediaPlayer1->SelectionEnd(), 4.2);
        // An end before the start plays to the end: the part of a one-second sound ends.
        ObjectWindow2Frm reversed;
        QSignalSpy ended(reversed.MediaPlayer1, &MediaPlayer::EndOfStream);
        // Start 0.5 and end 0.2 seconds: the end is ignored and the rest of the sound plays, so
        // the end signal still has to come.
        reversed.SetProperties(QStringLiteral("5\t2"));
        reversed.SetFileName(m_wave);
        QVERIFY(ended.wait(15000));
    }

    void videoSizedFromItsFrames()
    {
        const QString video = writeVideo(m_dir.filePath(QStringLiteral("filmato.ogv")), false);
        QVERIFY2(!video.isEmpty(), "gst-launch-1.0 (gstreamer1.0-tools) could not make the video");
        ScriptedMessages messages;
        ObjectWindow4Frm window;
        QSignalSpy sized(window.MediaPlayer1, &MediaPlayer::VideoSized);
        window.SetFileName(video);
        window.show();
        // The size is known only once the video has been opened, so the window's measures are
        // checked after this signal.
        QVERIFY(sized.wait(15000));
        QCOMPARE(window.MediaPlayer1->VideoSize(), QSize(160, 120));
        // The player: the frames over the panel; the window around it, the player at 480.
        const int panel = MediaPlayer::panelHeight() * 15;
        // For 160 x 120 frames the width is 2400 + 120 = 2520 and the height 1800 + panel + 840.
        QCOMPARE(QSize(window.Width(), window.Height()),
                 QSize(160 * 15 + 120, 120 * 15 + panel + 480 + 360));
        QVERIFY(messages->shown.isEmpty());
    }

    void cdTrackWithoutDriveFails()
    {
        ScriptedMessages messages;
        ObjectWindow2Frm window;
        // Set before the name, which is then read as a track: "Traccia 5" gives track 5, and the
        // file name becomes the CD device.
        window.SetAudioCd(true);
        QSignalSpy failed(window.MediaPlayer1, &MediaPlayer::Failed);
        window.SetFileName(QStringLiteral("Traccia 5"));
        QCOMPARE(window.MediaPlayer1->Track(), 5);
        QCOMPARE(window.MediaPlayer1->FileName(), QStringLiteral("CDAUDIO:"));
        QVERIFY(failed.wait(15000));
        QCOMPARE(messages->shown.size(), 1);
        const QString text = messages->shown.at(0).request.text;
        // The number in the message is taken from the signal's first argument, so the test ties
        // the two together without fixing a certain code.
        QVERIFY2(text.startsWith(QStringLiteral("Si è verificato un errore (%1) durante il "
                                                "caricamento del file. ")
                                     .arg(failed.at(0).at(0).toInt())),
                 qPrintable(text));
        QVERIFY(text.size() > 60); // with the player's description
    }

    void badMedia_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("contents"); // empty: no file
        // Tells which of the two messages is expected: the one for a file that does not exist, or
        // the player's error for one that cannot be played.
        QTest::addColumn<bool>("found");
        QTest::newRow("missing") << QStringLiteral("manca.wav") << QByteArray() << false;
        QTest::newRow("not a sound")
            << QStringLiteral("rotto.wav") << QByteArray("non un suono") << true;
    }
    void badMedia()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, contents);
        QFETCH(bool, found);
        const QString path = m_dir.filePath(name);
        if (!contents.isEmpty())
            writeTestFile(path, contents);
        ScriptedMessages messages;
        MediaObject sound = headerObject(1, QStringLiteral("Suono"));
        sound.FileName = path;
        // Played unseen: after its message the window does not linger.
        AppObjectWindowLauncher().ShowObjectWindow(sound, 1, 0, -1, true, true);
        QTRY_VERIFY_WITH_TIMEOUT(!messages->shown.isEmpty(), 15000);
        // Holds when no window is left or the last one is not a sound window; the size is tested
        // first because last() must not be called on an empty list.
        QTRY_VERIFY_WITH_TIMEOUT(!AppWindows().windows().size()
                                     || AppWindows().windows().last()->objectName()
                                         != u"ObjectWindow2Frm",
                                 5000);
        QCOMPARE(messages->shown.size(), 1);
        const QString text = messages->shown.at(0).request.text;
        // An unplayable file is checked by the start of its message only, as the error number
        // follows; the text for a missing file is fixed and compared whole.
        if (found)
            QVERIFY2(text.startsWith(QStringLiteral("Si è verificato un errore (")),
                     qPrintable(text));
        else
            QCOMPARE(text, QStringLiteral("Impossibile trovare il file specificato."));
    }
};

// Written out in place of QTEST_MAIN because the server has to run, and its address be in the
// environment, before the application and its media library start. A failed start is kept in
// g_noServer, which initTestCase() turns into a skip.
int main(int argc, char **argv)
{
    // Declared first and so destroyed last: the server outlives the application and the tests that
    // play through it.
    NullSinkSoundServer server;
    if (server.start())
        qputenv("PULSE_SERVER", server.address());
    else
        g_noServer = server.error();
    QApplication app(argc, argv);
    TestMediaWindows test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_mediawindows.moc"
