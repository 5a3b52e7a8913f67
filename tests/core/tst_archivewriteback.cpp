/*
 * Spends questionnaire openings through DecrementFunctionUses() on real .qrl files in a temporary
 * folder, then checks the count, the files left beside the archive and the messages shown.
 * Archives come from archiveWith(), spends go through spend(), and remainingOpenings() reads the
 * result back from the archive itself. Lock files, leftover copies and full disks are staged by
 * hand before the spend. The tests share one folder and the registry settings, so cleanup() has to
 * undo both between them. Two tests need root and skip themselves without it.
 */
#include "Platform/ArchiveLock.h"
#include "Platform/LockFiles.h"
#include "Platform/ZipArchive.h"
#include "core/AppFolders.h"
#include "core/PlayerSettings.h"
#include "core/ProtectedCommands.h"
#include "core/Questionnaire.h"
#include "core/QuestionnaireAccess.h"
#include "core/QuestionnaireArchive.h"
#include "core/ShowZipError.h"
#include "support/LockFixtures.h"
#include "support/QrlBuilder.h"
#include "support/ScriptedMessageService.h"
#include "support/TestEnvironment.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <utime.h>

namespace {

// An unreadable file and an empty one both come back as an empty array, so a caller that must tell
// them apart has to check that the file exists.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Sets access and modification time together, counted back from now; 0 gives a file that has just
// been written. Call it after the last write to the file, since a write sets the modification time
// to the present again.
void makeOld(const QString &path, int secondsAgo)
{
    struct utimbuf times;
    times.actime = times.modtime = ::time(nullptr) - secondsAgo;
    ::utime(QFile::encodeName(path).constData(), &times);
}

// Reads the count from the archive rather than from the Questionnaire in memory, so it proves what
// was really written. A value beginning with '<' is not parsed as a user line: it gives -100,
// which matches none of the counts the tests expect, whereas 0 would look like a spent
// questionnaire.
int remainingOpenings(const QString &archive)
{
    const QString value = archiveIniValue(archive, QStringLiteral("User0"));
    return value.startsWith(QLatin1Char('<')) ? -100 : ParseUserLine(value).Accesses;
}

} // namespace

// Spending an opening writes the questionnaire back into its archive: these check that no write
// ever damages or loses it, and that what a user is told says why a spend was refused.
class TestArchiveWriteBack : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    // Goes up for each archive made, the damaged one included, so that a name is not used twice in
    // the shared folder, even across data rows.
    int m_serial = 0;

    // Builds an archive with one user, whose first two fields are empty and whose third is the
    // number of openings, plus a 5000-byte file beside the ini. Returns an empty path when the
    // write fails, so a failed setup shows up in the test's first check on the archive.
    QString archiveWith(int openings)
    {
        const QString path = m_dir.filePath(QStringLiteral("q%1.qrl").arg(++m_serial));
        if (!QrlBuilder()
                 .addUser(QrlUser({}, {}, QString::number(openings)))
                 .addFile(QStringLiteral("intro.wav"), QByteArray(5000, 'w'))
                 .write(path))
            return {};
        return path;
    }

    // Spends one opening with a fresh Questionnaire and its own scripted messages, so nothing
    // carries over from one call to the next. The texts are copied out before the message script
    // goes out of scope; pass no list when only the result matters.
    static bool spend(const QString &archive, QStringList *texts = nullptr)
    {
        ScriptedMessages messages;
        Questionnaire q;
        const bool spent = DecrementFunctionUses(false, 0, archive, q);
        if (texts)
            *texts = messages->texts();
        return spent;
    }

    QStringList folderEntries() const
    {
        // Hidden is needed because lock files and rewrite copies have names that begin with a dot.
        // System also brings in links whose target is gone. Folders are not listed.
        return QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    }

private slots:
    void initTestCase()
    {
        prepareTestEnvironment();
        QVERIFY(EnsureTempFolder());
    }

    // Qt Test runs this after each test function and each data row, also after a failed one. Only
    // files and links are removed and only TimeOut is reset, so a test that makes a folder or
    // changes another setting must put that right itself.
    void cleanup()
    {
        SaveRegistrySetting(EnvironmentSection(), QStringLiteral("TimeOut"), {});
        for (const QString &name : folderEntries())
            QFile::remove(m_dir.filePath(name));
    }

    void spendLeavesOnlyTheArchive()
    {
        const QString archive = archiveWith(3);
        QVERIFY(spend(archive));
        QCOMPARE(remainingOpenings(archive), 2);
        // Comparing the whole listing catches a lock file or a rewrite copy left behind under
        // whatever name.
        QCOMPARE(folderEntries(), QStringList(QFileInfo(archive).fileName()));
    }

    void ownerGroupAndModeAreKept()
    {
        if (::geteuid() != 0)
            QSKIP("Giving the archive another owner and group needs root.");
        const QString archive = archiveWith(3);
        const QByteArray native = QFile::encodeName(archive);
        // The two numbers differ from each other and from root's 0, so a swapped owner and group,
        // or a file simply created anew by root, would fail the checks below.
        QCOMPARE(::chown(native.constData(), 4321, 5432), 0);
        QCOMPARE(::chmod(native.constData(), 0664), 0);
        QVERIFY(spend(archive));
        struct stat st;
        QCOMPARE(::stat(native.constData(), &st), 0);
        QCOMPARE(int(st.st_uid), 4321);
        QCOMPARE(int(st.st_gid), 5432);
        // The mask drops the file type bits from st_mode and keeps the permissions with the set-id
        // and sticky bits.
        QCOMPARE(int(st.st_mode & 07777), 0664);
        QCOMPARE(remainingOpenings(archive), 2);
    }

    void linkToTheArchiveSpendsInItsTarget()
    {
        const QString archive = archiveWith(3);
        const QString link = m_dir.filePath(QStringLiteral("link.qrl"));
        QVERIFY(QFile::link(archive, link));
        QStringList texts;
        QVERIFY(spend(link, &texts));
        QCOMPARE(texts, QStringList());
        // Replacing the file at the path that was passed in would turn the link into a regular
        // file and leave the target with its old count of 3. This check and the next one rule out
        // both.
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(remainingOpenings(archive), 2);
        // The lock file is looked up by the target's name, where a player that opens the archive
        // directly would meet it.
        QVERIFY(!QFileInfo::exists(ArchiveLock::lockFilePath(archive)));
    }

    void linkToSomethingElseSaysSo()
    {
        const QString folder = m_dir.filePath(QStringLiteral("folder"));
        QVERIFY(QDir().mkpath(folder));
        const QString link = m_dir.filePath(QStringLiteral("folder.qrl"));
        QVERIFY(QFile::link(folder, link));
        QStringList texts;
        QVERIFY(!spend(link, &texts));
        QCOMPARE(texts.size(), 1);
        // Only the beginning is compared, so the rest of the message may change without breaking
        // the test. It must name the link the user opened, not the folder behind it.
        QVERIFY2(texts.first().startsWith(QStringLiteral("Impossibile continuare: il file ") + link
                                          + QStringLiteral(" non è un questionario valido")),
                 qPrintable(texts.first()));
        // cleanup() removes files only, so the folder has to go here. The link then points
        // nowhere, but folderEntries() still lists it and cleanup() can remove it.
        QDir(folder).removeRecursively();
    }

    void lockNotHadInTimeSaysTheQuestionnaireIsInUse()
    {
        const QString archive = archiveWith(3);
        const QByteArray before = readFile(archive);
        SaveRegistrySetting(EnvironmentSection(), QStringLiteral("TimeOut"), QStringLiteral("1"));
        // Stands for the other player and keeps the lock until the function ends, so the spend
        // below cannot get it however long it waits.
        const ArchiveLock other(archive);
        QVERIFY(other.isLocked());
        QElapsedTimer waited;
        waited.start();
        QStringList texts;
        QVERIFY(!spend(archive, &texts));
        // The timeout of 1 means about a second. The lower bound of 900 ms shows that the spend
        // did wait for the lock, and the upper bound of 5000 ms that it gave up by the setting and
        // not by a longer wait.
        QVERIFY2(waited.elapsed() >= 900 && waited.elapsed() < 5000,
                 qPrintable(QString::number(waited.elapsed())));
        QCOMPARE(texts,
                 QStringList(QStringLiteral("Impossibile continuare: il questionario ") + archive
                             + QStringLiteral(" è in uso da un altro Quorilo Player. Riprovare "
                                              "tra qualche istante.")));
        QCOMPARE(readFile(archive), before);
    }

    // A box left open by a respondent must keep no other player of the class waiting: it is
    // shown once the archive's lock is released.
    void boxesComeOnceTheLockIsReleased_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("no opening left") << QStringLiteral("exhausted");
        QTest::newRow("an archive that does not read") << QStringLiteral("damaged");
    }
    // Looks for the lock file at the moment a message is asked, from inside the whenAsked
    // callback. It calls DecrementFunctionUses() directly because spend() keeps its message script
    // to itself.
    void boxesComeOnceTheLockIsReleased()
    {
        QFETCH(QString, kind);
        QString archive;
        if (kind == QLatin1String("exhausted")) {
            archive = archiveWith(0);
        } else {
            archive = m_dir.filePath(QStringLiteral("damaged%1.qrl").arg(++m_serial));
            writeTestFile(archive, "PK not an archive");
        }
        ScriptedMessages messages;
        int asked = 0;
        bool lockedWhileAsked = false;
        messages->whenAsked = [&](const MessageRequest &) {
            ++asked;
            // Once true it stays true, so a later box shown without the lock cannot hide an
            // earlier one shown with it.
            lockedWhileAsked
                = lockedWhileAsked || QFileInfo::exists(ArchiveLock::lockFilePath(archive));
        };
        Questionnaire q;
        QVERIFY(!DecrementFunctionUses(false, 0, archive, q));
        // Without this count the next check would also pass if no box had been shown at all.
        QCOMPARE(asked, 1);
        QVERIFY(!lockedWhileAsked);
    }

    // Each row gives the text of a lock file, its age in seconds and whether a spend may take it
    // over. The parent process serves as the live holder, since it outlasts the test and is not
    // the process asking for the lock. The ages 400 and 10 lie on either side of the 300 that the
    // moved-aside test puts back as StaleLockSeconds.
    void staleLockFilesAreRecovered_data()
    {
        QTest::addColumn<QByteArray>("holder");
        QTest::addColumn<int>("age");
        QTest::addColumn<bool>("recovered");
        const qint64 parent = ::getppid();
        const QByteArray host = QSysInfo::machineHostName().toUtf8();
        // The number belongs to a live process, but the start time is one off: if the parent
        // started at 1000, the lock names 1001. The holder must then be an earlier process that
        // had the same number.
        QTest::newRow("a process whose number a new process has")
            << lockNaming(parent, ProcessStartTime(parent) + 1) << 0 << true;
        QTest::newRow("a live process, its start time written")
            << lockNaming(parent, ProcessStartTime(parent)) << 0 << false;
        QTest::newRow("a process of this machine that is gone")
            << lockNaming(endedProcess()) << 0 << true;
        QTest::newRow("a live process of this machine") << lockNaming(parent) << 0 << false;
        QTest::newRow("older than the stale age")
            << lockNaming(4242, -1, "another-boot/pid:[1]") << 400 << true;
        QTest::newRow("another machine, recent")
            << lockNaming(4242, -1, "another-boot/pid:[1]") << 10 << false;
        // Lab PCs cloned from one image share their host name: a number that runs nothing here
        // may run there.
        QTest::newRow("another machine of the same host name, its number ended here, recent")
            << lockNaming(endedProcess(), -1, "another-boot/pid:[1]") << 10 << false;
        // This form has three lines: host name, process number and a time text. It has nothing
        // that tells two machines of one name apart, so only its age can release it.
        QTest::newRow("an older player's lock of this host name, recent")
            << QByteArray(host + "\n" + QByteArray::number(endedProcess()) + "\nnow\n") << 10
            << false;
        QTest::newRow("an older player's lock, older than the stale age")
            << QByteArray(host + "\n" + QByteArray::number(endedProcess()) + "\nnow\n") << 400
            << true;
    }
    void staleLockFilesAreRecovered()
    {
        QFETCH(QByteArray, holder);
        QFETCH(int, age);
        QFETCH(bool, recovered);
        const QString archive = archiveWith(3);
        const QString lockFile = ArchiveLock::lockFilePath(archive);
        writeTestFile(lockFile, holder);
        // Has to follow writeTestFile(), which would otherwise make the file new again.
        makeOld(lockFile, age);
        // Rows in which the lock is respected wait for the whole timeout, so a short one keeps
        // them quick.
        SaveRegistrySetting(EnvironmentSection(), QStringLiteral("TimeOut"), QStringLiteral("1"));
        QCOMPARE(spend(archive), recovered);
        QCOMPARE(remainingOpenings(archive), recovered ? 2 : 3);
        // A recovered lock is taken and then released, so its file is gone. A respected one
        // belongs to someone else and must still be there after the refused spend.
        QCOMPARE(QFileInfo::exists(lockFile), !recovered);
        // Taking over a stale lock moves it aside under a ".taken-" name first; that file must not
        // outlast the spend either.
        QCOMPARE(QDir(QFileInfo(archive).path())
                     .entryList({QStringLiteral(".*.taken-*")}, QDir::Files | QDir::Hidden),
                 QStringList());
    }

    // A waiter killed after it moved a stale lock aside, before it removed it, leaves no stale
    // lock for a later waiter to meet: the next player to take the lock removes the moved file
    // once it is older than the stale age (a taker at work is done with it in moments).
    void lockFilesMovedAsideByGoneTakersAreRemovedByTheNextHolder_data()
    {
        QTest::addColumn<QString>("taker");
        QTest::addColumn<bool>("old");
        QTest::addColumn<bool>("removed");
        // The name of a moved file ends with its taker: eight hex digits from the SHA-1 of the
        // machine identity, the process number, its start time and sixteen more hex digits.
        // Building it here ties the test to that layout, so a change to the naming must be made in
        // both places.
        const QByteArray machine
            = QCryptographicHash::hash(MachineIdentity(), QCryptographicHash::Sha1).toHex().left(8);
        const QString ended = QString::fromLatin1(machine + '-' + QByteArray::number(endedProcess())
                                                  + "-1-0123456789abcdef");
        const QString live = QString::fromLatin1(
            machine + '-' + QByteArray::number(qint64(::getppid())) + '-'
            + QByteArray::number(ProcessStartTime(::getppid())) + "-0123456789abcdef");
        const QString elsewhere = QStringLiteral("0badcafe-4242-1-0123456789abcdef");
        QTest::newRow("a taker of this machine that has ended") << ended << false << true;
        QTest::newRow("a taker of this machine at work") << live << false << false;
        QTest::newRow("a taker of another machine, just moved") << elsewhere << false << false;
        QTest::newRow("a taker of another machine, older than the stale age")
            << elsewhere << true << true;
    }
    void lockFilesMovedAsideByGoneTakersAreRemovedByTheNextHolder()
    {
        QFETCH(QString, taker);
        QFETCH(bool, old);
        QFETCH(bool, removed);
        // A stale age of one second lets the 1300 ms sleep below make a file old, while the other
        // rows are still recent.
        SaveRegistrySetting(EnvironmentSection(), QStringLiteral("StaleLockSeconds"),
                            QStringLiteral("1"));
        // cleanup() does not touch this setting, so the guard puts back 300 even when a failed
        // check leaves the function early.
        const auto restore = qScopeGuard([] {
            SaveRegistrySetting(EnvironmentSection(), QStringLiteral("StaleLockSeconds"),
                                QStringLiteral("300"));
        });
        const QString archive = archiveWith(3);
        const QString moved
            = SharedLockFile::takenOverPrefix(ArchiveLock::lockFilePath(archive)) + taker;
        // The content names an ended process in all rows, yet the row with a live taker expects
        // the file to stay. The decision therefore rests on the taker in the file name and on the
        // age, not on the holder written inside.
        writeTestFile(moved, lockNaming(endedProcess()));
        if (old)
            QTest::qSleep(1300);
        QVERIFY(spend(archive));
        QCOMPARE(remainingOpenings(archive), 2);
        QVERIFY(!QFileInfo::exists(ArchiveLock::lockFilePath(archive)));
        QCOMPARE(QFileInfo::exists(moved), !removed);
    }

    void leftoverCopiesAreRemoved_data()
    {
        QTest::addColumn<bool>("heldByAWriter");
        QTest::addColumn<int>("age");
        QTest::addColumn<bool>("removed");
        QTest::newRow("no writer holds it") << false << 0 << true;
        QTest::newRow("a writer at work holds it") << true << 0 << false;
        QTest::newRow("held, but older than the stale age") << true << 400 << true;
    }
    // A rewrite copy left in the folder is removed by the next spend unless a writer still holds a
    // lock on it, and past the stale age even then.
    void leftoverCopiesAreRemoved()
    {
        QFETCH(bool, heldByAWriter);
        QFETCH(int, age);
        QFETCH(bool, removed);
        const QString archive = archiveWith(3);
        // Built from the prefix ZipArchive itself uses, plus a six-character ending.
        const QString copy
            = m_dir.filePath(ZipArchive::rewriteCopyPrefix(archive) + QStringLiteral("Ab3dE9"));
        writeTestFile(copy, QByteArray(1000, 'c'));
        makeOld(copy, age);
        // Names that only look alike are never touched.
        const QString backup = archive + QStringLiteral(".backup");
        const QString otherCopy = m_dir.filePath(QStringLiteral(".other.qrl.Ab3dE9"));
        writeTestFile(backup, "mine");
        writeTestFile(otherCopy, "not this archive's");
        const int fd = ::open(QFile::encodeName(copy).constData(), O_RDWR);
        QVERIFY(fd >= 0);
        if (heldByAWriter) {
            struct flock lock = {};
            // A write lock with start and length left at zero covers the whole file.
            lock.l_type = F_WRLCK;
            lock.l_whence = SEEK_SET;
            // An F_OFD lock belongs to this open descriptor and not to the process. A plain
            // F_SETLK lock would not conflict with a check made by the same process, and the
            // writer would seem to be gone. The descriptor must stay open until the spend is over,
            // because closing it drops the lock.
            QCOMPARE(::fcntl(fd, F_OFD_SETLK, &lock), 0);
        }
        QVERIFY(spend(archive));
        ::close(fd);
        QCOMPARE(QFileInfo::exists(copy), !removed);
        QVERIFY(QFileInfo::exists(backup));
        QVERIFY(QFileInfo::exists(otherCopy));
    }

    // The working folder nearly full: the rewritten ini cannot be written whole. The archive
    // must stay exactly as it was, and the user is told the disk is full.
    void nearlyFullWorkingFolderLeavesTheArchiveAlone()
    {
        if (::geteuid() != 0)
            QSKIP("Mounting a small file system for the working folder needs root.");
        const QString folder = TempFolder();
        if (::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, "size=256k") != 0)
            QSKIP(qPrintable(QStringLiteral("Cannot mount a small file system: %1")
                                 .arg(QString::fromLocal8Bit(strerror(errno)))));
        // Runs on each way out of the function, failed checks included, so later tests get the
        // real working folder back. MNT_DETACH lets the unmount succeed even while a file in it is
        // still open.
        const auto unmount
            = qScopeGuard([&] { ::umount2(QFile::encodeName(folder).constData(), MNT_DETACH); });
        const QString archive = archiveWith(3);
        const QByteArray before = readFile(archive);

        // Leave one block: the extracted ini takes it, its rewritten copy finds no room.
        struct statvfs fs;
        QCOMPARE(::statvfs(QFile::encodeName(folder).constData(), &fs), 0);
        // f_bavail counts blocks of f_frsize bytes. With 64 free blocks of 4096 bytes, free is
        // 262144 and the filler takes 258048, which leaves 4096.
        const qint64 free = qint64(fs.f_bavail) * qint64(fs.f_frsize);
        // The filler's size is free less one block, so there must be more than one block to start
        // with.
        QVERIFY(free > qint64(fs.f_frsize));
        writeTestFile(JoinPath(folder, QStringLiteral("filler")),
                      QByteArray(free - qint64(fs.f_frsize), 'f'));

        QStringList texts;
        QVERIFY(!spend(archive, &texts));
        QCOMPARE(texts, QStringList(ZipErrorText(ZipResult::DiskFull)));
        // The ini was extracted: it is its rewrite that found no room.
        QVERIFY(readFile(workingIniPath()).contains("User0=;;3;"));
        QCOMPARE(readFile(archive), before);
        // The failed spend must also have cleared its lock file and any copy it began.
        QCOMPARE(folderEntries(), QStringList(QFileInfo(archive).fileName()));
        QFile::remove(JoinPath(folder, QStringLiteral("filler")));
    }
};

// The class with Q_OBJECT is defined in this .cpp and not in a header, so its moc output has to be
// included after it.
QTEST_GUILESS_MAIN(TestArchiveWriteBack)
#include "tst_archivewriteback.moc"
