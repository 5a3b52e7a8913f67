// One question of each type, from a questionnaire written by the builder and loaded by the
// program's reader, shown by the engine, answered with the mouse and the keyboard, read back into
// its answer string and shown again: the stored answer puts the same controls back.

#include "SixTypes.h"

#include "core/AppFolders.h"
#include "core/Environment.h"
#include "core/QuestionnaireDataFile.h"

#include "support/TestEnvironment.h"

using namespace sixtypes;

class TestAnswerSixTypes : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        prepareTestEnvironment();
        ShowWelcomeWindow = false;
        QVERIFY(EnsureTempFolder()); // where the reader writes the question text files
    }

    void answeredAndShownAgain_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("answer");
        QTest::newRow("multiple choice with other text") << int(Choice) << QStringLiteral("101");
        QTest::newRow("open answer") << int(Open) << QStringLiteral("Roma\r\nEUR");
        QTest::newRow("true/false by box and by text") << int(TrueFalse) << QStringLiteral("12");
        QTest::newRow("matching") << int(Matching) << QStringLiteral("0403");
        QTest::newRow("cloze, two gaps") << int(Cloze) << QStringLiteral("Roma\tDante");
        QTest::newRow("image, two markers, one dragged") << int(Image) << QStringLiteral("11");
    }
    void answeredAndShownAgain()
    {
        QFETCH(int, position);
        QFETCH(QString, answer);
        ScriptedMessages messages;
        messages->inputs << std::optional<QString>(QStringLiteral("Un gatto"));
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("qofile.qop"));
        QVERIFY(sixTypes(folder.path()).writeTo(path));
        Questionnaire loaded;
        QVERIFY2(LoadQuestionnaireData(path, loaded), qPrintable(messages->texts().join(u'|')));
        AnswerTestRun test(loaded);
        test.show(position);
        QuestionFrm *w = test.window;
        answerQuestion(test, position, *messages);
        if (QTest::currentTestFailed())
            return;
        test.collect(position);
        QCOMPARE(test.state(position).Answer, answer);
        const AnswerSnapshot answered = w->answerSnapshot();
        // Shown again, the stored answer comes back into the same controls, and the typed
        // "other" text is not asked again.
        test.show(position);
        QCOMPARE(w->answerSnapshot(), answered);
        QCOMPARE(messages->inputsShown.size(), position == Choice ? 1 : 0);
        test.collect(position);
        QCOMPARE(test.state(position).Answer, answer);
    }
};

QTEST_MAIN(TestAnswerSixTypes)
#include "tst_answersixtypes.moc"
