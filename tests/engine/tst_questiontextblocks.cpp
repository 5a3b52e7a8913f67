/*
 * Checks that a questionnaire written to disk and loaded back gives the expected answer and
 * message texts. The set-up slot builds a sample, saves it in a temporary folder and loads it into
 * one member. The test slots then read from that shared object, each through a reader of its own,
 * and rely on it staying as it was loaded.
 */
#include "engine/QuestionTextBlocks.h"

#include "core/AppFolders.h"
#include "core/Questionnaire.h"
#include "core/QuestionnaireDataFile.h"
#include "core/TextControlHelpers.h"

#include "support/QuestionnaireBuilder.h"
#include "support/ScriptedMessageService.h"
#include "support/TestEnvironment.h"

#include <QTemporaryDir>
#include <QTest>

// The engine's text reader on the question text files of a loaded questionnaire.
class TestQuestionTextBlocks : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    Questionnaire m_loaded;

private slots:
    // Qt Test runs this slot once before the others and skips them if a check in it fails.
    void initTestCase()
    {
        prepareTestEnvironment();
        QVERIFY(m_dir.isValid());
        QVERIFY(EnsureTempFolder());
        QuestionnaireBuilder builder;
        builder.questionnaire = QuestionnaireBuilder::sampleQuestionnaire();
        builder.textBlocks = QuestionnaireBuilder::sampleTextBlocks(builder.questionnaire);
        const QString path = m_dir.filePath(QStringLiteral("qofile.qop"));
        QVERIFY(builder.writeTo(path));
        ScriptedMessages messages;
        QVERIFY(LoadQuestionnaireData(path, m_loaded));
    }

    void answerBlocks()
    {
        QuestionTextBlocks texts(m_loaded);
        QCOMPARE(texts.answerBlockPlainText(1, 1), QStringLiteral("Risposta 1 della domanda 1"));
        QCOMPARE(texts.answerBlockPlainText(3, 3), QStringLiteral("Risposta 3 della domanda 3"));
    }

    void messageBlocksAreRichText()
    {
        QuestionTextBlocks texts(m_loaded);
        const QString rtf = texts.messageBlock(3, 4);
        QVERIFY(rtf.startsWith(QLatin1String("{\\rtf")));
        QCOMPARE(RtfToPlainText(rtf), QStringLiteral("Sbagliato"));
        QVERIFY(texts.hasVisibleText(rtf));
        // Block 6 of the same question is the opposite case: its text shows nothing.
        QVERIFY(!texts.hasVisibleText(texts.messageBlock(3, 6)));
    }

    void questionsOutsideTheTableReadNothing()
    {
        ScriptedMessages messages;
        QuestionTextBlocks texts(m_loaded);
        // Valid question numbers run from 1 to QuestionCount, so 0 and QuestionCount + 1 are the
        // nearest ones outside. They give an empty string and no message.
        QCOMPARE(texts.answerBlockPlainText(0, 1), QString());
        QCOMPARE(texts.answerBlockPlainText(m_loaded.QuestionCount + 1, 1), QString());
        QCOMPARE(texts.messageBlock(-3, 1), QString());
        QVERIFY(messages->shown.isEmpty());
    }
};

QTEST_MAIN(TestQuestionTextBlocks)
#include "tst_questiontextblocks.moc"
