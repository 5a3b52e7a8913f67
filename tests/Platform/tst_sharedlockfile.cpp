#include "Platform/LockFiles.h"
#include "Platform/SharedLockFile.h"
#include "support/LockFixtures.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

ino_t inodeOf(const QString &path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

// The files of the folder besides the lock's name, hidden ones too.
QStringList movedFiles(const QString &lock)
{
    const QFileInfo prefix(SharedLockFile::takenOverPrefix(lock));
    return QDir(prefix.path())
        .entryList({prefix.fileName() + QLatin1Char('*')}, QDir::Files | QDir::Hidden);
}

// A process that runs until it is killed: the holder of a lock of this machine at work.
std::unique_ptr<QProcess> liveProcess()
{
    auto process = std::make_unique<QProcess>();
    process->start(QStringLiteral("sleep"), {QStringLiteral("600")});
    process->waitForStarted();
    return process;
}

} // namespace

// The waiter that takes an abandoned lock over: between its look at the lock and its rename of
// the name, another waiter can take the same lock over and a new holder can make its own,
// which the rename then moves.
class TestSharedLockFile : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_lock;
    std::unique_ptr<QProcess> m_holder;
    QList<QByteArray> m_handled;

    // The handler that takes the moved files' content, as the shared report's does.
    SharedLockFile::TakenOver handler()
    {
        return [this](const QByteArray &content, const QByteArray &) {
            m_handled.append(content);
            return false;
        };
    }

    // Another waiter takes the judged lock over and a new holder makes its lock, the content
    // given, under the name.
    void anotherWaiterAndANewHolder(const QByteArray &newLock)
    {
        QVERIFY(QFile::rename(m_lock, m_lock + QStringLiteral(".elsewhere")));
        QFile::remove(m_lock + QStringLiteral(".elsewhere"));
        QVERIFY(!writeTestFile(m_lock, newLock).isEmpty());
    }

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }
    void init()
    {
        m_lock = m_dir.filePath(QStringLiteral("esito.h~tm"));
        m_handled.clear();
        m_holder = liveProcess();
        QVERIFY(m_holder->state() == QProcess::Running);
        QVERIFY(
            !writeTestFile(
                 m_lock, lockNaming(endedProcess(), -1, MachineIdentity(), {"page=esito0001.htm"}))
                 .isEmpty());
    }
    void cleanup()
    {
        SharedLockFile::setTakeOverObserver({});
        m_holder->kill();
        m_holder->waitForFinished();
        for (const QString &name : QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden))
            QFile::remove(m_dir.filePath(name));
    }

    // The newer lock moved by mistake is judged in its turn: a live holder's goes back under
    // its name, the same file, and is handled by no one; a gone holder's is taken over, and the
    // handler gets what it says (the files its update made).
    void aNewerLockMovedByMistakeIsJudgedInItsTurn_data()
    {
        QTest::addColumn<bool>("holderLives");
        QTest::newRow("its holder at work") << true;
        QTest::newRow("its holder gone too") << false;
    }
    void aNewerLockMovedByMistakeIsJudgedInItsTurn()
    {
        QFETCH(bool, holderLives);
        const qint64 pid = holderLives ? m_holder->processId() : endedProcess() + 1;
        const QByteArray newLock = lockNaming(pid, holderLives ? ProcessStartTime(pid) : -1,
                                              MachineIdentity(), {"page=esito0002.htm"});
        ino_t newInode = 0;
        SharedLockFile::setTakeOverObserver([&](SharedLockFile::TakeOverStage stage) {
            if (stage == SharedLockFile::TakeOverStage::Judged) {
                anotherWaiterAndANewHolder(newLock);
                newInode = inodeOf(m_lock);
            }
        });

        const bool gone = SharedLockFile::takeOverAbandoned(m_lock, 300, handler());

        QCOMPARE(gone, !holderLives);
        QVERIFY(movedFiles(m_lock).isEmpty());
        if (holderLives) {
            QCOMPARE(inodeOf(m_lock), newInode);
            QCOMPARE(readFile(m_lock), newLock);
            QVERIFY(m_handled.isEmpty());
        } else {
            QVERIFY(!QFile::exists(m_lock));
            QCOMPARE(m_handled, QList<QByteArray> {newLock});
        }
    }

    // A holder of this process keeps its lock, and never finds it lost.
    void aLockOfThisProcessMovedByMistakeStaysItsHolders()
    {
        SharedLockFile held(m_lock, 300);
        SharedLockFile::setTakeOverObserver([&](SharedLockFile::TakeOverStage stage) {
            if (stage != SharedLockFile::TakeOverStage::Judged)
                return;
            QVERIFY(QFile::rename(m_lock, m_lock + QStringLiteral(".elsewhere")));
            QFile::remove(m_lock + QStringLiteral(".elsewhere"));
            QCOMPARE(held.tryCreate({"page=esito0002.htm"}), 0);
        });

        QVERIFY(!SharedLockFile::takeOverAbandoned(m_lock, 300, handler()));
        SharedLockFile::setTakeOverObserver({});

        QVERIFY(held.isStillOurs());
        QVERIFY(m_handled.isEmpty());
        held.release();
        QVERIFY(!QFile::exists(m_lock));
        QVERIFY(movedFiles(m_lock).isEmpty());
    }

    // Where a newest lock holds the name by the time the moved one could go back, the holder
    // of the moved one has lost it; what its lock says is kept for the holder that sweeps once
    // that holder has ended, in case it dies before it has cleaned up.
    void aMovedLockThatCannotGoBackIsHandedOnOnceItsHolderHasEnded()
    {
        const qint64 pid = m_holder->processId();
        const QByteArray newLock
            = lockNaming(pid, ProcessStartTime(pid), MachineIdentity(), {"page=esito0002.htm"});
        const QByteArray newestLock = lockNaming(::getppid(), ProcessStartTime(::getppid()));
        SharedLockFile::setTakeOverObserver([&](SharedLockFile::TakeOverStage stage) {
            if (stage == SharedLockFile::TakeOverStage::Judged)
                anotherWaiterAndANewHolder(newLock);
            else
                QVERIFY(!writeTestFile(m_lock, newestLock).isEmpty());
        });

        QVERIFY(!SharedLockFile::takeOverAbandoned(m_lock, 300, handler()));
        SharedLockFile::setTakeOverObserver({});

        QCOMPARE(readFile(m_lock), newestLock);
        QCOMPARE(movedFiles(m_lock).size(), 1);
        QCOMPARE(SharedLockFile::sweepTakenOver(m_lock, 300, handler()), 0);
        QVERIFY(m_handled.isEmpty());

        m_holder->kill();
        QVERIFY(m_holder->waitForFinished());
        QCOMPARE(SharedLockFile::sweepTakenOver(m_lock, 300, handler()), 1);
        QCOMPARE(m_handled, QList<QByteArray> {newLock});
        QVERIFY(movedFiles(m_lock).isEmpty());
        QCOMPARE(readFile(m_lock), newestLock);
    }

    // A lock that names this process is waited for while the process holds it; one it does not
    // hold (given back after it had let it go) is abandoned, or the process would wait for
    // itself.
    void aLockOfThisProcessIsAbandonedOnceItDoesNotHoldIt()
    {
        QVERIFY(QFile::remove(m_lock));
        {
            SharedLockFile held(m_lock, 300);
            QCOMPARE(held.tryCreate(), 0);
            QVERIFY(!SharedLockFile::takeOverAbandoned(m_lock, 300));
            QVERIFY(held.isStillOurs());
        }
        QVERIFY(!writeTestFile(m_lock, SharedLockFile::holderText({})).isEmpty());
        QVERIFY(SharedLockFile::takeOverAbandoned(m_lock, 300, handler()));
        QVERIFY(!QFile::exists(m_lock));
        QCOMPARE(m_handled.size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestSharedLockFile)
#include "tst_sharedlockfile.moc"
