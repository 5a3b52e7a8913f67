/*
 * Tests how ZipArchive opens, checks, extracts and rewrites archives, and how ArchiveLock keeps
 * two holders apart. A typical test builds an archive, sets the password, opens it, then compares
 * the result code with what is found in the target folder. writeZip makes the archives that need a
 * password, while rawZip makes those whose names, sizes or attributes must be set by hand. The
 * tests share one temporary folder, so each uses an archive name of its own and empties its target
 * through freshFolder.
 */
#include "Platform/ArchiveLock.h"
#include "Platform/Cp1252.h"
#include "Platform/ZipArchive.h"
#include "support/QrlBuilder.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <zip.h>

namespace {

const QString kPassword = QStringLiteral("SecretOfTests1");

// A file that cannot be opened reads as empty, so a comparison with empty content also passes for
// a missing file; tests that care list the folder as well.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// WriteOnly makes a missing file and cuts an existing one to nothing first. A short write counts
// as a failure.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Hidden and System entries are listed too, so a leftover temporary file with a leading dot or a
// dangling link would be seen. The order by name lets tests compare the list as it is; subfolders
// are not in it.
QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// True when some entry of the archive takes password through the traditional encryption's
// header check. That check compares a single byte, so a password that is not the archive's
// passes it for about one entry in 256; its entry then decrypts to noise and fails only on
// its checksum, which tells a damaged entry from a wrong password no better.
bool headerCheckTakes(const QString &archivePath, const QString &password)
{
    int error = 0;
    zip_t *archive = zip_open(QFile::encodeName(archivePath).constData(), ZIP_RDONLY, &error);
    if (!archive)
        return false;
    const QByteArray pw = toCp1252(password);
    bool taken = false;
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0) && !taken; ++i) {
        // For an encrypted entry libzip checks the header when it opens the entry, so a null file
        // here means the password was turned down without any content being read. The loop ends at
        // the first entry that takes it.
        if (zip_file_t *file
            = zip_fopen_index_encrypted(archive, zip_uint64_t(i), 0, pw.constData())) {
            taken = true;
            zip_fclose(file);
        }
    }
    // Closes the archive without writing anything back.
    zip_discard(archive);
    return taken;
}

} // namespace

class TestZipArchive : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString path(const QString &name) const { return m_dir.filePath(name); }
    // Whatever an earlier run of the same test function left in the folder is removed first, since
    // data rows use the same folder name again.
    QString freshFolder(const QString &name)
    {
        QDir(path(name)).removeRecursively();
        QDir().mkpath(path(name));
        return path(name);
    }

private slots:
    void safeTitle_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("title");
        // The title is the last part after either kind of slash, with its case kept. An empty
        // title means that the name is refused.
        QTest::newRow("bare") << "Intro.WAV"
                              << "Intro.WAV";
        QTest::newRow("forward folder") << "media/a.png"
                                        << "a.png";
        QTest::newRow("backslash folder") << "media\\B.PNG"
                                          << "B.PNG";
        QTest::newRow("parent") << "../x"
                                << "";
        // The last part alone would be a harmless "x"; the name is refused because every part of
        // the path counts, not only the last.
        QTest::newRow("parent inside") << "a/../../x"
                                       << "";
        QTest::newRow("parent backslash") << "a\\..\\x"
                                          << "";
        QTest::newRow("absolute") << "/etc/x"
                                  << "";
        QTest::newRow("absolute backslash") << "\\x"
                                            << "";
        QTest::newRow("drive letter") << "C:\\x"
                                      << "";
        QTest::newRow("dot") << "a/."
                             << "";
        QTest::newRow("empty title") << "a/"
                                     << "";
        // Two dots climb only when they are a whole part of the path, so they may stand inside a
        // name.
        QTest::newRow("dots in a name") << "a..b"
                                        << "a..b";
    }
    void safeTitle()
    {
        QFETCH(QString, name);
        QFETCH(QString, title);
        QCOMPARE(ZipArchive::safeTitle(name), title);
    }

    void matches_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("match");
        // This pattern takes every title, even one without a dot, where a literal reading of the
        // dot would refuse it.
        QTest::newRow("all") << "*.*"
                             << "noextension" << true;
        QTest::newRow("exact other case") << "QOFILE.INI"
                                          << "qofile.ini" << true;
        // The pattern must cover the whole title; a match of its start is not enough.
        QTest::newRow("other name") << "qofile.ini"
                                    << "qofile.ini.bak" << false;
        QTest::newRow("star") << "*.wav"
                              << "intro.wav" << true;
        QTest::newRow("question mark") << "test?.qst"
                                       << "test1.qst" << true;
        // The first star takes X; the second must grow over "YbZ", past another b, before the
        // final c meets the end of the title.
        QTest::newRow("star backtracks") << "a*b*c"
                                         << "aXbYbZc" << true;
        QTest::newRow("empty pattern") << ""
                                       << "a" << false;
    }
    void matches()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, title);
        QFETCH(bool, match);
        QCOMPARE(ZipArchive::matches(pattern, title), match);
    }

    void extractsFlatLowerCasePrivateFiles()
    {
        const QString archive = path(QStringLiteral("media.zip"));
        // The mixed case and the folder in the names are there to be lost on extraction. 70000
        // bytes are more than 64 KiB, so a copy through a buffer of that size or less takes
        // several rounds.
        QVERIFY(writeZip(archive,
                         {{QStringLiteral("QoFile.Ini"), "[Questionnaire]\r\n"},
                          {QStringLiteral("media/Intro.WAV"), QByteArray(70000, 'w')}},
                         kPassword));
        ZipArchive zip;
        zip.setPassword(kPassword);
        QCOMPARE(zip.open(archive), ZipResult::Ok);
        QVERIFY(zip.test());
        QCOMPARE(zip.count(), 2);

        const QString folder = freshFolder(QStringLiteral("out"));
        QCOMPARE(zip.extract(folder, QStringLiteral("*.*")), ZipResult::Ok);
        QCOMPARE(filesIn(folder),
                 QStringList({QStringLiteral("intro.wav"), QStringLiteral("qofile.ini")}));
        QCOMPARE(readFile(QDir(folder).filePath(QStringLiteral("intro.wav"))),
                 QByteArray(70000, 'w'));
        struct stat st;
        QCOMPARE(
            ::stat(
                QFile::encodeName(QDir(folder).filePath(QStringLiteral("intro.wav"))).constData(),
                &st),
            0);
        // Compared with all permission bits, so a file made with the usual umask of 022 and mode
        // 0644 would fail here.
        QCOMPARE(int(st.st_mode & 07777), 0600);
    }

    void extractsOneEntryByNameInAnyCase()
    {
        const QString archive = path(QStringLiteral("one.zip"));
        QVERIFY(writeZip(archive,
                         {{QStringLiteral("QOFILE.INI"), "ini"}, {QStringLiteral("a.png"), "png"}},
                         kPassword));
        ZipArchive zip;
        zip.setPassword(kPassword);
        zip.open(archive);
        const QString folder = freshFolder(QStringLiteral("one"));
        QCOMPARE(zip.extract(folder, QStringLiteral("qofile.ini")), ZipResult::Ok);
        QCOMPARE(filesIn(folder), QStringList(QStringLiteral("qofile.ini")));
        // A name the archive does not hold extracts nothing and is no error.
        QCOMPARE(zip.extract(folder, QStringLiteral("missing.ini")), ZipResult::Ok);
        QCOMPARE(filesIn(folder).size(), 1);
    }

    void wrongPasswordFailsAndLeavesNothing()
    {
        const QString archive = path(QStringLiteral("locked.zip"));
        QVERIFY(writeZip(archive,
                         {{QStringLiteral("a.txt"), QByteArray(5000, 'a')},
                          {QStringLiteral("b.txt"), QByteArray(5000, 'b')}},
                         kPassword));
        ZipArchive zip;
        zip.setPassword(QStringLiteral("NotThePassword"));
        // Opening succeeds with a wrong password because the list of entries is not encrypted; the
        // password first matters when an entry is read.
        QCOMPARE(zip.open(archive), ZipResult::Ok);
        QVERIFY(!zip.test());
        const QString folder = freshFolder(QStringLiteral("wrong"));
        const int code = zip.extract(folder, QStringLiteral("*.*"));
        // The exact code is left open: a wrong password can pass the one-byte header check by
        // chance, and the entry then fails on its checksum instead.
        QVERIFY(code != ZipResult::Ok);
        QVERIFY(filesIn(folder).isEmpty());
    }

    void notAnArchive()
    {
        const QString file = path(QStringLiteral("plain.qrl"));
        QVERIFY(writeFile(file, "this is no zip archive at all, only text"));
        ZipArchive zip;
        zip.setPassword(kPassword);
        QCOMPARE(zip.open(file), ZipResult::NotAnArchive);
        QVERIFY(!zip.test());
        // After a failed open the object stays usable and counts no entries, and test answers
        // false.
        QCOMPARE(zip.count(), 0);
        QCOMPARE(zip.open(path(QStringLiteral("none.qrl"))), ZipResult::ArchiveNotFound);
    }

    void unsafeEntriesRefuseTheWholeArchive_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<quint32>("declaredSize");
        QTest::addColumn<quint32>("attributes");
        // The upper 16 bits of the attributes hold the Unix mode: 0100644 is a regular file, and
        // the 0120777 of the link row is a symbolic link.
        const quint32 file = 0100644u << 16;
        QTest::newRow("parent folder") << QByteArray("../x") << 0u << file;
        QTest::newRow("absolute") << QByteArray("/etc/x") << 0u << file;
        QTest::newRow("drive") << QByteArray("C:\\x") << 0u << file;
        QTest::newRow("link") << QByteArray("link.png") << 0u << (0120777u << 16);
        QTest::newRow("4 GB declared") << QByteArray("big.avi") << 0xFFFFFFF0u << file;
    }
    void unsafeEntriesRefuseTheWholeArchive()
    {
        QFETCH(QByteArray, name);
        QFETCH(quint32, declaredSize);
        QFETCH(quint32, attributes);
        RawZipEntry bad {name, "payload", std::nullopt, 0x031e, attributes};
        // A zero in the row means that the entry declares its true size. Only the last row sets
        // another: 0xFFFFFFF0 is 4294967280 bytes, declared for a payload of 7.
        if (declaredSize)
            bad.declaredSize = declaredSize;
        const QString archive = path(QStringLiteral("bad.zip"));
        // The good entry stands before the bad one, so code that refused only on reaching the bad
        // entry would already have written good.txt.
        QVERIFY(writeFile(
            archive, rawZip({{"good.txt", "good", std::nullopt, 0x031e, 0100644u << 16}, bad})));
        ZipArchive zip;
        zip.open(archive);
        QVERIFY(!zip.test());
        const QString folder = freshFolder(QStringLiteral("bad"));
        QVERIFY(zip.extract(folder, QStringLiteral("*.*")) != ZipResult::Ok);
        QVERIFY(filesIn(folder).isEmpty());
        // From the target folder "bad", the name "../x" would land here, directly in the temporary
        // folder.
        QVERIFY(!QFileInfo::exists(m_dir.filePath(QStringLiteral("x"))));
    }

    void plainRawArchiveIsAccepted()
    {
        // The raw writer itself is sound: the same archive without the bad entry passes.
        const QString archive = path(QStringLiteral("raw.zip"));
        // The second entry has no attributes at all, hence no Unix file type; that must not be
        // taken for something other than a regular file.
        QVERIFY(writeFile(archive,
                          rawZip({{"a.txt", "aaa", std::nullopt, 0x031e, 0100644u << 16},
                                  {"b.txt", "bbb", std::nullopt, 0x0014, 0}})));
        ZipArchive zip;
        zip.open(archive);
        QVERIFY(zip.test());
        QCOMPARE(zip.count(), 2);
    }

    void overwriteQuestion_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("code");
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("yes replaces")
            << int(MessageAnswer::Yes) << ZipResult::Ok << QByteArray("second");
        QTest::newRow("no keeps") << int(MessageAnswer::No) << ZipResult::Ok << QByteArray("first");
        // The content is empty because same.txt must be gone: cancelling also removes the first
        // file, which this extraction had already written.
        QTest::newRow("cancel stops")
            << int(MessageAnswer::Cancel) << ZipResult::Cancelled << QByteArray();
    }
    void overwriteQuestion()
    {
        QFETCH(int, answer);
        QFETCH(int, code);
        QFETCH(QByteArray, content);
        const QString archive = path(QStringLiteral("twice.zip"));
        // Without their folders and in lower case both names become same.txt, so the second entry
        // meets the file that the first one made.
        QVERIFY(writeZip(
            archive,
            {{QStringLiteral("x/Same.txt"), "first"}, {QStringLiteral("y/SAME.TXT"), "second"}},
            kPassword));
        ZipArchive zip;
        QStringList asked;
        zip.setOverwriteQuestion([&](const QString &name) {
            asked.append(name);
            return MessageAnswer(answer);
        });
        zip.setPassword(kPassword);
        zip.open(archive);
        const QString folder = freshFolder(QStringLiteral("twice"));
        QCOMPARE(zip.extract(folder, QStringLiteral("*.*")), code);
        // One question for two entries: the first finds the name free. The question gets the name
        // as it is on disk, not as it is in the archive.
        QCOMPARE(asked, QStringList(QStringLiteral("same.txt")));
        QCOMPARE(readFile(QDir(folder).filePath(QStringLiteral("same.txt"))), content);
        if (code != ZipResult::Ok)
            QVERIFY(filesIn(folder).isEmpty());
    }

    void addReplacesAnEntryOfThatNameInAnyCase()
    {
        const QString archive = path(QStringLiteral("add.qrl"));
        QVERIFY(writeZip(
            archive,
            {{QStringLiteral("QOFILE.INI"), "old"}, {QStringLiteral("qofile.qoe"), "data"}},
            kPassword));
        // Sets a known mode, so that the check after addFile can tell whether the rewritten
        // archive kept it.
        QFile::setPermissions(archive, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        const QString folder = freshFolder(QStringLiteral("add"));
        const QString ini = QDir(folder).filePath(QStringLiteral("qofile.ini"));
        QVERIFY(writeFile(ini, "new content"));

        ZipArchive zip;
        zip.setPassword(kPassword);
        QCOMPARE(zip.open(archive), ZipResult::Ok);
        // The path is given in double quotes here and without them in the read-only test; addFile
        // takes both.
        QCOMPARE(zip.addFile(QLatin1Char('"') + ini + QLatin1Char('"')), ZipResult::Ok);
        // Still two entries: qofile.ini took the place of QOFILE.INI. An added third would leave
        // two entries that extract to one file name.
        QCOMPARE(zip.count(), 2);
        QVERIFY(zip.test());
        // Qt reports the owner's rights twice, as Owner and as User flags. The mask drops the
        // Owner ones and leaves user, group and other.
        QCOMPARE(QFile::permissions(archive) & 0x0fff,
                 QFileDevice::ReadUser | QFileDevice::WriteUser);

        const QString back = freshFolder(QStringLiteral("back"));
        QCOMPARE(zip.extract(back, QStringLiteral("*.*")), ZipResult::Ok);
        QCOMPARE(readFile(QDir(back).filePath(QStringLiteral("qofile.ini"))),
                 QByteArray("new content"));
        QCOMPARE(readFile(QDir(back).filePath(QStringLiteral("qofile.qoe"))), QByteArray("data"));

        // The added entry is encrypted: without the password it does not read back.
        ZipArchive other;
        other.open(archive);
        QVERIFY(!other.test());
    }

    void addToReadOnlyArchiveFailsAndKeepsIt()
    {
        const QString archive = path(QStringLiteral("ro.qrl"));
        QVERIFY(writeZip(archive,
                         {{QStringLiteral("qofile.ini"), "old"}, {QStringLiteral("b"), "b"}},
                         kPassword));
        const QByteArray before = readFile(archive);
        // The folder itself stays writable, so a new file could still be renamed over the archive.
        // The refusal has to come from the archive's own mode.
        QFile::setPermissions(
            archive, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
        const QString ini = path(QStringLiteral("qofile.ini"));
        QVERIFY(writeFile(ini, "new"));
        ZipArchive zip;
        zip.setPassword(kPassword);
        zip.open(archive);
        QCOMPARE(zip.addFile(ini), ZipResult::WriteProtected);
        QCOMPARE(readFile(archive), before);
        QFile::setPermissions(archive, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }

    void entriesTogetherBeyondTheCeilingAreRefused_data()
    {
        QTest::addColumn<qint64>("ceiling");
        QTest::addColumn<bool>("accepted");
        // The two entries unpack to exactly 3000000 bytes, so a total equal to the ceiling is
        // still accepted.
        QTest::newRow("within") << qint64(3000000) << true;
        QTest::newRow("each within, together beyond") << qint64(2000000) << false;
    }
    void entriesTogetherBeyondTheCeilingAreRefused()
    {
        QFETCH(qint64, ceiling);
        QFETCH(bool, accepted);
        const QString archive = path(QStringLiteral("zeros.zip"));
        QVERIFY(writeZip(archive,
                         {{QStringLiteral("a.bin"), QByteArray(1500000, '\0')},
                          {QStringLiteral("b.bin"), QByteArray(1500000, '\0')}},
                         kPassword));
        // The zeros pack to under 100000 bytes, far below both ceilings, so only a count of
        // unpacked bytes can refuse this archive.
        QVERIFY(QFileInfo(archive).size() < 100000);
        const QString target = freshFolder(QStringLiteral("zeros"));
        ZipArchive zip;
        zip.setPassword(kPassword);
        zip.setCeiling(ceiling);
        QCOMPARE(zip.open(archive), ZipResult::Ok);
        QCOMPARE(zip.test(), accepted);
        // Opening passes even above the ceiling; test and extract are what refuse, and extract
        // does so with nothing left in the folder.
        QCOMPARE(zip.extract(target, QStringLiteral("*.*")),
                 accepted ? ZipResult::Ok : ZipResult::UnsafeEntry);
        QCOMPARE(filesIn(target).size(), accepted ? 2 : 0);
        // One entry alone is within either ceiling.
        QDir(target).removeRecursively();
        // Only the entries that the pattern picks count toward the ceiling: 1500000 bytes fit into
        // 2000000. The target was just removed, so extract also has to make the folder.
        QCOMPARE(zip.extract(target, QStringLiteral("a.bin")), ZipResult::Ok);
    }

    void entryYieldingMoreThanItDeclaredIsStopped()
    {
        const QString archive = path(QStringLiteral("liar.zip"));
        // The second entry declares 1000 bytes but unpacks to 4 MiB. The declared sizes give no
        // reason to refuse it, so the excess shows only while reading.
        QVERIFY(
            writeFile(archive,
                      rawZip({{"first.txt", "fine", std::nullopt, 0x031e, 0100644u << 16, false},
                              {"zeros.bin", QByteArray(4 * 1024 * 1024, '\0'), 1000u, 0x031e,
                               0100644u << 16, true}})));
        const QString target = freshFolder(QStringLiteral("liar"));
        ZipArchive zip;
        QCOMPARE(zip.open(archive), ZipResult::Ok);
        QVERIFY(!zip.test());
        qint64 written = 0;
        zip.setProgress([&written](qint64 done, qint64) { written = done; });
        QCOMPARE(zip.extract(target, QStringLiteral("*.*")), ZipResult::Damaged);
        // 4 bytes of "fine" and the 1000 declared make 1004; progress beyond that would mean that
        // the excess had been written out.
        QVERIFY2(written <= 1004, qPrintable(QString::number(written)));
        // first.txt was sound and came first, yet it is removed along with the damaged entry.
        QCOMPARE(filesIn(target), QStringList());
    }

    void progressRunsFromNothingToTheWhole()
    {
        const QString archive = path(QStringLiteral("progress.zip"));
        QVERIFY(writeZip(archive,
                         {{QStringLiteral("a.bin"), QByteArray(3000000, 'a')},
                          {QStringLiteral("b.bin"), QByteArray(10, 'b')}},
                         kPassword));
        ZipArchive zip;
        zip.setPassword(kPassword);
        zip.open(archive);
        QList<QPair<qint64, qint64>> calls;
        zip.setProgress([&calls](qint64 done, qint64 total) { calls.append({done, total}); });
        QCOMPARE(zip.extract(freshFolder(QStringLiteral("progress")), QStringLiteral("*.*")),
                 ZipResult::Ok);
        // At least one call must fall between the opening one at 0 and the closing one at 3000010,
        // the unpacked size of both entries together.
        QVERIFY(calls.size() >= 3);
        QCOMPARE(calls.first(), (QPair<qint64, qint64>(0, 3000010)));
        QCOMPARE(calls.last(), (QPair<qint64, qint64>(3000010, 3000010)));
        for (qsizetype i = 1; i < calls.size(); ++i)
            QVERIFY(calls.at(i).first >= calls.at(i - 1).first);
    }

    void moreThanTheFreeSpaceIsRefusedBeforeAnythingIsWritten()
    {
        if (::geteuid() != 0)
            QSKIP("Mounting a small file system needs root.");
        const QString target = freshFolder(QStringLiteral("small"));
        const QByteArray native = QFile::encodeName(target);
        if (::mount("tmpfs", native.constData(), "tmpfs", 0, "size=1m") != 0)
            QSKIP(qPrintable(QStringLiteral("Cannot mount a small file system: %1")
                                 .arg(QString::fromLocal8Bit(strerror(errno)))));
        // Unmounts on every way out, since a failing QCOMPARE returns from the function at once.
        // MNT_DETACH lets go of the mount even while something in it is still in use, so the
        // temporary folder can be removed.
        const auto unmount = qScopeGuard([&] { ::umount2(native.constData(), MNT_DETACH); });
        const QString archive = path(QStringLiteral("big.zip"));
        QVERIFY(writeZip(archive,
                         {{QStringLiteral("small.txt"), "small"},
                          {QStringLiteral("big.bin"), QByteArray(2 * 1024 * 1024, '\0')}},
                         kPassword));
        ZipArchive zip;
        zip.setPassword(kPassword);
        zip.open(archive);
        // 2 MiB cannot fit into a file system of 1 MiB. small.txt would fit and comes first, but
        // the space is compared with the whole selection before anything is written.
        QCOMPARE(zip.extract(target, QStringLiteral("*.*")), ZipResult::DiskFull);
        QCOMPARE(filesIn(target), QStringList());
        QCOMPARE(zip.extract(target, QStringLiteral("small.txt")), ZipResult::Ok);
    }

    void checkReadsOnlyTheStartOfEachEntry_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("corrupt");
        QTest::addColumn<bool>("checked");
        QTest::addColumn<int>("extracted");
        QTest::newRow("whole") << kPassword << false << true << int(ZipResult::Ok);
        // check still answers true here, because the damage lies beyond the part of the entry that
        // it reads.
        QTest::newRow("damaged late in an entry")
            << kPassword << true << true << int(ZipResult::Damaged);
        QTest::newRow("wrong password")
            << QStringLiteral("NotThePassword") << false << false << int(ZipResult::WrongPassword);
    }
    void checkReadsOnlyTheStartOfEachEntry()
    {
        QFETCH(QString, password);
        QFETCH(bool, corrupt);
        QFETCH(bool, checked);
        QFETCH(int, extracted);
        QByteArray media(300000, Qt::Uninitialized);
        // Random bytes hardly compress, so the archive stays near 300000 bytes and m.bin fills
        // almost all of it. The fixed seed gives the same data on each run, and 300000 divides by
        // 4, so no byte stays uninitialized.
        QRandomGenerator(16).fillRange(reinterpret_cast<quint32 *>(media.data()), media.size() / 4);
        const QString archive = path(QStringLiteral("late.zip"));
        // Written anew (with fresh random encryption headers) until no header check takes a
        // password that is not the archive's: that is the case the wrong password's row is about.
        for (int draw = 0; draw < 20; ++draw) {
            QVERIFY(writeZip(archive,
                             {{QStringLiteral("a.txt"), "a"}, {QStringLiteral("m.bin"), media}},
                             kPassword));
            // With the right password the first draw will do. With the wrong one, each of the two
            // entries has about 1 chance in 256 to take it, so a second draw is seldom needed.
            if (password == kPassword || !headerCheckTakes(archive, password))
                break;
        }
        QVERIFY(headerCheckTakes(archive, kPassword));
        QVERIFY(password == kPassword || !headerCheckTakes(archive, password));
        if (corrupt) {
            QByteArray bytes = readFile(archive);
            // Three quarters into the file lies deep inside m.bin's data, far from its header and
            // from the list of entries at the end. XOR with a value other than zero changes the
            // byte whatever it was.
            bytes[bytes.size() * 3 / 4] = char(bytes.at(bytes.size() * 3 / 4) ^ 0x5A);
            QVERIFY(writeFile(archive, bytes));
        }
        ZipArchive zip;
        zip.setPassword(password);
        zip.open(archive);
        QCOMPARE(zip.check(), checked);
        // test reads the entries to their end and so finds the damage that check passes over; a
        // wrong password fails both.
        QCOMPARE(zip.test(), !corrupt && checked);
        const QString target = freshFolder(QStringLiteral("late"));
        QCOMPARE(zip.extract(target, QStringLiteral("*.*")), extracted);
        QCOMPARE(filesIn(target).size(), extracted == ZipResult::Ok ? 2 : 0);
    }

    void lockExcludesASecondHolder()
    {
        const QString archive = path(QStringLiteral("lock.qrl"));
        QVERIFY(writeFile(archive, "x"));
        {
            ArchiveLock first(archive);
            QVERIFY(first.isLocked());
            // Both locks are asked for in one process, where classic fcntl locks would not
            // conflict. The second argument limits the wait to 100 ms.
            ArchiveLock second(archive, 100);
            QVERIFY(!second.isLocked());
        }
        // The first lock ended with its block, so the name is free again.
        ArchiveLock again(archive, 100);
        QVERIFY(again.isLocked());
    }

    void lockFollowsAReplacedArchive()
    {
        const QString archive = path(QStringLiteral("moved.qrl"));
        QVERIFY(writeFile(archive, "old"));
        auto first = std::make_unique<ArchiveLock>(archive);
        QVERIFY(first->isLocked());
        // A writer puts a new file in place while holding the old one's lock, then lets go.
        const QString fresh = path(QStringLiteral("moved.new"));
        QVERIFY(writeFile(fresh, "new"));
        std::thread writer([&] {
            // The pause gives the main thread time to start waiting on the old file. The rename
            // must come before the release, or the waiter could get its lock on a file about to be
            // replaced.
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            ::rename(QFile::encodeName(fresh).constData(), QFile::encodeName(archive).constData());
            first.reset();
        });
        ArchiveLock second(archive, 5000);
        // Joined before the next check, since a failing QVERIFY returns, and destroying a thread
        // not yet joined ends the program.
        writer.join();
        QVERIFY(second.isLocked());
        // The lock the waiter holds is on the new file.
        const int fd = ::open(QFile::encodeName(archive).constData(), O_RDWR);
        QVERIFY(fd >= 0);
        // Zeroed fields make the probe cover the whole file and leave l_pid at 0, as F_OFD_SETLK
        // demands. Such a lock belongs to the open file, not the process, so it conflicts with one
        // held elsewhere in this same process.
        struct flock probe = {};
        probe.l_type = F_WRLCK;
        probe.l_whence = SEEK_SET;
        QCOMPARE(::fcntl(fd, F_OFD_SETLK, &probe), -1);
        ::close(fd);
        ArchiveLock third(archive, 100);
        QVERIFY(!third.isLocked());
    }

    // Another player took the lock over while this one stood still (its lock file moved aside
    // and a new one made): the rewrite is not put in place, and letting go of the old lock
    // leaves the new holder's lock alone.
    void aRewriteUnderALockTakenOverIsNotPutInPlace()
    {
        const QString archive = path(QStringLiteral("taken.qrl"));
        QVERIFY(writeZip(archive, {{QStringLiteral("qofile.ini"), "old"}}, kPassword));
        const QByteArray before = readFile(archive);
        const QString folder = freshFolder(QStringLiteral("taken"));
        const QString ini = QDir(folder).filePath(QStringLiteral("qofile.ini"));
        QVERIFY(writeFile(ini, "new content"));
        const QString lockFile = ArchiveLock::lockFilePath(archive);

        auto lock = std::make_unique<ArchiveLock>(archive);
        QVERIFY(lock->isLocked());
        QVERIFY(lock->isStillHeld());
        // The first holder still has its lock file, but under another name. isStillHeld turns
        // false once the lock's name leads to a different file.
        QVERIFY(::rename(QFile::encodeName(lockFile).constData(),
                         QFile::encodeName(lockFile + QStringLiteral(".aside")).constData())
                == 0);
        QVERIFY(writeFile(lockFile, "the new holder's"));
        QVERIFY(!lock->isStillHeld());

        ZipArchive zip;
        zip.setPassword(kPassword);
        // addFile asks this before it puts the rewritten archive in place; false makes it give up
        // with LockLost and leave the old archive as it was.
        zip.setCommitCheck([&lock] { return lock->isStillHeld(); });
        QCOMPARE(zip.open(archive), ZipResult::Ok);
        QCOMPARE(zip.addFile(QLatin1Char('"') + ini + QLatin1Char('"')), ZipResult::LockLost);
        QCOMPARE(readFile(archive), before);
        lock.reset();
        // Letting go must not remove whatever now bears the lock's name, as that would free a lock
        // which someone else holds.
        QCOMPARE(readFile(lockFile), QByteArray("the new holder's"));
        // The rewrite that was given up leaves no hidden working file beside the archive.
        QCOMPARE(QDir(QFileInfo(archive).path())
                     .entryList({QStringLiteral(".taken.qrl.*")}, QDir::Files | QDir::Hidden),
                 QStringList());
    }
};

QTEST_GUILESS_MAIN(TestZipArchive)
#include "tst_ziparchive.moc"
