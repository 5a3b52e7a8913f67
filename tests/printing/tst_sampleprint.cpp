#include <QtTest>

#include "Platform/PageDocument.h"
#include "Platform/ZipArchive.h"
#include "core/AppFolders.h"
#include "core/MediaPaths.h"
#include "core/Questionnaire.h"
#include "core/QuestionnaireArchive.h"
#include "core/QuestionnaireDataFile.h"
#include "core/StatusBar.h"
#include "engine/RandomSource.h"
#include "engine/RunState.h"
#include "printing/PrintJob.h"
#include "support/ScriptedMessageService.h"
#include "support/ScriptedProtectionPages.h"
#include "support/TestEnvironment.h"

#include <QTemporaryDir>

// The bundled sample questionnaire's printed copy, opened as the program opens it: its picture
// question prints the map itself, not an empty box in its place.
class tst_SamplePrint : public QObject
{
    Q_OBJECT

private slots:
    // Opened once: a second open would find its files already extracted and ask.
    void initTestCase()
    {
        prepareTestEnvironment();
        QVERIFY(EnsureTempFolder());
        // The open empties the working folder before it extracts.
        const QDir temp(TempFolder());
        for (const QString &name : temp.entryList(QDir::Files))
            QFile::remove(temp.filePath(name));
        const QString sample = QDir(QCoreApplication::applicationDirPath())
                                   .filePath(QStringLiteral("../samples/esempio.qrl"));
        QVERIFY2(QFileInfo::exists(sample), "the build writes samples/esempio.qrl");
        const QString file = m_dir.filePath(QStringLiteral("esempio.qrl"));
        QVERIFY(QFile::copy(sample, file));
        ScriptedMessages messages;
        ScriptedProtection pages;
        ZipArchive zip;
        QVERIFY(ValidateQuestionnaireArchive(zip, file, true));
        const QString data = ExtractQuestionnaire(file);
        QVERIFY(!data.isEmpty());
        m_questionnaire.QuestionnairePath = file;
        QVERIFY(LoadQuestionnaireData(data, m_questionnaire));
        ResolveMediaPaths(file, m_questionnaire);
        QVERIFY2(messages->texts().isEmpty(), qPrintable(messages->texts().join(u'|')));
    }

    void thePictureQuestionPrintsItsPicture_data()
    {
        QTest::addColumn<bool>("solutions");
        QTest::newRow("questionnaire copy") << false;
        QTest::newRow("solutions copy") << true;
    }
    void thePictureQuestionPrintsItsPicture()
    {
        QFETCH(bool, solutions);
        ScriptedMessages messages;
        RunState run;
        StatusBar status;
        PageDocument doc;
        QList<qint16> selection = {-1};
        QCOMPARE(LayOutQuestionnaireDocument(doc, m_questionnaire, run, selection, solutions,
                                             randomSource(), status),
                 0);
        QVERIFY2(messages->texts().isEmpty(), qPrintable(messages->texts().join(u'|')));

        QList<PageOp> pictures;
        QList<QRect> rectangles;
        for (int page = 1; page <= doc.pageCount(); ++page) {
            for (const PageOp &op : doc.pageOps(page)) {
                if (op.kind == PageOp::Kind::Picture)
                    pictures << op;
                else if (op.kind == PageOp::Kind::Rectangle)
                    rectangles << op.bounds;
            }
        }
        // The map, 320 by 200 pixels: green north over yellow south.
        QCOMPARE(pictures.size(), 1);
        const QImage map = pictures.first().picture;
        QCOMPARE(map.size(), QSize(320, 200));
        QCOMPARE(QColor(map.pixel(30, 30)), QColor(170, 215, 150));
        QCOMPARE(QColor(map.pixel(30, 170)), QColor(235, 210, 140));
        // No empty frame around it, as a picture left unprinted would get.
        const QRect frame = pictures.first().bounds.adjusted(-15, -15, 15, 15);
        QVERIFY(!rectangles.contains(frame));
    }

private:
    QTemporaryDir m_dir;
    Questionnaire m_questionnaire;
};

QTEST_MAIN(tst_SamplePrint)
#include "tst_sampleprint.moc"
