/*
 * Takes the built sample through the full opening sequence: validation, extraction, loading and
 * resolving media paths. The order matters, since the extraction returns the data file that is
 * loaded and leaves in the working folder the media that the last step looks up. The expected
 * counts and names describe the sample's content, so a change to the sample has to be matched
 * here.
 */
#include "Platform/ZipArchive.h"
#include "core/AppFolders.h"
#include "core/MediaPaths.h"
#include "core/Questionnaire.h"
#include "core/QuestionnaireArchive.h"
#include "core/QuestionnaireDataFile.h"
#include "support/ScriptedMessageService.h"
#include "support/ScriptedProtectionPages.h"
#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// The sample questionnaire the build writes opens like any questionnaire: it passes validation,
// extraction and the access rules without a window, loads, and finds its media.
class TestSampleQuestionnaire : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        prepareTestEnvironment();
        QVERIFY(EnsureTempFolder());
        // The open command empties the working folder before it extracts.
        const QDir temp(TempFolder());
        for (const QString &name : temp.entryList(QDir::Files))
            QFile::remove(temp.filePath(name));
    }

    void opens()
    {
        // Resolved from the program's own folder, so the test does not depend on the current
        // directory.
        const QString sample = QDir(QCoreApplication::applicationDirPath())
                                   .filePath(QStringLiteral("../samples/esempio.qrl"));
        QVERIFY2(QFileInfo::exists(sample), "the build writes samples/esempio.qrl");
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("esempio.qrl"));
        // Works on a copy, so that opening it cannot alter the file the build wrote.
        QVERIFY(QFile::copy(sample, file));

        ScriptedMessages messages;
        ScriptedProtection pages;
        ZipArchive zip;
        QVERIFY(ValidateQuestionnaireArchive(zip, file, true));
        const QString data = ExtractQuestionnaire(file);
        QCOMPARE(data, QDir(TempFolder()).filePath(QStringLiteral("qofile.qop")));
        QVERIFY(pages->shown.isEmpty());

        Questionnaire q;
        q.QuestionnairePath = file;
        QVERIFY(LoadQuestionnaireData(data, q));
        QCOMPARE(int(q.QuestionCount), 6);
        // Questions are counted from 1, and question i has type i, so the sample shows each type
        // from 1 to 6 once.
        for (int i = 1; i <= 6; ++i)
            QCOMPARE(int(q.Questions[i].QuestionType), i);
        QCOMPARE(q.ScoreScales.size(), 2);
        QCOMPARE(q.EvaluationRanges.upper2(), 1);
        QVERIFY(q.QuestionnaireTimer.Limit > 0);
        QCOMPARE(q.Questions[1].Hints.upper(), 1);
        QCOMPARE(AppQuestionnaire().data().CompilationCode, QStringLiteral("ESEMPIO-0001"));

        ResolveMediaPaths(file, q);
        // Checked last, so it covers messages from all the steps above and prints them on failure.
        QVERIFY2(messages->shown.isEmpty(), qPrintable(messages->texts().join(QLatin1Char('\n'))));
        // QFileInfo gives size 0 for a missing file, so this also proves that the media file was
        // found.
        QVERIFY(QFileInfo(q.Questions[2].Objects[0].FileName).size() > 1000);
        QVERIFY(q.Questions[6].TypeData.contains(
            QDir(TempFolder()).filePath(QStringLiteral("mappa.png"))));
    }
};

QTEST_GUILESS_MAIN(TestSampleQuestionnaire)
#include "tst_samplequestionnaire.moc"
