/*
 * Runs several player processes against one shared HTML report and checks what they leave on disk:
 * the report, its numbered pages and the lock file beside it. Tests take a new folder from the
 * fixture, start processes through ReportWriterProcesses and steer them by the lines they print, a
 * go file or a kill. The printed output shows which page was written, which message boxes appeared
 * and whether the process slept. checkHtmlReport() then turns the report into rows and links,
 * which are compared with the expected names and, where page files matter, with the folder
 * listing.
 */
#include "HtmlReportFixtures.h"
#include "ReportWriterProcesses.h"
#include "SharedFolderFiles.h"

#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utime.h>
#include <vector>

namespace {

// Every process of one test ends within this.
constexpr int PlayersDeadlineMs = 120000;

// Lists the numbered pages in name order. The pattern wants a digit right after "rep", so
// rep0000.htm matches while the report itself, rep.htm, and the pages of alt.htm do not.
QStringList pagesIn(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral("rep[0-9]*.htm")}, QDir::Files, QDir::Name);
}

// Sets both file times ten seconds back, so that a lock looks older than a short stale limit
// without the test having to wait for it to age.
void makeOld(const QString &path)
{
    const struct utimbuf old = {::time(nullptr) - 10, ::time(nullptr) - 10};
    ::utime(QFile::encodeName(path).constData(), &old);
}

} // namespace

// Real player processes adding respondents to one shared HTML report.
class TestSharedHtmlReports : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    // Incremented before use, so the first folder is "1" and no two tests of a run share a report,
    // a lock or pages.
    int m_folders = 0;

    QString freshFolder()
    {
        const QString folder = m_dir.filePath(QString::number(++m_folders));
        QDir().mkpath(folder);
        return folder;
    }

    // One player adds count respondents named prefix-1.. and ends normally; output receives
    // what it printed.
    static void addRespondents(ReportWriterProcesses &players, const QString &report, int count,
                               const QString &prefix, const QStringList &options = {},
                               QByteArray *output = nullptr)
    {
        // Chopping ".htm" off the report path leaves the stem that its pages share: for /x/rep.htm
        // the count looks for "written=/x/rep", which /x/rep0000.htm matches. A failed check
        // returns from this helper only, and output is then left untouched.
        QProcess &player = players.start(
            QStringList {QStringLiteral("html"), report, QString::number(count), prefix} + options);
        const QByteArray printed = players.finish(player);
        QCOMPARE(printed.count("written=" + report.chopped(4).toUtf8()), count);
        QVERIFY2(!printed.contains("box: "), printed.constData());
        if (output)
            *output = printed;
    }

private slots:
    void initTestCase()
    {
        prepareTestEnvironment();
        QVERIFY(m_dir.isValid());
    }

    void twentyPlayersAddAThousandRespondents()
    {
        // The go file lies outside the report's folder, so it cannot show up among the files
        // checked there at the end.
        const QString folder = freshFolder();
        const QString report = folder + QStringLiteral("/rep.htm");
        const QString go = m_dir.filePath(QStringLiteral("go"));
        const QString probe = folder + QStringLiteral("/probe");

        // A watcher that looks for the report every millisecond once it exists, and reads the
        // lock whenever there is one: it must always name its holder.
        std::atomic<bool> watching {true};
        // Counts polls that find no report after an earlier poll has seen it. Absence before the
        // first sighting is normal, as the players start without a report.
        std::atomic<int> missing {0};
        std::atomic<int> locksRead {0};
        std::atomic<int> locksNamingNobody {0};
        std::atomic<bool> seen {false};
        std::thread watcher([&] {
            const QByteArray name = QFile::encodeName(report);
            const QByteArray lock = QFile::encodeName(folder + QStringLiteral("/rep.~tm"));
            struct stat st;
            // Exactly the 13 bytes of "quorilo-lock\n"; no terminator is read, hence memcmp with
            // an explicit size.
            char start[13];
            while (watching) {
                const bool there = ::stat(name.constData(), &st) == 0;
                if (there)
                    seen = true;
                else if (seen)
                    ++missing;
                // No lock at this moment is an ordinary result and counts for nothing. Once
                // opened, the descriptor stays readable even if a player deletes the file, so a
                // short read means the lock was caught without its full opening line.
                const int fd = ::open(lock.constData(), O_RDONLY | O_CLOEXEC);
                if (fd >= 0) {
                    ++locksRead;
                    if (::read(fd, start, sizeof start) != ssize_t(sizeof start)
                        || std::memcmp(start, "quorilo-lock\n", sizeof start) != 0)
                        ++locksNamingNobody;
                    ::close(fd);
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
        // A failing QVERIFY or QCOMPARE returns early, and destroying a thread that is still
        // joinable would terminate the whole test program. Declared after the watcher, the guard
        // runs before the thread's destructor on each way out.
        const auto stopWatching = qScopeGuard([&] {
            watching = false;
            watcher.join();
        });

        ReportWriterProcesses players(PlayersDeadlineMs);
        std::vector<QProcess *> started;
        for (int w = 1; w <= 20; ++w)
            started.push_back(
                &players.start({QStringLiteral("html"), report, QStringLiteral("50"),
                                QStringLiteral("W%1").arg(w, 2, 10, QLatin1Char('0')),
                                QStringLiteral("--go"), go, QStringLiteral("--probe"), probe}));
        // The go file is written only when all twenty have reported ready; otherwise early
        // starters could finish before the others begin and there would be little contention.
        for (QProcess *player : started)
            QVERIFY(players.waitForLine(*player, "ready"));
        writeTestFile(go, {});
        for (QProcess *player : started) {
            const QByteArray output = players.finish(*player);
            QCOMPARE(output.count("written=" + folder.toUtf8() + "/rep"), 50);
            QVERIFY2(!output.contains("box: "), output.constData());
            QVERIFY(!output.contains("collision"));
        }
        watching = false;

        const HtmlReportCheck check = checkHtmlReport(readAll(report), 3);
        QVERIFY2(check.error.isEmpty(), qPrintable(check.error));
        QCOMPARE(check.values.size(), 1000);
        // 1000 rows whose set of names equals the 1000 expected names, W01-1 to W20-50, leaves no
        // room for a lost or doubled respondent. Sets are used because the order in which players
        // get their turn is not fixed.
        QSet<QString> names;
        for (const QStringList &cells : check.values)
            names << cells.first();
        QSet<QString> expected;
        for (int w = 1; w <= 20; ++w) {
            for (int i = 1; i <= 50; ++i)
                expected << QStringLiteral("W%1-%2").arg(w, 2, 10, QLatin1Char('0')).arg(i);
        }
        QCOMPARE(names, expected);
        QCOMPARE(QSet<QString>(check.links.cbegin(), check.links.cend()).size(), 1000);
        // Links come in row order and pagesIn() in name order, so a sorted copy is compared.
        // Equality rules out both a page without a link and a link without a page.
        QCOMPARE(QStringList(pagesIn(folder)), [&] {
            QStringList sorted = check.links;
            sorted.sort();
            return sorted;
        }());
        // Each page is its own respondent's.
        for (qsizetype r = 0; r < check.links.size(); ++r) {
            // Relies on values and links being parallel lists: row r and link r belong to the same
            // respondent.
            const QByteArray page = readAll(folder + QLatin1Char('/') + check.links.at(r));
            QVERIFY2(page.contains(": " + check.values.at(r).first().toLatin1() + "<br>\r\n"),
                     qPrintable(check.links.at(r)));
        }
        QCOMPARE(leftOver(folder), QStringList());
        QCOMPARE(missing.load(), 0);
        // Without at least one lock read, the zero count of unnamed holders below would prove
        // nothing.
        QVERIFY(locksRead.load() > 0);
        QCOMPARE(locksNamingNobody.load(), 0);
    }

    // Each row names the point at which the player stops with the lock held. Only after the rename
    // is its respondent part of the report, so only that row expects K-1 to survive.
    void aPlayerKilledWithTheLockHeld_data()
    {
        QTest::addColumn<QString>("stop");
        QTest::addColumn<int>("killedRows");
        QTest::newRow("lock just created") << QStringLiteral("created") << 0;
        QTest::newRow("lock taken") << QStringLiteral("lock") << 0;
        QTest::newRow("temporary written") << QStringLiteral("temporary") << 0;
        QTest::newRow("renamed") << QStringLiteral("renamed") << 1;
    }
    void aPlayerKilledWithTheLockHeld()
    {
        QFETCH(QString, stop);
        QFETCH(int, killedRows);
        const QString folder = freshFolder();
        const QString report = folder + QStringLiteral("/rep.htm");
        ReportWriterProcesses players(PlayersDeadlineMs);
        addRespondents(players, report, 2, QStringLiteral("A"));

        // The player halts itself at the given point and prints "stopped"; waiting for that line
        // ensures the kill lands there, with the lock still on disk.
        QProcess &killed = players.start({QStringLiteral("html"), report, QStringLiteral("1"),
                                          QStringLiteral("K"), QStringLiteral("--stop"), stop});
        QVERIFY(players.waitForLine(killed, "stopped"));
        players.kill(killed);
        // The lock of a process of this machine that has ended is taken over at once: the next
        // player does not wait at all.
        QVERIFY(QFile::exists(folder + QStringLiteral("/rep.~tm")));
        QByteArray output;
        addRespondents(players, report, 1, QStringLiteral("B"), {}, &output);
        // The count of sleeps is the last line printed, and zero shows that the dead player's lock
        // cost no waiting.
        QVERIFY2(output.endsWith("sleeps=0\n"), output.constData());
        const HtmlReportCheck check = checkHtmlReport(readAll(report), 3);
        QVERIFY2(check.error.isEmpty(), qPrintable(check.error));
        QStringList names;
        for (const QStringList &cells : check.values)
            names << cells.first();
        // A list, not a set: respondents must appear in the order they were added, so after a kill
        // at "renamed" the rows read A-1, A-2, K-1, B-1.
        QStringList expected {QStringLiteral("A-1"), QStringLiteral("A-2")};
        if (killedRows)
            expected << QStringLiteral("K-1");
        expected << QStringLiteral("B-1");
        QCOMPARE(names, expected);
        QStringList links = check.links;
        links.sort();
        // A page left by the killed player without a matching row would make the two lists differ.
        QCOMPARE(pagesIn(folder), links);
        QCOMPARE(leftOver(folder), QStringList());
    }

    void aReportBeyondTheFileSizeLimitStaysAsItWas()
    {
        const QString folder = freshFolder();
        const QString report = folder + QStringLiteral("/rep.htm");
        ReportWriterProcesses players(PlayersDeadlineMs);
        // Forty rows make the report outgrow one page by more than 512 bytes; the check on
        // before.size() below confirms it, since the test would otherwise not reach the limit.
        addRespondents(players, report, 40, QStringLiteral("A"));
        const QByteArray before = readAll(report);
        const qint64 page = QFileInfo(folder + QStringLiteral("/rep0000.htm")).size();
        // The page fits under the limit, the grown report does not: the disk is full for it.
        const qint64 limit = page + 512;
        QVERIFY(before.size() > limit);
        QProcess &player
            = players.start({QStringLiteral("html"), report, QStringLiteral("1"),
                             QStringLiteral("B"), QStringLiteral("--fsize"), QString::number(limit),
                             QStringLiteral("--answers"), QStringLiteral("cancel")});
        const QByteArray output = players.finish(player);
        QVERIFY2(output.contains("box: Si è verificato un errore durante il salvataggio del "
                                 "rapporto. Il file ha raggiunto la dimensione massima "
                                 "consentita.\n"),
                 output.constData());
        QVERIFY(output.contains("written=\n"));
        QCOMPARE(readAll(report), before);
        // Still the forty pages of the first player: the respondent whose row could not be saved
        // leaves no page behind.
        QCOMPARE(pagesIn(folder).size(), 40);
        QCOMPARE(leftOver(folder), QStringList());
    }

    void aLivePlayersLockIsWaitedFor()
    {
        const QString folder = freshFolder();
        const QString report = folder + QStringLiteral("/rep.htm");
        ReportWriterProcesses players(PlayersDeadlineMs);
        addRespondents(players, report, 1, QStringLiteral("A"));
        QProcess &holder = players.start({QStringLiteral("html"), report, QStringLiteral("1"),
                                          QStringLiteral("H"), QStringLiteral("--stop"),
                                          QStringLiteral("lock")});
        QVERIFY(players.waitForLine(holder, "stopped"));
        // The lock now looks ten seconds old, well past the one-second stale limit given to the
        // waiter, yet its holder is alive. Age alone must therefore not let the waiter take it,
        // and its 0.5 time-out runs out instead.
        makeOld(folder + QStringLiteral("/rep.~tm"));

        const QString other = folder + QStringLiteral("/alt.htm");
        QProcess &waiter = players.start(
            {QStringLiteral("html"), report, QStringLiteral("1"), QStringLiteral("B"),
             QStringLiteral("--stale"), QStringLiteral("1"), QStringLiteral("--timeout"),
             QStringLiteral("0.5"), QStringLiteral("--choose"), other});
        const QByteArray output = players.finish(waiter);
        QVERIFY2(output.contains("written=" + folder.toUtf8() + "/alt0000.htm\n"),
                 output.constData());
        QVERIFY(output.contains("box: Il TimeOut di attesa è scaduto."));
        // Killed only after the waiter has finished, so the holder was alive for the whole wait.
        players.kill(holder);
        const HtmlReportCheck check = checkHtmlReport(readAll(other), 3);
        QVERIFY2(check.error.isEmpty(), qPrintable(check.error));
        QCOMPARE(check.values.size(), 1);
        QCOMPARE(check.values.at(0).first(), QStringLiteral("B-1"));
        // Only A-1 is in the shared report: the holder stopped before adding its row, and the
        // waiter's went to the chosen file.
        QCOMPARE(checkHtmlReport(readAll(report), 3).values.size(), 1);
    }
};

// A QCoreApplication is enough, so no display is needed. The moc output is included below because
// the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestSharedHtmlReports)
#include "tst_sharedhtmlreports.moc"
