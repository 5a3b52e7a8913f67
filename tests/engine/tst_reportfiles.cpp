/*
 * Exercises the helpers that split and join report paths, probe whether a file can be written, and
 * reserve a free file name. The tests work mainly on real files in temporary folders and look at
 * the disk afterwards, because what a probe or a reservation leaves behind matters as much as its
 * answer. A reservation follows a fixed course: a name is picked and created as an empty file,
 * something may happen to that file, and the release then decides whether to remove it.
 */
#include "engine/ReportFiles.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <unistd.h>

namespace {

// Returns void because QVERIFY leaves a function with a plain return. The file is closed when the
// function ends, so the content is on disk before the caller looks at it. An existing file is
// truncated and rewritten in place.
void writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// The "<missing>" marker keeps a file that cannot be opened apart from an empty one, which reads
// as an empty array.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace

// Qt Test calls a slot once for each row of the slot of the same name ending in _data, and QFETCH
// picks up the columns by name.
class TestReportFiles : public QObject
{
    Q_OBJECT

private slots:
    void paths_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("joined");
        QTest::newRow("folder without separator")
            << QStringLiteral("/rep") << QStringLiteral("a.txt") << QStringLiteral("/rep/a.txt");
        QTest::newRow("folder with separator")
            << QStringLiteral("/rep/") << QStringLiteral("a.txt") << QStringLiteral("/rep/a.txt");
        // With no folder the name has to come back as it is, without a separator put in front.
        QTest::newRow("no folder")
            << QString() << QStringLiteral("/out/r.txt") << QStringLiteral("/out/r.txt");
    }
    void paths()
    {
        QFETCH(QString, folder);
        QFETCH(QString, name);
        QFETCH(QString, joined);
        QCOMPARE(JoinReportPath(folder, name), joined);
    }

    void titles()
    {
        QCOMPARE(ReportFileTitle(QStringLiteral("C:\\Out\\r.txt")), QStringLiteral("r.txt"));
        // Both kinds of separator end a folder, even mixed in one path: the last one here is the
        // backslash, so the title is r.txt and not sub\r.txt.
        QCOMPARE(ReportFileTitle(QStringLiteral("/out/sub\\r.txt")), QStringLiteral("r.txt"));
        QCOMPARE(ReportFolderPart(QStringLiteral("/out/r.txt")), QStringLiteral("/out"));
        QCOMPARE(ReportFolderPart(QStringLiteral("r.txt")), QString());
        QCOMPARE(ToLocalReportPath(QStringLiteral("Out\\Sub\\r.txt")),
                 QStringLiteral("Out/Sub/r.txt"));
    }

    void canWriteNewPathLeavesNothing()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("new.txt"));
        QVERIFY(CanWriteFile(path));
        // The probe may have to create the file to learn whether it can, but must not leave it
        // there.
        QVERIFY(!QFile::exists(path));
    }

    void canWriteKeepsExistingFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("old.txt"));
        writeFile(path, "respondent 1\r\n");
        QVERIFY(CanWriteFile(path));
        QCOMPARE(readFile(path), QByteArray("respondent 1\r\n"));
    }

    void canWriteKeepsAnEmptyFileSomeoneElseMade()
    {
        // An empty report that already exists is another player's, not ours to remove.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("empty.txt"));
        writeFile(path, QByteArray());
        QVERIFY(CanWriteFile(path));
        QVERIFY(QFile::exists(path));
    }

    void cannotWrite_data()
    {
        QTest::addColumn<QString>("relative");
        // The rows fail for different reasons: the path is a folder, a parent is absent, the file
        // or its folder denies writing, a parent is a plain file, or there is no file name at all.
        QTest::newRow("existing folder") << QStringLiteral("sub");
        QTest::newRow("missing folder") << QStringLiteral("missing/r.txt");
        QTest::newRow("read-only file") << QStringLiteral("ro.txt");
        QTest::newRow("file in read-only folder") << QStringLiteral("locked/r.txt");
        QTest::newRow("folder part is a file") << QStringLiteral("ro.txt/r.txt");
        QTest::newRow("empty name") << QString();
        QTest::newRow("name ending in a separator") << QStringLiteral("sub/");
    }
    void cannotWrite()
    {
        QFETCH(QString, relative);
        WITH_FILE_PERMISSIONS();
        QTemporaryDir dir;
        QDir(dir.path()).mkdir(QStringLiteral("sub"));
        QDir(dir.path()).mkdir(QStringLiteral("locked"));
        writeFile(dir.filePath(QStringLiteral("ro.txt")), "x");
        QFile::setPermissions(dir.filePath(QStringLiteral("ro.txt")), QFile::ReadOwner);
        // Read and execute without write lets the folder be entered and listed, but no file can be
        // created in it.
        QFile::setPermissions(dir.filePath(QStringLiteral("locked")),
                              QFile::ReadOwner | QFile::ExeOwner);
        // The empty row must stay an empty path. Passed through filePath it would become the
        // temporary folder itself and test a different case.
        const QString path = relative.isEmpty() ? QString() : dir.filePath(relative);
        QVERIFY(!CanWriteFile(path));
        // Write permission is given back before the folder is listed; the list then shows that the
        // failed probe left no file.
        QFile::setPermissions(dir.filePath(QStringLiteral("locked")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(QDir(dir.filePath(QStringLiteral("locked"))).entryList(QDir::Files).size(), 0);
    }

    void foreignPathsCannotBeWritten()
    {
        // On a Unix file system a backslash and a colon are ordinary characters, so a plain open
        // would succeed and create a file with this whole text as its name in the current folder.
        QVERIFY(!CanWriteFile(QStringLiteral("C:\\Test\\exam.txt")));
        QVERIFY(!QFile::exists(QStringLiteral("C:\\Test\\exam.txt")));
    }

    void uniqueNames_data()
    {
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("unique");
        QTest::newRow("free name unchanged")
            << QStringList {} << QStringLiteral("exam.txt") << QStringLiteral("exam.txt");
        QTest::newRow("taken once") << QStringList {QStringLiteral("exam.txt")}
                                    << QStringLiteral("exam.txt") << QStringLiteral("exam1.txt");
        QTest::newRow("taken twice")
            << QStringList {QStringLiteral("exam.txt"), QStringLiteral("exam1.txt")}
            << QStringLiteral("exam.txt") << QStringLiteral("exam2.txt");
        // A trailing slash in this column makes the test create a folder instead of a file. A
        // folder blocks the name just as a file does.
        QTest::newRow("a folder takes the name")
            << QStringList {QStringLiteral("exam.rpt/")} << QStringLiteral("exam.rpt")
            << QStringLiteral("exam1.rpt");
        // As a wildcard a*.txt would match a1.txt, but names are compared literally, so the name
        // is still free.
        QTest::newRow("pattern characters are a name")
            << QStringList {QStringLiteral("a1.txt")} << QStringLiteral("a*.txt")
            << QStringLiteral("a*.txt");
        // The counter goes before the last full stop only: v.1.txt splits into v.1 and .txt, and
        // adding 1 gives v.11.txt.
        QTest::newRow("counter before the last full stop")
            << QStringList {QStringLiteral("v.1.txt")} << QStringLiteral("v.1.txt")
            << QStringLiteral("v.11.txt");
    }
    void uniqueNames()
    {
        QFETCH(QStringList, existing);
        QFETCH(QString, name);
        QFETCH(QString, unique);
        QTemporaryDir dir;
        for (const QString &entry : existing) {
            if (entry.endsWith(QLatin1Char('/')))
                QDir(dir.path()).mkdir(entry.chopped(1));
            else
                writeFile(dir.filePath(entry), "taken");
        }
        // The argument is passed in and changed: after the call it holds the same name as the
        // returned string.
        QString path = dir.filePath(name);
        const QString answer = MakeUniqueFileName(path);
        QCOMPARE(answer, dir.filePath(unique));
        QCOMPARE(path, answer);
        // The name is reserved: it exists now, empty, so the next player gets another one.
        QVERIFY(QFile::exists(answer));
        // Starts again from the original name. In the first row exam.txt is now taken by the
        // reservation, so the second call has to give another name.
        QString next = dir.filePath(name);
        QVERIFY(MakeUniqueFileName(next) != answer);
        for (const QString &entry : existing) {
            if (!entry.endsWith(QLatin1Char('/')))
                QCOMPARE(readFile(dir.filePath(entry)), QByteArray("taken"));
        }
    }

    void uniqueNameInMissingFolderIsAnsweredUnreserved()
    {
        QTemporaryDir dir;
        QString path = dir.filePath(QStringLiteral("missing/exam.txt"));
        // Filled with old values on purpose, to show that a call which reserves nothing clears the
        // path. Releasing such an empty reservation is allowed.
        ReservedFileName reservation {QStringLiteral("stale"), 1, 1};
        QCOMPARE(MakeUniqueFileName(path, &reservation),
                 dir.filePath(QStringLiteral("missing/exam.txt")));
        QVERIFY(!QFile::exists(path));
        QCOMPARE(reservation.path, QString());
        ReleaseUnusedReservation(reservation);
    }

    // What became of the reserved file before it is released: only the empty file the
    // reservation made goes.
    void unusedReservationIsReleased_data()
    {
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<QByteArray>("left"); // "<missing>": the name is free again
        QTest::newRow("nothing written") << "nothing" << QByteArray("<missing>");
        QTest::newRow("a report written") << "written" << QByteArray("Rapporto\r\n");
        // This file is empty too, so its size alone cannot tell the release that it is not the
        // reserved one.
        QTest::newRow("another empty file in its place") << "replaced" << QByteArray();
        QTest::newRow("removed already") << "removed" << QByteArray("<missing>");
    }
    void unusedReservationIsReleased()
    {
        QFETCH(QString, meanwhile);
        QFETCH(QByteArray, left);
        QTemporaryDir dir;
        writeFile(dir.filePath(QStringLiteral("exam.txt")), "taken");
        QString path = dir.filePath(QStringLiteral("exam.txt"));
        ReservedFileName reservation;
        // Since exam.txt is taken, path becomes exam1.txt, and the steps below act on that
        // reserved file.
        MakeUniqueFileName(path, &reservation);
        QCOMPARE(reservation.path, dir.filePath(QStringLiteral("exam1.txt")));
        QCOMPARE(readFile(path), QByteArray());
        if (meanwhile == u"written") {
            writeFile(path, "Rapporto\r\n");
        } else if (meanwhile == u"replaced") {
            // Made before the old one goes, so it cannot take the freed inode.
            writeFile(path + QStringLiteral(".new"), QByteArray());
            // The system call replaces an existing target in one step, while QFile::rename refuses
            // when the target exists.
            QVERIFY(::rename(QFile::encodeName(path + QStringLiteral(".new")).constData(),
                             QFile::encodeName(path).constData())
                    == 0);
        } else if (meanwhile == u"removed") {
            QVERIFY(QFile::remove(path));
        }
        ReleaseUnusedReservation(reservation);
        QCOMPARE(readFile(path), left);
        QCOMPARE(readFile(dir.filePath(QStringLiteral("exam.txt"))), QByteArray("taken"));
    }
};

// The moc output is included after this line because the Q_OBJECT class is defined in a source
// file, not in a header.
QTEST_GUILESS_MAIN(TestReportFiles)
#include "tst_reportfiles.moc"
