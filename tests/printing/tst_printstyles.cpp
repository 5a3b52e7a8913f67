/*
 * Checks how styled text reaches the page: conversion of a text to a print style, framed,
 * captioned and numbered blocks, the title, the respondent and evaluation tables, and the filling
 * of cloze gaps. The layout tests build a questionnaire or print settings in memory, print on a
 * PageDocument that begin() has opened, then read the recorded page operations back as texts,
 * rectangles and lines and compare their positions. Many of those positions count from a start set
 * with setCurrentY(). The conversion and cloze tests compare strings, or load the resulting RTF
 * again and look at its text and format. The last test saves a PDF and searches the text taken
 * from it.
 */
#include <QtTest>

#include <QTemporaryDir>

#include "Platform/PageDocument.h"
#include "Platform/RichTextDocument.h"
#include "core/DrawingHelpers.h"
#include "core/Questionnaire.h"
#include "printing/ClozeBlanks.h"
#include "printing/PrintStyles.h"
#include "printing/TextBlocks.h"
#include "support/PageOpsTools.h"
#include "support/PdfTools.h"
#include "support/QuestionnaireBuilder.h"
#include "support/TestEnvironment.h"

#include <QTextCursor>
#include <QTextDocument>

namespace {

// A folder of this test's own, so that no other test's files meet these.
QDir scratchDir()
{
    // Static, so the folder is created at the first call and lasts until the program ends, when
    // QTemporaryDir removes it. A local object would delete the folder on return and leave the
    // caller with a dead path.
    static QTemporaryDir dir;
    return QDir(dir.path());
}

using Kind = PageOp::Kind;

// Builds a style with no decoration of its own. Colours are stored with red in the lowest byte:
// 0xFF0000 is blue and 0x0000FF is red, the reverse of the usual RGB order.
TextStyle styleOf(const QString &face, float size, qint32 colour)
{
    TextStyle s;
    s.Font.Name = face;
    s.Font.Size = size;
    s.TextColor = colour;
    // White counts as no background: a block of this colour without border, shadow or caption
    // draws no rectangle, as the first row of blockDecorations checks.
    s.FrameSettings.Value1 = 0xFFFFFF;
    return s;
}

// Reads the format through a real document, so the tests compare what a reader of the RTF would
// see and not how the RTF is spelled. The text needs at least one character.
QTextCharFormat formatOfFirstChar(const QString &rtf)
{
    RichTextDocument doc;
    // Text that doesn't load as RTF is put in as plain text.
    if (!doc.SetRTFText(rtf))
        doc.SetText(rtf);
    QTextCursor cursor(doc.document());
    // A cursor's charFormat() describes the character before it, so position 1 gives the format of
    // the first character.
    cursor.setPosition(1);
    return cursor.charFormat();
}

// The size in RTF is in half points, so \fs40 is the 20 points that the rows keeping the size
// expect.
QString sourceRtf()
{
    // Times 20, bold, italic, underlined, red.
    return QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Times New Roman;}}{\\colortbl;"
                          "\\red255\\green0\\blue0;}\\f0\\fs40\\b\\i\\ul\\cf1 Testo\\par }");
}

UserDataField field(const QString &name, qint16 type, qint16 maxLength)
{
    UserDataField f;
    f.Name = name;
    f.FieldType = type;
    f.MaxLength = maxLength;
    return f;
}

EvaluationRange range(float from, float to, const QString &name, const QString &text)
{
    EvaluationRange r;
    r.MinScore = from;
    r.MaxScore = to;
    r.Name = name;
    r.Text = text;
    return r;
}

} // namespace

// Qt Test runs the private slots as tests, with initTestCase() before the others. A slot whose
// name ends in _data is no test: it fills the table for the slot of the same name, which then runs
// once a row. The names and types in QFETCH must match the columns added there.
class tst_PrintStyles : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { prepareTestEnvironment(); }

    void convertRtfWithStyle_data()
    {
        // The bits follow the order of KeepOwnFormat: 15 keeps everything the source text brings,
        // 0 takes everything from the style.
        QTest::addColumn<int>("keep"); // bits: 1 name, 2 size, 4 bold, 8 italic/underline/colour
        QTest::addColumn<QString>("face");
        QTest::addColumn<double>("size");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<bool>("italic");
        QTest::addColumn<bool>("underline");
        QTest::addColumn<QColor>("colour");
        const QString arial = QStringLiteral("Arial");
        const QString times = QStringLiteral("Times New Roman");
        QTest::newRow("nothing kept")
            << 0 << arial << 12.0 << false << false << false << QColor(Qt::blue);
        QTest::newRow("name kept")
            << 1 << times << 12.0 << false << false << false << QColor(Qt::blue);
        QTest::newRow("size kept")
            << 2 << arial << 20.0 << false << false << false << QColor(Qt::blue);
        QTest::newRow("bold kept")
            << 4 << arial << 12.0 << true << false << false << QColor(Qt::blue);
        // Italic, underline and colour share one flag, so they are kept or replaced together,
        // while bold has a flag of its own.
        QTest::newRow("italic and colour kept, bold replaced")
            << 8 << arial << 12.0 << false << true << true << QColor(Qt::red);
        QTest::newRow("everything kept")
            << 15 << times << 20.0 << true << true << true << QColor(Qt::red);
    }
    // The source and the style differ in each property tested, so a value in the result shows
    // which of the two it came from.
    void convertRtfWithStyle()
    {
        QFETCH(int, keep);
        PrintSettings settings;
        settings.TextStyles[5] = styleOf(QStringLiteral("Arial"), 12, 0xFF0000); // blue
        // Spreads the bits over the four flags: keep = 8 gives 0, 0, 0, 1, so face, size and bold
        // come from the style and the rest from the text.
        for (int i = 0; i < 4; ++i)
            settings.TextStyles[5].KeepOwnFormat[size_t(i)] = (keep >> i) & 1;
        QString text = sourceRtf();
        ConvertRtfWithStyle(text, settings, 5);
        // The source closes with a paragraph mark; the converted text must no longer have it at
        // its end.
        QVERIFY(!text.endsWith(QStringLiteral("\\par }")));
        const QTextCharFormat f = formatOfFirstChar(text);
        QFETCH(QString, face);
        QFETCH(double, size);
        QFETCH(bool, bold);
        QFETCH(bool, italic);
        QFETCH(bool, underline);
        QFETCH(QColor, colour);
        QCOMPARE(f.fontFamilies().toStringList().value(0), face);
        QCOMPARE(f.fontPointSize(), size);
        // Compared as at least Bold, since a weight is a number and heavier ones count as bold
        // too.
        QCOMPARE(f.fontWeight() >= QFont::Bold, bold);
        QCOMPARE(f.fontItalic(), italic);
        QCOMPARE(f.fontUnderline(), underline);
        QCOMPARE(f.foreground().color(), colour);
    }

    // A text that isn't RTF must come out as RTF in the style's format. Braces are control
    // characters in RTF, so the pair in the sample has to be escaped on the way or it would vanish
    // from the loaded text.
    void convertPlainTextWithStyle()
    {
        PrintSettings settings;
        settings.TextStyles[2] = styleOf(QStringLiteral("Arial"), 14, 0);
        settings.TextStyles[2].Font.StyleFlags[1] = -1; // bold
        QString text = QStringLiteral("Non RTF {ma graffe}");
        ConvertRtfWithStyle(text, settings, 2);
        RichTextDocument doc;
        // SetRTFText() must succeed here: the fallback in formatOfFirstChar() would hide a result
        // that was still plain text.
        QVERIFY(doc.SetRTFText(text));
        QCOMPARE(doc.Text(), QStringLiteral("Non RTF {ma graffe}"));
        QVERIFY(formatOfFirstChar(text).fontWeight() >= QFont::Bold);
    }

    // The insertion looks for the closing "\par }". Where that ending is missing, in RTF or in
    // plain text, the text comes back unchanged and the addition is dropped.
    void insertBeforeRtfEnd_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("result");
        QTest::newRow("paragraph end")
            << QStringLiteral("{\\rtf1 A\\par }") << QStringLiteral("{\\rtf1 A XY\\par }");
        QTest::newRow("no paragraph end")
            << QStringLiteral("{\\rtf1 A}") << QStringLiteral("{\\rtf1 A}");
        QTest::newRow("plain") << QStringLiteral("testo") << QStringLiteral("testo");
    }
    void insertBeforeRtfEnd()
    {
        QFETCH(QString, text);
        QFETCH(QString, result);
        QCOMPARE(InsertBeforeRtfEnd(text, QStringLiteral(" XY")), result);
    }

    // Border 0 is none, 1 a rectangle, 2 a rounded rectangle, 3 a rule above and below. The
    // expected counts include the rectangles of shadow and caption label: the rounded block with
    // shadow has two, one for the shadow and one for the frame.
    void blockDecorations_data()
    {
        QTest::addColumn<qint32>("back");
        QTest::addColumn<int>("border");
        QTest::addColumn<int>("shadow");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("rectangles");
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("radius");
        QTest::newRow("white, no border") << 0xFFFFFF << 0 << 0 << QString() << 0 << 0 << 0;
        QTest::newRow("coloured background") << 0x00FFFF << 0 << 0 << QString() << 1 << 0 << 0;
        QTest::newRow("rectangle") << 0xFFFFFF << 1 << 0 << QString() << 1 << 0 << 0;
        QTest::newRow("rounded with shadow") << 0xFFFFFF << 2 << 1 << QString() << 2 << 0 << 135;
        // With rules the background is still filled, even in white, hence one rectangle beside the
        // two lines.
        QTest::newRow("rules") << 0xFFFFFF << 3 << 0 << QString() << 1 << 2 << 0;
        QTest::newRow("shadow alone") << 0xFFFFFF << 0 << 1 << QString() << 1 << 0 << 0;
        QTest::newRow("caption") << 0xFFFFFF << 0 << 0 << QStringLiteral("Note") << 1 << 0 << 135;
    }
    // Prints one block at a known height and checks its parts by drawing order: the shadow comes
    // first, so that it lies beneath, and the caption label last, so that it lies on top. The uses
    // of front() and back() below depend on this order.
    void blockDecorations()
    {
        QFETCH(qint32, back);
        QFETCH(int, border);
        QFETCH(int, shadow);
        QFETCH(QString, caption);
        QFETCH(int, rectangles);
        QFETCH(int, lines);
        QFETCH(int, radius);
        PageDocument doc;
        begin(doc);
        PrintSettings settings;
        BlockDecoration d;
        d.backColor = back;
        d.borderStyle = qint16(border);
        d.borderColor = 0x0000FF; // red
        d.shadow = qint16(shadow);
        d.shadowColor = 0x808080;
        CaptionEntry entry {caption, 0};
        doc.setCurrentY(3000);
        PrintStyledBlock(doc, settings, QStringLiteral("Un blocco di testo."), d, entry, 0, 0,
                         false);
        const auto rects = opsOf(doc, Kind::Rectangle);
        QCOMPARE(int(rects.size()), rectangles);
        QCOMPARE(int(opsOf(doc, Kind::Line).size()), lines);
        const auto text = opsOf(doc, Kind::Text);
        QVERIFY(!text.empty());
        // A caption moves the text down by 227 to make room for the label; without one the text
        // starts at the block's top.
        const int gap = caption.isEmpty() ? 0 : 227;
        // Searched by its start, because the caption adds a text of its own and a long body may be
        // split into several operations.
        const auto body = std::find_if(text.begin(), text.end(), [](const PageOp &op) {
            return op.text.startsWith(u"Un blocco");
        });
        QVERIFY(body != text.end());
        QCOMPARE(body->at.y(), 3000 + gap);
        // The text begins 189 inside the left margin of 1418, thus at 1607.
        QCOMPARE(body->at.x(), 1418 + 189);
        // The last rectangle is the label if there is a caption, otherwise the frame, background
        // or shadow. For the rules it is the plain background, so its radius is 0.
        if (!rects.empty())
            QCOMPARE(rects.back().cornerRadius, radius);
        // A background without border is outlined in its own colour, so no border shows.
        if (back != 0xFFFFFF && border == 0)
            QCOMPARE(rects.front().penColor, ColourFromValue(back));
        if (border == 1)
            QCOMPARE(rects.front().penColor, QColor(Qt::red));
        // The shadow has the block's shape moved by 45 to the right and down; with a rounded
        // border it must be rounded alike, or its corners would stick out. Border 3 is left out,
        // as no row combines it with a shadow.
        if (shadow && border != 3) {
            const PageOp &s = rects.front();
            QCOMPARE(s.fillColor, ColourFromValue(0x808080));
            QCOMPARE(s.bounds.topLeft(), QPoint(1418 + 45, 3000 + 45));
            if (border == 2)
                QCOMPARE(s.cornerRadius, 135);
        }
        if (border == 3) {
            const auto rules = opsOf(doc, Kind::Line);
            // The upper rule starts at the margin itself, not at the text, and 8 below the block's
            // top.
            QCOMPARE(rules[0].from, QPoint(1418, 3000 + 8));
            QCOMPARE(rules[0].penWidth, 10);
            QCOMPARE(rules[1].from.y(), rules[1].to.y());
            QCOMPARE(rects.front().penColor, rects.front().fillColor); // no outline of its own
        }
        if (!caption.isEmpty()) {
            // The label straddles the block's top edge, 189 twips in.
            const PageOp &label = rects.back();
            QCOMPARE(label.bounds.left(), 1418 + 189);
            QVERIFY(label.bounds.top() < 3000 && label.bounds.bottom() > 3000);
            // The label's text is padded with a blank on either side, which is why the searches
            // for captions in these tests include the blanks.
            QVERIFY(textOn(doc).contains(QStringLiteral(" Note ")));
        }
    }

    // The number before a question widens the indent of its text: 400 for one digit, 525 for
    // three. Without a number, because numbering is off or the question is 0, the usual 189
    // remains.
    void badgeIndent_data()
    {
        QTest::addColumn<int>("numbering");
        QTest::addColumn<int>("question");
        QTest::addColumn<int>("indent");
        QTest::newRow("question 7") << 2 << 7 << 400;
        QTest::newRow("question 100") << 2 << 100 << 525;
        QTest::newRow("printed position, question 7") << 1 << 7 << 400;
        QTest::newRow("no question") << 2 << 0 << 189;
        QTest::newRow("numbering off") << 0 << 7 << 189;
    }
    // Numbering 1 shows the printed position, here 3, and numbering 2 the question's own number.
    // Both are passed to the block, and BlockFrameStyle decides which one is drawn.
    void badgeIndent()
    {
        QFETCH(int, numbering);
        QFETCH(int, question);
        QFETCH(int, indent);
        PageDocument doc;
        begin(doc);
        PrintSettings settings;
        settings.BlockFrameStyle = qint16(numbering);
        PrintStyledBlock(doc, settings, QStringLiteral("Domanda"), BlockDecoration(),
                         CaptionEntry(), qint16(question), 3, false);
        const auto text = opsOf(doc, Kind::Text);
        const auto body = std::find_if(text.begin(), text.end(),
                                       [](const PageOp &op) { return op.text == u"Domanda"; });
        QVERIFY(body != text.end());
        QCOMPARE(body->at.x(), 1418 + indent);
        const bool badge = numbering > 0 && question > 0;
        const QString shown = numbering == 1 ? QStringLiteral("3") : QString::number(question);
        // The number must be drawn before the body to come first in the page's text. In the rows
        // without a number this comparison must fail, so it is checked against badge and not
        // simply required.
        QCOMPARE(textOn(doc).startsWith(shown + u' '), badge);
        // The wider indent applies to this block alone: left in place, it would shift whatever is
        // printed next.
        QCOMPARE(doc.indentLeft(), 0);
    }

    // A block that doesn't fit in the rest of the page moves whole to the next one. One that
    // wouldn't fit there either must not keep moving, or printing would never end.
    void blockMovesToNewPageOnce()
    {
        PageDocument doc;
        begin(doc);
        PrintSettings settings;
        BlockDecoration d;
        d.backColor = 0x00FFFF;
        // Leaves 200 above the bottom margin, too little for the three lines.
        doc.setCurrentY(doc.pageHeight() - 1418 - 200);
        PrintStyledBlock(doc, settings, QStringLiteral("Riga uno\r\nRiga due\r\nRiga tre"), d,
                         {QStringLiteral("Titolo"), 1}, 0, 0, false);
        QCOMPARE(doc.pageCount(), 2);
        // Nothing of the background may stay behind on page 1; the block must start at the top
        // margin of page 2.
        QVERIFY(opsOf(doc, Kind::Rectangle, 1).empty());
        QCOMPARE(opsOf(doc, Kind::Rectangle, 2).front().bounds.top(), 1418);

        // A block taller than a page: one new page for it, then it runs on; no endless pages.
        QString tall;
        for (int i = 0; i < 200; ++i)
            tall += QStringLiteral("Riga %1\r\n").arg(i);
        // The document is now on page 2, so the tall block leaves the rest of that page and starts
        // on page 3.
        doc.setCurrentY(doc.pageHeight() - 1418 - 200);
        PrintStyledBlock(doc, settings, tall, d, CaptionEntry(), 0, 0, false);
        // A range, because the lines that fit on a page depend on the font metrics of the machine.
        QVERIFY(doc.pageCount() >= 5 && doc.pageCount() <= 8);
        const auto rects = opsOf(doc, Kind::Rectangle, 3);
        // On a page that the block runs through, the background is one rectangle that stops at the
        // bottom margin.
        QCOMPARE(int(rects.size()), 1);
        QVERIFY(rects.front().bounds.bottom() <= doc.pageHeight() - 1418 + 1);
    }

    // The title is looked up among the header's properties. A questionnaire without it prints
    // nothing and leaves the position alone, so no gap appears at the top.
    void questionnaireTitle()
    {
        Questionnaire q;
        PageDocument doc;
        begin(doc);
        doc.setCurrentY(2000);
        PrintQuestionnaireTitle(doc, q);
        QVERIFY(doc.pageOps(1).empty());
        QCOMPARE(doc.currentY(), 2000);

        q.QuestionnaireHeader.Properties.reset(0, 0);
        // In capitals here and as "Titolo" in pdfOfStyledBlocks(): the name of the property must
        // be found in either case.
        q.QuestionnaireHeader.Properties[0] = {QStringLiteral("TITOLO"), QStringLiteral("Storia")};
        q.PrintSettings.TextStyles[1] = styleOf(QStringLiteral("Arial"), 18, 0);
        PrintQuestionnaireTitle(doc, q);
        const auto text = opsOf(doc, Kind::Text);
        QCOMPARE(int(text.size()), 1);
        QCOMPARE(text[0].text, QStringLiteral("Storia"));
        QCOMPARE(text[0].font.size, 18.0);
        // Centred between the block's indents.
        const int middle = text[0].bounds.center().x();
        // A small tolerance, since centring rounds to whole units.
        QVERIFY(qAbs(middle - doc.pageWidth() / 2) <= 10);
        // QRect::bottom() is the last row inside the rectangle, one less than top plus height. The
        // 1 brings it to the real lower edge, and 567 is the space after the title.
        QCOMPARE(doc.currentY(), text[0].bounds.bottom() + 1 + 567);
    }

    // One field for each way of drawing the answer: a writing line for text without a length, 10
    // cells for a date, 5 for a time, as many cells as characters for a text of fixed length, up
    // to a limit of 20.
    void respondentTable()
    {
        Questionnaire q;
        q.UserDataFields.reset(1, 6);
        q.UserDataFields[6] = field(QStringLiteral("Lungo"), 2, 30000); // more cells than fit
        q.UserDataFields[1] = field(QStringLiteral("Nome"), 2, 0);
        q.UserDataFields[2] = field(QStringLiteral("Nato il:"), 5, 0);
        q.UserDataFields[3] = field(QStringLiteral("Ora"), 6, 0);
        q.UserDataFields[4] = field(QStringLiteral("Codice"), 2, 4);
        q.UserDataFields[5] = field(QStringLiteral("Note"), 3, 0);
        q.PrintSettings.TextStyles[3] = styleOf(QStringLiteral("Verdana"), 10, 0);
        PageDocument doc;
        begin(doc);
        doc.setCurrentY(2000);
        // An odd indent set on purpose: the table changes the layout while it prints and must put
        // back the caller's margins and indent.
        doc.setIndentLeft(33);
        PrintRespondentDataTable(doc, q);
        QCOMPARE(doc.marginLeft(), 1418);
        QCOMPARE(doc.marginRight(), 1418);
        QCOMPARE(doc.indentLeft(), 33);

        const QString text = textOn(doc);
        QVERIFY(text.contains(QStringLiteral("Nome:")));
        QVERIFY(text.contains(QStringLiteral("Nato il:")));
        // A label that already ends with a colon doesn't get a second one.
        QVERIFY(!text.contains(QStringLiteral("Nato il::")));
        // Labels end at the right of the left third.
        for (const PageOp &op : opsOf(doc, Kind::Text)) {
            // The size check skips the lone ":" between the time's cells, which is no label. The
            // edge is left plus width because QRect::right() would give one less.
            if (op.text.size() > 1 && op.text.endsWith(u':'))
                QCOMPARE(op.bounds.left() + op.bounds.width(),
                         doc.pageWidth() - (doc.pageWidth() / 3) * 2);
        }
        // Cells: the date's "/" in cells 3 and 6, the time's ":" in cell 3 (cells 300 wide from
        // the cell column's left edge).
        const int cellsLeft = doc.pageWidth() - (doc.pageWidth() / 3) * 2 + 189;
        // The centre of a mark gives its cell: in the third cell it lies about 750 from the left
        // edge, and 750 / 300 + 1 is 3 in whole numbers.
        QList<int> slashes;
        QList<int> colons;
        for (const PageOp &op : opsOf(doc, Kind::Text)) {
            if (op.text == u"/")
                slashes << (op.bounds.center().x() - cellsLeft) / 300 + 1;
            if (op.text == u":")
                colons << (op.bounds.center().x() - cellsLeft) / 300 + 1;
        }
        QCOMPARE(slashes, QList<int>({3, 6}));
        QCOMPARE(colons, QList<int>({3}));
        // The writing lines (text of no fixed length) are 5195 wide; the 4 cells 1200.
        QList<int> widths;
        for (const PageOp &op : opsOf(doc, Kind::Line)) {
            // Only the horizontal lines of width 10 are taken, which gives one width for each
            // field, in field order.
            if (op.from.y() == op.to.y() && op.penWidth == 10)
                widths << op.to.x() - op.from.x();
        }
        // In order: line, date of 10 cells, time of 5, code of 4, line, and the overlong field cut
        // to 20 cells instead of its 30000.
        QCOMPARE(widths, QList<int>({5195, 3000, 1500, 1200, 5195, 20 * 300}));

        // Free fields with cells: 20 of them.
        q.PrintSettings.PrintValue = 1;
        PageDocument cells;
        begin(cells);
        PrintRespondentDataTable(cells, q);
        widths.clear();
        for (const PageOp &op : opsOf(cells, Kind::Line)) {
            if (op.from.y() == op.to.y() && op.penWidth == 10)
                widths << op.to.x() - op.from.x();
        }
        // Index 4 is the fifth field, "Note", which has a line of 5195 in the first run; with
        // PrintValue at 1 it gets 20 cells of 300.
        QCOMPARE(widths.value(4), 6000);
    }

    // The cells of a field end inside the text's right edge, 189 twips inside the margin as
    // the text of a block ends: a name of sixty characters once ran 21 cells to the margin,
    // past the text beside and below it.
    void respondentCellsStayInsideTheText_data()
    {
        QTest::addColumn<qint16>("type");
        QTest::addColumn<qint16>("maxLength");
        QTest::addColumn<bool>("freeCells");
        QTest::addColumn<int>("width"); // of the cells' frame
        // The casts are needed: Qt Test checks the type of each value against its column, and a
        // plain 2 is an int, not a qint16.
        QTest::newRow("a name of sixty characters") << qint16(2) << qint16(60) << false << 6000;
        QTest::newRow("more cells than the page holds")
            << qint16(2) << qint16(30000) << false << 6000;
        // Just below the limit nothing is cut: 19 cells of 300 are 5700.
        QTest::newRow("nineteen characters, all of them")
            << qint16(2) << qint16(19) << false << 5700;
        QTest::newRow("a free field with cells") << qint16(3) << qint16(0) << true << 6000;
        QTest::newRow("a date") << qint16(5) << qint16(0) << false << 3000;
        QTest::newRow("a writing line") << qint16(2) << qint16(0) << false << 5195;
    }
    // Prints a table of a single field, so that the one frame found belongs to it, and compares
    // the rightmost point of all lines and texts on the page with the text's right edge.
    void respondentCellsStayInsideTheText()
    {
        QFETCH(qint16, type);
        QFETCH(qint16, maxLength);
        QFETCH(bool, freeCells);
        QFETCH(int, width);
        Questionnaire q;
        q.UserDataFields.reset(1, 1);
        q.UserDataFields[1] = field(QStringLiteral("Nome e cognome"), type, maxLength);
        q.PrintSettings.TextStyles[3] = styleOf(QStringLiteral("Times New Roman"), 12, 0);
        q.PrintSettings.PrintValue = freeCells ? 1 : 0;
        PageDocument doc;
        begin(doc);
        doc.setCurrentY(2000);
        PrintRespondentDataTable(doc, q);
        const int textRight = doc.pageWidth() - 1418 - 189;
        int frame = 0;
        int right = 0;
        for (const PageOp &op : doc.pageOps(1)) {
            // For a line both ends are tried, since the frame's horizontal lines and the cell
            // dividers reach the right in different ways; texts are measured by their bounds.
            if (op.kind == Kind::Line) {
                right = std::max({right, op.from.x(), op.to.x()});
                if (op.from.y() == op.to.y() && op.penWidth == 10)
                    frame = op.to.x() - op.from.x();
            } else {
                right = std::max(right, op.bounds.right());
            }
        }
        QCOMPARE(frame, width);
        QVERIFY2(right <= textRight,
                 qPrintable(QStringLiteral("%1 > %2").arg(right).arg(textRight)));
    }

    // Covers the two sources of text, a message of the questionnaire and the introduction of a
    // section, each with its own style, and the rule that an introduction appears once.
    void textBlocks()
    {
        Questionnaire q;
        q.QuestionnaireTexts.Messages[3] = QStringLiteral("Leggere con attenzione.");
        q.PrintSettings.TextStyles[2] = styleOf(QStringLiteral("Arial"), 11, 0);
        q.PrintSettings.TextStyles[2].PlainText = 1;
        q.PrintSettings.BlockCaptions[1] = {QStringLiteral("Introduzione"), 1};
        q.Sections.reset(0, 1);
        q.Sections[1].IntroText = QStringLiteral("Sezione storica");
        q.PrintSettings.TextStyles[4] = styleOf(QStringLiteral("Arial"), 11, 0);
        q.PrintSettings.TextStyles[4].PlainText = 1;
        QList<bool> shown;
        PageDocument doc;
        begin(doc);
        doc.setCurrentY(2000);
        // An empty message must leave no trace: no frame, no caption and no space.
        PrintTextBlock(doc, q, shown, QuestionnaireMessageText, 4); // empty message
        QVERIFY(doc.pageOps(1).empty());
        QCOMPARE(doc.currentY(), 2000);
        PrintTextBlock(doc, q, shown, QuestionnaireMessageText, 3);
        QVERIFY(textOn(doc).contains(QStringLiteral("Leggere con attenzione.")));
        QVERIFY(textOn(doc).contains(QStringLiteral(" Introduzione ")));
        const auto body = opsOf(doc, Kind::Text).back();
        // The space after a text block is 283, counted from the lower edge of the last text drawn.
        QCOMPARE(doc.currentY(), body.bounds.bottom() + 1 + 283);

        PrintTextBlock(doc, q, shown, SectionIntroduction, 1);
        // The first call notes the section in shown, so this one prints nothing. The list starts
        // empty; the caller keeps it between calls.
        PrintTextBlock(doc, q, shown, SectionIntroduction, 1);
        QCOMPARE(textOn(doc).count(QStringLiteral("Sezione storica")), 1);
        // Clearing the marks makes the introduction due again, hence the second occurrence.
        shown.fill(false);
        PrintTextBlock(doc, q, shown, SectionIntroduction, 1);
        QCOMPARE(textOn(doc).count(QStringLiteral("Sezione storica")), 2);
    }

    // The placeholder is the gap's number between double underscores. A typed gap becomes a line
    // of underscores or its solution; a choice gap also gets its number in brackets, which leads
    // the reader to its list of choices.
    void clozePlain_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("solutions");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("result");
        const QString mask = QStringLiteral("0");
        QTest::newRow("typed gap, blank before")
            << QStringLiteral("Roma __01__ capitale") << false << QString()
            << QStringLiteral("Roma __________ capitale");
        QTest::newRow("typed gap, solution") << QStringLiteral("Roma __01__ capitale") << true
                                             << QString() << QStringLiteral("Roma è capitale");
        // The filled gap always has one blank before it: an existing blank is replaced, and where
        // another character stands, that character stays and a blank is added.
        QTest::newRow("no blank before: nothing else removed")
            << QStringLiteral("Roma:__01__") << false << QString()
            << QStringLiteral("Roma: __________");
        // The character \001 before a gap is replaced like a blank. The octal escape ends after
        // three digits, so the underscores that follow are not part of it.
        QTest::newRow("field mark before") << QStringLiteral("Roma\001__01__") << false << QString()
                                           << QStringLiteral("Roma __________");
        QTest::newRow("choice gap") << QStringLiteral("A __02__.") << false
                                    << QStringLiteral("0002") << QStringLiteral("A [2]__________.");
        QTest::newRow("choice gap, solution")
            << QStringLiteral("A __02__.") << true << QStringLiteral("0002")
            << QStringLiteral("A [2] verde.");
        // The key holds two digits for each gap. 00 means that no choice is set, and a number past
        // the last line can't be shown; both leave the gap blank even when solutions are wanted.
        QTest::newRow("choice gap, key 00")
            << QStringLiteral("A __02__.") << true << QStringLiteral("0000")
            << QStringLiteral("A [2]__________.");
        QTest::newRow("choice gap, key past the last line")
            << QStringLiteral("A __02__.") << true << QStringLiteral("0009")
            << QStringLiteral("A [2]__________.");
        // Gap 1 has no placeholder in this text; that must not stop gap 2 from being filled.
        QTest::newRow("placeholder missing, others filled")
            << QStringLiteral("B __02__") << false << QStringLiteral("0001")
            << QStringLiteral("B [2]__________");
        QTest::newRow("at the very start")
            << QStringLiteral("__01__ x") << false << QString() << QStringLiteral(" __________ x");
    }
    void clozePlain()
    {
        QFETCH(QString, text);
        QFETCH(bool, solutions);
        QFETCH(QString, key);
        QFETCH(QString, result);
        Questionnaire q;
        q.Questions.reset(0, 1);
        QuestionRecord &question = q.Questions[1];
        question.QuestionType = QuestionType::Cloze;
        question.AnswerCount = 2;
        // One character for each gap: 0 is typed, 1 is a choice. Gap 1 is typed with "è" as its
        // solution, gap 2 chooses among three lines, so the key 0002 picks the second, "verde".
        question.ClozeChoiceMask = QStringLiteral("01");
        question.AnswerKey = key;
        const QStringList blocks = {QStringLiteral("è"), QStringLiteral("rosso\nverde\nblu")};
        QCOMPARE(FillClozeBlanks(text, q, 1, solutions, false, blocks), result);
    }

    // A gap number of two digits must be read whole, and its data found at the right place: the
    // twelfth character of the mask and the twelfth pair of the key, after eleven pairs of zeros.
    // The pair 02 gives the second line, "due".
    void clozeGap12()
    {
        Questionnaire q;
        q.Questions.reset(0, 1);
        QuestionRecord &question = q.Questions[1];
        question.AnswerCount = 12;
        question.ClozeChoiceMask = QStringLiteral("000000000001");
        question.AnswerKey = QStringLiteral("0000000000000000000000") + QStringLiteral("02");
        QStringList blocks;
        // The other gaps still need an entry each, because a block is found by the gap's position
        // in the list.
        for (int i = 1; i < 12; ++i)
            blocks << QString();
        blocks << QStringLiteral("uno\ndue");
        const QString text = QStringLiteral("X __12__");
        QCOMPARE(FillClozeBlanks(text, q, 1, false, false, blocks),
                 QStringLiteral("X [12]__________"));
        QCOMPARE(FillClozeBlanks(text, q, 1, true, false, blocks), QStringLiteral("X [12] due"));
    }

    // The same filling inside RTF, where a placeholder can be wrapped in field codes. The result
    // must still load, and the field must be gone together with its placeholder.
    void clozeRich()
    {
        Questionnaire q;
        q.Questions.reset(0, 1);
        QuestionRecord &question = q.Questions[1];
        question.AnswerCount = 2;
        question.ClozeChoiceMask = QStringLiteral("01");
        question.AnswerKey = QStringLiteral("0003");
        const QStringList blocks = {QStringLiteral("Dante"), QStringLiteral("a\nb\nc")};
        // The second placeholder inside a text field, as the question text stores its gaps;
        // our writer puts a word of fixed width before the field's text.
        RichTextDocument withField;
        QVERIFY(withField.SetRTFText(QStringLiteral(
            "{\\rtf1\\ansi Scrisse __01__ la Commedia e {\\field{\\*\\fldinst QFIELD 5}"
            "{\\fldrslt __02__}} poi\\par }")));
        // Uses the RTF as our writer stores it, not the literal above, so the filling meets the
        // word that the writer adds before the field's text.
        const QString rtf = withField.RTFText();
        for (bool solutions : {false, true}) {
            const QString filled = FillClozeBlanks(rtf, q, 1, solutions, true, blocks);
            RichTextDocument check;
            QVERIFY2(check.SetRTFText(filled), qPrintable(filled));
            // The key 0003 picks the third line, "c". The text right after the field must survive
            // its removal, with one blank before it.
            const QString expected = solutions
                ? QStringLiteral("Scrisse Dante la Commedia e [2] c poi")
                : QStringLiteral("Scrisse __________ la Commedia e [2]__________ poi");
            QCOMPARE(check.Text(), expected);
            QCOMPARE(check.FieldCount(), 0);
        }
    }

    // One row for each score range, with its limits, and its name and text joined by a dash, under
    // a caption that names the scale only when there are several.
    void evaluationTable()
    {
        Questionnaire q;
        // The bounds are inclusive: scale 0 only, with ranges 0 and 1.
        q.EvaluationRanges.reset(0, 0, 0, 1);
        q.EvaluationRanges(0, 0) = range(0, 2.5f, QStringLiteral("Scarso"), QStringLiteral("Male"));
        // The number of ranges is kept in the first range of a scale. It is set after the
        // assignment, which would otherwise overwrite it with the default of the new record.
        q.EvaluationRanges(0, 0).RangeCount = 2;
        q.EvaluationRanges(0, 1)
            = range(2.5f, 10, QStringLiteral("Ottimo"), QStringLiteral("Bravo"));
        q.ScoreScales.reset(0, 0);
        q.ScoreScales[0].Name = QStringLiteral("Principale");
        q.PrintSettings.BlockCaptions[7] = {QStringLiteral("Valutazione"), 0};
        q.PrintSettings.TextStyles[10] = styleOf(QStringLiteral("Arial"), 10, 0);
        q.PrintSettings.TextStyles[10].PlainText = 1;
        PageDocument doc;
        begin(doc);
        doc.setCurrentY(2000);
        PrintEvaluationTable(doc, q, 0);
        const QString text = textOn(doc);
        QVERIFY(text.contains(QStringLiteral(" Valutazione ")));
        // With a single scale its name would add nothing, so the caption stays "Valutazione"
        // alone.
        QVERIFY(!text.contains(QStringLiteral("Principale")));
        QVERIFY(text.contains(QStringLiteral("Da A Descrizione")));
        QVERIFY(text.contains(QStringLiteral("2,5"))); // the user's decimal separator
        QVERIFY(text.contains(QStringLiteral("Ottimo - Bravo")));
        // Columns 1134, 1134 and 6424 from the margin moved in by 189; y 567 below the block.
        QList<int> columns;
        for (const PageOp &op : opsOf(doc, Kind::Line)) {
            // Vertical lines have the same x at both ends; they are the column borders.
            if (op.from.x() == op.to.x())
                columns << op.from.x();
        }
        QVERIFY(columns.contains(1418 + 189 + 1134));
        QVERIFY(columns.contains(1418 + 189 + 2268));
        QVERIFY(columns.contains(1418 + 189 + 2268 + 6424));
        int bottom = 0;
        for (const PageOp &op : doc.pageOps(1))
            bottom = std::max(bottom, op.bounds.bottom());
        // The space of 567 is counted from the block's end, which may lie up to 200 above the
        // lowest operation on the page, so the check allows that much.
        QVERIFY(doc.currentY() >= bottom + 567 - 200 && doc.currentY() <= bottom + 567);

        // Two scales: the second is titled with its name; a scale of no ranges prints nothing.
        q.EvaluationRanges.reset(0, 2, 0, 1);
        q.EvaluationRanges(1, 0) = range(0, 1, QStringLiteral("A"), QStringLiteral("B"));
        q.EvaluationRanges(1, 0).RangeCount = 1;
        q.ScoreScales.reset(0, 2);
        q.ScoreScales[1].Name = QStringLiteral("Inglese");
        PageDocument two;
        begin(two);
        PrintEvaluationTable(two, q, 1);
        QVERIFY(textOn(two).contains(QStringLiteral(" Valutazione - Inglese ")));
        // Scale 2 was given no ranges after the reset, so printing it must leave the position as
        // it is: no caption, heading or space.
        const int y = two.currentY();
        PrintEvaluationTable(two, q, 2);
        QCOMPARE(two.currentY(), y);
    }

    // Takes the output all the way to a file: title with background, border and shadow, then the
    // table, with the text read back from the PDF.
    void pdfOfStyledBlocks()
    {
        Questionnaire q;
        q.QuestionnaireHeader.Properties.reset(0, 0);
        q.QuestionnaireHeader.Properties[0]
            = {QStringLiteral("Titolo"), QStringLiteral("Prova di storia")};
        q.PrintSettings.TextStyles[1] = styleOf(QStringLiteral("Arial"), 18, 0);
        q.PrintSettings.TextStyles[1].FrameSettings = {0xE0E0FF, 2, 0x800000, 1, 0x808080};
        q.PrintSettings.BlockCaptions[0] = {QStringLiteral("Titolo"), 1};
        q.UserDataFields.reset(1, 2);
        q.UserDataFields[1] = field(QStringLiteral("Nome"), 2, 0);
        q.UserDataFields[2] = field(QStringLiteral("Data"), 5, 0);
        q.PrintSettings.TextStyles[3] = styleOf(QStringLiteral("Verdana"), 10, 0);
        q.PrintSettings.BlockCaptions[2] = {QStringLiteral("Dati personali"), 0};
        PageDocument doc;
        begin(doc);
        PrintQuestionnaireTitle(doc, q);
        PrintRespondentDataTable(doc, q);
        // The document has to be ended before it can be saved.
        doc.endDoc();
        const QString path = scratchDir().filePath(QStringLiteral("styles.pdf"));
        QVERIFY(doc.saveDoc(path));
        const QString text = PdfTools::text(path);
        QVERIFY2(text.contains(QStringLiteral("Prova di storia")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("Dati personali")));
        QVERIFY(text.contains(QStringLiteral("Nome:")));
        // The slash comes from the cells of the date field, which shows that the marks between
        // cells reach the file as text.
        QVERIFY(text.contains(u'/'));
    }
};

// Supplies main() with the application object that fonts and text documents need. Since the class
// with Q_OBJECT is declared in a .cpp file, the moc output has to be included after it or the
// program won't link.
QTEST_MAIN(tst_PrintStyles)
#include "tst_printstyles.moc"
