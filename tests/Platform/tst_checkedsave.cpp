/*
 * Checks that SaveWholeFile either replaces a file completely or leaves it as it was. Each test
 * prepares a target, saves over it and looks at three things: the returned errno value, 0 for
 * success, the content, and the names left in the folder. That last check catches working files
 * left behind. The tests share one temporary folder, so each clears away what it made.
 */
#include "Platform/CheckedSave.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

QByteArray readFile(const QString &path)
{
    // A file that cannot be opened reads as empty, so compare with content that is not empty.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The errors of a full disk or an exhausted quota.
bool isDiskFullError(int error)
{
    return error == ENOSPC || error == EDQUOT;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // QFile buffers what it is given; without the flush a write that fails on disk could pass as
    // done.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
}

} // namespace

class TestCheckedSave : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    QStringList files(const QString &folder) const
    {
        // Hidden and system entries are listed too, so a leftover shows whatever its name; folders
        // are not. Sorting by name gives the lists a fixed order.
        return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    }

private slots:
    void replacesKeepingModeOwnerAndGroup()
    {
        const QString target = m_dir.filePath(QStringLiteral("list.xbel"));
        QVERIFY(writeFile(target, "old"));
        const QByteArray native = QFile::encodeName(target);
        QCOMPARE(::chmod(native.constData(), 0640), 0);
        // Only root may give a file to another owner, so owner and group are checked only then.
        const bool root = ::geteuid() == 0;
        if (root)
            QCOMPARE(::chown(native.constData(), 4321, 5432), 0);
        QCOMPARE(SaveWholeFile(target, "new content"), 0);
        QCOMPARE(readFile(target), QByteArray("new content"));
        struct stat st;
        QCOMPARE(::stat(native.constData(), &st), 0);
        // The mask drops the file type bits from st_mode and keeps the permissions with the
        // setuid, setgid and sticky bits.
        QCOMPARE(int(st.st_mode & 07777), 0640);
        if (root) {
            QCOMPARE(int(st.st_uid), 4321);
            QCOMPARE(int(st.st_gid), 5432);
        }
        QCOMPARE(files(m_dir.path()), QStringList(QStringLiteral("list.xbel")));
        QFile::remove(target);
    }

    void writesThroughALink()
    {
        const QString target = m_dir.filePath(QStringLiteral("real.rtf"));
        const QString link = m_dir.filePath(QStringLiteral("link.rtf"));
        QVERIFY(writeFile(target, "old"));
        QVERIFY(QFile::link(target, link));
        QCOMPARE(SaveWholeFile(link, "new"), 0);
        // The link must remain a link: the new content goes to the file it points to, not in place
        // of the link.
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(readFile(target), QByteArray("new"));
        QFile::remove(link);
        QFile::remove(target);
    }

    // Where links are not followed, a link at the path is refused and what it points to stays.
    void aLinkIsRefusedWhenNotFollowed()
    {
        const QString target = m_dir.filePath(QStringLiteral("real.htm"));
        const QString link = m_dir.filePath(QStringLiteral("link.htm"));
        QVERIFY(writeFile(target, "old"));
        QVERIFY(QFile::link(target, link));
        QCOMPARE(SaveWholeFile(link, "new", {.followLinks = false}), ELOOP);
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(readFile(target), QByteArray("old"));
        QCOMPARE(files(m_dir.path()),
                 QStringList({QStringLiteral("link.htm"), QStringLiteral("real.htm")}));
        QFile::remove(link);
        QFile::remove(target);
    }

    void aFolderIsNeverReplaced()
    {
        const QString folder = m_dir.filePath(QStringLiteral("folder"));
        QVERIFY(QDir().mkpath(folder));
        // Which error is returned is left open; only success is ruled out.
        QVERIFY(SaveWholeFile(folder, "x") != 0);
        QVERIFY(QFileInfo(folder).isDir());
        // The folder itself is not listed, so an empty list means no working file is left beside
        // it.
        QCOMPARE(files(m_dir.path()), QStringList());
        QDir(folder).removeRecursively();
    }

    void aFullDiskLeavesTheOldFile()
    {
        if (::geteuid() != 0)
            QSKIP("Mounting a small file system needs root.");
        const QString mountPoint = m_dir.filePath(QStringLiteral("small"));
        QVERIFY(QDir().mkpath(mountPoint));
        const QByteArray nativeMount = QFile::encodeName(mountPoint);
        if (::mount("tmpfs", nativeMount.constData(), "tmpfs", 0, "size=128k") != 0)
            QSKIP(qPrintable(QStringLiteral("Cannot mount a small file system: %1")
                                 .arg(QString::fromLocal8Bit(strerror(errno)))));
        // Runs on every way out of the test, a failed check included, and before m_dir is removed.
        // MNT_DETACH lets the unmount succeed even if a file there is still open.
        const auto unmount = qScopeGuard([&] { ::umount2(nativeMount.constData(), MNT_DETACH); });
        const QString target = QDir(mountPoint).filePath(QStringLiteral("qofile.ini"));
        const QByteArray old(3000, 'o');
        QVERIFY(writeFile(target, old));
        struct statvfs fs;
        QCOMPARE(::statvfs(nativeMount.constData(), &fs), 0);
        // The filler takes the free space but for 1000 bytes, so the 6000 new bytes cannot fit
        // beside the old 3000.
        QVERIFY(writeFile(QDir(mountPoint).filePath(QStringLiteral("filler")),
                          QByteArray(qint64(fs.f_bavail) * qint64(fs.f_frsize) - 1000, 'f')));
        const int error = SaveWholeFile(target, QByteArray(6000, 'n'));
        QVERIFY2(isDiskFullError(error), qPrintable(QString::number(error)));
        QCOMPARE(readFile(target), old);
        // The failed save must also take away its partly written file, leaving only the two files
        // made here.
        QCOMPARE(files(mountPoint),
                 QStringList({QStringLiteral("filler"), QStringLiteral("qofile.ini")}));
    }
};

// No widgets are used, so a QCoreApplication will do and the test runs without a display.
QTEST_GUILESS_MAIN(TestCheckedSave)
#include "tst_checkedsave.moc"
