/*
 * Builds questionnaire archives, extracts them into the working folder and checks the returned
 * path, the messages raised and the files left behind. A test writes its archive into m_dir with
 * QrlBuilder or rawZip, sets up the scripted messages and, in most tests, the protection pages,
 * then calls ExtractQuestionnaire. The working folder, AppZip(), AppStatusBar() and the stored
 * settings outlive a single test. init() therefore empties the folder and resets the overwrite
 * question before each run, and tests that change the status bar or a setting undo it with a scope
 * guard.
 */
#include "Platform/ZipArchive.h"
#include "core/AppFolders.h"
#include "core/PlayerSettings.h"
#include "core/QuestionnaireArchive.h"
#include "core/StatusBar.h"
#include "support/QrlBuilder.h"
#include "support/ScriptedMessageService.h"
#include "support/ScriptedProtectionPages.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Hidden files are listed too, so a leftover whose name starts with a dot also fails the checks
// for an empty folder. Subfolders are not listed.
QStringList tempFiles()
{
    return QDir(TempFolder()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

QString inTemp(const QString &name)
{
    return QDir(TempFolder()).filePath(name);
}

// A status band that records every value written to its first bar.
class RecordedBand final : public StatusBandTarget
{
public:
    void setValue(int bar, int value) override
    {
        // Values for other bars are dropped, because they would break the check that the recorded
        // percentages rise steadily.
        if (bar == 0)
            values.append(value);
    }
    int value(int bar) const override { return bar == 0 && !values.isEmpty() ? values.last() : 0; }
    void setCaption(int, const QString &) override { }
    QString caption(int) const override { return {}; }
    void setColours(int, const QColor &, const QColor &) override { }
    QColor startColour(int) const override { return {}; }
    QColor endColour(int) const override { return {}; }
    void repaint() override { ++repaints; }

    QList<int> values;
    int repaints = 0;
};

} // namespace

class TestQuestionnaireExtraction : public QObject
{
    Q_OBJECT

private:
    // Lives as long as the test object and is separate from the working folder, so init() does not
    // touch the archives written here.
    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        // A failed check in initTestCase() makes Qt Test skip every test function, so none runs
        // without a working folder.
        prepareTestEnvironment();
        QVERIFY(EnsureTempFolder());
    }
    void init()
    {
        // Qt Test calls init() before each data row as well as each plain test. The names are
        // collected before the first removal, so deleting does not disturb the loop.
        for (const QString &name : tempFiles())
            QFile::remove(inTemp(name));
        // overwriteQuestionCancelStopsSilently() relies on this handler to turn a name clash into
        // a scripted message.
        AppZip().setOverwriteQuestion(&ZipArchive::askOverwrite);
    }

    void dataEntry_data()
    {
        QTest::addColumn<QString>("archiveName");
        QTest::addColumn<QString>("dataEntry");
        QTest::addColumn<QString>("result"); // in the working folder; empty: refused
        QTest::newRow("qofile.qoe") << "Math.qrl"
                                    << "qofile.qoe"
                                    << "qofile.qop";
        // The result is lower case although the entry is not: Test.qoe in the archive becomes
        // test.qop in the working folder.
        QTest::newRow("named after the archive") << "Test.qrl"
                                                 << "Test.qoe"
                                                 << "test.qop";
        // Dropping the last three letters of Test.quest leaves Test.qu, and adding qoe gives the
        // entry name Test.quqoe. Cutting at the dot would look for Test.qoe and miss it.
        QTest::newRow("four-letter extension cut by three") << "Test.quest"
                                                            << "Test.quqoe"
                                                            << "test.quqop";
        // Neither the fixed name qofile.qoe nor Other.qoe, the name derived from the archive, so
        // the extraction has no data file to return.
        QTest::newRow("neither") << "Other.qrl"
                                 << "something.qoe"
                                 << "";
    }
    void dataEntry()
    {
        QFETCH(QString, archiveName);
        QFETCH(QString, dataEntry);
        QFETCH(QString, result);
        const QString archive = m_dir.filePath(archiveName);
        QVERIFY(QrlBuilder()
                    .addUser({})
                    .dataFile("DATA", dataEntry)
                    .addFile(QStringLiteral("Intro.WAV"), "RIFF")
                    .write(archive));
        ScriptedMessages messages;
        ScriptedProtection pages;
        const QString path = ExtractQuestionnaire(archive);
        // An empty result column expects an empty path; otherwise the full path inside the working
        // folder is compared.
        QCOMPARE(path, result.isEmpty() ? QString() : inTemp(result));
        if (result.isEmpty()) {
            QCOMPARE(messages->texts(),
                     QStringList(QStringLiteral(
                         "Impossibile trovare il file del questionario. Probabilmente il file .QRL "
                         "è stato rinominato. Assegnare al file il nome originale e riprovare.")));
        } else {
            QVERIFY(messages->shown.isEmpty());
            QFile data(path);
            QVERIFY(data.open(QIODevice::ReadOnly));
            QCOMPARE(data.readAll(), QByteArray("DATA"));
            // The entry was stored as Intro.WAV. On a case-sensitive file system this name exists
            // only if the extraction lowered it.
            QVERIFY(QFileInfo::exists(inTemp(QStringLiteral("intro.wav"))));
        }
        // Checked for accepted and refused archives alike: the file with the user lines must not
        // stay in the working folder.
        QVERIFY(!QFileInfo::exists(inTemp(QStringLiteral("qofile.ini"))));
    }

    void refusedAccessStops()
    {
        const QString archive = m_dir.filePath(QStringLiteral("Locked.qrl"));
        QVERIFY(QrlBuilder().addUser({QStringLiteral("a"), QStringLiteral("b")}).write(archive));
        ScriptedMessages messages;
        ScriptedProtection pages;
        // A single cancel press is scripted, and the check below expects exactly one page, so
        // cancelling must not bring the question up again.
        pages->presses = {ProtectionPress::cancel()};
        QCOMPARE(ExtractQuestionnaire(archive), QString());
        QCOMPARE(pages->shown.size(), 1);
        // The user's own cancel is no error, so no message may follow it.
        QVERIFY(messages->shown.isEmpty());
        QVERIFY(!QFileInfo::exists(inTemp(QStringLiteral("qofile.ini"))));
    }

    void unsafeArchiveExtractsNothing()
    {
        const QString archive = m_dir.filePath(QStringLiteral("Evil.qrl"));
        // A ZIP entry keeps its Unix mode in the upper 16 bits of the external attributes, hence
        // the shift by 16.
        const quint32 file = 0100644u << 16;
        QFile out(archive);
        QVERIFY(out.open(QIODevice::WriteOnly));
        // The entry that climbs out of the folder comes last. An extraction that checked each
        // entry only when its turn came would already have written the two before it, which the
        // empty-folder check below would catch.
        out.write(
            rawZip({{"qofile.ini", QrlBuilder().addUser({}).iniBytes(), std::nullopt, 0x031e, file},
                    {"qofile.qoe", "data", std::nullopt, 0x031e, file},
                    {"../escape.txt", "x", std::nullopt, 0x031e, file}}));
        // Closing flushes the buffered bytes, so the extraction reads a complete archive.
        out.close();
        ScriptedMessages messages;
        QCOMPARE(ExtractQuestionnaire(archive), QString());
        // The call to arg() binds to the last literal only, so a percent sign in the archive path
        // is not treated as a place marker.
        QCOMPARE(
            messages->texts(),
            QStringList(QStringLiteral("Si è verificato un errore durante la creazione del file ")
                        + archive
                        + QStringLiteral(". Il disco potrebbe essere pieno oppure di sola lettura. "
                                         "Codice di errore: %1.")
                              .arg(ZipResult::UnsafeEntry)));
        QVERIFY(tempFiles().isEmpty());
        QVERIFY(!QFileInfo::exists(QDir(TempFolder()).filePath(QStringLiteral("../escape.txt"))));
    }

    void overwriteQuestionCancelStopsSilently()
    {
        const QString archive = m_dir.filePath(QStringLiteral("Twice.qrl"));
        // Without their folders and in lower case both entries become pic.png, so the second one
        // meets the file written by the first.
        QVERIFY(QrlBuilder()
                    .addUser({})
                    .addFile(QStringLiteral("a/Pic.png"), "1")
                    .addFile(QStringLiteral("b/pic.PNG"), "2")
                    .write(archive));
        ScriptedMessages messages;
        messages->answers.enqueue(MessageAnswer::Cancel);
        QCOMPARE(ExtractQuestionnaire(archive), QString());
        QCOMPARE(
            messages->texts(),
            QStringList(QStringLiteral("Il file pic.png è già esistente. Vuoi sovrascriverlo?")));
        QCOMPARE(messages->shown.first().request.buttons, MessageButtons::YesNoCancel);
        // Cancelling also removes the pic.png that had been extracted before the question came up.
        QVERIFY(tempFiles().isEmpty());
    }

    void largeExtractionShowsItsProgress_data()
    {
        QTest::addColumn<int>("mediaBytes");
        QTest::addColumn<bool>("shown");
        // The two rows lie well on either side of the size at which progress appears; the exact
        // limit is not tested.
        QTest::newRow("large") << 12 * 1024 * 1024 << true;
        QTest::newRow("small") << 100000 << false;
    }
    void largeExtractionShowsItsProgress()
    {
        QFETCH(int, mediaBytes);
        QFETCH(bool, shown);
        const QString archive = m_dir.filePath(QStringLiteral("Film.qrl"));
        QVERIFY(QrlBuilder()
                    .addUser({})
                    .addFile(QStringLiteral("film.mpg"), QByteArray(mediaBytes, 'f'))
                    .write(archive));
        RecordedBand band;
        AppStatusBar().setTarget(&band);
        // Declared after band and so destroyed before it: the status bar lets go of the pointer
        // while band still exists, even when a failed check returns early.
        const auto restore = qScopeGuard([] { AppStatusBar().setTarget(nullptr); });
        ScriptedMessages messages;
        ScriptedProtection pages;
        QVERIFY(!ExtractQuestionnaire(archive).isEmpty());
        if (!shown) {
            QCOMPARE(band.values, QList<int>());
            return;
        }
        // Whole percents, rising to 100, and the band empty again afterwards.
        QVERIFY2(band.values.size() > 10, qPrintable(QString::number(band.values.size())));
        // The size check above guarantees more than ten values, so last() and the index size() - 2
        // are valid.
        QCOMPARE(band.values.last(), 0);
        QCOMPARE(band.values.at(band.values.size() - 2), 100);
        // Stops before the closing 0. The strict comparison also refuses a percentage that is
        // written twice in a row.
        for (qsizetype i = 1; i < band.values.size() - 1; ++i)
            QVERIFY(band.values.at(i) > band.values.at(i - 1));
        // One repaint for each recorded value, including the final 0.
        QCOMPARE(band.repaints, band.values.size());
    }

    void ceilingSettingRefusesAnArchiveDeclaringMore()
    {
        const QString archive = m_dir.filePath(QStringLiteral("Zeros.qrl"));
        QVERIFY(QrlBuilder()
                    .addUser({})
                    .addFile(QStringLiteral("zeros.bin"), QByteArray(3 * 1024 * 1024, '\0'))
                    .write(archive));
        // The entry holds 3 * 1024 * 1024 bytes, which is above a ceiling of 2 MB.
        SaveRegistrySetting(EnvironmentSection(), QStringLiteral("MaxArchiveContentMB"),
                            QStringLiteral("2"));
        // The guard clears the setting even when a check fails and returns early; otherwise the
        // low ceiling would reach the following tests.
        const auto restore = qScopeGuard([] {
            SaveRegistrySetting(EnvironmentSection(), QStringLiteral("MaxArchiveContentMB"), {});
        });
        ScriptedMessages messages;
        QVERIFY(!ValidateQuestionnaireArchive(AppZip(), archive, true));
        QCOMPARE(messages->texts(),
                 QStringList(QStringLiteral("Impossibile continuare: il file ") + archive
                             + QStringLiteral(" non è un questionario valido di Quorilo.")));
        // The extraction must enforce the ceiling itself, since it can be called without the
        // validation before it.
        QCOMPARE(ExtractQuestionnaire(archive), QString());
        // The list still holds the validation's message, so only the last one belongs to the
        // extraction.
        QVERIFY(messages->texts().last().endsWith(
            QStringLiteral("Codice di errore: %1.").arg(ZipResult::UnsafeEntry)));
        QVERIFY(tempFiles().isEmpty());
    }

    // The open command checks an archive's contents once, while extracting it: a damaged media
    // entry passes the validation and is refused by the extraction, with the validation's own
    // message, and nothing of it is left.
    void damagedEntryIsRefusedByTheExtraction()
    {
        const QString archive = m_dir.filePath(QStringLiteral("Damaged.qrl"));
        QByteArray media(400000, Qt::Uninitialized);
        // 400000 / 4 = 100000 values fill the buffer completely, so its size must stay a multiple
        // of 4. The fixed seed gives the same bytes on each run, and since random data hardly
        // compresses, film.mpg takes up nearly the whole archive.
        QRandomGenerator(15).fillRange(reinterpret_cast<quint32 *>(media.data()), media.size() / 4);
        QVERIFY(QrlBuilder().addUser({}).addFile(QStringLiteral("film.mpg"), media).write(archive));
        QFile file(archive);
        QVERIFY(file.open(QIODevice::ReadWrite));
        // The middle of the archive falls inside the film's data, away from the directory at the
        // end of the ZIP file, which the validation needs intact.
        QVERIFY(file.seek(file.size() / 2));
        const char byte = file.read(1).at(0);
        // Reading moved the position on by one, so it is set back to overwrite the same byte.
        QVERIFY(file.seek(file.size() / 2));
        // XOR with a value other than zero changes the byte whatever it was.
        file.write(QByteArray(1, char(byte ^ 0x5A)));
        file.close();

        ScriptedMessages messages;
        ScriptedProtection pages;
        QVERIFY(ValidateQuestionnaireArchive(AppZip(), archive, true));
        QCOMPARE(messages->texts(), QStringList());
        QCOMPARE(ExtractQuestionnaire(archive), QString());
        QCOMPARE(messages->texts(),
                 QStringList(QStringLiteral("Impossibile continuare: il file ") + archive
                             + QStringLiteral(" non è un questionario valido di Quorilo.")));
        QCOMPARE(messages->beeps, 1);
        QVERIFY(tempFiles().isEmpty());
    }
};

// Runs with a QCoreApplication and no window system. The .moc include below is needed because the
// Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestQuestionnaireExtraction)
#include "tst_questionnaireextraction.moc"
