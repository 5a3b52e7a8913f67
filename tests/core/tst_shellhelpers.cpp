/*
 * Checks how links, documents, programs, the help page and wave sounds are handed to the system,
 * and which message box appears on a refusal or failure. The link and document tests create a
 * ScriptedMessages and a RecordedDesktop, call OpenLink or ShellOpenDocument, and compare the
 * recorded boxes, addresses and program starts. The opener test goes further: StandInOpeners puts
 * small shell scripts in place of xdg-open or gio, so a real process runs and its arguments and
 * exit status count. The recorders have to exist before the call they observe.
 */
#include "Platform/Pointer.h"
#include "Platform/SoundPlayer.h"
#include "core/HelpContents.h"
#include "core/ShellHelpers.h"
#include "support/RecordingDesktopOpener.h"
#include "support/ScriptedMessageService.h"
#include "support/TestEnvironment.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Stored as UTF-8 bytes, so it goes through QString::fromUtf8 before arg() puts the code at %1.
// The tests expect 5 for a refused target and 31 for a browser that could not be started.
const char *const browserFailure = "Si è verificato un errore (%1) durante il caricamento del "
                                   "browser: potrebbe non essere disponibile.";

// Joined piece by piece instead of with arg(), so a percent sign in the file name comes through
// unchanged.
QString openFailure(const QString &file, int result)
{
    return QStringLiteral("Si è verificato un errore durante il caricamento del file ") + file
        + QStringLiteral(" (") + QString::number(result) + QStringLiteral(").");
}

// Returns the full path, or an empty string when the file cannot be created. The mode is set
// outright, so the owner's execute bit is there only if the caller asked for it.
QString makeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &content,
                 bool executable = false)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(content);
    // Closed before the path is handed out, so that the content is complete on disk and a script
    // can run: Linux refuses to execute a file that is still open for writing.
    file.close();
    QFileDevice::Permissions mode = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    if (executable)
        mode |= QFileDevice::ExeOwner;
    file.setPermissions(mode);
    return path;
}

// Stays in the playing state from play() until stop(), since no sound runs out by itself here.
// Whether a sound is skipped or replaced therefore does not depend on timing.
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

// Puts stand-ins for the desktop's openers first on the PATH, with the system's own opener
// installed, and puts everything back afterwards. Each stand-in writes its arguments, one a line,
// to its record file and exits with the status given.
class StandInOpeners
{
public:
    // Members are initialised in the order of their declaration, so the old PATH is saved before
    // the body overwrites it. PATH then holds this one directory alone, and a command that was not
    // added cannot be found through it.
    StandInOpeners()
        : m_path(qgetenv("PATH"))
        , m_previous(setDesktopOpener(nullptr))
    {
        qputenv("PATH", m_dir.path().toLocal8Bit());
    }
    ~StandInOpeners()
    {
        qputenv("PATH", m_path);
        setDesktopOpener(std::move(m_previous));
    }
    // The quoted "$@" keeps each argument whole, and printf repeats its format for each one. With
    // status 3 and the arguments "open" and "/tmp/a b", the record gets two lines and the process
    // exits with 3.
    void add(const QString &name, int status)
    {
        makeFile(m_dir, name,
                 QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" > '%1'\nexit %2\n")
                     .arg(record(name))
                     .arg(status)
                     .toLocal8Bit(),
                 true);
    }
    QString record(const QString &name) const
    {
        return m_dir.filePath(name + QStringLiteral(".args"));
    }
    // A missing record gives "(not run)", which differs from the empty list left by a run without
    // arguments. An argument with a blank stays one entry; one with a line break would become two.
    QStringList arguments(const QString &name) const
    {
        QFile file(record(name));
        if (!file.open(QIODevice::ReadOnly))
            return {QStringLiteral("(not run)")};
        return QString::fromLocal8Bit(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }

private:
    QTemporaryDir m_dir;
    QByteArray m_path;
    std::unique_ptr<DesktopOpener> m_previous;
};

} // namespace

// Qt Test pairs a test with its rows by name: links_data fills the table and links runs once for
// each row. Renaming one of a pair separates them.
class TestShellHelpers : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before the _data functions too, so it has run when a row below asks for
    // HelpFilePath().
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
        // An accepted scheme is not enough: a web address also needs a host, and mailto needs an
        // address, as the last row shows.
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
        // A refusal must leave nothing at the desktop and show exactly one box; an accepted target
        // must reach the desktop once and show no box.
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
        // The opener now reports failure, which has to come out as 31 and not as the 5 of a
        // refused address. The pointer is set to Busy first, so the last check proves that
        // OpenLink resets it.
        desktop->succeed = false;
        setPointer(PointerShape::Busy);
        QString target = QStringLiteral("https://example.org");
        OpenLink(target);
        QCOMPARE(messages->texts(), QStringList {QString::fromUtf8(browserFailure).arg(31)});
        QCOMPARE(currentPointer(), PointerShape::Normal);
    }

    // A PDF without the execute bit is opened as a document whatever the flag and the argument
    // text are, so even the call with true must add an address and start nothing.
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

    // The rows vary the mode, the content and the name, because one of these is enough for a
    // refusal. In dati.txt only the execute bit counts, leggimi is caught by its first bytes, and
    // avvio.sh by its name.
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
        // The literal is split after \x7f because a hex escape takes in all hex digits that
        // follow, and the E of ELF is one. The length is 1 + 3 + 3 = 7 bytes.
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

    // A path that does not exist gives 2, which sets it apart from a refusal (5) and a failed
    // start (31).
    void missingDocument()
    {
        ScriptedMessages messages;
        RecordedDesktop desktop;
        ShellOpenDocument(false, QStringLiteral("/nessuna/cartella/a.doc"), QString());
        QCOMPARE(messages->texts(),
                 QStringList {openFailure(QStringLiteral("/nessuna/cartella/a.doc"), 2)});
        QVERIFY(desktop->urls.isEmpty());
    }

    // Text after the first tab does not become an argument, so the final list has no 1. A
    // semicolon right after the closing quote belongs to the same argument: "a b"; turns into a b;
    // and the box shows it as "a b;", the way it will really be passed.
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
        // This refers into the recorded list, so it is checked before the second ShellOpenDocument
        // call, which adds to that list and may move its elements.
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
        // The first call asks and gets No; the second, with false, asks nothing and is refused
        // with 5. The refusal is therefore at index 1.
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
        // Box 0 is the question answered with Yes, box 1 the report that the start failed.
        QCOMPARE(messages->shown.size(), 2);
        QCOMPARE(messages->shown.at(1).request.text, openFailure(program, 31));
    }

    // The desktop's opener runs as a process with the address as its one argument, and its exit
    // status is the answer: a browser that is missing or refuses to start shows the warning.
    void theDesktopsOpenerAnswers_data()
    {
        QTest::addColumn<QString>("opener");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("what"); // link, document or help
        QTest::addColumn<QString>("warning"); // empty: none
        // Exit status 0 counts as opened. The statuses 2, 3 and 4 used below all lead to 31 where
        // a code is shown, so the opener's own number does not reach the user.
        QTest::newRow("link opened")
            << QStringLiteral("xdg-open") << 0 << QStringLiteral("link") << QString();
        QTest::newRow("link: no browser")
            << QStringLiteral("xdg-open") << 3 << QStringLiteral("link")
            << QString::fromUtf8(browserFailure).arg(31);
        QTest::newRow("link through gio, failing")
            << QStringLiteral("gio") << 2 << QStringLiteral("link")
            << QString::fromUtf8(browserFailure).arg(31);
        // With an empty opener no script is added, which leaves neither xdg-open nor gio on the
        // PATH.
        QTest::newRow("link: no opener installed") << QString() << 0 << QStringLiteral("link")
                                                   << QString::fromUtf8(browserFailure).arg(31);
        QTest::newRow("document opened")
            << QStringLiteral("xdg-open") << 0 << QStringLiteral("document") << QString();
        // The real text names a file in a temporary directory that exists only while the test
        // runs, so this value just marks that a warning is due and is replaced there.
        QTest::newRow("document: no application")
            << QStringLiteral("xdg-open") << 4 << QStringLiteral("document")
            << QStringLiteral("open failure");
        QTest::newRow("help page: no browser")
            << QStringLiteral("xdg-open") << 3 << QStringLiteral("help")
            << QStringLiteral("Impossibile trovare o aprire la guida ") + HelpFilePath() + u'.';
    }
    void theDesktopsOpenerAnswers()
    {
        QFETCH(QString, opener);
        QFETCH(int, status);
        QFETCH(QString, what);
        QFETCH(QString, warning);
        QTemporaryDir dir;
        // A shell would split or expand the blanks, semicolon and tilde in this name, and the
        // $(id) in the link. Getting them back as one argument shows that no shell handled them.
        const QString document
            = makeFile(dir, QStringLiteral("scheda; rm -rf ~.pdf"), "%PDF-1.4\n");
        StandInOpeners openers;
        if (!opener.isEmpty())
            openers.add(opener, status);
        ScriptedMessages messages;

        QString expected;
        if (what == u"link") {
            QString target = QStringLiteral("https://example.org/a b?x=1&y=$(id)");
            OpenLink(target);
            expected = QStringLiteral("https://example.org/a%20b?x=1&y=$(id)");
        } else if (what == u"document") {
            ShellOpenDocument(false, document, QString());
            expected = document;
            if (!warning.isEmpty())
                warning = openFailure(document, 31);
        } else {
            // Checked first, because a missing page would be a failure with another cause than the
            // opener's status.
            QVERIFY(QFileInfo(HelpFilePath()).isFile());
            ShowHelpContents();
            expected = HelpFilePath();
        }
        // gio needs its "open" command before the address, while xdg-open takes the address alone.
        QStringList arguments {expected};
        if (opener == u"gio")
            arguments.prepend(QStringLiteral("open"));
        if (!opener.isEmpty())
            QCOMPARE(openers.arguments(opener), arguments);
        QCOMPARE(messages->texts(), warning.isEmpty() ? QStringList() : QStringList {warning});
    }

    void names() { QVERIFY(!GetLogonUserName().isEmpty()); }

    void waveSounds()
    {
        auto fake = std::make_unique<FakeSound>();
        // The installed player owns the fake, so this pointer is valid only until the previous
        // player is put back at the end.
        FakeSound *sound = fake.get();
        auto previous = setSoundPlayer(std::move(fake));
        PlayWaveSound(QStringLiteral("a.wav"), false);
        PlayWaveSound(QStringLiteral("b.wav"), false); // a plays: b is not played
        PlayWaveSound(QStringLiteral("c.wav"), true); // replaces a
        PlayWaveSound(QString(), false); // stops
        PlayWaveSound(QStringLiteral("d.wav"), false);
        // Four entries for five calls: b is skipped because a still plays and the flag is false. c
        // replaces a without a stop in between, and d plays despite false because the empty name
        // has stopped c.
        QCOMPARE(sound->log,
                 (QStringList {QStringLiteral("play a.wav"), QStringLiteral("play c.wav"),
                               QStringLiteral("stop"), QStringLiteral("play d.wav")}));
        setSoundPlayer(std::move(previous));
    }
};

// Runs with a QCoreApplication and no GUI. The .moc include is needed because the Q_OBJECT class
// is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestShellHelpers)
#include "tst_shellhelpers.moc"
