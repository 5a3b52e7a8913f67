#include "HtmlReportFixtures.h"
#include "ReportWriterProcesses.h"
#include "SharedFolderFiles.h"

#include "core/PlayerSettings.h"
#include "support/LockFixtures.h"
#include "support/QrlBuilder.h"
#include "support/TestEnvironment.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <csignal>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

namespace {

constexpr int PlayersDeadlineMs = 120000;

bool waitForFile(const QString &path, int ms)
{
    QDeadlineTimer deadline(ms);
    while (!QFileInfo::exists(path)) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(2);
    }
    return true;
}

// The first child of a process: unshare forks the namespace's first process, a shell that
// starts the program (the first process of a namespace takes no signal it has no handler for).
qint64 childOf(qint64 pid)
{
    const QList<QByteArray> children
        = readAll(QStringLiteral("/proc/%1/task/%1/children").arg(pid)).trimmed().split(' ');
    return children.value(0).toLongLong();
}

// Another lab PC of the same host name, cloned from one image, on one machine: a process in a
// pid and mount namespace of its own, whose kernel boot id is another one (a file bound over
// the kernel's). Its process numbers mean nothing out here, as those of another PC do not.
class OtherMachine
{
public:
    explicit OtherMachine(const QString &folder)
        : m_bootId(folder + QStringLiteral("/boot_id"))
    {
        writeTestFile(m_bootId, "0badcafe-1111-4222-8333-444455556666\n");
    }

    // Why such a process cannot be started here, or nothing.
    QString whyNot() const
    {
        if (::geteuid() != 0)
            return QStringLiteral("making pid and mount namespaces needs root");
        QProcess probe;
        probe.start(QStringLiteral("unshare"), launcher(QStringLiteral("/bin/true")));
        if (!probe.waitForFinished(10000) || probe.exitStatus() != QProcess::NormalExit
            || probe.exitCode() != 0)
            return QStringLiteral("unshare cannot make a pid and mount namespace here: ")
                + QString::fromLocal8Bit(probe.readAllStandardError());
        return {};
    }

    // The arguments of unshare that run program with its arguments on the other machine.
    QStringList launcher(const QString &program, const QStringList &arguments = {}) const
    {
        return QStringList {QStringLiteral("--pid"),
                            QStringLiteral("--fork"),
                            QStringLiteral("--kill-child"),
                            QStringLiteral("--mount"),
                            QStringLiteral("--mount-proc"),
                            QStringLiteral("--propagation"),
                            QStringLiteral("private"),
                            QStringLiteral("sh"),
                            QStringLiteral("-c"),
                            QStringLiteral("mount --bind \"$0\" /proc/sys/kernel/random/boot_id "
                                           "&& \"$@\""),
                            m_bootId,
                            program}
        + arguments;
    }

private:
    QString m_bootId;
};

QString tool(const QString &name)
{
    return QCoreApplication::applicationDirPath() + QLatin1Char('/') + name;
}

// The kinds of file a class shares, each with the tool that plays a player writing it once.
struct SharedKind
{
    QString file;
    QString lock;
    QString program;
    QStringList arguments; // the respondent's prefix is appended
};

SharedKind sharedKind(const QString &kind, const QString &folder)
{
    if (kind == QLatin1String("html")) {
        const QString report = folder + QStringLiteral("/rep.htm");
        return {report,
                folder + QStringLiteral("/rep.~tm"),
                tool(QStringLiteral("report_writer")),
                {QStringLiteral("html"), report, QStringLiteral("1")}};
    }
    if (kind == QLatin1String("report archive")) {
        const QString archive = folder + QStringLiteral("/rep.rpt");
        return {archive,
                archive + QStringLiteral(".lock"),
                tool(QStringLiteral("report_writer")),
                {QStringLiteral("archive"), archive, QStringLiteral("1")}};
    }
    const QString archive = folder + QStringLiteral("/shared.qrl");
    return {archive,
            archive + QStringLiteral(".lock"),
            tool(QStringLiteral("shared_archive")),
            {QStringLiteral("spend"), archive, QStringLiteral("1")}};
}

} // namespace

// Players of a class on one shared folder, from lab PCs that share a host name and whose
// clocks and links to the share differ: one lock lets one writer in at a time, and a player
// that stands still is never taken for one that is gone, nor publishes over the work of one
// that took its lock over.
class TestLockHolders : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    int m_folders = 0;

    QString freshFolder()
    {
        const QString folder = m_dir.filePath(QString::number(++m_folders));
        QDir().mkpath(folder);
        return folder;
    }

    static QProcess &startOn(ReportWriterProcesses &players, const OtherMachine *machine,
                             const QString &program, const QStringList &arguments,
                             const QProcessEnvironment &environment
                             = QProcessEnvironment::systemEnvironment())
    {
        if (!machine)
            return players.startProgram(program, arguments, environment);
        return players.startProgram(QStringLiteral("unshare"),
                                    machine->launcher(program, arguments), environment);
    }

private slots:
    void initTestCase()
    {
        prepareTestEnvironment();
        QVERIFY(m_dir.isValid());
    }

    // The holder's writes to the share stall for longer than the stale age: its lock names a
    // process number that runs nothing here and a host name like ours, yet it is waited for.
    void aStalledHolderOfAnotherMachineOfTheSameHostNameIsWaitedFor_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("shared HTML report") << QStringLiteral("html");
        QTest::newRow("report archive") << QStringLiteral("report archive");
        QTest::newRow("questionnaire archive") << QStringLiteral("questionnaire archive");
    }
    void aStalledHolderOfAnotherMachineOfTheSameHostNameIsWaitedFor()
    {
        QFETCH(QString, kind);
        const QString folder = freshFolder();
        const OtherMachine machine(folder);
        if (const QString why = machine.whyNot(); !why.isEmpty())
            QSKIP(qPrintable(why));
        const SharedKind shared = sharedKind(kind, folder);
        if (kind == QLatin1String("questionnaire archive"))
            QVERIFY(QrlBuilder().addUser(QrlUser({}, {}, QStringLiteral("5"))).write(shared.file));
        const QStringList stale {QStringLiteral("--stale"), QStringLiteral("1")};
        const bool archive = kind == QLatin1String("questionnaire archive");

        ReportWriterProcesses players(PlayersDeadlineMs);
        // Each player has a working folder of its own, as on a PC of its own.
        const auto ownFolder = [&folder](const QString &name) {
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            const QString cache = folder + QStringLiteral("/cache-") + name;
            QDir().mkpath(cache);
            environment.insert(QStringLiteral("XDG_CACHE_HOME"), cache);
            return environment;
        };
        QProcessEnvironment stalled = ownFolder(QStringLiteral("holder"));
        stalled.insert(QStringLiteral("QUORILO_TEST_SYNC_DELAY_MS"), QStringLiteral("3000"));
        // The questionnaire's players read the stale age from the settings they share.
        if (archive)
            SaveRegistrySetting(EnvironmentSection(), QStringLiteral("StaleLockSeconds"),
                                QStringLiteral("1"));
        QProcess &holder
            = startOn(players, &machine, shared.program,
                      shared.arguments
                          + (archive ? QStringList() : QStringList {QStringLiteral("H")} + stale),
                      stalled);
        QVERIFY2(waitForFile(shared.lock, 20000), "the holder never took the lock");
        QProcess &waiter
            = startOn(players, nullptr, shared.program,
                      shared.arguments
                          + (archive ? QStringList() : QStringList {QStringLiteral("W")} + stale),
                      ownFolder(QStringLiteral("waiter")));
        const QByteArray waited = players.finish(waiter);
        const QByteArray held = players.finish(holder);
        SaveRegistrySetting(EnvironmentSection(), QStringLiteral("StaleLockSeconds"),
                            QStringLiteral("300"));
        QVERIFY2(!held.contains("box: ") && !held.contains("message: "), held.constData());
        QVERIFY2(!waited.contains("box: ") && !waited.contains("message: "), waited.constData());

        if (kind == QLatin1String("html")) {
            const HtmlReportCheck check = checkHtmlReport(readAll(shared.file), 3);
            QVERIFY2(check.error.isEmpty(), qPrintable(check.error));
            QCOMPARE(check.values.size(), 2);
            QCOMPARE(check.values.at(0).first(), QStringLiteral("H-1"));
            QCOMPARE(check.values.at(1).first(), QStringLiteral("W-1"));
            QCOMPARE(check.links.size(), 2);
            QVERIFY(check.links.at(0) != check.links.at(1));
            for (int r = 0; r < 2; ++r)
                QVERIFY2(readAll(folder + QLatin1Char('/') + check.links.at(r))
                             .contains(": " + check.values.at(r).first().toLatin1() + "<br>\r\n"),
                         qPrintable(check.links.at(r)));
        } else if (kind == QLatin1String("report archive")) {
            QProcess &list
                = players.start({QStringLiteral("archive-list"), shared.file, QStringLiteral("-")});
            const QByteArray entries = players.finish(list);
            QCOMPARE(entries.count("entry="), 2);
            QVERIFY2(entries.contains(" H-1\n") && entries.contains(" W-1\n"), entries.constData());
        } else {
            QVERIFY2(held.contains("spent=1 exhausted=0 failed=0"), held.constData());
            QVERIFY2(waited.contains("spent=1 exhausted=0 failed=0"), waited.constData());
            QProcess &rest = players.startProgram(
                shared.program, {QStringLiteral("spend"), shared.file, QStringLiteral("10")},
                ownFolder(QStringLiteral("rest")));
            const QByteArray spent = players.finish(rest);
            QVERIFY2(spent.contains("spent=3 exhausted=7 failed=0"), spent.constData());
        }
        QCOMPARE(leftOver(folder), QStringList());
    }

    // A holder of another machine stopped past the stale age, its lock taken over and a
    // respondent added meanwhile, goes on when it is continued: it finds its lock gone, starts
    // again from the report as it now is, and shows no box, since nothing failed.
    void aHolderStoppedPastTheStaleAgeNeverPublishesOverTheTaker_data()
    {
        QTest::addColumn<QString>("stage");
        QTest::newRow("after its page was claimed") << QStringLiteral("lock");
        QTest::newRow("after its new report was written") << QStringLiteral("temporary");
    }
    void aHolderStoppedPastTheStaleAgeNeverPublishesOverTheTaker()
    {
        QFETCH(QString, stage);
        const QString folder = freshFolder();
        const OtherMachine machine(folder);
        if (const QString why = machine.whyNot(); !why.isEmpty())
            QSKIP(qPrintable(why));
        const QString report = folder + QStringLiteral("/rep.htm");
        const QStringList stale {QStringLiteral("--stale"), QStringLiteral("1")};
        ReportWriterProcesses players(PlayersDeadlineMs);
        QProcess &first = players.start(
            QStringList {QStringLiteral("html"), report, QStringLiteral("1"), QStringLiteral("A")}
            + stale);
        QVERIFY(!players.finish(first).isEmpty());

        QProcess &holder
            = startOn(players, &machine, tool(QStringLiteral("report_writer")),
                      QStringList {QStringLiteral("html"), report, QStringLiteral("1"),
                                   QStringLiteral("H"), QStringLiteral("--pause"), stage}
                          + stale);
        QVERIFY(players.waitForLine(holder, "paused"));
        QThread::msleep(1600);
        QProcess &taker = players.start(
            QStringList {QStringLiteral("html"), report, QStringLiteral("1"), QStringLiteral("T")}
            + stale);
        const QByteArray took = players.finish(taker);
        QVERIFY2(took.contains("written=" + folder.toUtf8() + "/rep"), took.constData());
        QVERIFY2(!took.contains("box: "), took.constData());

        const qint64 stopped = childOf(childOf(holder.processId()));
        QVERIFY(stopped > 0);
        QCOMPARE(::kill(pid_t(stopped), SIGCONT), 0);
        const QByteArray held = players.finish(holder);
        QVERIFY2(held.contains("resumed\n"), held.constData());
        QVERIFY2(held.contains("written=" + folder.toUtf8() + "/rep"), held.constData());
        QVERIFY2(!held.contains("box: "), held.constData());

        const HtmlReportCheck check = checkHtmlReport(readAll(report), 3);
        QVERIFY2(check.error.isEmpty(), qPrintable(check.error));
        QStringList names;
        for (const QStringList &cells : check.values)
            names << cells.first();
        QCOMPARE(
            names,
            QStringList({QStringLiteral("A-1"), QStringLiteral("T-1"), QStringLiteral("H-1")}));
        for (qsizetype r = 0; r < check.links.size(); ++r)
            QVERIFY2(readAll(folder + QLatin1Char('/') + check.links.at(r))
                         .contains(": " + names.at(r).toLatin1() + "<br>\r\n"),
                     qPrintable(check.links.at(r)));
        QCOMPARE(QDir(folder).entryList({QStringLiteral("rep[0-9]*.htm")}, QDir::Files).size(), 3);
        QCOMPARE(leftOver(folder), QStringList());
    }

    // The PCs of a class and the file server keep clocks minutes apart: a waiter judges a
    // lock's age by the server's clock (the time stamp of a file it makes there), never by its
    // own.
    void aWaiterJudgesALocksAgeByTheFileServersClock_data()
    {
        QTest::addColumn<QString>("waitersClock");
        QTest::addColumn<int>("lockAge");
        QTest::addColumn<bool>("takenOver");
        QTest::newRow("ten minutes ahead, a fresh lock") << QStringLiteral("+600") << 0 << false;
        QTest::newRow("ten minutes behind, a lock past the stale age")
            << QStringLiteral("-600") << 400 << true;
        QTest::newRow("right, a fresh lock") << QStringLiteral("+0") << 0 << false;
    }
    void aWaiterJudgesALocksAgeByTheFileServersClock()
    {
        QFETCH(QString, waitersClock);
        QFETCH(int, lockAge);
        QFETCH(bool, takenOver);
        const QString folder = freshFolder();
        const QString lock = folder + QStringLiteral("/rep.~tm");
        writeTestFile(lock, lockNaming(4242, -1, "another-boot/pid:[1]"));
        const struct utimbuf stamp = {::time(nullptr) - lockAge, ::time(nullptr) - lockAge};
        QVERIFY(::utime(QFile::encodeName(lock).constData(), &stamp) == 0);

        // The waiter's wall clock alone: file time stamps are what the server wrote.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("LD_PRELOAD"),
                           tool(QStringLiteral("libquorilo_clock_offset.so")));
        environment.insert(QStringLiteral("QUORILO_TEST_CLOCK_OFFSET"), waitersClock);
        environment.insert(QStringLiteral("ASAN_OPTIONS"),
                           environment.value(QStringLiteral("ASAN_OPTIONS"))
                               + QStringLiteral(":verify_asan_link_order=0"));
        ReportWriterProcesses players(PlayersDeadlineMs);
        QProcess &waiter = players.startProgram(
            tool(QStringLiteral("report_writer")),
            {QStringLiteral("take-over"), lock, QStringLiteral("300"), QStringLiteral("1500")},
            environment);
        const qint64 started = QDateTime::currentSecsSinceEpoch();
        const QByteArray output = players.finish(waiter);
        QVERIFY2(output.contains("done\n"), output.constData());
        // The waiter's clock was where the row puts it.
        const QRegularExpressionMatch clock
            = QRegularExpression(QStringLiteral("^clock=(-?\\d+)$"),
                                 QRegularExpression::MultilineOption)
                  .match(QString::fromLatin1(output));
        QVERIFY2(clock.hasMatch(), output.constData());
        QVERIFY2(qAbs(clock.captured(1).toLongLong() - started - waitersClock.toLongLong()) < 60,
                 output.constData());
        QCOMPARE(output.contains("took\n"), takenOver);
        QCOMPARE(QFileInfo::exists(lock), !takenOver);
    }

    // Waiters of a class under accounts of their own, released together on one abandoned
    // lock: exactly one of them takes it over, every time.
    void twoWaitersUnderTwoAccountsNeverBothTakeOneStaleLockOver()
    {
        if (::geteuid() != 0)
            QSKIP("running waiters under other accounts needs root");
        if (QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty())
            QSKIP("setpriv is not installed (util-linux)");
        // A folder the class shares: writable by every account, without the sticky bit.
        QTemporaryDir shared(QStringLiteral("/tmp/quorilo-classfolder-XXXXXX"));
        QVERIFY(shared.isValid());
        QVERIFY(::chmod(QFile::encodeName(shared.path()).constData(), 0777) == 0);
        const QString lock = shared.filePath(QStringLiteral("rep.~tm"));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("QUORILO_TEST_HOME"));
        environment.insert(QStringLiteral("TMPDIR"), QStringLiteral("/tmp"));

        ReportWriterProcesses players(PlayersDeadlineMs);
        for (int round = 0; round < 25; ++round) {
            writeTestFile(lock, lockNaming(4242, -1, "another-boot/pid:[1]"));
            const struct utimbuf old = {::time(nullptr) - 10, ::time(nullptr) - 10};
            QVERIFY(::utime(QFile::encodeName(lock).constData(), &old) == 0);
            const QString go = shared.filePath(QStringLiteral("go"));
            QFile::remove(go);
            std::vector<QProcess *> waiters;
            for (const QString &uid : {QStringLiteral("65534"), QStringLiteral("65533")})
                waiters.push_back(&players.startProgram(
                    QStringLiteral("setpriv"),
                    {QStringLiteral("--reuid=") + uid, QStringLiteral("--regid=") + uid,
                     QStringLiteral("--clear-groups"), tool(QStringLiteral("report_writer")),
                     QStringLiteral("take-over"), lock, QStringLiteral("1"), QStringLiteral("--go"),
                     go},
                    environment));
            QThread::msleep(150);
            writeTestFile(go, {});
            int takers = 0;
            for (QProcess *waiter : waiters) {
                const QByteArray output = players.finish(*waiter);
                QVERIFY2(output.contains("done\n"), output.constData());
                takers += int(output.count("took\n"));
            }
            QCOMPARE(takers, 1);
            QVERIFY(!QFileInfo::exists(lock));
            QFile::remove(go);
            QCOMPARE(leftOver(shared.path()), QStringList());
        }
    }
};

QTEST_GUILESS_MAIN(TestLockHolders)
#include "tst_lockholders.moc"
