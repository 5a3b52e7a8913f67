#include <QtTest>

#include <QTemporaryDir>

#include "Platform/RichTextDocument.h"
#include "core/Questionnaire.h"
#include "core/TextBlockFiles.h"
#include "core/TextControlHelpers.h"
#include "printing/TextBlocks.h"
#include "support/QuestionnaireBuilder.h"
#include "support/ScriptedMessageService.h"
#include "support/TestEnvironment.h"

Q_DECLARE_METATYPE(QuestionTextMode)

namespace {

QDir scratchDir()
{
    static QTemporaryDir dir;
    return QDir(dir.path());
}

QuestionRecord questionWithThreeAnswers(const QString &name, const QString &wording)
{
    QuestionRecord q;
    q.QuestionType = QuestionType::MultipleChoice;
    q.AnswerCount = 3;
    q.TextFile = writeTestFile(
        scratchDir().filePath(name),
        QuestionnaireBuilder::questionBlock(
            wording, {QStringLiteral("Prima"), QStringLiteral("Seconda"), QStringLiteral("Terza")},
            {QStringLiteral("Ulteriore uno"), QString(), QString(), QString(),
             QStringLiteral("Ulteriore cinque"), QStringLiteral("Ulteriore sei")}));
    return q;
}

QString directBlock(const QuestionRecord &q, QuestionTextMode mode, int block, bool rtf)
{
    RichTextDocument control;
    qint64 position = 0;
    return LoadQuestionTextBlock(control, q, mode, block, -1, position, rtf, false);
}

} // namespace

class tst_QuestionBlocks : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { prepareTestEnvironment(); }

    // During a layout the blocks come from what was read before, whichever was asked first; each
    // must be the very block a reading from the file's start answers.
    void keptBlocksAreTheBlocksAsked_data()
    {
        QTest::addColumn<QuestionTextMode>("mode");
        QTest::addColumn<int>("block");
        QTest::addColumn<bool>("rtf");
        QTest::addColumn<QString>("plain");
        QTest::newRow("wording") << QuestionTextMode::QuestionText << 0 << false
                                 << QStringLiteral("Quale?");
        QTest::newRow("wording, rich")
            << QuestionTextMode::QuestionText << 0 << true << QStringLiteral("Quale?");
        QTest::newRow("first answer")
            << QuestionTextMode::Answer << 1 << false << QStringLiteral("Prima");
        QTest::newRow("last answer, rich")
            << QuestionTextMode::Answer << 3 << true << QStringLiteral("Terza");
        QTest::newRow("further 1")
            << QuestionTextMode::Further << 1 << true << QStringLiteral("Ulteriore uno");
        QTest::newRow("further 2, empty") << QuestionTextMode::Further << 2 << false << QString();
        QTest::newRow("further 6")
            << QuestionTextMode::Further << 6 << false << QStringLiteral("Ulteriore sei");
        // Outside the answers or the six further blocks the walk reads to the file's last block.
        QTest::newRow("answer past the answers")
            << QuestionTextMode::Answer << 4 << false << QStringLiteral("Ulteriore sei");
        QTest::newRow("further 7")
            << QuestionTextMode::Further << 7 << false << QStringLiteral("Ulteriore sei");
    }

    void keptBlocksAreTheBlocksAsked()
    {
        QFETCH(QuestionTextMode, mode);
        QFETCH(int, block);
        QFETCH(bool, rtf);
        QFETCH(QString, plain);
        ScriptedMessages messages;
        const QuestionRecord q
            = questionWithThreeAnswers(QStringLiteral("kept.tex"), QStringLiteral("Quale?"));
        const QString direct = directBlock(q, mode, block, rtf);
        QCOMPARE(rtf ? RtfToPlainText(direct) : direct, plain);

        const KeptQuestionBlocks keeping;
        // Blocks before and after the one asked are read first, in the order a layout asks.
        PrintedQuestionBlock(q, QuestionTextMode::Further, 1, true);
        PrintedQuestionBlock(q, QuestionTextMode::QuestionText, 0, false);
        PrintedQuestionBlock(q, QuestionTextMode::Answer, 2, true);
        QCOMPARE(PrintedQuestionBlock(q, mode, block, rtf), direct);
        QCOMPARE(PrintedQuestionBlock(q, QuestionTextMode::Further, 5, false),
                 QStringLiteral("Ulteriore cinque"));
        QCOMPARE(PrintedQuestionBlock(q, mode, block, rtf), direct);
        QVERIFY2(messages->shown.isEmpty(), qPrintable(messages->texts().join(u'\n')));
    }

    // Two questions of their own files in turn, and a file written again between two layouts.
    void eachFileAndEachLayoutReadsItsOwnText()
    {
        const QuestionRecord first
            = questionWithThreeAnswers(QStringLiteral("first.tex"), QStringLiteral("Uno?"));
        QuestionRecord second
            = questionWithThreeAnswers(QStringLiteral("second.tex"), QStringLiteral("Due?"));
        {
            const KeptQuestionBlocks keeping;
            QCOMPARE(PrintedQuestionBlock(first, QuestionTextMode::QuestionText, 0, false),
                     QStringLiteral("Uno?"));
            QCOMPARE(PrintedQuestionBlock(second, QuestionTextMode::QuestionText, 0, false),
                     QStringLiteral("Due?"));
            QCOMPARE(PrintedQuestionBlock(first, QuestionTextMode::Answer, 2, false),
                     QStringLiteral("Seconda"));
            QCOMPARE(PrintedQuestionBlock(second, QuestionTextMode::Answer, 1, false),
                     QStringLiteral("Prima"));
        }
        second = questionWithThreeAnswers(QStringLiteral("second.tex"), QStringLiteral("Nuova?"));
        QCOMPARE(PrintedQuestionBlock(second, QuestionTextMode::QuestionText, 0, false),
                 QStringLiteral("Nuova?"));
        // Outside a layout nothing is kept.
        second = questionWithThreeAnswers(QStringLiteral("second.tex"), QStringLiteral("Ancora?"));
        QCOMPARE(PrintedQuestionBlock(second, QuestionTextMode::QuestionText, 0, false),
                 QStringLiteral("Ancora?"));
        second = questionWithThreeAnswers(QStringLiteral("second.tex"), QStringLiteral("Nuova?"));
        const KeptQuestionBlocks keeping;
        QCOMPARE(PrintedQuestionBlock(second, QuestionTextMode::QuestionText, 0, false),
                 QStringLiteral("Nuova?"));
    }

    // A block that cannot be read is not kept as empty: every request reads and reports it, as
    // a reading from the file's start does.
    void unreadableBlockIsReportedAtEveryRequest()
    {
        ScriptedMessages messages;
        QuestionRecord q;
        q.AnswerCount = 1;
        q.TextFile = writeTestFile(scratchDir().filePath(QStringLiteral("short.tex")),
                                   QuestionnaireBuilder::storedDocument(
                                       QuestionnaireBuilder::rtfOf(QStringLiteral("Sola?"))));
        QCOMPARE(directBlock(q, QuestionTextMode::Answer, 1, false), QString());
        const qsizetype direct = messages->shown.size();
        QVERIFY(direct > 0);

        const KeptQuestionBlocks keeping;
        QCOMPARE(PrintedQuestionBlock(q, QuestionTextMode::QuestionText, 0, false),
                 QStringLiteral("Sola?"));
        QCOMPARE(messages->shown.size(), direct);
        QCOMPARE(PrintedQuestionBlock(q, QuestionTextMode::Answer, 1, false), QString());
        QCOMPARE(messages->shown.size(), 2 * direct);
        QCOMPARE(PrintedQuestionBlock(q, QuestionTextMode::Answer, 1, true), QString());
        QCOMPARE(messages->shown.size(), 3 * direct);
        QCOMPARE(PrintedQuestionBlock(q, QuestionTextMode::QuestionText, 0, false),
                 QStringLiteral("Sola?"));
    }
};

QTEST_MAIN(tst_QuestionBlocks)
#include "tst_questionblocks.moc"
