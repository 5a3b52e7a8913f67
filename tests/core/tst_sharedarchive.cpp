/*
 * Puts several shared_archive processes to work on one archive and checks that openings are
 * counted exactly, that reading never fails during a rewrite and that a killed process leaves the
 * archive whole. player() starts a process, finish() collects its output and field() reads the
 * totals from it, while remainingOpenings() reads the true count from the archive for comparison.
 * archiveWith() clears the shared folder first, so leftovers() can count everything but the
 * archive as residue. The shared_archive program must lie beside the test.
 */
#include "Platform/ArchiveLock.h"
#include "Platform/ZipArchive.h"
#include "core/AppFolders.h"
#include "core/ProtectedCommands.h"
#include "core/Questionnaire.h"
#include "core/QuestionnaireAccess.h"
#include "core/QuestionnaireArchive.h"
#include "support/QrlBuilder.h"
#include "support/ScriptedMessageService.h"
#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <atomic>
#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

namespace {

// A value starting with < is not parsed as a user line; it gives -100, which cannot be confused
// with an archive whose openings are used up.
int remainingOpenings(const QString &archive)
{
    const QString value = archiveIniValue(archive, QStringLiteral("User0"));
    return value.startsWith(QLatin1Char('<')) ? -100 : ParseUserLine(value).Accesses;
}

// Finds the first name=digits in the output and gives -1 when there is none. Callers that add up
// totals use qMax(0, ...) or check the output first, so that -1 does not distort the sum. The name
// goes into the pattern unescaped and must hold no special characters.
int field(const QByteArray &output, const char *name)
{
    const QRegularExpression pattern(QLatin1String(name) + QStringLiteral("=(\\d+)"));
    const QRegularExpressionMatch match = pattern.match(QString::fromUtf8(output));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

} // namespace

// Several real player processes on one questionnaire archive in one folder.
class TestSharedArchive : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    // Never reset between tests, so each process gets a new folder: player1, player2 and so on.
    int m_players = 0;

    QString folder() const { return m_dir.filePath(QStringLiteral("shared")); }

    // A player process with a working folder of its own.
    std::unique_ptr<QProcess> player(const QStringList &arguments)
    {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_CACHE_HOME"),
                           m_dir.filePath(QStringLiteral("player%1").arg(++m_players)));
        process->setProcessEnvironment(environment);
        // Errors go straight to the test's own error output, which leaves only the result fields
        // on standard output.
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // start() does not wait for the process, which is what lets several players run at the
        // same time.
        process->start(QCoreApplication::applicationDirPath() + QStringLiteral("/shared_archive"),
                       arguments);
        return process;
    }

    static QByteArray finish(QProcess &process, int timeoutMs = 60000)
    {
        // This is also false for a process that has already ended; kill() then has no effect and
        // the output can still be read.
        if (!process.waitForFinished(timeoutMs))
            process.kill();
        return process.readAllStandardOutput();
    }

    QStringList leftovers(const QString &archive) const
    {
        // Hidden and system entries are included, so temporary copies whose names start with a dot
        // are found as well.
        QStringList names = QDir(folder()).entryList(QDir::Files | QDir::Hidden | QDir::System);
        names.removeAll(QFileInfo(archive).fileName());
        return names;
    }

    // unzip's own test of every entry under the archive password.
    static bool unzipTestsClean(const QString &archive)
    {
        QProcess unzip;
        unzip.start(QStringLiteral("unzip"),
                    {QStringLiteral("-tqq"), QStringLiteral("-P"), ArchivePassword(), archive});
        // The exit code means something only after a normal exit, so a crash is ruled out first.
        return unzip.waitForFinished(30000) && unzip.exitStatus() == QProcess::NormalExit
            && unzip.exitCode() == 0;
    }

    // Wipes the shared folder and returns the new archive's path, or an empty one if it could not
    // be written. No player may still be using the folder at this point.
    QString archiveWith(int openings, const QByteArray &media = QByteArray(20000, 'm'))
    {
        QDir(folder()).removeRecursively();
        QDir().mkpath(folder());
        const QString path = QDir(folder()).filePath(QStringLiteral("shared.qrl"));
        if (!QrlBuilder()
                 .addUser(QrlUser({}, {}, QString::number(openings)))
                 .addFile(QStringLiteral("intro.wav"), media)
                 .write(path))
            return {};
        return path;
    }

private slots:
    void initTestCase()
    {
        prepareTestEnvironment();
        QVERIFY(EnsureTempFolder());
        if (QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty())
            QSKIP("unzip is not installed (tools/common.sh installs it).");
    }

    void twentyPlayersSpendExactlyTheOpenings()
    {
        const QString archive = archiveWith(50);
        std::vector<std::unique_ptr<QProcess>> players;
        // 20 players with 3 tries each make 60 tries for 50 openings, so 50 must succeed and 10
        // must find none left.
        for (int i = 0; i < 20; ++i)
            players.push_back(player({QStringLiteral("spend"), archive, QStringLiteral("3")}));
        int spent = 0, exhausted = 0;
        for (auto &p : players) {
            const QByteArray output = finish(*p);
            // A try that finds no openings left counts as exhausted, not as failed, so failed must
            // be 0 for each player.
            QVERIFY2(p->exitCode() == 0 && field(output, "failed") == 0, output.constData());
            spent += field(output, "spent");
            exhausted += field(output, "exhausted");
        }
        QCOMPARE(spent, 50);
        QCOMPARE(exhausted, 10);
        QCOMPARE(remainingOpenings(archive), 0);
        QVERIFY(unzipTestsClean(archive));
        QCOMPARE(leftovers(archive), QStringList());
    }

    void opensDuringSpendsAreNeverRefused()
    {
        const QString archive = archiveWith(30000);
        const QString stop = m_dir.filePath(QStringLiteral("stop"));
        // A stop file left from before would end the spenders as soon as they started.
        QFile::remove(stop);
        std::vector<std::unique_ptr<QProcess>> spenders, readers;
        for (int i = 0; i < 4; ++i)
            spenders.push_back(
                player({QStringLiteral("spend"), archive, QStringLiteral("0"), stop}));
        // The readers start once the spenders are at work, however busy the machine is.
        const QDeadlineTimer started(30000);
        // Waits until at least 10 openings are spent, that is until the count is 29990 or less,
        // but no longer than 30 seconds.
        while (remainingOpenings(archive) > 29990 && !started.hasExpired())
            QThread::msleep(10);
        const int before = remainingOpenings(archive);
        for (int i = 0; i < 4; ++i)
            readers.push_back(player({QStringLiteral("open"), archive, QStringLiteral("500")}));
        int opened = 0;
        QStringList failures;
        for (auto &p : readers) {
            const QByteArray output = finish(*p);
            opened += qMax(0, field(output, "opened"));
            // Failures are collected, not checked at once, so that the stop file is still written
            // and the spenders can finish by themselves.
            if (p->exitCode() != 0)
                failures << QString::fromUtf8(output);
        }
        // Read before the spenders are told to stop, so that a drop from before to after shows
        // spending while the readers were at work.
        const int after = remainingOpenings(archive);
        writeTestFile(stop, "stop");
        int spent = 0;
        for (auto &p : spenders) {
            const QByteArray output = finish(*p);
            if (p->exitCode() != 0)
                failures << QString::fromUtf8(output);
            spent += qMax(0, field(output, "spent"));
        }
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
        // 4 readers with 500 opens each.
        QCOMPARE(opened, 2000);
        // The opens did meet rewrites.
        QVERIFY2(after < before, qPrintable(QStringLiteral("%1 %2").arg(before).arg(after)));
        // The spenders' own totals must match the archive: a rewrite that overwrote another
        // player's would leave the count too high.
        QCOMPARE(remainingOpenings(archive), 30000 - spent);
    }

    // What a reader meets when other players' rewrites change the archive's size: each open
    // must read one whole file, the old or the new, never parts of both.
    void opensWhileTheArchiveIsReplacedAreNeverRefused()
    {
        const QString archive = archiveWith(5);
        const QString small = m_dir.filePath(QStringLiteral("small.qrl"));
        const QString large = m_dir.filePath(QStringLiteral("large.qrl"));
        QVERIFY(QrlBuilder().addUser(QrlUser({}, {}, QStringLiteral("5"))).write(small));
        QVERIFY(QrlBuilder()
                    .addUser(QrlUser({}, {}, QStringLiteral("5")))
                    .addFile(QStringLiteral("intro.wav"), QByteArray(20000, 'm'))
                    .write(large));
        // Both values are shared between the two threads, so they are atomic.
        std::atomic<bool> done = false;
        std::atomic<int> replaced = 0;
        // The new file is prepared under another name and then renamed over the archive. On POSIX
        // systems rename() swaps the name in one step, so a reader opens either the old file or
        // the new one.
        std::thread other([&] {
            const QString next = archive + QStringLiteral(".next");
            while (!done) {
                // QFile::copy() refuses to overwrite, so a copy left by a failed rename would
                // block all later ones.
                QFile::remove(next);
                // Alternates between the files: small when the count is even, large when it is
                // odd, so each replacement changes the archive's size.
                QFile::copy(replaced % 2 ? large : small, next);
                ::rename(QFile::encodeName(next).constData(),
                         QFile::encodeName(archive).constData());
                ++replaced;
            }
            QFile::remove(next);
        });
        const QDeadlineTimer started(30000);
        // The readers start only after 20 replacements or after 30 seconds.
        while (replaced < 20 && !started.hasExpired())
            QThread::msleep(1);
        const int before = replaced;
        std::vector<std::unique_ptr<QProcess>> readers;
        for (int i = 0; i < 4; ++i)
            readers.push_back(player({QStringLiteral("open"), archive, QStringLiteral("250")}));
        // The checks wait until after join(): leaving the function while the thread can still be
        // joined would end the whole program through std::terminate.
        QStringList failures;
        int opened = 0;
        for (auto &p : readers) {
            const QByteArray output = finish(*p);
            opened += qMax(0, field(output, "opened"));
            if (p->exitCode() != 0)
                failures << QString::fromUtf8(output);
        }
        const int during = replaced - before;
        done = true;
        other.join();
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
        QCOMPARE(opened, 1000);
        // Without a single replacement while the readers ran, the test would have proved nothing.
        QVERIFY2(during > 0, qPrintable(QString::number(during)));
    }

    void killedDuringTheRewriteLeavesTheArchiveWhole()
    {
        // A large incompressible entry, so that a rewrite takes long enough to be caught.
        QByteArray media(16 * 1024 * 1024, Qt::Uninitialized);
        // 16 MiB / 4 = 4194304 values fill the whole buffer; the fixed seed gives the same data on
        // each run.
        QRandomGenerator(7).fillRange(reinterpret_cast<quint32 *>(media.data()), media.size() / 4);
        const QString archive = archiveWith(1000, media);
        const QString prefix = ZipArchive::rewriteCopyPrefix(archive);
        QStringList copies;
        // Catching a rewrite depends on timing, so up to five players are tried; the loop ends at
        // the first copy left behind.
        for (int attempt = 0; attempt < 5 && copies.isEmpty(); ++attempt) {
            auto p = player({QStringLiteral("spend"), archive, QStringLiteral("1000")});
            QVERIFY(p->waitForStarted());
            const QDeadlineTimer deadline(20000);
            // Looks for a rewrite copy every 200 microseconds, and gives up when the player ends
            // or 20 seconds have passed.
            while (!deadline.hasExpired() && p->state() == QProcess::Running
                   && QDir(folder())
                          .entryList({prefix + QStringLiteral("*")}, QDir::Files | QDir::Hidden)
                          .isEmpty())
                QThread::usleep(200);
            // kill() gives the player no chance to clean up, so its unfinished copy stays in the
            // folder.
            p->kill();
            p->waitForFinished();
            // Listed again after the kill, because the rewrite may have completed in between; an
            // empty list leads to another attempt.
            copies = QDir(folder()).entryList({prefix + QStringLiteral("*")},
                                              QDir::Files | QDir::Hidden);
        }
        QVERIFY2(!copies.isEmpty(), "no player was caught during a rewrite");
        QVERIFY(unzipTestsClean(archive));
        const int before = remainingOpenings(archive);
        // The exact count is unknown, since the killed players may have spent some openings. It
        // must be above 0 so that one is left to spend below.
        QVERIFY(before > 0 && before <= 1000);

        // The next spend takes over the dead player's lock and removes its copy.
        ScriptedMessages messages;
        Questionnaire q;
        QVERIFY(DecrementFunctionUses(false, 0, archive, q));
        QCOMPARE(messages->texts(), QStringList());
        // Exactly one less: the rewrite that was cut short must not be counted later.
        QCOMPARE(remainingOpenings(archive), before - 1);
        QCOMPARE(leftovers(archive), QStringList());
        QVERIFY(unzipTestsClean(archive));
    }
};

QTEST_GUILESS_MAIN(TestSharedArchive)
#include "tst_sharedarchive.moc"
