/*
 * Tests how a player waits for a shared report file that someone else holds, without any real time
 * passing. WaitForReportFile calls the installed sleeper, which moves a manual clock and then runs
 * a hook, so a test can free or delete a file at an exact try. The wait window is a recorder, and
 * the boxes and file dialogs answer from scripts. These hooks are global: initTestCase installs
 * them, init resets their state before each test, and cleanupTestCase removes them while the
 * objects they use still exist.
 */
#include "reports/ReportFileWait.h"
#include "reports/SharedReportFile.h"

#include "core/PlayerSettings.h"
#include "engine/EngineClock.h"

#include "support/ScriptedCommonDialogs.h"
#include "support/ScriptedMessageService.h"
#include "support/TestEnvironment.h"

#include "ReportWriterFixtures.h"

#include <QDir>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <functional>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Time moves when a sleeper adds to milliseconds and not otherwise, so a wait that did not sleep
// would never see its time pass.
class ManualClock final : public EngineClock
{
public:
    std::int64_t milliseconds = 5000;
    std::int64_t elapsedMilliseconds() const override { return milliseconds; }
    QDateTime now() const override { return QDateTime(QDate(2026, 3, 2), QTime(9, 0, 0)); }
};

// Keeps the texts in the order shown, so a test can compare the whole sequence of counts and not
// just the last one.
class RecordingWaitWindow final : public FileWaitWindow
{
public:
    QStringList counts;
    int unloads = 0;
    void showFailedTries(const QString &count) override { counts << count; }
    void unload() override { ++unloads; }
};

// Gives an empty list when first is greater than last. The expected counts rely on this for limits
// of 0 and -100.
QStringList countsFrom(int first, int last)
{
    QStringList counts;
    for (int n = first; n <= last; ++n)
        counts << QString::number(n);
    return counts;
}

// The answer of a user who picked a file; a default-made FileDialogAnswer stands for a dialog left
// without a choice.
FileDialogAnswer chosen(const QString &path)
{
    return {true, {path}, 1};
}

} // namespace

// The wait for a shared report file, with a clock that moves only when the wait sleeps, a
// recorded wait window, and the holding player played by a second open of the same file (its
// lock belongs to its own open file description, so it excludes this process too).
class TestReportFileWait : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    // Not owned: the engine holds the clock after initTestCase, and this pointer is valid until
    // cleanupTestCase puts the earlier clock back.
    ManualClock *m_clock = nullptr;
    std::unique_ptr<EngineClock> m_previousClock;
    // Registered by address, so init assigns a fresh value to it instead of replacing the object.
    RecordingWaitWindow m_window;
    int m_sleeps = 0;
    // Called with the number of the sleep, counted from 1, after the clock has moved.
    std::function<void(int sleep)> m_onSleep;

    QString path(const QString &name) const { return m_dir.filePath(name); }
    // Kept apart from initTestCase because the BusyWait test puts in its own sleeper and needs
    // this one back afterwards.
    void installSleeper()
    {
        setWaitSleeper([this](int ms) {
            m_clock->milliseconds += ms;
            ++m_sleeps;
            if (m_onSleep)
                m_onSleep(m_sleeps);
        });
    }
    static void setTimeOut(const QString &value)
    {
        SaveRegistrySetting(EnvironmentSection(), QStringLiteral("TimeOut"), value);
    }

private slots:
    void initTestCase()
    {
        prepareTestEnvironment();
        QVERIFY(m_dir.isValid());
        auto clock = std::make_unique<ManualClock>();
        // The raw pointer has to be taken before the move, which leaves the local unique_ptr
        // empty.
        m_clock = clock.get();
        m_previousClock = setEngineClock(std::move(clock));
        setFileWaitWindow(&m_window);
        installSleeper();
    }

    void cleanupTestCase()
    {
        // The sleeper goes first because it uses m_clock, and the window is unregistered before
        // this object and its member are destroyed.
        setWaitSleeper({});
        setFileWaitWindow(nullptr);
        setEngineClock(std::move(m_previousClock));
    }

    void init()
    {
        m_window = RecordingWaitWindow();
        m_sleeps = 0;
        m_onSleep = nullptr;
        setTimeOut(QStringLiteral("45"));
    }

    // The limit is the setting in seconds times 100, and the window shows it divided by 100
    // without the fraction: 0.5 gives 50 and shows 0, and 2.5 gives 250 and shows 2. Halves go to
    // the even neighbour, so 12.5 becomes 12 and 37.5 becomes 38. Huge values stop at the ends of
    // int, where 2147483647 / 100 shows 21474836. A number too large for a double counts as 0,
    // just like text.
    void limit_data()
    {
        QTest::addColumn<QString>("timeOut");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QString>("windowText");
        const QString max = QStringLiteral("In attesa di accedere al file (max %1 secondi)...");
        QTest::newRow("default") << "45" << 4500 << max.arg(45);
        QTest::newRow("zero") << "0" << 0 << max.arg(0);
        QTest::newRow("not a number") << "abc" << 0 << max.arg(0);
        QTest::newRow("half a second") << "0.5" << 50 << max.arg(0);
        QTest::newRow("half down to even") << "0.125" << 12 << max.arg(0);
        QTest::newRow("half up to even") << "0.375" << 38 << max.arg(0);
        QTest::newRow("leading number") << "2.5 secondi" << 250 << max.arg(2);
        QTest::newRow("negative") << "-1" << -100 << max.arg(-1);
        QTest::newRow("huge") << "1e300" << std::numeric_limits<int>::max() << max.arg(21474836);
        QTest::newRow("hugely negative")
            << "-1e300" << std::numeric_limits<int>::min() << max.arg(-21474836);
        QTest::newRow("beyond a double") << "1e400" << 0 << max.arg(0);
    }

    void limit()
    {
        QFETCH(QString, timeOut);
        QFETCH(int, limit);
        QFETCH(QString, windowText);
        QCOMPARE(ReportWaitLimit(timeOut), limit);
        QCOMPARE(FileWaitText(ReportWaitLimit(timeOut)), windowText);
        // The same value is then read through the stored setting, which is the way the wait itself
        // gets it.
        setTimeOut(timeOut);
        QCOMPARE(ReportWaitLimit(), limit);
    }

    void aFreeFileOpensAtOnce()
    {
        ScriptedMessages messages;
        QString name = path(QStringLiteral("free.txt"));
        SharedReportFile file;
        WaitForReportFile(name, 1, file);
        QVERIFY(file.isOpen());
        QVERIFY(file.isLocked());
        QCOMPARE(name, path(QStringLiteral("free.txt")));
        // With no failed try there is no sleep, and a window that was never shown must not be
        // unloaded either.
        QCOMPARE(m_sleeps, 0);
        QCOMPARE(m_window.counts, QStringList());
        QCOMPARE(m_window.unloads, 0);
        QCOMPARE(messages->shown.size(), 0);
    }

    // With limits of 0 and below, the very first failed try already brings the box.
    void aHeldFileTimesOutAfterLimitPlusOneTries_data()
    {
        QTest::addColumn<QString>("timeOut");
        QTest::addColumn<int>("limit");
        QTest::newRow("0.05") << "0.05" << 5;
        QTest::newRow("0") << "0" << 0;
        QTest::newRow("not a number") << "abc" << 0;
        QTest::newRow("-1") << "-1" << -100;
    }

    // The window counts 1..L, the box comes at the (L + 1)th failure; Retry shows "2" and the
    // next box follows L - 1 failures later; Cancel asks for a name until one is given, and the
    // chosen file is opened under the lock.
    void aHeldFileTimesOutAfterLimitPlusOneTries()
    {
        QFETCH(QString, timeOut);
        QFETCH(int, limit);
        setTimeOut(timeOut);
        const QString shared = path(QStringLiteral("held.txt"));
        // Keeps the lock for the whole test, so the wait can end through the dialog's other file
        // and in no other way.
        SharedReportFile holder;
        QCOMPARE(holder.open(shared, true), SharedReportFile::OpenResult::Opened);

        ScriptedMessages messages;
        messages->answers << MessageAnswer::Retry << MessageAnswer::Cancel;
        ScriptedDialogs dialogs;
        // The first dialog gives no name, so a second one must follow; its request is examined
        // below to show that the repeated question is still a full save dialog.
        dialogs->fileAnswers << FileDialogAnswer {} << chosen(path(QStringLiteral("alt.txt")));
        QString name = shared;
        SharedReportFile file;
        WaitForReportFile(name, 1, file);

        QCOMPARE(name, path(QStringLiteral("alt.txt")));
        QVERIFY(file.isOpen());
        QVERIFY(file.isLocked());
        QCOMPARE(messages->texts(), QStringList(2, ReportWaitTimeOutText()));
        QCOMPARE(messages->shown.at(0).request.buttons, MessageButtons::RetryCancel);
        QCOMPARE(messages->shown.at(0).request.icon, MessageIcon::Warning);
        QCOMPARE(messages->beeps, 2);
        QCOMPARE(dialogs->fileRequests.size(), 2);
        const FileDialogRequest &request = dialogs->fileRequests.at(1);
        QVERIFY(request.save);
        QCOMPARE(request.title, QStringLiteral("Salva rapporto..."));
        QCOMPARE(request.defaultExtension, QStringLiteral("txt"));
        QCOMPARE(request.flags, 2054);
        QCOMPARE(request.filters.size(), 2);

        // For a limit of 5 this is 1 to 5, then 2 after Retry, then 3 to 5: nine counts and nine
        // sleeps. For 0 and -100 both ranges are empty and just the 2 remains.
        const QStringList expected
            = countsFrom(1, limit) + QStringList(QStringLiteral("2")) + countsFrom(3, limit);
        QCOMPARE(m_window.counts, expected);
        QCOMPARE(m_window.unloads, m_window.counts.isEmpty() ? 0 : 1);
        // Every failed try but the two that timed out is followed by 10 ms of waiting.
        QCOMPARE(m_sleeps, int(expected.size()));
    }

    void aFileFreedAtTheLastTryGivesNoBox()
    {
        setTimeOut(QStringLiteral("0.05"));
        const QString shared = path(QStringLiteral("freed.txt"));
        auto holder = std::make_unique<SharedReportFile>();
        QCOMPARE(holder->open(shared, true), SharedReportFile::OpenResult::Opened);
        // With a limit of 5, the fifth failure shows 5 and sleeps; the lock is released in that
        // sleep, so the sixth try succeeds where a failure would have brought the box.
        m_onSleep = [&](int sleep) {
            if (sleep == 5)
                holder->close();
        };
        ScriptedMessages messages;
        QString name = shared;
        SharedReportFile file;
        WaitForReportFile(name, 1, file);
        QVERIFY(file.isLocked());
        QCOMPARE(name, shared);
        QCOMPARE(messages->shown.size(), 0);
        QCOMPARE(m_window.counts, countsFrom(1, 5));
        QCOMPARE(m_window.unloads, 1);
    }

    // Only a file another player holds is waited for.
    void aFileThatCannotBeWrittenIsNotWaitedFor_data()
    {
        // The expected errors are errno values, so the caller can tell the causes apart after the
        // wait has returned.
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("error");
        QTest::newRow("missing folder") << "missing/report.txt" << ENOENT;
        QTest::newRow("folder") << "folder" << EISDIR;
        QTest::newRow("read-only file") << "readonly.txt" << EACCES;
        QTest::newRow("named pipe") << "pipe" << EINVAL;
    }

    void aFileThatCannotBeWrittenIsNotWaitedFor()
    {
        QFETCH(QString, name);
        QFETCH(int, error);
        QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("folder")));
        // The rows share one folder and mkfifo fails on an existing name, so the pipe is made by
        // the first row and reused by the others.
        if (!QFile::exists(path(QStringLiteral("pipe"))))
            QCOMPARE(::mkfifo(QFile::encodeName(path(QStringLiteral("pipe"))).constData(), 0600),
                     0);
        const QString readOnly = path(QStringLiteral("readonly.txt"));
        // The file from an earlier row is made writable first, otherwise it could not be written
        // afresh.
        if (QFile::exists(readOnly))
            QVERIFY(setUnwritable(readOnly, false));
        writeTestFile(readOnly, "x\r\n");
        if (!setUnwritable(readOnly, true))
            QSKIP("this file system cannot make a file unwritable for root");
        const auto writable = qScopeGuard([&] { setUnwritable(readOnly, false); });
        ScriptedMessages messages;
        QString target = path(name);
        SharedReportFile file;
        WaitForReportFile(target, 1, file);
        QVERIFY(!file.isOpen());
        // Permission bits refuse with EACCES, an immutable file (for root) with EPERM.
        QVERIFY2(file.error() == error || (error == EACCES && file.error() == EPERM),
                 qPrintable(QString::number(file.error())));
        QCOMPARE(m_sleeps, 0);
        QCOMPARE(m_window.counts, QStringList());
        QCOMPARE(messages->shown.size(), 0);
        // The three bytes written above are still there, so the refused open did not truncate the
        // file.
        QCOMPARE(QFile(path(QStringLiteral("readonly.txt"))).size(), 3);
    }

    void aLockFileIsWaitedForUntilItIsGone()
    {
        const QString lock = path(QStringLiteral("report.htm~tm"));
        writeTestFile(lock, "held");
        // In mode 2 the name is that of a lock file, and the wait is over once it no longer
        // exists. It vanishes in the third sleep, so the counts stop at 3 and nothing is opened.
        m_onSleep = [&](int sleep) {
            if (sleep == 3)
                QFile::remove(lock);
        };
        ScriptedMessages messages;
        QString name = lock;
        SharedReportFile file;
        WaitForReportFile(name, 2, file);
        QCOMPARE(name, lock);
        QVERIFY(!file.isOpen());
        QCOMPARE(m_window.counts, countsFrom(1, 3));
        QCOMPARE(messages->shown.size(), 0);
    }

    void aLockFileThatStaysGivesTheChosenHtmlFile()
    {
        setTimeOut(QStringLiteral("0"));
        const QString lock = path(QStringLiteral("stays.htm~tm"));
        writeTestFile(lock, "held");
        ScriptedMessages messages;
        messages->answers << MessageAnswer::Cancel;
        ScriptedDialogs dialogs;
        dialogs->fileAnswers << chosen(path(QStringLiteral("other.htm")));
        QString name = lock;
        SharedReportFile file;
        WaitForReportFile(name, 2, file);
        // The wait hands back the chosen name but neither creates that file nor removes the lock
        // file of the other player.
        QCOMPARE(name, path(QStringLiteral("other.htm")));
        QCOMPARE(dialogs->fileRequests.at(0).defaultExtension, QStringLiteral("htm"));
        QVERIFY(QFile::exists(lock));
        QVERIFY(!QFile::exists(name));
    }

    void anotherModeReturnsAtOnce()
    {
        const QString lock = path(QStringLiteral("mode.htm~tm"));
        writeTestFile(lock, "held");
        ScriptedMessages messages;
        // The lock file exists throughout, so a mode wrongly treated as 2 would sleep and show
        // counts here.
        for (int mode : {0, 3, -1}) {
            QString name = lock;
            SharedReportFile file;
            WaitForReportFile(name, mode, file);
            QCOMPARE(name, lock);
            QVERIFY(!file.isOpen());
        }
        QCOMPARE(m_sleeps, 0);
        QCOMPARE(messages->shown.size(), 0);
    }

    void busyWaitSleepsUntilTheClockHasMoved()
    {
        int asked = 0;
        // Each sleep moves the clock by 3 whatever was asked, so BusyWait has to ask again for the
        // rest: 10, 7, 4 and 1. After four sleeps the clock stands at 12, the first value not
        // below 10.
        setWaitSleeper([&](int ms) {
            asked += ms;
            m_clock->milliseconds += 3; // woken early
        });
        const std::int64_t start = m_clock->milliseconds;
        BusyWait(10);
        QCOMPARE(m_clock->milliseconds - start, 12);
        QCOMPARE(asked, 10 + 7 + 4 + 1);
        // The sleeper above refers to the local variable asked, so it must not stay installed
        // after this test.
        installSleeper();
    }
};

QTEST_GUILESS_MAIN(TestReportFileWait)
#include "tst_reportfilewait.moc"
