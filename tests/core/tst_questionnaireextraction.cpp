#include "Platform/ZipArchive.h"
#include "core/AppFolders.h"
#include "core/QuestionnaireArchive.h"
#include "support/QrlBuilder.h"
#include "support/ScriptedMessageService.h"
#include "support/ScriptedProtectionPages.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

QStringList tempFiles()
{
    return QDir(TempFolder()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

QString inTemp(const QString &name)
{
    return QDir(TempFolder()).filePath(name);
}

} // namespace

class TestQuestionnaireExtraction : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        prepareTestEnvironment();
        QVERIFY(EnsureTempFolder());
    }
    void init()
    {
        for (const QString &name : tempFiles())
            QFile::remove(inTemp(name));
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
        QTest::newRow("named after the archive") << "Test.qrl"
                                                 << "Test.qoe"
                                                 << "test.qop";
        QTest::newRow("four-letter extension cut by three") << "Test.quest"
                                                            << "Test.quqoe"
                                                            << "test.quqop";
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
            QVERIFY(QFileInfo::exists(inTemp(QStringLiteral("intro.wav"))));
        }
        QVERIFY(!QFileInfo::exists(inTemp(QStringLiteral("qofile.ini"))));
    }

    void refusedAccessStops()
    {
        const QString archive = m_dir.filePath(QStringLiteral("Locked.qrl"));
        QVERIFY(QrlBuilder().addUser({QStringLiteral("a"), QStringLiteral("b")}).write(archive));
        ScriptedMessages messages;
        ScriptedProtection pages;
        pages->presses = {ProtectionPress::cancel()};
        QCOMPARE(ExtractQuestionnaire(archive), QString());
        QCOMPARE(pages->shown.size(), 1);
        QVERIFY(messages->shown.isEmpty());
        QVERIFY(!QFileInfo::exists(inTemp(QStringLiteral("qofile.ini"))));
    }

    void unsafeArchiveExtractsNothing()
    {
        const QString archive = m_dir.filePath(QStringLiteral("Evil.qrl"));
        const quint32 file = 0100644u << 16;
        QFile out(archive);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(
            rawZip({{"qofile.ini", QrlBuilder().addUser({}).iniBytes(), std::nullopt, 0x031e, file},
                    {"qofile.qoe", "data", std::nullopt, 0x031e, file},
                    {"../escape.txt", "x", std::nullopt, 0x031e, file}}));
        out.close();
        ScriptedMessages messages;
        QCOMPARE(ExtractQuestionnaire(archive), QString());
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
        QVERIFY(tempFiles().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestQuestionnaireExtraction)
#include "tst_questionnaireextraction.moc"
