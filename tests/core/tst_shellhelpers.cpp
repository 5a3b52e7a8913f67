#include "Platform/Pointer.h"
#include "Platform/SoundPlayer.h"
#include "core/ShellHelpers.h"
#include "support/RecordingDesktopOpener.h"
#include "support/ScriptedMessageService.h"
#include "support/TestEnvironment.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

const char *const browserFailure = "Si è verificato un errore (%1) durante il caricamento del "
                                   "browser: potrebbe non essere disponibile.";

QString openFailure(const QString &file, int result)
{
    return QStringLiteral("Si è verificato un errore durante il caricamento del file ") + file
        + QStringLiteral(" (") + QString::number(result) + QStringLiteral(").");
}

QString makeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &content,
                 bool executable = false)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(content);
    file.close();
    QFileDevice::Permissions mode = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    if (executable)
        mode |= QFileDevice::ExeOwner;
    file.setPermissions(mode);
    return path;
}

class FakeSound final : public SoundPlayer
{
public:
    void play(const QString &file) override
    {
        log << QStringLiteral("play ") + file;
        playing = true;
    }
    void stop() override
    {
        log << QStringLiteral("stop");
        playing = false;
    }
    bool isPlaying() const override { return playing; }

    bool playing = false;
    QStringList log;
};

} // namespace

class TestShellHelpers : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { prepareTestEnvironment(); }

    void links_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("opened"); // empty: refused
        QTest::addColumn<QString>("after");
        QTest::newRow("web address") << QStringLiteral("https://www.quorilo.example/aiuto")
                                     << QStringLiteral("https://www.quorilo.example/aiuto")
                                     << QStringLiteral("https://www.quorilo.example/aiuto");
        QTest::newRow("plain http")
            << QStringLiteral("http://example.org") << QStringLiteral("http://example.org")
            << QStringLiteral("http://example.org");
        QTest::newRow("scheme in capitals")
            << QStringLiteral("HTTP://example.org/") << QStringLiteral("http://example.org/")
            << QStringLiteral("HTTP://example.org/");
        QTest::newRow("mail address gets mailto")
            << QStringLiteral("mario.rossi@example.org")
            << QStringLiteral("mailto:mario.rossi@example.org")
            << QStringLiteral("mailto:mario.rossi@example.org");
        QTest::newRow("mailto kept")
            << QStringLiteral("mailto:a@example.org") << QStringLiteral("mailto:a@example.org")
            << QStringLiteral("mailto:a@example.org");
        QTest::newRow("user part in web address stays web")
            << QStringLiteral("https://user@example.org/")
            << QStringLiteral("https://user@example.org/")
            << QStringLiteral("https://user@example.org/");
        QTest::newRow("file scheme") << QStringLiteral("file:///etc/passwd") << QString()
                                     << QStringLiteral("file:///etc/passwd");
        QTest::newRow("file with at")
            << QStringLiteral("file:///tmp/a@b") << QString() << QStringLiteral("file:///tmp/a@b");
        QTest::newRow("unknown scheme")
            << QStringLiteral("foo:bar") << QString() << QStringLiteral("foo:bar");
        QTest::newRow("javascript") << QStringLiteral("javascript:alert(1)") << QString()
                                    << QStringLiteral("javascript:alert(1)");
        QTest::newRow("windows path") << QStringLiteral("C:\\Programmi\\a.exe") << QString()
                                      << QStringLiteral("C:\\Programmi\\a.exe");
        QTest::newRow("local path")
            << QStringLiteral("/usr/bin/xterm") << QString() << QStringLiteral("/usr/bin/xterm");
        QTest::newRow("no scheme") << QStringLiteral("www.quorilo.example") << QString()
                                   << QStringLiteral("www.quorilo.example");
        QTest::newRow("http without host")
            << QStringLiteral("http:") << QString() << QStringLiteral("http:");
        QTest::newRow("empty") << QString() << QString() << QString();
        QTest::newRow("mailto without address")
            << QStringLiteral("mailto:") << QString() << QStringLiteral("mailto:");
    }
    void links()
    {
        QFETCH(QString, target);
        QFETCH(QString, opened);
        QFETCH(QString, after);
        ScriptedMessages messages;
        RecordedDesktop desktop;
        OpenLink(target);
        QCOMPARE(target, after);
        if (opened.isEmpty()) {
            QVERIFY(desktop->urls.isEmpty());
            QCOMPARE(messages->texts(), QStringList {QString::fromUtf8(browserFailure).arg(5)});
            QCOMPARE(messages->shown.at(0).request.icon, MessageIcon::Information);
        } else {
            QCOMPARE(desktop->urls.size(), 1);
            QCOMPARE(desktop->urls.at(0).toString(), opened);
            QVERIFY(messages->shown.isEmpty());
        }
    }

    void browserMissing()
    {
        ScriptedMessages messages;
        RecordedDesktop desktop;
        desktop->succeed = false;
        setPointer(PointerShape::Busy);
        QString target = QStringLiteral("https://example.org");
        OpenLink(target);
        QCOMPARE(messages->texts(), QStringList {QString::fromUtf8(browserFailure).arg(31)});
        QCOMPARE(currentPointer(), PointerShape::Normal);
    }

    void documentOpensInDesktop()
    {
        QTemporaryDir dir;
        const QString pdf = makeFile(dir, QStringLiteral("scheda.pdf"), "%PDF-1.4\n");
        ScriptedMessages messages;
        RecordedDesktop desktop;
        ShellOpenDocument(false, pdf, QString());
        ShellOpenDocument(false, pdf, QStringLiteral("3"));
        ShellOpenDocument(true, pdf, QString());
        QCOMPARE(desktop->urls.size(), 3);
        QCOMPARE(desktop->urls.at(0), QUrl::fromLocalFile(pdf));
        QVERIFY(desktop->started.isEmpty());
        QVERIFY(messages->shown.isEmpty());
    }

    void documentsThatRunSomethingAreRefused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("executable");
        QTest::newRow("executable bit")
            << QStringLiteral("dati.txt") << QByteArray("hello") << true;
        QTest::newRow("shell script by content")
            << QStringLiteral("leggimi") << QByteArray("#!/bin/sh\necho\n") << false;
        QTest::newRow("script by name")
            << QStringLiteral("avvio.sh") << QByteArray("echo\n") << false;
        QTest::newRow("python") << QStringLiteral("a.py") << QByteArray("print(1)\n") << false;
        QTest::newRow("desktop entry")
            << QStringLiteral("a.desktop")
            << QByteArray("[Desktop Entry]\nType=Application\nExec=xterm\n") << false;
        QTest::newRow("windows program")
            << QStringLiteral("setup.exe") << QByteArray("MZ") << false;
        QTest::newRow("elf") << QStringLiteral("strumento")
                             << QByteArray("\x7f"
                                           "ELF\x02\x01\x01",
                                           7)
                             << false;
    }
    void documentsThatRunSomethingAreRefused()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(bool, executable);
        QTemporaryDir dir;
        const QString path = makeFile(dir, name, content, executable);
        ScriptedMessages messages;
        RecordedDesktop desktop;
        ShellOpenDocument(false, path, QString());
        QVERIFY(desktop->urls.isEmpty());
        QVERIFY(desktop->started.isEmpty());
        QCOMPARE(messages->texts(), QStringList {openFailure(path, 5)});
        QCOMPARE(messages->shown.at(0).request.icon, MessageIcon::Warning);
    }

    void missingDocument()
    {
        ScriptedMessages messages;
        RecordedDesktop desktop;
        ShellOpenDocument(false, QStringLiteral("/nessuna/cartella/a.doc"), QString());
        QCOMPARE(messages->texts(),
                 QStringList {openFailure(QStringLiteral("/nessuna/cartella/a.doc"), 2)});
        QVERIFY(desktop->urls.isEmpty());
    }

    void programNeedsConfirmation()
    {
        QTemporaryDir dir;
        const QString program = makeFile(dir, QStringLiteral("calcola"), "#!/bin/sh\n", true);
        ScriptedMessages messages;
        RecordedDesktop desktop;
        messages->answers.enqueue(MessageAnswer::No);
        ShellOpenDocument(true, program, QStringLiteral("-x \"a b\"; rm -rf ~\t1\t"));
        QVERIFY(desktop->started.isEmpty());
        QCOMPARE(messages->shown.size(), 1);
        const MessageRequest &box = messages->shown.at(0).request;
        QVERIFY(box.text.contains(program));
        QVERIFY(box.text.contains(QStringLiteral("-x \"a b;\" rm -rf ~")));
        QCOMPARE(box.buttons, MessageButtons::YesNo);
        QCOMPARE(box.defaultButton, 1);

        messages->answers.enqueue(MessageAnswer::Yes);
        ShellOpenDocument(true, program, QStringLiteral("-x \"a b\"; rm -rf ~\t1\t"));
        QCOMPARE(desktop->started.size(), 1);
        QCOMPARE(desktop->started.at(0).program, program);
        // The text is split into arguments and never reaches a shell.
        QCOMPARE(desktop->started.at(0).arguments,
                 (QStringList {QStringLiteral("-x"), QStringLiteral("a b;"), QStringLiteral("rm"),
                               QStringLiteral("-rf"), QStringLiteral("~")}));
    }

    void programWithoutConfirmationIsNeverStarted()
    {
        QTemporaryDir dir;
        const QString program = makeFile(dir, QStringLiteral("calcola"), "#!/bin/sh\n", true);
        ScriptedMessages messages; // no answer scripted: the default button, No
        RecordedDesktop desktop;
        ShellOpenDocument(true, program, QString());
        QVERIFY(desktop->started.isEmpty());
        // Launch objects without arguments never start programs.
        ShellOpenDocument(false, program, QString());
        QVERIFY(desktop->started.isEmpty());
        QCOMPARE(messages->shown.size(), 2);
        QCOMPARE(messages->shown.at(1).request.text, openFailure(program, 5));
    }

    void programThatFailsToStart()
    {
        QTemporaryDir dir;
        const QString program = makeFile(dir, QStringLiteral("calcola"), "#!/bin/sh\n", true);
        ScriptedMessages messages;
        RecordedDesktop desktop;
        desktop->succeed = false;
        messages->answers.enqueue(MessageAnswer::Yes);
        ShellOpenDocument(true, program, QString());
        QCOMPARE(messages->shown.size(), 2);
        QCOMPARE(messages->shown.at(1).request.text, openFailure(program, 31));
    }

    void names() { QVERIFY(!GetLogonUserName().isEmpty()); }

    void waveSounds()
    {
        auto fake = std::make_unique<FakeSound>();
        FakeSound *sound = fake.get();
        auto previous = setSoundPlayer(std::move(fake));
        PlayWaveSound(QStringLiteral("a.wav"), false);
        PlayWaveSound(QStringLiteral("b.wav"), false); // a plays: b is not played
        PlayWaveSound(QStringLiteral("c.wav"), true); // replaces a
        PlayWaveSound(QString(), false); // stops
        PlayWaveSound(QStringLiteral("d.wav"), false);
        QCOMPARE(sound->log,
                 (QStringList {QStringLiteral("play a.wav"), QStringLiteral("play c.wav"),
                               QStringLiteral("stop"), QStringLiteral("play d.wav")}));
        setSoundPlayer(std::move(previous));
    }
};

QTEST_GUILESS_MAIN(TestShellHelpers)
#include "tst_shellhelpers.moc"
