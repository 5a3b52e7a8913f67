// The private home every program linked with the test helpers makes for itself: a test program,
// a tool or an end-to-end scenario run by hand, with the user's own HOME and runtime folder,
// leaves them as they were, and a program a test starts keeps the test's home.

#include "support/TestEnvironment.h"

#include "Platform/Registry.h"
#include "core/AppFolders.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <csignal>
#include <cstdio>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>

namespace {

// The processes whose parent is parent, by their program names.
QMap<pid_t, QString> childrenOf(pid_t parent)
{
    QMap<pid_t, QString> children;
    QDirIterator processes(QStringLiteral("/proc"), QDir::Dirs | QDir::NoDotAndDotDot);
    while (processes.hasNext()) {
        QFile stat(processes.next() + QStringLiteral("/stat"));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // "pid (name) state ppid ...": the name may hold blanks and brackets.
        const QByteArray line = stat.readAll();
        const qsizetype open = line.indexOf('(');
        const qsizetype close = line.lastIndexOf(')');
        if (open < 0 || close < open)
            continue;
        const QList<QByteArray> rest = line.mid(close + 2).split(' ');
        if (rest.size() > 1 && rest.at(1).toInt() == parent)
            children.insert(line.left(open).trimmed().toInt(),
                            QString::fromLatin1(line.mid(open + 1, close - open - 1)));
    }
    return children;
}

const char *const HomeVariables[]
    = {"HOME",           "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME",
       "XDG_STATE_HOME", "XDG_RUNTIME_DIR", TestHomeVariable};

// What the child form of this program prints: each variable of the home and the home itself.
int printHome()
{
    for (const char *name : HomeVariables)
        std::printf("%s=%s\n", name, qgetenv(name).constData());
    std::printf("home=%s\n", qPrintable(testHomeFolder()));
    return 0;
}

QString folderIn(const QString &parent, const QString &name)
{
    const QString path = QDir(parent).filePath(name);
    QDir(path).removeRecursively();
    if (!QDir().mkpath(path)
        || !QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        qFatal("cannot make %s", qPrintable(path));
    return path;
}

// Everything under a folder: each entry's path, kind, size, change time and, for files, a hash
// of what it holds.
QStringList snapshot(const QString &folder)
{
    QStringList entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        struct stat info
        { };
        if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
            continue;
        QString entry = QStringLiteral("%1 mode=%2 size=%3 ctime=%4.%5")
                            .arg(QDir(folder).relativeFilePath(path))
                            .arg(info.st_mode, 0, 8)
                            .arg(info.st_size)
                            .arg(info.st_ctim.tv_sec)
                            .arg(info.st_ctim.tv_nsec);
        if (S_ISREG(info.st_mode)) {
            QFile file(path);
            if (file.open(QIODevice::ReadOnly))
                entry += QLatin1Char(' ')
                    + QString::fromLatin1(
                             QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1)
                                 .toHex());
        }
        entries << entry;
    }
    entries.sort();
    return entries;
}

// The private homes a child left in the temporary folder it was given.
QStringList leftHomes(const QString &temporary)
{
    return QDir(temporary).entryList({QStringLiteral("quorilo-test-*")},
                                     QDir::AllEntries | QDir::Hidden);
}

// A user's own files as a running player keeps them: its settings with a recent list, a file of
// the questionnaire it shows in its working folder, the desktop's recent documents and the
// player's lock in the runtime folder.
void fillUserHome(const QString &home, const QString &runtime)
{
    QDir(home).mkpath(QStringLiteral(".config/quorilo"));
    QDir(home).mkpath(QStringLiteral(".cache/quorilo/Temp"));
    QDir(home).mkpath(QStringLiteral(".local/share"));
    writeTestFile(QDir(home).filePath(QStringLiteral(".config/quorilo/settings.ini")),
                  "[Software]\nCorvaldix%20Software\\Quorilo\\Player\\RecentFiles\\File1="
                  "\"/home/teacher/verifica.qrl;09/03/2026\"\n");
    writeTestFile(QDir(home).filePath(QStringLiteral(".cache/quorilo/Temp/domanda1.rtf")),
                  "{\\rtf1 Domanda\\par }");
    writeTestFile(QDir(home).filePath(QStringLiteral(".local/share/recently-used.xbel")),
                  "<?xml version=\"1.0\"?>\n<xbel version=\"1.0\"/>\n");
    writeTestFile(QDir(runtime).filePath(QStringLiteral("qoplayer.lock")), "4242\nqoplayer\n");
}

// The environment of a terminal of the user: the test's own without its private home, HOME and
// XDG_RUNTIME_DIR the user's, the rest of the XDG folders unset as on most desktops.
QProcessEnvironment userTerminal(const QString &home, const QString &runtime,
                                 const QString &temporary)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : HomeVariables)
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    environment.insert(QStringLiteral("TMPDIR"), temporary);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return environment;
}

QMap<QString, QString> readPrinted(const QByteArray &output)
{
    QMap<QString, QString> values;
    for (const QByteArray &line : output.split('\n')) {
        const int at = line.indexOf('=');
        if (at > 0)
            values.insert(QString::fromLocal8Bit(line.left(at)),
                          QString::fromLocal8Bit(line.mid(at + 1)));
    }
    return values;
}

} // namespace

class TestTestEnvironment : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { prepareTestEnvironment(); }

    void theProgramRunsInItsOwnHome()
    {
        const QString home = testHomeFolder();
        QVERIFY(QFileInfo(home).isDir());
        QVERIFY(
            QFileInfo(home).fileName().startsWith(u"quorilo-test-support_tst_testenvironment-"));
        QCOMPARE(QDir::homePath(), home);
        for (const auto location :
             {QStandardPaths::GenericConfigLocation, QStandardPaths::GenericCacheLocation,
              QStandardPaths::GenericDataLocation, QStandardPaths::RuntimeLocation}) {
            const QString path = QStandardPaths::writableLocation(location);
            QVERIFY2(path.startsWith(home + QLatin1Char('/')), qPrintable(path));
            QVERIFY2(QFileInfo(path).isDir(), qPrintable(path));
        }
        QCOMPARE(QFileInfo(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation))
                         .permissions()
                     & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
                        | QFile::WriteOther | QFile::ExeOther),
                 QFile::Permissions());
        QVERIFY(RegistryFilePath().startsWith(home + QLatin1Char('/')));
        QVERIFY(TempFolder().startsWith(home + QLatin1Char('/')));
    }

    // Each row is a program run by hand as a developer runs it from a terminal: every program
    // linked with the helpers must take its own home before it does anything.
    void aRunByHandLeavesTheUsersHomeAsItWas_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("a test that writes and removes the settings")
            << QStringLiteral("core_tst_playersettings") << QStringList();
        QTest::newRow("a test that opens questionnaires and empties the working folder")
            << QStringLiteral("shell_tst_commands")
            << QStringList {QStringLiteral("goodOpen"),
                            QStringLiteral("openingEmptiesTheWorkingFolder")};
        QTest::newRow("a test of the start: the player's lock and the working folder")
            << QStringLiteral("core_tst_startup")
            << QStringList {QStringLiteral("aSecondCopyIsRefused"),
                            QStringLiteral("theDefaultLockIsPerUser"),
                            QStringLiteral("tempFolderIsEmptiedButFoldersAndLinkTargetsSurvive")};
        QTest::newRow("a test that starts twenty players")
            << QStringLiteral("core_tst_sharedarchive")
            << QStringList {QStringLiteral("twentyPlayersSpendExactlyTheOpenings")};
        QTest::newRow("a tool on its own X server")
            << QStringLiteral("show_questions") << QStringList {QStringLiteral("pictures")};
        QTest::newRow("an end-to-end scenario")
            << QStringLiteral("endtoend_tst_samplerun") << QStringList();
    }

    void aRunByHandLeavesTheUsersHomeAsItWas()
    {
        QFETCH(QString, program);
        QFETCH(QStringList, arguments);
        // Short paths: the scenario's player makes sockets below its temporary folder.
        QTemporaryDir byHand(QDir::tempPath() + QStringLiteral("/qo-byhand-XXXXXX"));
        QVERIFY(byHand.isValid());
        const QString root = byHand.path();
        const QString home = folderIn(root, QStringLiteral("teacher"));
        const QString runtime = folderIn(root, QStringLiteral("run-user"));
        const QString temporary = folderIn(root, QStringLiteral("tmp"));
        const QString work = folderIn(root, QStringLiteral("work"));
        fillUserHome(home, runtime);
        const QStringList homeBefore = snapshot(home);
        const QStringList runtimeBefore = snapshot(runtime);

        QProcess run;
        run.setProcessEnvironment(userTerminal(home, runtime, temporary));
        run.setWorkingDirectory(work);
        run.setProcessChannelMode(QProcess::MergedChannels);
        run.start(QDir(QCoreApplication::applicationDirPath()).filePath(program), arguments);
        QVERIFY2(run.waitForStarted(), qPrintable(run.errorString()));
        QVERIFY(run.waitForFinished(240000));
        const QByteArray output = run.readAll();
        QVERIFY2(run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0,
                 output.right(3000).constData());

        QCOMPARE(snapshot(home), homeBefore);
        QCOMPARE(snapshot(runtime), runtimeBefore);
        // The home it made went with it.
        QCOMPARE(leftHomes(temporary), QStringList());
    }

    // A fuzz target run by hand leaves no home in its temporary folder, however libFuzzer ends
    // the run: through exit() at the end of its runs or its time, through _Exit on a finding or
    // an interrupt, or with no handler at all when it is killed.
    void aFuzzRunLeavesNoHome_data()
    {
        QTest::addColumn<QStringList>("arguments"); // "@input" stands for a 3 MB input file
        QTest::addColumn<int>("signal"); // sent once the run is under way; 0 for none
        QTest::addColumn<bool>("succeeds");
        const QStringList long_ {QStringLiteral("-max_total_time=300")};
        QTest::newRow("the end of its runs")
            << QStringList {QStringLiteral("-runs=300")} << 0 << true;
        QTest::newRow("the end of its time")
            << QStringList {QStringLiteral("-max_total_time=1")} << 0 << true;
        QTest::newRow("a finding: an input that takes too much memory")
            << QStringList {QStringLiteral("-malloc_limit_mb=1"), QStringLiteral("@input")} << 0
            << false;
        QTest::newRow("an interrupt") << long_ << SIGINT << false;
        QTest::newRow("a kill") << long_ << SIGKILL << false;
    }

    void aFuzzRunLeavesNoHome()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, signal);
        QFETCH(bool, succeeds);
        const QString target = QDir(QCoreApplication::applicationDirPath())
                                   .filePath(QStringLiteral("fuzz_numericvalue"));
        if (!QFileInfo::exists(target))
            QSKIP("The fuzz targets are built only with QUORILO_FUZZ.");
        QTemporaryDir run;
        QVERIFY(run.isValid());
        const QString temporary = folderIn(run.path(), QStringLiteral("tmp"));
        arguments.replaceInStrings(
            QStringLiteral("@input"),
            writeTestFile(run.filePath(QStringLiteral("input")), QByteArray(3000000, '7')));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QString::fromLatin1(TestHomeVariable));
        environment.insert(QStringLiteral("TMPDIR"), temporary);
        QProcess fuzz;
        fuzz.setProcessEnvironment(environment);
        fuzz.setWorkingDirectory(run.path()); // where a finding's input is saved
        fuzz.setProcessChannelMode(QProcess::MergedChannels);
        fuzz.start(target, arguments);
        QVERIFY2(fuzz.waitForStarted(), qPrintable(fuzz.errorString()));
        QByteArray output;
        if (signal != 0) {
            QTRY_VERIFY_WITH_TIMEOUT((output += fuzz.readAll()).contains("INITED"), 60000);
            QCOMPARE(leftHomes(temporary).size(), 1); // the run has its home while it runs
            QCOMPARE(::kill(pid_t(fuzz.processId()), signal), 0);
        }
        QVERIFY(fuzz.waitForFinished(120000));
        output += fuzz.readAll();
        const bool succeeded = fuzz.exitStatus() == QProcess::NormalExit && fuzz.exitCode() == 0;
        QVERIFY2(succeeded == succeeds, output.right(3000).constData());
        QTRY_COMPARE_WITH_TIMEOUT(leftHomes(temporary), QStringList(), 10000);
    }

    // A test that crashes takes the servers it started with it (its display and window
    // manager, its printing scheduler), instead of leaving them to hold a display, a port and the
    // output CTest reads until CTest's time-out.
    void aKilledTestLeavesNoServerBehind_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("servers");
        QTest::newRow("a display and its window manager")
            << QStringLiteral("shell_tst_wizardx11")
            << QStringList({QStringLiteral("Xvfb"), QStringLiteral("openbox")});
        QTest::newRow("a printing scheduler") << QStringLiteral("Platform_forms_tst_cupsprinting")
                                              << QStringList({QStringLiteral("cupsd")});
    }
    void aKilledTestLeavesNoServerBehind()
    {
        QFETCH(QString, program);
        QFETCH(QStringList, servers);
        for (const QString &server : std::as_const(servers)) {
            if (QStandardPaths::findExecutable(server).isEmpty())
                QSKIP(qPrintable(server + QStringLiteral(" is not installed")));
        }
        // The servers of the killed test become this program's children, to be waited for.
        QVERIFY(::prctl(PR_SET_CHILD_SUBREAPER, 1) == 0);
        QProcess test;
        // The killed program's own home stays behind, in a folder of this program's home.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("TMPDIR"),
                           folderIn(testHomeFolder(), QStringLiteral("killed-") + program));
        test.setProcessEnvironment(environment);
        test.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        test.start(QCoreApplication::applicationDirPath() + QLatin1Char('/') + program);
        QVERIFY(test.waitForStarted(10000));
        const pid_t testPid = pid_t(test.processId());
        QMap<pid_t, QString> started;
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                started = childrenOf(testPid);
                const QStringList names = started.values();
                return std::all_of(servers.cbegin(), servers.cend(),
                                   [&](const QString &name) { return names.contains(name); });
            }(),
            30000);
        ::kill(testPid, SIGKILL);
        QVERIFY(test.waitForFinished(10000));

        QStringList left;
        for (auto it = started.cbegin(); it != started.cend(); ++it) {
            QDeadlineTimer deadline(10000);
            while (::waitpid(it.key(), nullptr, WNOHANG) == 0 && !deadline.hasExpired())
                QThread::msleep(20);
            if (::kill(it.key(), 0) == 0) {
                left << it.value();
                ::kill(it.key(), SIGKILL);
                ::waitpid(it.key(), nullptr, 0);
            }
        }
        ::prctl(PR_SET_CHILD_SUBREAPER, 0);
        QCOMPARE(left, QStringList());
    }

    void aProgramStartedByATestKeepsItsHome()
    {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--print-home")});
        QVERIFY(child.waitForFinished(30000));
        QCOMPARE(child.exitCode(), 0);
        const QMap<QString, QString> printed = readPrinted(child.readAllStandardOutput());
        for (const char *name : HomeVariables)
            QCOMPARE(printed.value(QString::fromLatin1(name)), qEnvironmentVariable(name));
        QCOMPARE(printed.value(QStringLiteral("home")), testHomeFolder());
        QVERIFY(QFileInfo(testHomeFolder()).isDir()); // the child does not remove it
    }

    void aHomeThatIsGoneIsMadeAgain()
    {
        const QString temporary = folderIn(testHomeFolder(), QStringLiteral("gone"));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(TestHomeVariable),
                           QDir(temporary).filePath(QStringLiteral("removed")));
        environment.insert(QStringLiteral("TMPDIR"), temporary);
        QProcess child;
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--print-home")});
        QVERIFY(child.waitForFinished(30000));
        QCOMPARE(child.exitCode(), 0);
        const QMap<QString, QString> printed = readPrinted(child.readAllStandardOutput());
        const QString made = printed.value(QStringLiteral("home"));
        QVERIFY2(made.startsWith(temporary + QStringLiteral("/quorilo-test-")), qPrintable(made));
        QCOMPARE(printed.value(QStringLiteral("HOME")), made);
        QCOMPARE(printed.value(QStringLiteral("XDG_CONFIG_HOME")),
                 made + QStringLiteral("/.config"));
        QCOMPARE(printed.value(QStringLiteral("XDG_RUNTIME_DIR")),
                 made + QStringLiteral("/runtime"));
        QCOMPARE(leftHomes(temporary), QStringList());
    }
};

int main(int argc, char **argv)
{
    if (argc == 2 && qstrcmp(argv[1], "--print-home") == 0)
        return printHome();
    QCoreApplication app(argc, argv);
    TestTestEnvironment test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_testenvironment.moc"
