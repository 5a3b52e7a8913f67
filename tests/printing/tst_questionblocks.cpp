/*
 * Compares two ways of getting a question's stored text blocks for printing: a direct reading from
 * the start of the file, and PrintedQuestionBlock, which can reuse blocks already read during a
 * layout. A layout lasts as long as a KeptQuestionBlocks object lives, so its place in each test
 * decides what may be reused. Each test writes a small file of consecutive blocks (wording,
 * answers, six further blocks), fixes the expected result, then asks for blocks in chosen orders.
 * The tests share one scratch folder and, for background colours, the main scratch text control.
 */
#include <QtTest>

#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>

#include "Platform/RichTextDocument.h"
#include "core/Questionnaire.h"
#include "core/TextBlockFiles.h"
#include "core/TextControlHelpers.h"
#include "printing/TextBlocks.h"
#include "support/QuestionnaireBuilder.h"
#include "support/ScriptedMessageService.h"
#include "support/TestEnvironment.h"

// Lets the mode travel through QTest::addColumn and QFETCH, which carry values by their meta type;
// it must stand at global scope, before the first use in the class.
Q_DECLARE_METATYPE(QuestionTextMode)

namespace {

QDir scratchDir()
{
    // Created at the first call and kept until the program ends, so paths handed out earlier stay
    // valid. Writing the same file name twice replaces the earlier file.
    static QTemporaryDir dir;
    return QDir(dir.path());
}

QuestionRecord questionWithThreeAnswers(const QString &name, const QString &wording)
{
    QuestionRecord q;
    q.QuestionType = QuestionType::MultipleChoice;
    // Must agree with the three texts below: the place of the further blocks follows from it, and
    // the row asking for answer 4 relies on that number being out of range.
    q.AnswerCount = 3;
    q.TextFile = writeTestFile(
        scratchDir().filePath(name),
        QuestionnaireBuilder::questionBlock(
            wording, {QStringLiteral("Prima"), QStringLiteral("Seconda"), QStringLiteral("Terza")},
            {QStringLiteral("Ulteriore uno"), QString(), QString(), QString(),
             QStringLiteral("Ulteriore cinque"), QStringLiteral("Ulteriore sei")}));
    return q;
}

// The reference reading: a new control and a position of 0 on every call, so nothing from an
// earlier call can influence the result.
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
        // The four columns must match, in order and type, the values streamed into each row, and
        // in name the QFETCH calls of the test. The wording uses block 0, while answers and
        // further blocks count from 1.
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
        // Taken before the keeping object below exists, so the expected value comes from the file
        // alone.
        const QString direct = directBlock(q, mode, block, rtf);
        // The rich form carries RTF markup, so it is reduced to plain text before it meets the
        // expected wording.
        QCOMPARE(rtf ? RtfToPlainText(direct) : direct, plain);

        // Nothing is called on this object; its lifetime is what counts. It needs a name, because
        // an unnamed temporary would be destroyed at the end of the statement and the requests
        // below would run outside a layout.
        const KeptQuestionBlocks keeping;
        // Blocks before and after the one asked are read first, in the order a layout asks.
        PrintedQuestionBlock(q, QuestionTextMode::Further, 1, true);
        PrintedQuestionBlock(q, QuestionTextMode::QuestionText, 0, false);
        PrintedQuestionBlock(q, QuestionTextMode::Answer, 2, true);
        QCOMPARE(PrintedQuestionBlock(q, mode, block, rtf), direct);
        // A different block is asked between two requests for the same one, so the second answer
        // must survive a change of block and of text form.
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
            // Both files are asked in turn within one layout. If blocks were kept by mode and
            // number alone, the second request would answer "Uno?" instead of "Due?".
            const KeptQuestionBlocks keeping;
            QCOMPARE(PrintedQuestionBlock(first, QuestionTextMode::QuestionText, 0, false),
                     QStringLiteral("Uno?"));
            QCOMPARE(PrintedQuestionBlock(second, QuestionTextMode::QuestionText, 0, false),
                     QStringLiteral("Due?"));
            // Back to the first file after the second was read. The answers are the same in both
            // files, so here it is the block number that decides: 2 gives "Seconda", and 1 below
            // gives "Prima".
            QCOMPARE(PrintedQuestionBlock(first, QuestionTextMode::Answer, 2, false),
                     QStringLiteral("Seconda"));
            QCOMPARE(PrintedQuestionBlock(second, QuestionTextMode::Answer, 1, false),
                     QStringLiteral("Prima"));
        }
        // Same path, new wording, written after the inner scope has ended the layout. Text kept
        // beyond that scope would still answer "Due?".
        second = questionWithThreeAnswers(QStringLiteral("second.tex"), QStringLiteral("Nuova?"));
        QCOMPARE(PrintedQuestionBlock(second, QuestionTextMode::QuestionText, 0, false),
                 QStringLiteral("Nuova?"));
        // Outside a layout nothing is kept.
        second = questionWithThreeAnswers(QStringLiteral("second.tex"), QStringLiteral("Ancora?"));
        QCOMPARE(PrintedQuestionBlock(second, QuestionTextMode::QuestionText, 0, false),
                 QStringLiteral("Ancora?"));
        // The file is rewritten before the next layout begins, so that layout has to start from
        // the file's present text and not from "Ancora?", read just before.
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
        // One answer is declared, but the file written below holds the wording alone, so asking
        // for answer 1 runs past the end of the file.
        q.AnswerCount = 1;
        q.TextFile = writeTestFile(scratchDir().filePath(QStringLiteral("short.tex")),
                                   QuestionnaireBuilder::storedDocument(
                                       QuestionnaireBuilder::rtfOf(QStringLiteral("Sola?"))));
        QCOMPARE(directBlock(q, QuestionTextMode::Answer, 1, false), QString());
        // The number of messages one failed reading shows becomes the unit for the counts below.
        // If it is 1, the totals expected after the later requests are 1, 2 and 3.
        const qsizetype direct = messages->shown.size();
        // With a count of zero, the multiples compared below would hold even if no failure were
        // reported.
        QVERIFY(direct > 0);

        const KeptQuestionBlocks keeping;
        QCOMPARE(PrintedQuestionBlock(q, QuestionTextMode::QuestionText, 0, false),
                 QStringLiteral("Sola?"));
        // The wording can be read, so the total stays at what the direct reading left.
        QCOMPARE(messages->shown.size(), direct);
        QCOMPARE(PrintedQuestionBlock(q, QuestionTextMode::Answer, 1, false), QString());
        QCOMPARE(messages->shown.size(), 2 * direct);
        // The rich form is asked after the plain one failed; it too has to read again and report,
        // not reuse the earlier failure.
        QCOMPARE(PrintedQuestionBlock(q, QuestionTextMode::Answer, 1, true), QString());
        QCOMPARE(messages->shown.size(), 3 * direct);
        // The failed requests must not have spoilt the wording, which can still be read.
        QCOMPARE(PrintedQuestionBlock(q, QuestionTextMode::QuestionText, 0, false),
                 QStringLiteral("Sola?"));
    }

    // Blocks with a stored background colour, and one after the raw colour the editor writes
    // before some blocks: during a layout each is the block, and gives the control the colour, a
    // reading from the file gives.
    void blocksWithColoursAreReadAsFromTheFile()
    {
        ScriptedMessages messages;
        QuestionRecord q;
        q.QuestionType = QuestionType::MultipleChoice;
        q.AnswerCount = 2;
        // Leaving out the second argument stores a block without a background colour of its own,
        // as for "Prima" below.
        const auto stored = [](const QString &text, std::optional<qint32> background = {}) {
            return QuestionnaireBuilder::storedDocument(QuestionnaireBuilder::rtfOf(text),
                                                        background);
        };
        QByteArray file = stored(u"Colorata?"_qs, 0x0000FF) + stored(u"Prima"_qs);
        // These four bytes lie between two stored documents, so the second answer does not begin
        // where the first ends. A reader that took them for the start of the block would lose both
        // the text and the colour.
        file += QByteArray::fromHex("00ff0000"); // raw colour 0x0000FF00, little-endian
        file += stored(u"Dopo il colore"_qs);
        // All six further blocks must be present, even the five without text, to complete the
        // question's sequence of blocks.
        for (int j = 1; j <= 6; ++j)
            file += stored(j == 1 ? u"Ulteriore"_qs : QString(), 0xFF0000);
        q.TextFile = writeTestFile(scratchDir().filePath(QStringLiteral("colours.tex")), file);

        struct Case
        {
            QuestionTextMode mode;
            int block;
            QString plain;
            qint32 colour;
        };
        // Listed in the order the blocks have in the file, which the first layout below depends
        // on.
        const Case cases[] = {
            {QuestionTextMode::QuestionText, 0, u"Colorata?"_qs, 0x0000FF},
            {QuestionTextMode::Answer, 2, u"Dopo il colore"_qs, 0x00FF00},
            {QuestionTextMode::Further, 1, u"Ulteriore"_qs, 0xFF0000},
        };
        for (const Case &c : cases) {
            // A new control for each case, so the colour compared can come from this reading
            // alone.
            RichTextDocument control;
            qint64 position = 0;
            QCOMPARE(LoadQuestionTextBlock(control, q, c.mode, c.block, -1, position, false, false),
                     c.plain);
            QCOMPARE(control.BackColor(), c.colour);
        }
        {
            // Read in file order: each block, when read, gives the control its colour.
            const KeptQuestionBlocks keeping;
            for (const Case &c : cases) {
                // The scratch control is shared by the whole program. Resetting its colour before
                // each request keeps the previous case's colour from passing for this one's.
                MainScratchTextControl().SetBackColor(-1);
                QCOMPARE(PrintedQuestionBlock(q, c.mode, c.block, false), c.plain);
                QCOMPARE(MainScratchTextControl().BackColor(), c.colour);
            }
        }
        // A second layout, begun after the first was closed by its brace, so these requests cannot
        // use blocks kept by the loop above.
        const KeptQuestionBlocks keeping;
        for (const Case &c : cases) {
            // The rich form is asked first and the plain form of the same block right after it, so
            // both must come out right whichever was read first.
            QCOMPARE(PrintedQuestionBlock(q, c.mode, c.block, true),
                     directBlock(q, c.mode, c.block, true));
            QCOMPARE(PrintedQuestionBlock(q, c.mode, c.block, false), c.plain);
        }
        QVERIFY2(messages->shown.isEmpty(), qPrintable(messages->texts().join(u'\n')));
    }

    // Whether a rich block shows any text, judged from the plain text read with it where that
    // can be told, must be the answer of reading its RTF again, for every kind of block.
    void richBlockHasTextAsItsRtfReadAgain_data()
    {
        QTest::addColumn<QByteArray>("rtf");
        QTest::addColumn<bool>("hasText");
        QImage image(4, 3, QImage::Format_RGB32);
        image.fill(Qt::blue);
        QByteArray png;
        QBuffer buffer(&png);
        // QImage::save needs the buffer already open for writing. QVERIFY returns from this
        // function on failure, so no row is added without a valid picture.
        QVERIFY(buffer.open(QIODevice::WriteOnly) && image.save(&buffer, "PNG"));
        // RTF takes the PNG as hexadecimal digits. The goal sizes are in twips, 15 for each pixel:
        // 4 x 15 = 60 and 3 x 15 = 45.
        const QByteArray picture
            = "{\\pict\\pngblip\\picw4\\pich3\\picwgoal60\\pichgoal45 " + png.toHex() + "}";
        QTest::newRow("text") << QByteArray("{\\rtf1 Testo\\par }") << true;
        QTest::newRow("nothing") << QByteArray("{\\rtf1 }") << false;
        QTest::newRow("only an empty paragraph") << QByteArray("{\\rtf1 \\par }") << false;
        // One closing paragraph mark leaves the plain text empty, as in the row above; a second
        // one leaves a line break in it, which counts as text.
        QTest::newRow("two empty paragraphs") << QByteArray("{\\rtf1 \\par \\par }") << true;
        // Text here means a plain text that is not empty. Nothing is trimmed, so spaces, a tab or
        // a line break are enough.
        QTest::newRow("only spaces") << QByteArray("{\\rtf1    \\par }") << true;
        QTest::newRow("only a tab") << QByteArray("{\\rtf1 \\tab\\par }") << true;
        QTest::newRow("only a line break") << QByteArray("{\\rtf1 \\line\\par }") << true;
        QTest::newRow("only a fixed space") << QByteArray("{\\rtf1 \\~\\par }") << true;
        // RTF for the euro sign, U+20AC, followed by the character that readers without Unicode
        // show instead.
        QTest::newRow("only a symbol") << QByteArray("{\\rtf1 \\u8364?\\par }") << true;
        QTest::newRow("only a picture") << QByteArray("{\\rtf1 " + picture + "\\par }") << false;
        QTest::newRow("a picture and a word")
            << QByteArray("{\\rtf1 " + picture + " Figura\\par }") << true;
        QTest::newRow("a field with its text")
            << QByteArray("{\\rtf1 {\\field{\\*\\fldinst MERGEFIELD Nome}{\\fldrslt Mario}}\\par }")
            << true;
        QTest::newRow("a missing linked picture")
            << QByteArray("{\\rtf1 {\\field{\\*\\fldinst INCLUDEPICTURE \"/non/esiste.png\"}"
                          "{\\fldrslt }}\\par }")
            << false;
        QTest::newRow("a picture beside an empty field") << QByteArray(
            "{\\rtf1 " + picture + "{\\field{\\*\\fldinst MERGEFIELD Nome}{\\fldrslt }}\\par }")
                                                         << false;
        QTest::newRow("an empty field")
            << QByteArray("{\\rtf1 {\\field{\\*\\fldinst MERGEFIELD Nome}{\\fldrslt }}\\par }")
            << false;
        // Hidden text is not read into the document.
        QTest::newRow("hidden text") << QByteArray("{\\rtf1 {\\v nascosto}\\par }") << false;
        QTest::newRow("a table with text")
            << QByteArray("{\\rtf1 \\trowd\\cellx2000 A\\cell\\row }") << true;
        // An empty cell still ends a paragraph.
        QTest::newRow("an empty table")
            << QByteArray("{\\rtf1 \\trowd\\cellx2000 \\cell\\row }") << true;
    }

    void richBlockHasTextAsItsRtfReadAgain()
    {
        QFETCH(QByteArray, rtf);
        QFETCH(bool, hasText);
        ScriptedMessages messages;
        QuestionRecord q;
        q.QuestionType = QuestionType::MultipleChoice;
        q.AnswerCount = 1;
        // The same RTF is stored twice, as wording and as first further block, with the answer
        // between them; the loop below adds five empty blocks to make eight in all.
        QByteArray file = QuestionnaireBuilder::storedDocument(rtf)
            + QuestionnaireBuilder::storedDocument(QuestionnaireBuilder::rtfOf(u"Risposta"_qs));
        file += QuestionnaireBuilder::storedDocument(rtf);
        for (int j = 2; j <= 6; ++j)
            file += QuestionnaireBuilder::storedDocument(QByteArray("{\\rtf1 }"));
        q.TextFile = writeTestFile(scratchDir().filePath(QStringLiteral("kinds.tex")), file);

        // The wording and the first further block, outside a layout and within one.
        const auto check = [&](QuestionTextMode mode, int block) {
            // Filled by the same call that returns the RTF, so both describe one reading of the
            // block.
            QString plain;
            const QString text = PrintedQuestionBlock(q, mode, block, true, &plain);
            const bool readAgain = !text.isEmpty() && !RtfToPlainText(text).isEmpty();
            // First the table's expectation is held against a second reading of the RTF, then
            // RichBlockHasText against that reading. A failing QCOMPARE leaves just this lambda,
            // so the remaining calls still run, though the test is marked as failed.
            QCOMPARE(readAgain, hasText);
            QCOMPARE(RichBlockHasText(plain, text), readAgain);
        };
        check(QuestionTextMode::QuestionText, 0);
        check(QuestionTextMode::Further, 1);
        const KeptQuestionBlocks keeping;
        // The order is reversed within the layout: the later block comes first, and the wording is
        // asked once the reading has already gone past it.
        check(QuestionTextMode::Further, 1);
        check(QuestionTextMode::QuestionText, 0);
    }
};

// The class with Q_OBJECT is declared in this source file, so the moc output has to be included
// here, below the class it refers to.
QTEST_MAIN(tst_QuestionBlocks)
#include "tst_questionblocks.moc"
