// The sound and video windows with real media: a sound server with a null sink started by the
// test in its own folder, a sound written by the test and a video made by GStreamer's tools.

#include "question/forms/ObjectWindow2Frm.h"
#include "question/forms/ObjectWindow4Frm.h"
#include "question/forms/ObjectWindowLauncher.h"

#include "Platform/forms/MediaPlayer.h"
#include "core/Environment.h"
#include "core/forms/WindowRegistry.h"

#include "QuestionTestRun.h"
#include "support/ScriptedMessageService.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QtEndian>

namespace {

QProcess *g_server = nullptr;
QString g_noServer; // why no sound server could be started
QTemporaryDir *g_serverDir = nullptr;

// A PulseAudio server with one null sink, on a socket in a folder of its own.
void startSoundServer()
{
    g_serverDir = new QTemporaryDir;
    const QString pulse = QStandardPaths::findExecutable(QStringLiteral("pulseaudio"));
    if (pulse.isEmpty() || !g_serverDir->isValid()) {
        g_noServer = QStringLiteral("pulseaudio is not installed");
        return;
    }
    const QString socket = g_serverDir->filePath(QStringLiteral("native"));
    g_server = new QProcess;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), g_serverDir->path());
    env.insert(QStringLiteral("PULSE_RUNTIME_PATH"), g_serverDir->path());
    g_server->setProcessEnvironment(env);
    g_server->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    g_server->start(
        pulse,
        {QStringLiteral("-n"), QStringLiteral("--daemonize=no"),
         QStringLiteral("--exit-idle-time=-1"), QStringLiteral("--disable-shm=yes"),
         QStringLiteral("--use-pid-file=no"), QStringLiteral("-L"),
         QStringLiteral("module-null-sink"), QStringLiteral("-L"),
         QStringLiteral("module-native-protocol-unix auth-anonymous=1 socket=") + socket});
    for (int i = 0; i < 100 && !QFileInfo::exists(socket); ++i)
        QThread::msleep(50);
    if (!QFileInfo::exists(socket)) {
        g_noServer = QStringLiteral("pulseaudio did not start");
        return;
    }
    qputenv("PULSE_SERVER", QByteArray("unix:") + QFile::encodeName(socket));
}

void stopSoundServer()
{
    if (g_server) {
        g_server->terminate();
        g_server->waitForFinished(5000);
        delete g_server;
    }
    delete g_serverDir;
}

bool multimediaLoaded()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6Multimedia");
}

// A mono 16-bit wave of `seconds` of a quiet tone.
QString writeWave(const QString &path, double seconds)
{
    const int rate = 8000;
    const int samples = int(rate * seconds);
    QByteArray data(samples * 2, '\0');
    for (int i = 0; i < samples; ++i)
        qToLittleEndian<qint16>(qint16((i / 10) % 2 ? 2000 : -2000), data.data() + i * 2);
    QByteArray wave("RIFF");
    auto put32 = [&wave](quint32 v) {
        char b[4];
        qToLittleEndian(v, b);
        wave.append(b, 4);
    };
    auto put16 = [&wave](quint16 v) {
        char b[2];
        qToLittleEndian(v, b);
        wave.append(b, 2);
    };
    put32(quint32(36 + data.size()));
    wave += "WAVEfmt ";
    put32(16);
    put16(1);
    put16(1);
    put32(rate);
    put32(rate * 2);
    put16(2);
    put16(16);
    wave += "data";
    put32(quint32(data.size()));
    wave += data;
    return writeTestFile(path, wave);
}

} // namespace

class TestMediaWindows : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_wave;

private slots:
    void initTestCase()
    {
        // Before anything else: a start has loaded no multimedia library.
        QVERIFY(!multimediaLoaded());
        if (!g_noServer.isEmpty())
            QSKIP(qPrintable(g_noServer));
        prepareTestEnvironment();
        ShowWelcomeWindow = false;
        QVERIFY(m_dir.isValid());
        m_wave = writeWave(m_dir.filePath(QStringLiteral("suono.wav")), 1.0);
    }
    void cleanup() { flushDeletions(); }

    void unseenSoundPlaysToItsEndAndUnloads()
    {
        MediaObject sound = headerObject(1, QStringLiteral("Suono"));
        sound.FileName = m_wave;
        RunningTest test({}, {sound});
        PictureButton *button = test.button(0);
        button->setState(0);
        ScriptedMessages messages;
        AppObjectWindowLauncher().ShowObjectWindow(sound, 1, 0, -1, true, true);
        QVERIFY(multimediaLoaded());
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

    void shownSoundStaysAfterItsEnd()
    {
        ScriptedMessages messages;
        auto *window = new ObjectWindow2Frm;
        QSignalSpy ended(window->MediaPlayer1, &MediaPlayer::EndOfStream);
        window->SetFileName(m_wave);
        QCOMPARE(QSize(window->Width(), window->Height()), QSize(4500, 1500));
        window->show();
        QVERIFY(ended.wait(15000));
        QTest::qWait(100);
        QVERIFY(AppWindows().isLoaded(window));
        QVERIFY(window->isVisible());
        QVERIFY(!window->MediaPlayer1->IsPlaying());
        QVERIFY(messages->shown.isEmpty());
        window->Unload();
    }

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
        reversed.SetProperties(QStringLiteral("5\t2"));
        reversed.SetFileName(m_wave);
        QVERIFY(ended.wait(15000));
    }

    void videoSizedFromItsFrames()
    {
        const QString gst = QStandardPaths::findExecutable(QStringLiteral("gst-launch-1.0"));
        QVERIFY2(!gst.isEmpty(), "gst-launch-1.0 (gstreamer1.0-tools) is not installed");
        const QString video = m_dir.filePath(QStringLiteral("filmato.ogv"));
        QProcess make;
        make.start(gst,
                   QStringList {QStringLiteral("-q"), QStringLiteral("videotestsrc"),
                                QStringLiteral("num-buffers=15"), QStringLiteral("!"),
                                QStringLiteral("video/x-raw,width=160,height=120,framerate=15/1"),
                                QStringLiteral("!"), QStringLiteral("theoraenc"),
                                QStringLiteral("!"), QStringLiteral("oggmux"), QStringLiteral("!"),
                                QStringLiteral("filesink"), QStringLiteral("location=") + video});
        QVERIFY(make.waitForFinished(20000));
        QCOMPARE(make.exitCode(), 0);
        ScriptedMessages messages;
        ObjectWindow4Frm window;
        QSignalSpy sized(window.MediaPlayer1, &MediaPlayer::VideoSized);
        window.SetFileName(video);
        window.show();
        QVERIFY(sized.wait(15000));
        QCOMPARE(window.MediaPlayer1->VideoSize(), QSize(160, 120));
        // The player: the frames over the panel; the window around it, the player at 480.
        const int panel = MediaPlayer::panelHeight() * 15;
        QCOMPARE(QSize(window.Width(), window.Height()),
                 QSize(160 * 15 + 120, 120 * 15 + panel + 480 + 360));
        QVERIFY(messages->shown.isEmpty());
    }

    void cdTrackWithoutDriveFails()
    {
        ScriptedMessages messages;
        ObjectWindow2Frm window;
        window.SetAudioCd(true);
        QSignalSpy failed(window.MediaPlayer1, &MediaPlayer::Failed);
        window.SetFileName(QStringLiteral("Traccia 5"));
        QCOMPARE(window.MediaPlayer1->Track(), 5);
        QCOMPARE(window.MediaPlayer1->FileName(), QStringLiteral("CDAUDIO:"));
        QVERIFY(failed.wait(15000));
        QCOMPARE(messages->shown.size(), 1);
        const QString text = messages->shown.at(0).request.text;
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
        QTRY_VERIFY_WITH_TIMEOUT(!AppWindows().windows().size()
                                     || AppWindows().windows().last()->objectName()
                                         != u"ObjectWindow2Frm",
                                 5000);
        QCOMPARE(messages->shown.size(), 1);
        const QString text = messages->shown.at(0).request.text;
        if (found)
            QVERIFY2(text.startsWith(QStringLiteral("Si è verificato un errore (")),
                     qPrintable(text));
        else
            QCOMPARE(text, QStringLiteral("Impossibile trovare il file specificato."));
    }
};

int main(int argc, char **argv)
{
    startSoundServer();
    int result = 0;
    {
        QApplication app(argc, argv);
        TestMediaWindows test;
        result = QTest::qExec(&test, argc, argv);
    }
    stopSoundServer();
    return result;
}

#include "tst_mediawindows.moc"
