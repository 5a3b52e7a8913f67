/*
 * Checks the file helpers against real files in temporary folders, and their error messages
 * against a scripted message service that records what would be shown and supplies queued answers.
 * System error numbers are turned into the program's own error numbers, which in turn select the
 * text, icon and buttons of a message; the tests pin down both steps separately. Most tests build
 * their own folder, but the pattern test works in the program's working folder and has to leave it
 * empty. Deletion is tested mainly for what must survive it.
 */
#include "core/AppFolders.h"
#include "core/Files.h"
#include "support/ScriptedMessageService.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>

namespace {

// Creates the file, or empties an existing one, and leaves one byte in it; the destructor closes
// it. A failing QVERIFY marks the test as failed but returns from this helper only, so the calling
// test carries on.
void touch(const QString &path)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("x");
}

} // namespace

class TestFiles : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { prepareTestEnvironment(); }

    void fileExists()
    {
        QTemporaryDir dir;
        touch(dir.filePath(QStringLiteral(".hidden")));
        touch(dir.filePath(QStringLiteral("a.qrl")));
        // The second argument is the link to create, the first its target, which is never created.
        // The link therefore points nowhere but is still an entry in the folder.
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("gone")),
                            dir.filePath(QStringLiteral("dangling"))));
        // A folder counts as existing too, not just a regular file.
        QVERIFY(FileExists(dir.path()));
        QVERIFY(FileExists(dir.filePath(QStringLiteral(".hidden"))));
        // QFileInfo::exists follows links and would answer false here, so FileExists has to look
        // at the entry itself.
        QVERIFY(FileExists(dir.filePath(QStringLiteral("dangling"))));
        QVERIFY(!FileExists(dir.filePath(QStringLiteral("missing.qrl"))));
        QVERIFY(!FileExists(QString()));
        // A wildcard is part of the name: no file is called "*.qrl".
        QVERIFY(!FileExists(dir.filePath(QStringLiteral("*.qrl"))));
        QVERIFY(!FileExists(QStringLiteral("Z:\\Questionari\\a.qrl")));
    }

    // As a pattern "a*b" would match all three files. Outside the working folder the star is an
    // ordinary character, so "axb" and "ab" must survive.
    void deleteOfStarNameDeletesThatNameOnly()
    {
        QTemporaryDir dir;
        touch(dir.filePath(QStringLiteral("a*b")));
        touch(dir.filePath(QStringLiteral("axb")));
        touch(dir.filePath(QStringLiteral("ab")));
        QVERIFY(DeleteFiles(dir.filePath(QStringLiteral("a*b")), true));
        QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("a*b"))));
        QVERIFY(QFileInfo::exists(dir.filePath(QStringLiteral("axb"))));
        QVERIFY(QFileInfo::exists(dir.filePath(QStringLiteral("ab"))));
    }

    void deleteOfPatternOutsideWorkingFolderDeletesNothing()
    {
        ScriptedMessages messages;
        QTemporaryDir dir;
        touch(dir.filePath(QStringLiteral("a.txt")));
        // Read as a pattern this would match a.txt. Read as a name it matches nothing, so the call
        // fails and, with showError set, reports the path just as it was passed.
        QVERIFY(!DeleteFiles(dir.filePath(QStringLiteral("*.*")), true));
        QVERIFY(QFileInfo::exists(dir.filePath(QStringLiteral("a.txt"))));
        QCOMPARE(messages->texts(),
                 QStringList {
                     QStringLiteral("Impossibile eliminare il (i) file(s) ")
                     + dir.filePath(QStringLiteral("*.*"))
                     + QStringLiteral(". Il disco (o il file) potrebbe essere di sola lettura.")});
        QCOMPARE(messages->shown.at(0).request.icon, MessageIcon::Information);
    }

    // In the working folder a star does act as a pattern. The exact listings below hold only if
    // the folder has no other visible entries when the test starts.
    void patternInWorkingFolder()
    {
        QVERIFY(EnsureTempFolder());
        const QString temp = TempFolder();
        QTemporaryDir outside;
        const QString kept = outside.filePath(QStringLiteral("target.qst"));
        touch(kept);
        touch(JoinPath(temp, QStringLiteral("test0001.qst")));
        // "*.qst" must match this name as well, whatever its case.
        touch(JoinPath(temp, QStringLiteral("TEST0002.QST")));
        touch(JoinPath(temp, QStringLiteral("qofile.ini")));
        // Deleting the link must remove only the link: its target lies outside the working folder
        // and is checked again below.
        QVERIFY(QFile::link(kept, JoinPath(temp, QStringLiteral("link.qst"))));
        // A folder whose name fits the pattern is passed over, and its presence does not turn the
        // result into a failure.
        QVERIFY(QDir(temp).mkdir(QStringLiteral("sub.qst")));

        QVERIFY(DeleteFiles(JoinPath(temp, QStringLiteral("*.qst")), false));
        // The System filter also lists broken links, so a leftover of that kind would show up in
        // the comparison.
        QCOMPARE(QDir(temp).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
                 (QStringList {QStringLiteral("qofile.ini"), QStringLiteral("sub.qst")}));
        QVERIFY(QFileInfo::exists(kept));

        QVERIFY(DeleteFiles(JoinPath(temp, QStringLiteral("*.*")), false));
        QCOMPARE(QDir(temp).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
                 QStringList {QStringLiteral("sub.qst")});

        // Nothing left to match: a failure, silent without showError.
        ScriptedMessages messages;
        QVERIFY(!DeleteFiles(JoinPath(temp, QStringLiteral("*.*")), false));
        QVERIFY(messages->shown.isEmpty());
        // Deletion leaves folders alone, so the test has to remove its own to hand the working
        // folder back empty.
        QVERIFY(QDir(temp).rmdir(QStringLiteral("sub.qst")));
    }

    void deleteFailures()
    {
        ScriptedMessages messages;
        QTemporaryDir dir;
        QVERIFY(!DeleteFiles(dir.filePath(QStringLiteral("missing")), false));
        // A folder is refused even when named directly, and the next line makes sure it is still
        // there.
        QVERIFY(!DeleteFiles(dir.path(), false));
        QVERIFY(QFileInfo(dir.path()).isDir());
        QVERIFY(!DeleteFiles(QString(), false));
        QVERIFY(messages->shown.isEmpty());
    }

    void fileTitle_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("alsoForwardSlash");
        QTest::addColumn<QString>("title");
        QTest::newRow("empty") << QString() << true << QString();
        QTest::newRow("backslash path")
            << QStringLiteral("C:\\Dati\\test.qrl") << false << QStringLiteral("test.qrl");
        QTest::newRow("ends in backslash") << QStringLiteral("C:\\Dati\\") << false << QString();
        // Without the flag a slash is an ordinary character, so no separator is found and the
        // whole text is the title.
        QTest::newRow("forward slashes, backslashes only")
            << QStringLiteral("folder/sub/a.htm") << false << QStringLiteral("folder/sub/a.htm");
        QTest::newRow("forward slashes")
            << QStringLiteral("folder/sub/a.htm") << true << QStringLiteral("a.htm");
        // The last separator of either kind counts: the cut comes after the backslash before
        // "d.wav", not after the slash.
        QTest::newRow("mixed") << QStringLiteral("a\\b/c\\d.wav") << true
                               << QStringLiteral("d.wav");
        QTest::newRow("no separator") << QStringLiteral("a.wav") << true << QStringLiteral("a.wav");
        QTest::newRow("ends in slash") << QStringLiteral("/home/u/") << true << QString();
    }
    void fileTitle()
    {
        QFETCH(QString, path);
        QFETCH(bool, alsoForwardSlash);
        QFETCH(QString, title);
        QCOMPARE(GetFileTitle(path, alsoForwardSlash), title);
    }

    // Without the second argument a slash still separates, as local paths need.
    void fileTitleOfLocalPath()
    {
        QCOMPARE(GetFileTitle(QStringLiteral("/home/u/a.qrl")), QStringLiteral("a.qrl"));
    }

    void validFileName_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("trimmed");
        QTest::addColumn<QString>("name");
        QTest::newRow("colon in the middle")
            << QStringLiteral("Rossi: test") << QStringLiteral("Rossi: test")
            << QStringLiteral("Rossi test");
        QTest::newRow("trimmed in place")
            << QStringLiteral("  Mario  ") << QStringLiteral("Mario") << QStringLiteral("Mario");
        // Trimming takes away only the outer spaces, so the caller's text keeps all nine forbidden
        // characters. The returned name drops them, is left with nothing, and falls back to the
        // default.
        QTest::newRow("only forbidden and spaces")
            << QStringLiteral(" \\/:*?<>|\" ") << QStringLiteral("\\/:*?<>|\"")
            << QStringLiteral("Senza titolo");
        QTest::newRow("empty") << QString() << QString() << QStringLiteral("Senza titolo");
        // Both dots are permitted characters, but together they name the parent folder, so the
        // default name is used instead.
        QTest::newRow("parent folder")
            << QStringLiteral(" .. ") << QStringLiteral("..") << QStringLiteral("Senza titolo");
        QTest::newRow("accents kept")
            << QStringLiteral("Verità?") << QStringLiteral("Verità?") << QStringLiteral("Verità");
    }
    void validFileName()
    {
        QFETCH(QString, text);
        QFETCH(QString, trimmed);
        QFETCH(QString, name);
        // The call also trims its argument in place, which is why text is compared only after it.
        QCOMPARE(MakeValidFileName(text), name);
        QCOMPARE(text, trimmed);
    }

    void messageTable_data()
    {
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("retry");
        QTest::addColumn<int>("icon");
        // Icons travel through the table as int, so the column needs no metatype for the enum.
        const int warning = int(MessageIcon::Warning);
        auto row = [](const char *name, int error, const char *text, bool retry, int icon) {
            QTest::newRow(name) << error << QString::fromUtf8(text) << retry << icon;
        };
        // Errors 7, 61, 70 and 71 offer a retry; the other rows get an OK button only. Error 7 is
        // also the single row with the critical icon.
        row("7 out of memory", 7,
            "Impossibile continuare: la memoria è esaurita. Chiudi le altre applicazioni e "
            "riprova.",
            true, int(MessageIcon::Critical));
        row("52 bad name", 52, "Il file /q/a.qrl non ha un nome corretto.", false, warning);
        row("53 not found", 53, "Il file /q/a.qrl non è stato trovato.", false, warning);
        row("55 already open", 55, "Il file /q/a.qrl è già aperto.", false, warning);
        row("57 device io", 57, "Si è verificato un errore di input/ouput.", false, warning);
        row("61 disk full", 61, "Il disco selezionato è pieno.", true, warning);
        row("67 too many files", 67, "Troppi file aperti.", false, warning);
        row("68 device unavailable", 68, " La periferica specificata non è stata trovata.", false,
            warning);
        row("70 permission denied", 70,
            "Il permesso è stato negato. Il drive potrebbe essere protetto dalla scrittura oppure "
            "il file potrebbe essere bloccato.",
            true, warning);
        row("71 drive not ready", 71, "Il drive selezionato non è pronto.", true, warning);
        row("75 access error", 75,
            "Si è verificato un errore di accesso al percorso o al drive specificato.", false,
            warning);
        row("76 path not found", 76,
            "Errore di sintassi. Il percorso specificato non è valido oppure non è stato trovato.",
            false, warning);
        row("321 format", 321, "Il formato del file /q/a.qrl non è valido.", false, warning);
        row("481 picture", 481, "Il formato dell'immagine /q/a.qrl non è stato riconosciuto.",
            false, warning);
        // An unlisted number falls back to a general text, followed by a line break and the
        // description passed as third argument. The other rows pass the same description, and
        // there it must not appear.
        row("9 unrecognised", 9,
            "Errore non riconosciuto: 9.\r\nIndice non compreso nell'intervallo", false, warning);
    }
    void messageTable()
    {
        QFETCH(int, error);
        QFETCH(QString, text);
        QFETCH(bool, retry);
        QFETCH(int, icon);
        ScriptedMessages messages;
        // Retry is queued for every row, including those with only an OK button, where the result
        // must still be false.
        messages->answers.enqueue(MessageAnswer::Retry);
        const bool again
            = PromptRetryOnFileError(error, QStringLiteral("/q/a.qrl"),
                                     QStringLiteral("Indice non compreso nell'intervallo"));
        QCOMPARE(again, retry);
        QCOMPARE(messages->shown.size(), 1);
        const MessageRequest &shown = messages->shown.at(0).request;
        QCOMPARE(shown.text, text);
        QCOMPARE(int(shown.icon), icon);
        QCOMPARE(shown.buttons, retry ? MessageButtons::RetryCancel : MessageButtons::Ok);
        QVERIFY(shown.title.isEmpty());
    }

    // Disk full is an error that offers a retry, so the false result here comes from the answer
    // and not from the kind of error.
    void cancelIsNoRetry()
    {
        ScriptedMessages messages;
        messages->answers.enqueue(MessageAnswer::Cancel);
        QVERIFY(!PromptRetryOnFileError(FileError::DiskFull, QString()));
    }

    // The expected values are the numbers used in messageTable. Several causes may share one: an
    // exhausted quota becomes 61 like a full disk, and so gets the same message and the offer to
    // retry.
    void errnoMapping_data()
    {
        QTest::addColumn<int>("systemError");
        QTest::addColumn<int>("error");
        QTest::newRow("missing") << ENOENT << 53;
        QTest::newRow("denied") << EACCES << 70;
        QTest::newRow("read-only") << EROFS << 70;
        QTest::newRow("full") << ENOSPC << 61;
        QTest::newRow("quota") << EDQUOT << 61;
        QTest::newRow("too many") << EMFILE << 67;
        QTest::newRow("not a folder") << ENOTDIR << 76;
        QTest::newRow("io") << EIO << 57;
    }
    void errnoMapping()
    {
        QFETCH(int, systemError);
        QFETCH(int, error);
        QCOMPARE(FileErrorFromErrno(systemError), error);
    }

    void errorOfFailedOpen()
    {
        // The locked file below needs a system that enforces permissions; root, for example, can
        // read it regardless.
        WITH_FILE_PERMISSIONS();
        QTemporaryDir dir;
        QFile missing(dir.filePath(QStringLiteral("missing.qoe")));
        QVERIFY(!missing.open(QIODevice::ReadOnly));
        QCOMPARE(FileErrorOf(missing), int(FileError::FileNotFound));
        // The system reports ENOENT for a missing folder just as for a missing file, and
        // errnoMapping turns that into 53. FileErrorOf must therefore tell the two apart by more
        // than the error number.
        QFile noFolder(dir.filePath(QStringLiteral("none/missing.qoe")));
        QVERIFY(!noFolder.open(QIODevice::ReadOnly));
        QCOMPARE(FileErrorOf(noFolder), int(FileError::PathNotFound));
        const QString locked = dir.filePath(QStringLiteral("locked.qoe"));
        touch(locked);
        // The owner keeps only the right to write, so opening for reading is denied although the
        // file exists.
        QFile::setPermissions(locked, QFileDevice::WriteOwner);
        QFile denied(locked);
        QVERIFY(!denied.open(QIODevice::ReadOnly));
        QCOMPARE(FileErrorOf(denied), int(FileError::PermissionDenied));
    }
};

QTEST_GUILESS_MAIN(TestFiles)
#include "tst_files.moc"
