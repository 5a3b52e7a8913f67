/*
 * Saves small PDF reports through SaveReportArchive and checks the resulting zip from two sides:
 * the program's own ZipArchive and the external unzip tool. Most tests go through the save helper,
 * whose callback makes the PDF at the temporary path it is handed; the result is the archive's
 * name on success and an empty string on failure. Message boxes are captured by ScriptedMessages
 * and compared as text. The tests share one temporary folder, so each uses its own archive name,
 * and they rely on the TimeOut setting made in initTestCase. The two tests about separate players
 * run the report_writer program as real processes.
 */
#include "ReportWriterFixtures.h"

#include "reports/ReportArchive.h"

#include "Platform/ArchiveLock.h"
#include "Platform/PageDocument.h"
#include "Platform/ZipArchive.h"
#include "core/AppFolders.h"
#include "core/PlayerSettings.h"
#include "core/QuestionnaireArchive.h"
#include "engine/EngineClock.h"
#include "engine/RandomSource.h"

#include "support/PdfTools.h"
#include "support/ScriptedMessageService.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <csignal>
#include <sys/mount.h>
#include <unistd.h>

namespace {

// A random source that answers a script, then the last value again.
class ScriptedRandom final : public RandomSource
{
public:
    // The last value stays in the list and repeats, so a script need not know how many draws the
    // code makes. With no values at all, next() gives 0.0.
    QList<double> values;
    double next() override { return values.size() > 1 ? values.takeFirst() : values.value(0); }
};

// The time of day, 09:07:05 on 2 March, is what the expected .vsp names in these tests are built
// on: they start with 03 and end with 0705. Elapsed time stands still at 1000, so a wait measured
// by this clock would see no time pass.
class FixedClock final : public EngineClock
{
public:
    std::int64_t elapsedMilliseconds() const override { return 1000; }
    QDateTime now() const override { return QDateTime(QDate(2026, 3, 2), QTime(9, 7, 5)); }
};

// Makes a one-text PDF at path and returns path, or an empty string when saving fails. The save
// helper turns that into the true or false its callback must give.
QString pdfMaker(const QString &path, const QString &text)
{
    PageDocument document;
    document.setDevice(QString());
    document.beginDoc();
    document.print(text);
    document.endDoc();
    return document.saveDoc(path) ? path : QString();
}

// Lists the entry names through the program's own zip layer, with the password set before the
// archive is opened.
QStringList entriesOf(const QString &archive)
{
    ZipArchive zip;
    zip.setPassword(ArchivePassword());
    zip.open(archive);
    return zip.entryNames();
}

// unzip's answer and exit code.
QString unzip(const QStringList &arguments, int *exitCode = nullptr)
{
    // Standard input is closed at once, so a child that reads it gets end of file instead of
    // waiting for an answer nobody will type.
    QProcess process;
    process.start(QStringLiteral("unzip"), arguments);
    process.closeWriteChannel();
    process.waitForFinished(120000);
    // An unzip ended by a signal is reported as -1, so it cannot pass for the success code 0.
    if (exitCode)
        *exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return QString::fromUtf8(process.readAllStandardOutput());
}

// A file that cannot be opened gives the same empty array as a file of no bytes. badArchives
// relies on this for the archive in a missing folder, and checks existence separately.
QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The helper program is expected in the same folder as this test's executable.
QString toolPath()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/report_writer");
}

} // namespace

// The report archive: one password-protected entry per saved report, added under the archive's
// lock so that many players share one file, and the zip errors that leave a file untouched.
class TestReportArchive : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    // The callback runs inside SaveReportArchive, so capturing text by reference is enough. Its
    // argument is the temporary document's path, not the archive's.
    QString save(const QString &archive, const QString &text = QStringLiteral("Rapporto"))
    {
        return SaveReportArchive(
            archive, [&text](const QString &path) { return !pdfMaker(path, text).isEmpty(); });
    }

private slots:
    // The 45 set here is the waiting time the other tests run with; badArchives lowers it for one
    // row and must put it back.
    void initTestCase()
    {
        prepareTestEnvironment();
        QVERIFY(m_dir.isValid());
        QVERIFY(EnsureTempFolder());
        SaveRegistrySetting(EnvironmentSection(), QStringLiteral("TimeOut"), QStringLiteral("45"));
    }

    // The names are 03, six digits from the draw, then 0705. The six digits agree with the whole
    // part of draw * 999999, plus 1: 0.0 gives 000001, 0.5 gives 499999 + 1 = 500000, and a draw
    // just below 1 gives 999999, so the number stays six digits wide and is not zero.
    void tempNames_data()
    {
        QTest::addColumn<double>("draw");
        QTest::addColumn<QString>("name");
        QTest::newRow("lowest") << 0.0 << QStringLiteral("030000010705.vsp");
        QTest::newRow("middle") << 0.5 << QStringLiteral("035000000705.vsp");
        QTest::newRow("highest") << 0.9999999999 << QStringLiteral("039999990705.vsp");
    }

    // Passes the clock's time and the random source in directly, so nothing global has to be
    // replaced or restored here.
    void tempNames()
    {
        QFETCH(double, draw);
        QFETCH(QString, name);
        ScriptedRandom random;
        random.values = {draw};
        QCOMPARE(MakeTempPrintFileName(FixedClock().now(), random), name);
    }

    void oneEntryHoldingAPdfUnderThePassword()
    {
        ScriptedMessages messages;
        const QString archive = m_dir.filePath(QStringLiteral("uno.rpt"));
        QCOMPARE(save(archive, QStringLiteral("Rapporto di Anna")), archive);
        QVERIFY(messages->texts().isEmpty());
        const QStringList entries = entriesOf(archive);
        QCOMPARE(entries.size(), 1);
        // The random source and clock are the ordinary ones here, so just the shape of the name
        // can be checked: twelve digits and the extension.
        QVERIFY(QRegularExpression(QStringLiteral("^\\d{12}\\.vsp$"))
                    .match(entries.first())
                    .hasMatch());
        // Read back with Debian's unzip: listed, whole under the password, a PDF.
        QVERIFY(unzip({QStringLiteral("-l"), archive}).contains(entries.first()));
        // Starts at -1 so that a code of 0 can come from unzip alone.
        int code = -1;
        unzip({QStringLiteral("-t"), QStringLiteral("-P"), ArchivePassword(), archive}, &code);
        QCOMPARE(code, 0);
        const QString extracted = m_dir.filePath(QStringLiteral("estratto"));
        unzip({QStringLiteral("-o"), QStringLiteral("-P"), ArchivePassword(), archive,
               QStringLiteral("-d"), extracted},
              &code);
        QCOMPARE(code, 0);
        // The entry is a PDF although its name ends in .vsp, so the content is checked by its
        // first bytes and by its text.
        const QString pdf = extracted + QLatin1Char('/') + entries.first();
        QVERIFY(contentOf(pdf).startsWith("%PDF-"));
        QVERIFY(PdfTools::text(pdf).contains(QLatin1String("Rapporto di Anna")));
        // Without the password nothing comes out.
        const QString refused = m_dir.filePath(QStringLiteral("rifiutato"));
        unzip({QStringLiteral("-o"), QStringLiteral("-P"), QStringLiteral("sbagliata"), archive,
               QStringLiteral("-d"), refused},
              &code);
        QVERIFY(code != 0);
        // unzip may leave no file at all or one with unusable bytes; contentOf lets both pass,
        // while a readable PDF fails.
        QVERIFY(!contentOf(refused + QLatin1Char('/') + entries.first()).startsWith("%PDF-"));
        // The temporary document is gone, and no lock or copy is left beside the archive.
        QCOMPARE(QDir(TempFolder()).entryList({QStringLiteral("*.vsp")}, QDir::Files).size(), 0);
        // QDir leaves out names that begin with a dot unless QDir::Hidden is given, so without
        // that flag a leftover .uno.rpt file would go unnoticed.
        QCOMPARE(QDir(m_dir.path())
                     .entryList({QStringLiteral("uno.rpt*"), QStringLiteral(".uno.rpt*")},
                                QDir::Files | QDir::Hidden),
                 QStringList {QStringLiteral("uno.rpt")});
    }

    void aSecondSaveKeepsTheFirst()
    {
        ScriptedMessages messages;
        const QString archive = m_dir.filePath(QStringLiteral("due.rpt"));
        QCOMPARE(save(archive), archive);
        const QStringList first = entriesOf(archive);
        QCOMPARE(save(archive), archive);
        const QStringList both = entriesOf(archive);
        QCOMPARE(both.size(), 2);
        // Two entries alone would not show that the first report survived; its name must still be
        // among them.
        QVERIFY(both.contains(first.first()));
        // Opened again by hand, because here the result of open and the integrity test of the
        // whole archive matter, not just the names.
        ZipArchive zip;
        zip.setPassword(ArchivePassword());
        QCOMPARE(zip.open(archive), 0);
        QVERIFY(zip.test());
    }

    // Two players drawing the same number in the same second: the second name is drawn again
    // under the lock, so no report replaces another.
    void aNameDrawnTwiceStillGivesTwoEntries()
    {
        ScriptedMessages messages;
        // The draw 0.25 becomes 250000 in the name and 0.75 becomes 750000. The second save meets
        // 0.25 again and has to go on drawing until 0.75 gives a free name; from then on the
        // source keeps answering 0.75.
        auto random = std::make_unique<ScriptedRandom>();
        random->values = {0.25, 0.25, 0.25, 0.75};
        auto previousRandom = setRandomSource(std::move(random));
        auto previousClock = setEngineClock(std::make_unique<FixedClock>());
        // A failing QCOMPARE returns from the test at once, so the global random source and clock
        // are put back by a guard rather than by lines at the end.
        const auto restore = qScopeGuard([&] {
            setRandomSource(std::move(previousRandom));
            setEngineClock(std::move(previousClock));
        });
        const QString archive = m_dir.filePath(QStringLiteral("stesso.rpt"));
        QCOMPARE(save(archive, QStringLiteral("Primo")), archive);
        QCOMPARE(save(archive, QStringLiteral("Secondo")), archive);
        QStringList entries = entriesOf(archive);
        // The order of entries in the archive is not part of this check, so the names are sorted
        // before they are compared.
        entries.sort();
        QCOMPARE(
            entries,
            (QStringList {QStringLiteral("032500000705.vsp"), QStringLiteral("037500000705.vsp")}));
        const QString extracted = m_dir.filePath(QStringLiteral("stesso"));
        int code = -1;
        unzip({QStringLiteral("-o"), QStringLiteral("-P"), ArchivePassword(), archive,
               QStringLiteral("-d"), extracted},
              &code);
        QCOMPARE(code, 0);
        // The texts show which report got which name: the first keeps 0325 and the second moves to
        // 0375, so neither was overwritten or swapped.
        QVERIFY(PdfTools::text(extracted + QStringLiteral("/032500000705.vsp"))
                    .contains(QLatin1String("Primo")));
        QVERIFY(PdfTools::text(extracted + QStringLiteral("/037500000705.vsp"))
                    .contains(QLatin1String("Secondo")));
    }

    // A file of no bytes, as a unique report name is reserved, is a new archive.
    void anEmptyFileIsANewArchive()
    {
        ScriptedMessages messages;
        // The empty file is the one kind of existing non-archive that is accepted; the text file
        // in badArchives gives error 3 instead.
        const QString archive
            = writeTestFile(m_dir.filePath(QStringLiteral("riservato.rpt")), QByteArray());
        QCOMPARE(save(archive), archive);
        QCOMPARE(entriesOf(archive).size(), 1);
    }

    void aFailedFirstAddLeavesNoArchive()
    {
        ScriptedMessages messages;
        const QString archive = m_dir.filePath(QStringLiteral("mancato.rpt"));
        // The callback reports failure without writing anything. That must give one box with code
        // 7, an empty result and no archive file.
        QCOMPARE(SaveReportArchive(archive, [](const QString &) { return false; }), QString());
        QCOMPARE(messages->texts(),
                 QStringList {QStringLiteral(
                     "Si è verificato un errore durante la compressione. Codice di errore: 7.")});
        QVERIFY(!QFileInfo::exists(archive));
        QCOMPARE(QDir(TempFolder()).entryList({QStringLiteral("*.vsp")}, QDir::Files).size(), 0);
    }

    // The kind chooses the setup in badArchives, and the message is the whole text of the single
    // box expected. The general text carries code 3 for a file that is no zip, 2 for a missing
    // folder and 9 for a lock that stays taken; the unwritable archive has a wording of its own.
    void badArchives_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        const QString general = QStringLiteral(
            "Si è verificato un errore durante la compressione. Codice di errore: %1.");
        QTest::newRow("not a zip") << QStringLiteral("text") << general.arg(3);
        QTest::newRow("read-only archive")
            << QStringLiteral("readonly")
            << QStringLiteral("Impossibile continuare: il disco è protetto dalla scrittura.");
        QTest::newRow("missing folder") << QStringLiteral("folder") << general.arg(2);
        QTest::newRow("held by another player") << QStringLiteral("busy") << general.arg(9);
    }

    void badArchives()
    {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        ScriptedMessages messages;
        QString archive = m_dir.filePath(kind + QStringLiteral(".rpt"));
        // The bytes the archive must still have after the failed save. It stays empty for the
        // missing folder, which also tells the last checks that no archive may exist.
        QByteArray before;
        std::unique_ptr<ArchiveLock> held;
        if (kind == QLatin1String("text")) {
            before = "Non sono un archivio.\r\n";
            writeTestFile(archive, before);
        } else if (kind == QLatin1String("folder")) {
            archive = m_dir.filePath(QStringLiteral("manca/rapporto.rpt"));
        } else {
            // The read-only and busy rows start from a good archive, so the failure can come from
            // that one condition alone. Any boxes of this first save are dropped before the real
            // check.
            QCOMPARE(save(archive), archive);
            before = contentOf(archive);
            messages->clear();
        }
        if (kind == QLatin1String("readonly"))
            QVERIFY(setUnwritable(archive, true));
        // Runs on an early return from a failed check too, so no unwritable file stays behind in
        // the temporary folder.
        const auto writable = qScopeGuard([&] {
            if (kind == QLatin1String("readonly"))
                setUnwritable(archive, false);
        });
        if (kind == QLatin1String("busy")) {
            // Shortens the wait from 45 to 1, because the lock is held for the rest of the test
            // and the save has to run into its time limit.
            SaveRegistrySetting(EnvironmentSection(), QStringLiteral("TimeOut"),
                                QStringLiteral("1"));
            // Taken after the good archive was saved, since that save needs the same lock. It
            // lives until the end of the test, past the failing save.
            held = std::make_unique<ArchiveLock>(archive, 1000);
            QVERIFY(held->isLocked());
        }
        const auto timeOut = qScopeGuard([] {
            SaveRegistrySetting(EnvironmentSection(), QStringLiteral("TimeOut"),
                                QStringLiteral("45"));
        });
        // A box left open must keep no other player waiting: this player's lock is gone by then.
        bool lockedWhileAsked = false;
        // Called at the moment a box is shown. The busy row is left out by !held, because there
        // the lock file on disk belongs to the test itself.
        messages->whenAsked = [&](const MessageRequest &) {
            lockedWhileAsked = !held && QFileInfo::exists(ArchiveLock::lockFilePath(archive));
        };
        QCOMPARE(save(archive), QString());
        QCOMPARE(messages->texts(), QStringList {message});
        QCOMPARE(messages->shown.first().request.icon, MessageIcon::Information);
        QVERIFY(!lockedWhileAsked);
        QCOMPARE(contentOf(archive), before);
        // An archive exists afterwards exactly when there was one before; for the missing folder
        // this shows that a failed save creates nothing.
        QCOMPARE(QFileInfo::exists(archive), !before.isEmpty());
        QCOMPARE(QDir(TempFolder()).entryList({QStringLiteral("*.vsp")}, QDir::Files).size(), 0);
    }

    // A disk that fills during the add: the message of a full disk, and the archive as it was.
    void aFullDisk()
    {
        // Mounting is a privileged call, so without root the test is skipped rather than failed.
        if (::geteuid() != 0)
            QSKIP("Mounting a small file system needs root");
        const QString folder = m_dir.filePath(QStringLiteral("pieno"));
        QVERIFY(QDir().mkpath(folder));
        const QByteArray native = QFile::encodeName(folder);
        if (::mount("tmpfs", native.constData(), "tmpfs", 0, "size=256k") != 0)
            QSKIP(qPrintable(QStringLiteral("Cannot mount a small file system: %1")
                                 .arg(QString::fromLocal8Bit(strerror(errno)))));
        // Set up once the mount has succeeded, so each later return unmounts it. MNT_DETACH takes
        // the folder out of the tree even if a file on it is still open.
        const auto unmount = qScopeGuard([&] { ::umount2(native.constData(), MNT_DETACH); });
        ScriptedMessages messages;
        const QString archive = folder + QStringLiteral("/pieno.rpt");
        // The archive must be saved while there is room, so that the next save has something to
        // preserve.
        QCOMPARE(save(archive), archive);
        // Fill the rest of the disk.
        writeTestFile(folder + QStringLiteral("/zavorra"), QByteArray());
        QFile ballast(folder + QStringLiteral("/zavorra"));
        QVERIFY(ballast.open(QIODevice::WriteOnly));
        // The flush is part of the condition because QFile buffers writes: write alone could
        // report 4096 bytes taken while the disk is already full. The loop ends at the first block
        // that does not reach the file system.
        while (ballast.write(QByteArray(4096, 'x')) == 4096 && ballast.flush()) { }
        ballast.close();
        const QByteArray before = contentOf(archive);
        messages->clear();
        QCOMPARE(save(archive), QString());
        QCOMPARE(messages->texts(),
                 QStringList {QStringLiteral(
                     "Impossibile continuare: il disco specificato è pieno e/o protetto dalla "
                     "scrittura.")});
        QCOMPARE(contentOf(archive), before);
        // Nor is a new archive left behind on the full disk.
        messages->clear();
        // With no earlier file to fall back on, a partly written archive would show up here as a
        // new file.
        QCOMPARE(save(folder + QStringLiteral("/nuovo.rpt")), QString());
        QCOMPARE(messages->texts().size(), 1);
        QVERIFY(!QFileInfo::exists(folder + QStringLiteral("/nuovo.rpt")));
    }

    // Twenty real players adding fifty reports each to one archive: every report is there, once.
    void manyPlayersOnOneArchive()
    {
        const QString archive = m_dir.filePath(QStringLiteral("condiviso.rpt"));
        const QString go = m_dir.filePath(QStringLiteral("via"));
        constexpr int players = 20;
        constexpr int reports = 50;
        std::vector<std::unique_ptr<QProcess>> processes;
        // Every process is told to stop before the first wait, so they end side by side instead of
        // one after another. The vector is declared before the guard and therefore still exists
        // when it runs.
        const auto stop = qScopeGuard([&] {
            for (auto &process : processes)
                process->kill();
            for (auto &process : processes)
                process->waitForFinished(5000);
        });
        // The players are started one by one but given the same go file, so that none begins
        // writing before all of them are up and they really compete for the lock.
        for (int i = 0; i < players; ++i) {
            auto process = std::make_unique<QProcess>();
            process->start(toolPath(),
                           {QStringLiteral("archive"), archive, QString::number(reports),
                            QStringLiteral("G%1").arg(i), QStringLiteral("--go"), go,
                            QStringLiteral("--timeout"), QStringLiteral("300")});
            QVERIFY(process->waitForStarted(10000));
            processes.push_back(std::move(process));
        }
        // Each process prints a ready line before it waits for the go file; reading all twenty
        // lines first makes sure that no late starter misses the contest.
        for (auto &process : processes) {
            QVERIFY(process->waitForReadyRead(30000));
            QCOMPARE(process->readLine().trimmed(), QByteArray("ready"));
        }
        writeTestFile(go, "via");
        QElapsedTimer deadline;
        deadline.start();
        int written = 0;
        for (auto &process : processes) {
            // One allowance of 600000 ms covers all players together: if the first ones took
            // 400000, the next may use 200000. The lower bound of 1000 still gives a process time
            // to be collected when the allowance is used up.
            QVERIFY(
                process->waitForFinished(int(std::max<qint64>(1000, 600000 - deadline.elapsed()))));
            QCOMPARE(process->exitCode(), 0);
            const QString out = QString::fromUtf8(process->readAllStandardOutput());
            // A line with "box: " means a player was shown a message, for instance after waiting
            // too long; the whole output is then printed as the reason.
            QVERIFY2(!out.contains(QLatin1String("box: ")), qPrintable(out));
            // Counts the reports the players say they wrote, to be compared with what the archive
            // really holds: 20 * 50 = 1000.
            written += int(out.count(QStringLiteral("written=") + archive));
        }
        QCOMPARE(written, players * reports);
        const QStringList entries = entriesOf(archive);
        QCOMPARE(entries.size(), players * reports);
        // The set folds equal names together, so 1000 here as well as in the list means no name
        // occurs twice.
        QCOMPARE(QSet<QString>(entries.begin(), entries.end()).size(), players * reports);
        int code = -1;
        const QString tested = unzip(
            {QStringLiteral("-t"), QStringLiteral("-P"), ArchivePassword(), archive}, &code);
        QCOMPARE(code, 0);
        QVERIFY(tested.contains(QLatin1String("No errors detected")));
        // Each respondent's document once.
        const QString extracted = m_dir.filePath(QStringLiteral("condiviso"));
        unzip({QStringLiteral("-o"), QStringLiteral("-q"), QStringLiteral("-P"), ArchivePassword(),
               archive, QStringLiteral("-d"), extracted},
              &code);
        QCOMPARE(code, 0);
        QSet<QByteArray> respondents;
        for (const QString &entry : entries) {
            const QByteArray content = contentOf(extracted + QLatin1Char('/') + entry);
            // The key is everything before the first newline found from offset 9 on, so a newline
            // at index 8, after an eight-character first line, does not end it. With no such
            // newline, indexOf gives -1 and mid returns the whole content. A thousand different
            // keys show that no document was stored twice in place of another.
            respondents.insert(content.mid(0, content.indexOf('\n', 9)));
        }
        QCOMPARE(respondents.size(), players * reports);
    }

    // A player killed while the zip layer rewrites the archive leaves it whole; the next one
    // adds to it and clears the killed one's copy away.
    void aPlayerKilledWhileWriting()
    {
        ScriptedMessages messages;
        const QString archive = m_dir.filePath(QStringLiteral("ucciso.rpt"));
        // Two entries are saved first, so there is real content to lose when the rewrite is cut
        // off.
        QCOMPARE(save(archive), archive);
        QCOMPARE(save(archive), archive);
        const QByteArray before = contentOf(archive);
        const QString prefix = ZipArchive::rewriteCopyPrefix(archive);

        QProcess killed;
        // The large padding makes the write last long enough for the loop below to catch it in
        // progress.
        killed.start(toolPath(),
                     {QStringLiteral("archive"), archive, QStringLiteral("1"), QStringLiteral("K"),
                      QStringLiteral("--padding"), QStringLiteral("40000000")});
        QVERIFY(killed.waitForStarted(10000));
        QElapsedTimer waited;
        waited.start();
        bool writing = false;
        // Polls every half millisecond for a copy with the archive's prefix and six more
        // characters. The copy must have bytes in it, since a merely created file would not prove
        // that writing is under way. The loop also ends after 60 seconds or when the process
        // exits.
        while (!writing && waited.elapsed() < 60000 && killed.state() == QProcess::Running) {
            const QStringList copies
                = QDir(m_dir.path())
                      .entryList({prefix + QStringLiteral("??????")}, QDir::Files | QDir::Hidden);
            writing = !copies.isEmpty() && QFileInfo(m_dir.filePath(copies.first())).size() > 0;
            if (!writing)
                QThread::usleep(500);
        }
        QVERIFY2(writing, "the writer never started its copy");
        ::kill(pid_t(killed.processId()), SIGKILL);
        // SIGKILL cannot be handled, so the process had no chance to tidy up; waiting for its end
        // makes sure that it writes nothing more before the archive is compared.
        QVERIFY(killed.waitForFinished(10000));

        QCOMPARE(contentOf(archive), before);
        int code = -1;
        unzip({QStringLiteral("-t"), QStringLiteral("-P"), ArchivePassword(), archive}, &code);
        QCOMPARE(code, 0);
        QCOMPARE(save(archive), archive);
        // Three entries are the two from the start and the one just saved; the killed player's
        // report is not among them.
        QCOMPARE(entriesOf(archive).size(), 3);
        QVERIFY(messages->texts().isEmpty());
        QCOMPARE(QDir(m_dir.path())
                     .entryList({prefix + QStringLiteral("*")}, QDir::Files | QDir::Hidden),
                 QStringList());
    }
};

// The application object this macro creates must exist before toolPath is used, because
// applicationDirPath depends on it.
QTEST_MAIN(TestReportArchive)
#include "tst_reportarchive.moc"
