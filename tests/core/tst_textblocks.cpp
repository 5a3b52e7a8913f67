/*
 * Exercises the reading of rich text blocks stored one after another in a question file, and the
 * lower-level load and save at a byte position. The files are assembled from raw bytes in a
 * temporary folder, loaded into a RichTextDocument, and judged by text, background colour,
 * recorded messages and the position handed back. That position is the thread through the tests:
 * at 0 the loader counts blocks from the start of the file, above 0 it reads the block found
 * there, and on failure it stays at the start of the block that could not be read.
 */
#include "Platform/RichTextDocument.h"
#include "core/AppFolders.h"
#include "core/QuestionRecord.h"
#include "core/QuestionnaireDataFile.h"
#include "core/TextBlockFiles.h"
#include "core/TextControlHelpers.h"

#include "support/QuestionnaireBuilder.h"
#include "support/ScriptedMessageService.h"
#include "support/TestEnvironment.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

// Lets the enum be used as a column type by addColumn and QFETCH in the data tables below.
Q_DECLARE_METATYPE(QuestionTextMode)

namespace {

// One document in the stored format, written here byte by byte so that the reader is checked
// against the layout rather than against its own writer.
QByteArray storedBlock(const QByteArray &rtf, std::optional<qint32> background = std::nullopt)
{
    // The layout is the four characters QTB1, a 16-bit 1 or 0 for whether a background follows,
    // then if so a 16-bit 7 and the 32-bit colour, and last a 32-bit length and the RTF itself.
    // All numbers are little-endian. The bytes around the RTF thus come to 4 + 2 + 4 = 10 without
    // a colour and 16 with one.
    QByteArray out("QTB1");
    auto put16 = [&out](qint16 v) {
        char b[2];
        qToLittleEndian(v, b);
        out.append(b, 2);
    };
    auto put32 = [&out](qint32 v) {
        char b[4];
        qToLittleEndian(v, b);
        out.append(b, 4);
    };
    put16(background ? 1 : 0);
    if (background) {
        put16(7);
        put32(*background);
    }
    put32(qint32(rtf.size()));
    out += rtf;
    return out;
}

// The closing \par ends the paragraph and is not part of the expected text: a block made from
// "uno" reads back as "uno", without a line end.
QByteArray textBlock(const char *text, std::optional<qint32> background = std::nullopt)
{
    return storedBlock(QByteArray("{\\rtf1\\ansi ") + text + "\\par }", background);
}

QByteArray rawColour(qint32 colour)
{
    char b[4];
    qToLittleEndian(colour, b);
    return QByteArray(b, 4);
}

// A question with three answers: the wording, the answers, then the six further blocks.
const char *const blockTexts[]
    = {"Domanda di prova", "Risposta uno", "Risposta due", "Risposta tre",      "Prima",
       "Giusta",           "Nulla",        "Sbagliata",    "Dopo il controllo", "Sesta"};

} // namespace

class TestTextBlocks : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QList<qint64> m_offsets; // where each block of the question file starts

    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        return writeTestFile(m_dir.filePath(name), bytes);
    }

    // Sets just the two fields these tests depend on. The answer count decides where the further
    // blocks begin: the question text is block 0, the answers follow, and further block n is block
    // answers + n. With 3 answers, further block 1 is block 4, "Prima".
    QuestionRecord question(const QString &path, int answers = 3)
    {
        QuestionRecord q;
        q.TextFile = path;
        q.AnswerCount = qint16(answers);
        return q;
    }

    // Writes the ten texts as blocks and refills m_offsets on the way, so it has to run before a
    // test looks up an offset.
    QString questionFile()
    {
        QByteArray bytes;
        m_offsets.clear();
        for (const char *text : blockTexts) {
            m_offsets.append(bytes.size());
            bytes += textBlock(text);
        }
        // One entry more than there are blocks: the file size, so that at(10) is the position
        // expected after the tenth block has been read.
        m_offsets.append(bytes.size());
        return writeFile(QStringLiteral("test0001.qst"), bytes);
    }

private slots:
    void initTestCase()
    {
        prepareTestEnvironment();
        QVERIFY(m_dir.isValid());
    }

    void readsTheBlockAsked_data()
    {
        QTest::addColumn<QuestionTextMode>("mode");
        QTest::addColumn<int>("block");
        QTest::addColumn<int>("maxLength");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("endsBefore"); // the block the position is handed back at
        QTest::newRow("question text")
            << QuestionTextMode::QuestionText << 0 << -1 << "Domanda di prova" << 1;
        QTest::newRow("first answer") << QuestionTextMode::Answer << 1 << -1 << "Risposta uno" << 2;
        QTest::newRow("second answer")
            << QuestionTextMode::Answer << 2 << -1 << "Risposta due" << 3;
        QTest::newRow("last answer") << QuestionTextMode::Answer << 3 << -1 << "Risposta tre" << 4;
        // With 3 answers there is no fourth to stop at, so reading runs on to the end of the file.
        // The last block read, "Sesta", is what remains, and the position is the file size.
        QTest::newRow("answer beyond the count reads all")
            << QuestionTextMode::Answer << 4 << -1 << "Sesta" << 10;
        QTest::newRow("before answering") << QuestionTextMode::Further << 1 << -1 << "Prima" << 5;
        // Further block 3 is block 3 + 3 = 6, "Nulla", so the position comes back at the start of
        // block 7.
        QTest::newRow("after a null answer")
            << QuestionTextMode::Further << 3 << -1 << "Nulla" << 7;
        QTest::newRow("block without reader")
            << QuestionTextMode::Further << 6 << -1 << "Sesta" << 10;
        // The first ten characters are "Domanda di"; the dots are added on top of the limit,
        // giving 13 characters. Cutting affects the returned text, not the position, which still
        // moves past the whole block.
        QTest::newRow("cut to ten")
            << QuestionTextMode::QuestionText << 0 << 10 << "Domanda di..." << 1;
        // A limit of 0 is a real limit and leaves just the dots, while -1 means the text is not
        // cut.
        QTest::newRow("cut to nothing") << QuestionTextMode::Answer << 2 << 0 << "..." << 3;
        // "Risposta uno" has exactly 12 characters: a text that just fits gets no dots.
        QTest::newRow("exactly as long")
            << QuestionTextMode::Answer << 1 << 12 << "Risposta uno" << 2;
    }
    void readsTheBlockAsked()
    {
        QFETCH(QuestionTextMode, mode);
        QFETCH(int, block);
        QFETCH(int, maxLength);
        QFETCH(QString, text);
        QFETCH(int, endsBefore);
        ScriptedMessages messages;
        RichTextDocument control;
        const QuestionRecord q = question(questionFile());
        qint64 position = 0;
        bool ok = false;
        QCOMPARE(
            LoadQuestionTextBlock(control, q, mode, block, maxLength, position, false, false, &ok),
            text);
        // An empty string can be a valid block, so success is reported separately through ok.
        QVERIFY(ok);
        QCOMPARE(position, m_offsets.at(endsBefore));
        QVERIFY(messages->shown.isEmpty());
    }

    // The first call starts at 0 and passes over the question text to reach answer 1. The next two
    // find a position above 0 and read the one block there, so a caller that keeps the position
    // must ask for the answers in file order.
    void keptPositionReadsTheNextBlockOnly()
    {
        RichTextDocument control;
        const QuestionRecord q = question(questionFile());
        qint64 position = 0;
        QStringList answers;
        for (int i = 1; i <= 3; ++i)
            answers << LoadQuestionTextBlock(control, q, QuestionTextMode::Answer, i, -1, position,
                                             false, false);
        QCOMPARE(answers,
                 (QStringList {QStringLiteral("Risposta uno"), QStringLiteral("Risposta due"),
                               QStringLiteral("Risposta tre")}));
        // Above 0 the mode is not looked at: the one block there is the answer.
        QCOMPARE(LoadQuestionTextBlock(control, q, QuestionTextMode::Further, 5, -1, position,
                                       false, false),
                 QStringLiteral("Prima"));
    }

    void richTextOfTheBlock()
    {
        RichTextDocument control;
        const QuestionRecord q = question(questionFile());
        for (bool selectAll : {false, true}) {
            // Reset for each pass: reading answer 2 moves the position to block 3, and a second
            // pass from there would return "Risposta tre".
            qint64 position = 0;
            const QString rtf = LoadQuestionTextBlock(control, q, QuestionTextMode::Answer, 2, -1,
                                                      position, true, selectAll);
            QVERIFY(rtf.startsWith(QLatin1String("{\\rtf")));
            QVERIFY(rtf.endsWith(QLatin1String("\\par }")));
            // The conversion works in a scratch control of its own, so the block loaded into this
            // control is still there for the check after the loop.
            QCOMPARE(RtfToPlainText(rtf), QStringLiteral("Risposta due"));
        }
        // The block stays in the control.
        QCOMPARE(control.Text(), QStringLiteral("Risposta due"));
    }

    // A bare 32-bit colour, without the QTB1 mark, may stand in front of a block. Here the file
    // holds the question, the four bytes 40 80 FF 00, the answer and one further block. Reading
    // answer 1 has to take the colour and the block together; a position left between them would
    // spoil the next read, which expects "Dopo".
    void rawColourBeforeABlock()
    {
        ScriptedMessages messages;
        const QString path = writeFile(QStringLiteral("colour.qst"),
                                       textBlock("Domanda") + rawColour(0x00FF8040)
                                           + textBlock("Con sfondo") + textBlock("Dopo"));
        RichTextDocument control;
        qint64 position = 0;
        QCOMPARE(LoadQuestionTextBlock(control, question(path, 1), QuestionTextMode::Answer, 1, -1,
                                       position, false, false),
                 QStringLiteral("Con sfondo"));
        QCOMPARE(control.BackColor(), 0x00FF8040);
        QCOMPARE(LoadQuestionTextBlock(control, question(path, 1), QuestionTextMode::Further, 1, -1,
                                       position, false, false),
                 QStringLiteral("Dopo"));
        QVERIFY(messages->shown.isEmpty());
    }

    void storedColourWinsOverTheRawOne()
    {
        const QString path = writeFile(QStringLiteral("both.qst"),
                                       rawColour(0x00112233) + textBlock("Testo", 0x00445566));
        RichTextDocument control;
        qint64 position = 0;
        QVERIFY(LoadOrSaveTextControl(control, path, position, false, false));
        QCOMPARE(control.BackColor(), 0x00445566);
        // The four raw bytes are consumed even though their colour is overridden by the one inside
        // the block.
        QCOMPARE(position, 4 + textBlock("Testo", 0x00445566).size());
    }

    void failedLoads_data()
    {
        QTest::addColumn<QByteArray>("bytes"); // empty: no file at all
        QTest::addColumn<QuestionTextMode>("mode");
        QTest::addColumn<int>("block");
        QTest::addColumn<int>("position"); // where the position is left
        const QByteArray question = textBlock("Domanda");
        const QByteArray whole = textBlock("Risposta");
        // The empty array makes the test use a path that nothing here writes to.
        QTest::newRow("missing file") << QByteArray() << QuestionTextMode::QuestionText << 0 << 0;
        // The question text was read in full, so the position is left at its end, where the broken
        // answer starts, and not at 0.
        QTest::newRow("truncated answer block")
            << question + whole.left(whole.size() - 5) << QuestionTextMode::Answer << 1
            << int(question.size());
        // Five bytes: the QTB1 mark and half of the 16-bit number that has to follow it.
        QTest::newRow("truncated header") << question + QByteArray("QTB1\x01")
                                          << QuestionTextMode::Answer << 1 << int(question.size());
        // A raw colour needs a block behind it. The position falls back to the start of the
        // colour, not to the end of the file.
        QTest::newRow("raw colour at the end of the file")
            << question + rawColour(0x00FFFFFF) << QuestionTextMode::Answer << 1
            << int(question.size());
        // At most one raw colour is accepted before a block, so the intact answer behind the
        // second one is not reached.
        QTest::newRow("two raw colours") << question + rawColour(1) + rawColour(2) + whole
                                         << QuestionTextMode::Answer << 1 << int(question.size());
        QTest::newRow("garbage") << QByteArray(4000, 'x') << QuestionTextMode::QuestionText << 0
                                 << 0;
        // With one answer, further block 2 would be block 3, but the file ends after block 0.
        // Reading stops at the first block that is absent.
        QTest::newRow("answers missing")
            << question << QuestionTextMode::Further << 2 << int(question.size());
    }
    void failedLoads()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QuestionTextMode, mode);
        QFETCH(int, block);
        QFETCH(int, position);
        const QString path = bytes.isEmpty() ? m_dir.filePath(QStringLiteral("none.qst"))
                                             : writeFile(QStringLiteral("bad.qst"), bytes);
        RichTextDocument control;
        // Starting with text in the control and ok set to true makes sure that the failure itself
        // clears both.
        control.SetText(QStringLiteral("il blocco di prima"));
        ScriptedMessages messages;
        qint64 at = 0;
        bool ok = true;
        QCOMPARE(LoadQuestionTextBlock(control, question(path, 1), mode, block, -1, at, false,
                                       false, &ok),
                 QString());
        QVERIFY(!ok);
        QCOMPARE(at, qint64(position));
        // LoadQuestionTextBlock empties the control on failure, so text from an earlier question
        // cannot be taken for this one. LoadOrSaveTextControl, tested next, leaves the control as
        // it was.
        QCOMPARE(control.Text(), QString());
        // One message for the block that failed, not one per block after it.
        QCOMPARE(messages->shown.size(), 1);
        QVERIFY(messages->shown.at(0).request.text.startsWith(
            QLatin1String("Errore durante il caricamento del testo. ")));
        QCOMPARE(messages->shown.at(0).request.icon, MessageIcon::Information);
    }

    void failedLoadKeepsControlAndPosition()
    {
        const QString path = writeFile(QStringLiteral("short.qst"), QByteArray("QTB1"));
        RichTextDocument control;
        control.SetText(QStringLiteral("resta"));
        ScriptedMessages messages;
        qint64 position = 0;
        QVERIFY(!LoadOrSaveTextControl(control, path, position, false, false));
        QCOMPARE(position, 0);
        QCOMPARE(control.Text(), QStringLiteral("resta"));
        QCOMPARE(messages->shown.size(), 1);
    }

    void saveAndLoadAtPositions()
    {
        const QString path = m_dir.filePath(QStringLiteral("pair.tex"));
        // The first save has to create the file, so that "primo" begins at byte 0, where the
        // reader starts.
        QFile::remove(path);
        RichTextDocument control;
        control.SetText(QStringLiteral("primo"));
        control.SetBackColor(0x00ABCDEF);
        qint64 start = 0;
        QVERIFY(LoadOrSaveTextControl(control, path, start, true, false));
        QCOMPARE(start, 0);
        control.SetText(QStringLiteral("secondo"));
        // -1 stands for no background, so the second block is stored without a colour.
        control.SetBackColor(-1);
        qint64 end = -1;
        QVERIFY(LoadOrSaveTextControl(control, path, end, true, false));
        // Saving leaves the caller's position alone, both for 0 and for -1. With -1 the block went
        // behind the first one, as the two loads below show by finding "primo" and then "secondo".
        QCOMPARE(end, -1);

        RichTextDocument reader;
        qint64 position = 0;
        QVERIFY(LoadOrSaveTextControl(reader, path, position, false, false));
        QCOMPARE(reader.Text(), QStringLiteral("primo"));
        QCOMPARE(reader.BackColor(), 0x00ABCDEF);
        QVERIFY(LoadOrSaveTextControl(reader, path, position, false, false));
        QCOMPARE(reader.Text(), QStringLiteral("secondo"));
        // No colour stored: the control keeps the one it has.
        QCOMPARE(reader.BackColor(), 0x00ABCDEF);
        // Two loads end exactly at the file size, so nothing is stored between the blocks or after
        // them.
        QCOMPARE(position, QFileInfo(path).size());
    }

    // The same bytes are written under three names, so the extension alone decides. Upper case
    // counts as well: .RTF is interpreted, while .txt and .html return the RTF source as it
    // stands.
    void loadUsesTheFormatOfTheName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::newRow("rtf") << "lettera.RTF"
                             << "Lettera";
        QTest::newRow("plain") << "nota.txt"
                               << "{\\rtf1 Lettera\\par }";
        QTest::newRow("html as plain text") << "pagina.html"
                                            << "{\\rtf1 Lettera\\par }";
    }
    void loadUsesTheFormatOfTheName()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        const QString path = writeFile(name, QByteArray("{\\rtf1 Lettera\\par }"));
        RichTextDocument control;
        qint64 position = 0;
        QVERIFY(LoadOrSaveTextControl(control, path, position, false, false));
        QCOMPARE(control.Text(), text);
    }

    void blocksOfALoadedQuestionnaire()
    {
        QVERIFY(EnsureTempFolder());
        QuestionnaireBuilder builder;
        builder.questionnaire = QuestionnaireBuilder::sampleQuestionnaire();
        builder.textBlocks = QuestionnaireBuilder::sampleTextBlocks(builder.questionnaire);
        const QString path = m_dir.filePath(QStringLiteral("qofile.qop"));
        QVERIFY(builder.writeTo(path));
        Questionnaire loaded;
        ScriptedMessages messages;
        QVERIFY(LoadQuestionnaireData(path, loaded));
        // Questions are numbered from 1, so at least one is needed before Questions[1] is looked
        // at.
        QVERIFY(loaded.QuestionCount >= 1);

        const QuestionRecord &q = loaded.Questions[1];
        QCOMPARE(q.AnswerCount, 4);
        RichTextDocument control;
        // Each call begins at position 0, so blocks can be asked for in any order. The "(failed)"
        // marker keeps a failed read apart from an empty block; without it the check on further
        // block 6, which expects an empty text, would also pass on an error.
        auto read = [&](QuestionTextMode mode, int block) {
            qint64 position = 0;
            bool ok = false;
            const QString text
                = LoadQuestionTextBlock(control, q, mode, block, -1, position, false, false, &ok);
            return ok ? text : QStringLiteral("(failed)");
        };
        QCOMPARE(read(QuestionTextMode::QuestionText, 0),
                 QString::fromUtf8("Testo della domanda 1: perché?"));
        QCOMPARE(read(QuestionTextMode::Answer, 2), QStringLiteral("Risposta 2 della domanda 1"));
        QCOMPARE(read(QuestionTextMode::Answer, 4), QStringLiteral("Risposta 4 della domanda 1"));
        // This question has four answers, so further block 2 is block 4 + 2 = 6 of its file.
        QCOMPARE(read(QuestionTextMode::Further, 2), QStringLiteral("Esatto!"));
        QCOMPARE(read(QuestionTextMode::Further, 6), QString());
        QVERIFY(messages->shown.isEmpty());
    }

    void appendAddsToTheContent()
    {
        const QString path
            = writeFile(QStringLiteral("two.qst"), textBlock("uno") + textBlock("due"));
        RichTextDocument control;
        qint64 position = 0;
        QVERIFY(LoadOrSaveTextControl(control, path, position, false, false));
        // The last argument adds the block to the content instead of replacing it. The position
        // kept from the first load makes this call read "due", which starts on a line of its own.
        QVERIFY(LoadOrSaveTextControl(control, path, position, false, true));
        QCOMPARE(control.Text(), QStringLiteral("uno\r\ndue"));
    }
};

QTEST_MAIN(TestTextBlocks)
#include "tst_textblocks.moc"
