/*
 * Builds small archives, good and bad, and checks what the validation answers, which message it
 * shows, how often it beeps and what it leaves on disk. A row names a fixture, make writes it to a
 * temporary folder, and the validation then runs with a scripted message service in place of real
 * boxes. Validation uses the application's working folder, so that folder must exist before the
 * first row.
 */
#include "Platform/ZipArchive.h"
#include "core/AppFolders.h"
#include "core/QuestionnaireArchive.h"
#include "core/WebAddresses.h"
#include "support/QrlBuilder.h"
#include "support/ScriptedMessageService.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// True only if the file opened and every byte was accepted; a failed write returns -1 and so never
// equals the size.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The ways an archive can be built. The version isn't among them: it is a separate column, so Good
// also serves for the rows with a wrong version number.
enum class Fixture {
    Good,
    NotZip,
    WrongPassword,
    OneEntry,
    IniNamedAfterArchive,
    Parent,
    Absolute,
    Link,
    Huge
};

} // namespace

// Needed for the test table to hold Fixture as a column type. It stands outside the unnamed
// namespace because the macro specializes a Qt template.
Q_DECLARE_METATYPE(Fixture)

class TestArchiveValidation : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    // Writes the archive and returns its path, or an empty string if writing failed, so the caller
    // can tell a broken fixture from a refused archive. All archives share one folder, so two rows
    // with the same name would overwrite each other's file.
    QString make(Fixture fixture, const QString &name, std::optional<QString> version)
    {
        const QString path = m_dir.filePath(name);
        QrlBuilder builder;
        builder.fileVersion(version);
        // A Unix file mode in the upper 16 bits, where ZIP keeps it: 0100644 is a regular file
        // that its owner can write and others can read.
        const quint32 file = 0100644u << 16;
        // Puts two ordinary entries, the ini and the data, ahead of the bad one, so the archive
        // has the usual content and differs by the third entry. It writes the entries raw because
        // names, modes and sizes like these have to be set by hand.
        auto raw = [&](RawZipEntry bad) {
            return writeFile(path,
                             rawZip({{"qofile.ini", builder.iniBytes(), std::nullopt, 0x031e, file},
                                     {"qofile.qoe", "data", std::nullopt, 0x031e, file},
                                     bad}));
        };
        bool ok = false;
        switch (fixture) {
        case Fixture::Good:
            ok = builder.write(path);
            break;
        case Fixture::NotZip:
            ok = writeFile(path, "PK but not really an archive");
            break;
        case Fixture::WrongPassword:
            ok = builder.password(QStringLiteral("SomethingElse1")).write(path);
            break;
        case Fixture::OneEntry:
            // Uses the right password, so what sets this archive apart is that it holds the ini
            // alone.
            ok = writeZip(path, {{QStringLiteral("qofile.ini"), builder.iniBytes()}},
                          ArchivePassword());
            break;
        case Fixture::IniNamedAfterArchive:
            ok = builder.iniEntryName(QStringLiteral("test.ini")).write(path);
            break;
        case Fixture::Parent:
            ok = raw({"../x", "evil", std::nullopt, 0x031e, file});
            break;
        case Fixture::Absolute:
            ok = raw({"/etc/x", "evil", std::nullopt, 0x031e, file});
            break;
        case Fixture::Link:
            // Mode 0120777 marks a symbolic link, and the data of such an entry is the path it
            // points to.
            ok = raw({"link", "/etc/passwd", std::nullopt, 0x031e, 0120777u << 16});
            break;
        case Fixture::Huge:
            // Holds one byte but declares 4,294,967,280, which is 16 short of 4 GiB. The refusal
            // has to rest on the declared size.
            ok = raw({"big.avi", "x", 0xFFFFFFF0u, 0x031e, file});
            break;
        }
        return ok ? path : QString();
    }

private slots:
    void initTestCase()
    {
        prepareTestEnvironment();
        // The working folder must exist before validate lists its files for the comparison.
        QVERIFY(EnsureTempFolder());
    }

    void validate_data()
    {
        QTest::addColumn<Fixture>("fixture");
        QTest::addColumn<QString>("name");
        QTest::addColumn<std::optional<QString>>("version");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("message"); // %1 is the path; empty: no message
        QTest::addColumn<int>("beeps");

        // The messages are spelled out in full, with %1 left for the path that is known only once
        // the archive is written. In the rows below, an archive that can't be used as such beeps
        // once, while one refused for its version shows its message without a beep.
        const QString notValid = QStringLiteral(
            "Impossibile continuare: il file %1 non è un questionario valido di Quorilo.");
        const QString older = QStringLiteral(
            "Impossibile continuare: il file %1 è stato creato con una versione "
            "precedente di Quorilo Editor. Convertirlo nel nuovo formato e riprovare.");
        const QString newer
            = QStringLiteral("Impossibile continuare: il file %1 è stato creato con una versione "
                             "successiva di Quorilo Editor. Consultare il sito ")
            + ProductSiteAddress()
            + QStringLiteral(" per verificare la disponibilità di un aggiornamento.");
        const QString noVersion = QStringLiteral(
            "Impossibile continuare: il file %1 non contiene nessun numero di versione.");
        const std::optional<QString> v350 = QStringLiteral("350");

        QTest::newRow("good") << Fixture::Good << "Test.qrl" << v350 << true << QString() << 0;
        // The version is compared as a number, so a leading zero doesn't matter.
        QTest::newRow("0350 accepted")
            << Fixture::Good << "a.qrl" << std::optional<QString>(QStringLiteral("0350")) << true
            << QString() << 0;
        // Only the leading digits count: "350abc" is read as 350.
        QTest::newRow("350 with letters accepted")
            << Fixture::Good << "b.qrl" << std::optional<QString>(QStringLiteral("350abc")) << true
            << QString() << 0;
        QTest::newRow("not a zip")
            << Fixture::NotZip << "plain.qrl" << v350 << false << notValid << 1;
        // The same bytes as the row above with another extension: a .QoP file gets the advice to
        // compile it, whatever the case of the letters in this name.
        QTest::newRow("not compiled")
            << Fixture::NotZip << "Draft.QoP" << v350 << false
            << QStringLiteral(
                   "Impossibile continuare: il file %1 non è stato precedentemente compilato. "
                   "Per svolgere a video un questionario, è necessario compilarlo selezionando "
                   "in Quorilo Editor il comando File | Compila.")
            << 1;
        QTest::newRow("wrong password")
            << Fixture::WrongPassword << "w.qrl" << v350 << false << notValid << 1;
        QTest::newRow("one entry")
            << Fixture::OneEntry << "one.qrl" << v350 << false
            << QStringLiteral(
                   "Impossibile continuare: il file %1 non è un questionario valido di Quorilo "
                   "oppure il percorso specificato è a sola lettura.")
            << 1;
        // An ini named after the archive, test.ini in test.qrl, doesn't stand in for qofile.ini.
        // The archive is then treated like one without a version.
        QTest::newRow("no qofile.ini")
            << Fixture::IniNamedAfterArchive << "test.qrl" << v350 << false << noVersion << 0;
        QTest::newRow("version missing")
            << Fixture::Good << "m.qrl" << std::optional<QString>() << false << noVersion << 0;
        // A version of 0 gets the same message as a missing one, not the one for older files.
        QTest::newRow("version 0")
            << Fixture::Good << "z.qrl" << std::optional<QString>(QStringLiteral("0")) << false
            << noVersion << 0;
        // This row and the next sit on either side of 350: 349 is too old and 351 too new, each
        // with its own advice.
        QTest::newRow("version 349")
            << Fixture::Good << "o.qrl" << std::optional<QString>(QStringLiteral("349")) << false
            << older << 0;
        QTest::newRow("version 351")
            << Fixture::Good << "n.qrl" << std::optional<QString>(QStringLiteral("351")) << false
            << newer << 0;
        // This entry and the next three would write outside the target folder, create a link or
        // claim a huge size. Each makes the whole archive invalid; the entry isn't just skipped.
        QTest::newRow("entry ../x") << Fixture::Parent << "p.qrl" << v350 << false << notValid << 1;
        QTest::newRow("entry /etc/x")
            << Fixture::Absolute << "abs.qrl" << v350 << false << notValid << 1;
        QTest::newRow("entry is a link")
            << Fixture::Link << "l.qrl" << v350 << false << notValid << 1;
        QTest::newRow("4 GB declared")
            << Fixture::Huge << "h.qrl" << v350 << false << notValid << 1;
    }
    void validate()
    {
        QFETCH(Fixture, fixture);
        QFETCH(QString, name);
        QFETCH(std::optional<QString>, version);
        QFETCH(bool, valid);
        QFETCH(QString, message);
        QFETCH(int, beeps);

        const QString path = make(fixture, name, version);
        QVERIFY(!path.isEmpty());
        // Taken after the archive is made and before validation, so the comparison at the end
        // shows only what validation itself left behind.
        const QStringList before = QDir(TempFolder()).entryList(QDir::Files);
        ScriptedMessages messages;
        ZipArchive zip;
        QCOMPARE(ValidateQuestionnaireArchive(zip, path, true), valid);
        // Compares the whole list, so a second message or an unexpected one on a valid archive
        // fails as well.
        QCOMPARE(messages->texts(),
                 message.isEmpty() ? QStringList() : QStringList(message.arg(path)));
        QCOMPARE(messages->beeps, beeps);
        for (const auto &shown : std::as_const(messages->shown))
            QCOMPARE(shown.request.icon, MessageIcon::Information);
        // Nothing is left behind, the ini with its passwords least of all.
        QCOMPARE(QDir(TempFolder()).entryList(QDir::Files), before);
        QVERIFY(!QFileInfo::exists(QDir(TempFolder()).filePath(QStringLiteral("qofile.ini"))));
        QVERIFY(!QFileInfo::exists(m_dir.filePath(QStringLiteral("x"))));
    }

    void silencedOnlyForTheFirstRefusals()
    {
        ScriptedMessages messages;
        ZipArchive zip;
        // The last argument, false, asks for silence. It suppresses both the message and the beep
        // for a file that isn't an archive and for one with too few entries.
        QVERIFY(!ValidateQuestionnaireArchive(
            zip, make(Fixture::NotZip, QStringLiteral("s.qrl"), QStringLiteral("350")), false));
        QVERIFY(!ValidateQuestionnaireArchive(
            zip, make(Fixture::OneEntry, QStringLiteral("s1.qrl"), QStringLiteral("350")), false));
        QVERIFY(messages->shown.isEmpty());
        QCOMPARE(messages->beeps, 0);
        // The archive itself is sound here and only its version is too new, so the message appears
        // in spite of the false argument.
        QVERIFY(!ValidateQuestionnaireArchive(
            zip, make(Fixture::Good, QStringLiteral("s2.qrl"), QStringLiteral("351")), false));
        QCOMPARE(messages->shown.size(), 1);
    }

    void anIniLeftInTheWorkingFolderIsReplaced()
    {
        const QString stale = QDir(TempFolder()).filePath(QStringLiteral("qofile.ini"));
        // Version 999 would be refused as too new, so the archive passes only if its own ini, with
        // 350, is the one that is read.
        QVERIFY(writeFile(stale, "[Questionnaire]\r\nFileVersion=999\r\n"));
        ScriptedMessages messages;
        ZipArchive zip;
        QVERIFY(ValidateQuestionnaireArchive(
            zip, make(Fixture::Good, QStringLiteral("r.qrl"), QStringLiteral("350")), true));
        QVERIFY(messages->shown.isEmpty());
        // The file that was there beforehand is gone too: validation removes the ini at this path
        // whoever put it there.
        QVERIFY(!QFileInfo::exists(stale));
    }
};

// No widgets are created, so the main function without a graphical application is enough.
QTEST_GUILESS_MAIN(TestArchiveValidation)
#include "tst_archivevalidation.moc"
