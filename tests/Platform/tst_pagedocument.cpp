/*
 * Checks a paged document that turns print, block, table and drawing calls into a list of
 * operations per page, with positions in twips. Most tests follow one path: set paper and margins,
 * open with beginDoc, draw, close with endDoc, then read the operations back. Drawing moves a
 * current position that the next call starts from, while measuring only updates the reported box.
 * Finished documents can be reopened one page at a time for overlays, or sent to a printer or
 * file, and the tests cover which calls are refused in which state.
 */
#include <QtTest>

#include "Platform/PageDocument.h"
#include "Platform/RichTextDocument.h"
#include "support/FakePrinterSystem.h"
#include "support/TestEnvironment.h"

#include <sys/stat.h>

namespace {

// Counts only the text operations of one page, so shapes drawn beside the text do not disturb a
// line count.
int textOps(const PageDocument &document, int page)
{
    int count = 0;
    for (const PageOp &op : document.pageOps(page))
        count += op.kind == PageOp::Kind::Text ? 1 : 0;
    return count;
}

// Pages are numbered from 1, so the loop runs up to and including pageCount.
int allOps(const PageDocument &document)
{
    int count = 0;
    for (int page = 1; page <= document.pageCount(); ++page)
        count += int(document.pageOps(page).size());
    return count;
}

// Gives the geometry the expected numbers rest on. A4 is 11906 by 16838 twips, so with margins of
// 1418 the text area is 9070 wide, from 1418 to 10488, and 14002 high, from 1418 to 15420.
void setUpA4(PageDocument &document)
{
    document.setPaperSize(PageDocument::PaperA4);
    document.setOrientation(0);
    document.setMarginLeft(1418);
    document.setMarginTop(1418);
    document.setMarginRight(1418);
    document.setMarginBottom(1418);
}

// The words are numbered from 0 and joined by single blanks, giving a paragraph with many places
// to wrap and no forced line end.
QString words(int count)
{
    QStringList list;
    for (int i = 0; i < count; ++i)
        list << QStringLiteral("parola%1").arg(i);
    return list.join(u' ');
}

// Each paragraph carries its number, so texts of different counts differ in content as well as in
// height. RTF sizes are in half points, so \fs20 is 10 point.
QString rtfParagraphs(int count)
{
    QString rtf = QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Verdana;}}\\f0\\fs20 ");
    for (int i = 0; i < count; ++i)
        rtf += QStringLiteral("Paragrafo numero %1 del testo.\\par ").arg(i);
    return rtf + u'}';
}

} // namespace

class tst_PageDocument : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { prepareTestEnvironment(); }

    // Text without a line end moves only the X position, and a line end returns X to the left edge
    // and moves Y down one line.
    void plainTextAdvancesAndEndsLines()
    {
        PageDocument doc;
        setUpA4(doc);
        QVERIFY(doc.beginDoc());
        QCOMPARE(doc.currentX(), 1418);
        QCOMPARE(doc.currentY(), 1418);
        // Widths and heights are asked of the document and not written as numbers, so the test
        // holds whatever font the system supplies.
        const int width = doc.textWidth(QStringLiteral("Nome"));
        const int height = doc.textHeight(QStringLiteral("Nome"));
        QVERIFY(width > 0 && height > 0);
        doc.print(QStringLiteral("Nome"));
        QCOMPARE(doc.currentX(), 1418 + width);
        QCOMPARE(doc.currentY(), 1418);
        QCOMPARE(doc.textBox(), QRect(1418, 1418, width, height));
        // The indent is set in the middle of a line. It must not move the text that continues that
        // line, only the line that begins after the line end, at 1418 + 200 = 1618.
        doc.setIndentLeft(200);
        doc.print(QStringLiteral(": Anna\r\nRiga"));
        QCOMPARE(doc.currentY(), 1418 + height);
        QCOMPARE(doc.currentX(), 1418 + 200 + doc.textWidth(QStringLiteral("Riga")));
        const std::vector<PageOp> &ops = doc.pageOps(1);
        // The line end splits the second call into two operations, ": Anna" and "Riga", and adds
        // none of its own.
        QCOMPARE(ops.size(), size_t(3));
        QCOMPARE(ops[0].text, QStringLiteral("Nome"));
        QCOMPARE(ops[1].at, QPoint(1418 + width, 1418));
        QCOMPARE(ops[2].at, QPoint(1618, 1418 + height));
        doc.endDoc();
        QCOMPARE(doc.pageCount(), 1);
    }

    void plainTextFollowsCentredAndRightAlignment()
    {
        PageDocument doc;
        setUpA4(doc);
        QVERIFY(doc.beginDoc());
        const int width = doc.textWidth(QStringLiteral("Etichetta:"));
        doc.setTextAlign(PageDocument::AlignRight);
        // 11906 / 3 is 3968 in integer arithmetic, so the right edge lies at 7938 and the text
        // must start its own width to the left of that.
        doc.setMarginRight(11906 / 3); // a label column ending at two thirds of the page
        doc.measureText(QStringLiteral("Etichetta:"));
        QCOMPARE(doc.x2(), 11906 - 11906 / 3);
        doc.print(QStringLiteral("Etichetta:"));
        QCOMPARE(doc.pageOps(1).back().at.x(), 11906 - 11906 / 3 - width);
        doc.setMarginRight(1418);
        doc.setTextAlign(PageDocument::AlignCenter);
        // A position that centring must ignore: the line is placed in the middle of the 9070 twips
        // between the margins, wherever X stood before.
        doc.setCurrentX(5000);
        doc.print(QStringLiteral("\r\nEtichetta:"));
        QCOMPARE(doc.pageOps(1).back().at.x(), 1418 + (11906 - 2 * 1418 - width) / 2);
        // For a single plain line, justified text behaves like left-aligned text and starts at the
        // current X.
        doc.setTextAlign(PageDocument::AlignJustify);
        doc.setCurrentX(5000);
        doc.print(QStringLiteral("Etichetta:"));
        QCOMPARE(doc.pageOps(1).back().at.x(), 5000);
        // A line end is one line high, as print moves by it.
        const int line = doc.textHeight(QStringLiteral("E"));
        QCOMPARE(doc.textHeight(QStringLiteral("\r\n")), line);
        QCOMPARE(doc.textHeight(QStringLiteral("E\r\n")), line);
        // A line end closing a line adds no height to it; only the text after it opens a second
        // line.
        QCOMPARE(doc.textHeight(QStringLiteral("E\r\nF")), 2 * line);
    }

    void blockWrapsWithinTheIndentsAndJustifies()
    {
        PageDocument doc;
        setUpA4(doc);
        QVERIFY(doc.beginDoc());
        doc.setIndentLeft(189);
        doc.setIndentRight(189);
        doc.setTextAlign(PageDocument::AlignJustify);
        // The first line of a block starts at the current X, not at the indent, so X is moved to
        // 1607 by hand to make all lines share one left edge.
        doc.setCurrentX(1418 + 189);
        const int top = doc.currentY();
        doc.printBlock(words(60));
        const int left = 1418 + 189;
        // The right edge is 11906 - 1418 - 189 = 10299, which leaves 8692 twips for a line
        // starting at 1607.
        const int right = 11906 - 1418 - 189;
        const std::vector<PageOp> &ops = doc.pageOps(1);
        QVERIFY(ops.size() >= 3);
        int y = top;
        for (size_t i = 0; i < ops.size(); ++i) {
            QCOMPARE(ops[i].at.x(), left);
            QCOMPARE(ops[i].at.y(), y);
            // QRect::right() is left + width - 1, so a line that fills the space exactly ends at
            // 10298.
            QVERIFY(ops[i].bounds.right() < right + 1);
            const bool last = i + 1 == ops.size();
            // Every line but the last of the paragraph fills the line exactly.
            if (!last) {
                // Justifying widens the blanks through wordSpacing until the line is exactly as
                // wide as the space; the last line keeps its natural spacing of 0.
                QVERIFY(ops[i].wordSpacing > 0);
                QCOMPARE(ops[i].bounds.width(), right - left);
            } else {
                QCOMPARE(ops[i].wordSpacing, 0.0);
            }
            // Lines must follow each other without gap or overlap, so the next expected top is the
            // sum of the heights so far.
            y += ops[i].bounds.height();
        }
        QCOMPARE(doc.currentY(), y);
        // The block leaves the position at the left edge below its last line, ready for the next
        // one, while y1 and y2 keep its extent.
        QCOMPARE(doc.currentX(), left);
        QCOMPARE(doc.y1(), top);
        QCOMPARE(doc.y2(), y);
    }

    // A label and the block after it share a line: the block's first line takes what is left of
    // that line, and the following lines return to the left margin.
    void blockFirstLineStartsAtTheCurrentX()
    {
        PageDocument doc;
        setUpA4(doc);
        QVERIFY(doc.beginDoc());
        doc.print(QStringLiteral("Risposta data: "));
        const int x = doc.currentX();
        doc.printBlock(words(40));
        const std::vector<PageOp> &ops = doc.pageOps(1);
        QCOMPARE(ops[1].at, QPoint(x, 1418));
        QCOMPARE(ops[2].at.x(), 1418);
    }

    void automaticBreaksContinueAtTheTopMarginWithEventsInOrder()
    {
        PageDocument doc;
        setUpA4(doc);
        QStringList events;
        // The handlers read the page number and position at the moment of the signal, so the
        // recorded texts show the state a handler would draw with, not just the order of the
        // events.
        connect(&doc, &PageDocument::pageBegins, this, [&] {
            events << QStringLiteral("begins %1 at %2").arg(doc.currentPage()).arg(doc.currentY());
        });
        connect(&doc, &PageDocument::pageFinished, this,
                [&] { events << QStringLiteral("finished %1").arg(doc.currentPage()); });
        connect(&doc, &PageDocument::documentFinished, this,
                [&] { events << QStringLiteral("document %1").arg(doc.pageCount()); });
        QVERIFY(doc.beginDoc());
        // For three pages a page must hold 50 to 74 of these lines, which in a height of 14002
        // means a line height of 187 to 280 twips.
        for (int i = 0; i < 150; ++i)
            doc.print(QStringLiteral("Riga %1\r\n").arg(i));
        doc.endDoc();
        QCOMPARE(doc.pageCount(), 3);
        QCOMPARE(events,
                 QStringList({QStringLiteral("begins 1 at 1418"), QStringLiteral("finished 1"),
                              QStringLiteral("begins 2 at 1418"), QStringLiteral("finished 2"),
                              QStringLiteral("begins 3 at 1418"), QStringLiteral("finished 3"),
                              QStringLiteral("document 3")}));
        const int height = doc.textHeight(QStringLiteral("R"));
        for (int page = 1; page <= 3; ++page) {
            const std::vector<PageOp> &ops = doc.pageOps(page);
            QCOMPARE(ops.front().at.y(), 1418);
            // No line may reach into the bottom margin, which starts at 16838 - 1418 = 15420.
            QVERIFY(ops.back().bounds.bottom() < 16838 - 1418);
            if (page < 3) // a page is left only when the next line would not fit
                QVERIFY(ops.back().at.y() + 2 * height > 16838 - 1418);
        }
        // Numbering starts at 0, so if page 1 holds n lines they are 0 to n - 1, and page 2 must
        // begin with line n. A line lost or repeated at the break would show here.
        QCOMPARE(doc.pageOps(2).front().text, QStringLiteral("Riga %1").arg(textOps(doc, 1)));
    }

    // A block breaks pages while it is being printed, so both handlers run in the middle of
    // printBlock and draw into the same document. What they draw has to land on the page they were
    // called for.
    void handlersDrawReentrantlyOnTheRightPage()
    {
        PageDocument doc;
        setUpA4(doc);
        connect(&doc, &PageDocument::pageFinished, this, [&] {
            doc.drawLine(850, 1418, 850, doc.currentY());
            // This call must have no effect. If it ended the page again, the handler would be
            // entered once more and draw a second line, which the count of one line per page would
            // reveal.
            doc.newPage(); // cannot break a page from inside its own end
        });
        connect(&doc, &PageDocument::pageBegins, this, [&] {
            // The heading belongs only to continuation pages; the first page is begun by beginDoc,
            // before the block starts.
            if (doc.currentPage() == 1)
                return;
            const int x = doc.currentX();
            const int y = doc.currentY();
            doc.print(QStringLiteral("Soluzioni"));
            // Puts back the position saved before the heading. Without this the rest of the block
            // would continue behind the heading and not at the top margin.
            doc.setCurrentX(x);
            doc.setCurrentY(y);
        });
        QVERIFY(doc.beginDoc());
        doc.printBlock(words(1500));
        doc.endDoc();
        QVERIFY(doc.pageCount() >= 2);
        for (int page = 1; page <= doc.pageCount(); ++page) {
            const std::vector<PageOp> &ops = doc.pageOps(page);
            int lines = 0;
            for (const PageOp &op : ops)
                lines += op.kind == PageOp::Kind::Line ? 1 : 0;
            QCOMPARE(lines, 1);
            // The line drawn in the page end handler is the last operation, so the handler runs
            // after the page's text and before the next page opens.
            QCOMPARE(ops.back().kind, PageOp::Kind::Line);
            if (page > 1) {
                QCOMPARE(ops.front().text, QStringLiteral("Soluzioni"));
                // The block goes on at the top margin, under the handler's text.
                QCOMPARE(ops[1].at.y(), 1418);
            }
        }
    }

    // Covers both layout paths, plain and rich, because each has to decide for itself when text
    // that fits no page is placed anyway.
    void aTextTallerThanAPageNeverLoops_data()
    {
        QTest::addColumn<bool>("rtf");
        QTest::newRow("plain line in a huge font") << false;
        QTest::newRow("rich text in a huge font") << true;
    }

    void aTextTallerThanAPageNeverLoops()
    {
        QFETCH(bool, rtf);
        PageDocument doc;
        setUpA4(doc);
        QVERIFY(doc.beginDoc());
        // Puts something on page 1, so the huge line finds the page partly used and has a reason
        // to break once.
        doc.print(QStringLiteral("Prima\r\n"));
        doc.setFontSize(700); // one line is taller than the page
        doc.setTextRtf(rtf);
        // \fs1400 is in half points, so the rich text gets the same 700 point size that
        // setFontSize gives the plain one.
        doc.printBlock(rtf ? QStringLiteral("{\\rtf1\\ansi\\fs1400 i}") : QStringLiteral("i"));
        doc.endDoc();
        // One break is allowed, to reach an empty page. There the text is placed although it
        // overflows, since another break would gain no room and would repeat without end.
        QCOMPARE(doc.pageCount(), 2);
        QCOMPARE(doc.pageOps(2).size(), size_t(1));
    }

    // A rich text is not split into line operations: each page gets one operation that shows a
    // slice of the whole layout, located by richOffset and the height of its bounds.
    void aLongRichTextIsSplitAcrossPagesWithoutLosingLines()
    {
        PageDocument doc;
        setUpA4(doc);
        doc.setTextRtf(true);
        QVERIFY(doc.beginDoc());
        doc.printBlock(rtfParagraphs(200));
        doc.endDoc();
        QVERIFY(doc.pageCount() >= 3);
        // covered adds up the slice heights, and offset is where the next slice should begin.
        // Together they rule out both gaps and parts printed twice.
        int covered = 0;
        int offset = 0;
        for (int page = 1; page <= doc.pageCount(); ++page) {
            const std::vector<PageOp> &ops = doc.pageOps(page);
            QCOMPARE(ops.size(), size_t(1));
            const PageOp &op = ops.front();
            QCOMPARE(op.kind, PageOp::Kind::RichText);
            QVERIFY(op.bounds.bottom() < 16838 - 1418 + 1);
            // Each page goes on exactly where the one before stopped (to a twip).
            QVERIFY(std::abs(op.richOffset - offset) <= 1);
            offset = op.richOffset + op.bounds.height();
            covered += op.bounds.height();
        }
        RichTextDocument whole;
        QVERIFY(whole.SetRTFText(rtfParagraphs(200)));
        // The slices together must be as high as the text laid out in one piece at the same width
        // of 9070; one twip of rounding is allowed for each page.
        QVERIFY(std::abs(covered - whole.LayoutHeight(11906 - 2 * 1418)) <= doc.pageCount());
    }

    // Rich texts laid out once are laid out again for a block measured before: each block
    // printed is its own text at its own width, whatever was measured or printed before it.
    void richBlocksAreTheirOwnTextAtTheirOwnWidth()
    {
        PageDocument doc;
        setUpA4(doc);
        doc.setTextRtf(true);
        QVERIFY(doc.beginDoc());
        const QString shorter = rtfParagraphs(3);
        const QString longer = rtfParagraphs(5);
        const int full = 11906 - 2 * 1418;
        // The full width is 9070, and an indent of 7500 leaves 1570, narrow enough to force many
        // more line breaks.
        const int narrow = full - 7500;
        doc.measureBlock(shorter);
        doc.printBlock(longer);
        doc.printBlock(shorter);
        doc.setIndentRight(7500);
        // The same text was just printed at full width. Measuring it again must give the layout
        // for 1570, so the text alone does not identify a layout.
        doc.measureBlock(shorter);
        const int measuredNarrow = doc.textBox().height();
        doc.printBlock(shorter);
        doc.setIndentRight(0);
        // Returns to the first width after the narrow print, so a layout left over from the narrow
        // one would be noticed.
        doc.printBlock(shorter);
        doc.endDoc();
        QCOMPARE(doc.pageCount(), 1);
        const std::vector<PageOp> &ops = doc.pageOps(1);
        QCOMPARE(ops.size(), size_t(4));
        const struct
        {
            // Holds references to the local texts, which outlive this array.
            const QString &text;
            int width;
        } expected[] = {{longer, full}, {shorter, full}, {shorter, narrow}, {shorter, full}};
        for (size_t i = 0; i < ops.size(); ++i) {
            // A separate document laid out from scratch gives the reference for text and height,
            // untouched by anything the page document did earlier.
            RichTextDocument alone;
            QVERIFY(alone.SetRTFText(expected[i].text));
            QCOMPARE(ops[i].rich->Text(), alone.Text());
            QCOMPARE(ops[i].bounds.width(), expected[i].width);
            QVERIFY2(std::abs(ops[i].bounds.height() - alone.LayoutHeight(expected[i].width)) <= 1,
                     qPrintable(QString::number(i)));
        }
        // Confirms that the narrow width really changes the height; if both were equal, the
        // comparisons above could not tell a wrong width from a right one.
        QVERIFY(ops[2].bounds.height() > ops[1].bounds.height());
        QCOMPARE(measuredNarrow, ops[2].bounds.height());
    }

    // Covers plain text, plain and rich blocks and tables: each may change the reported box, but
    // neither the operations nor the current position.
    void measuringAddsNoOps()
    {
        PageDocument doc;
        setUpA4(doc);
        QVERIFY(doc.beginDoc());
        doc.print(QStringLiteral("Prima riga\r\n"));
        const int ops = allOps(doc);
        const QPoint at(doc.currentX(), doc.currentY());
        doc.measureText(QStringLiteral("Testo misurato"));
        // The box starts at the current position, as if the text had been drawn there.
        QCOMPARE(doc.textBox(),
                 QRect(at,
                       QSize(doc.textWidth(QStringLiteral("Testo misurato")),
                             doc.textHeight(QStringLiteral("Testo misurato")))));
        doc.measureBlock(words(300));
        // Taken at once, because y1 and y2 describe the latest text or block and the measurements
        // below would replace them.
        const int measured = doc.y2() - doc.y1();
        doc.setTextRtf(true);
        doc.measureBlock(rtfParagraphs(5));
        PageTable table;
        // The sign before each width gives the alignment: ^ is centred and = is justified. The
        // second argument is the character that separates the columns.
        table.columns = PageTable::columnsFromFormat(QStringLiteral("^+1134|=+3000"), u'|');
        table.body = {{QStringLiteral("1"), QStringLiteral("uno")}};
        doc.measureTable(table);
        QCOMPARE(allOps(doc), ops);
        QCOMPARE(QPoint(doc.currentX(), doc.currentY()), at);
        // Measuring tells the height the block then takes when printed on a long enough page.
        doc.setTextRtf(false);
        // The 300 words have to fit on page 1, since a break would set Y back to the top margin
        // and spoil the difference.
        doc.printBlock(words(300));
        QCOMPARE(doc.currentY() - at.y(), measured);
    }

    // An overlay adds to a page of a finished document. It is refused before a document exists,
    // while one is open, and for a page number past the end.
    void overlaysDrawOnTheReopenedPageOnly()
    {
        PageDocument doc;
        setUpA4(doc);
        QVERIFY(!doc.startOverlay(1));
        QCOMPARE(doc.error(), int(PageDocument::ErrorNoDocument));
        QVERIFY(doc.beginDoc());
        doc.print(QStringLiteral("uno"));
        doc.newPage();
        doc.print(QStringLiteral("due"));
        doc.newPage();
        doc.print(QStringLiteral("tre"));
        QVERIFY(!doc.startOverlay(2));
        QCOMPARE(doc.error(), int(PageDocument::ErrorDocumentOpen));
        doc.endDoc();
        QVERIFY(!doc.startOverlay(4));
        QVERIFY(doc.startOverlay(2));
        QCOMPARE(doc.currentPage(), 2);
        doc.setFillColor(Qt::white);
        // The right and lower edges match the margins: 11906 - 1418 = 10488 and 16838 - 1418 =
        // 15420.
        doc.drawRectangle(1418, 5000, 10488, 15420);
        // 16000 lies below the bottom margin at 15420, where ordinary printing would start a new
        // page. In an overlay the two lines must stay on page 2, so the page count remains 3.
        doc.setCurrentY(16000);
        doc.print(QStringLiteral("piede\r\npiede"));
        doc.endOverlay();
        QCOMPARE(doc.pageCount(), 3);
        QCOMPARE(doc.pageOps(1).size(), size_t(1));
        // The original "due", the rectangle and the two footer lines; new operations are appended,
        // so the rectangle covers what was printed earlier and the footer comes after it.
        QCOMPARE(doc.pageOps(2).size(), size_t(4));
        QCOMPARE(doc.pageOps(2)[1].kind, PageOp::Kind::Rectangle);
        QCOMPARE(doc.pageOps(3).size(), size_t(1));
    }

    // The column format is a single string with a separator, but cells are passed as separate
    // strings, so characters such as | and ; inside them are plain text.
    void tablesKeepCellsWithSeparatorsWhole()
    {
        PageDocument doc;
        setUpA4(doc);
        QVERIFY(doc.beginDoc());
        const QChar cell(227);
        PageTable table;
        // arg replaces both %1 marks with the separator, which gives three columns.
        table.columns = PageTable::columnsFromFormat(
            QStringLiteral("^+1134%1^+1134%1=+5000").arg(cell), cell);
        QCOMPARE(table.columns.size(), size_t(3));
        QCOMPARE(table.columns[0].width, 1134);
        QCOMPARE(table.columns[0].align, int(PageDocument::AlignCenter));
        QCOMPARE(table.columns[2].align, int(PageDocument::AlignJustify));
        table.header = {{QStringLiteral("Da"), QStringLiteral("A"), QStringLiteral("Descrizione")}};
        table.body = {{QStringLiteral("0"), QStringLiteral("5"), QStringLiteral("sì|no; forse")},
                      {QStringLiteral("6"), QStringLiteral("10"), QStringLiteral("a;b")}};
        table.headerShade = QColor(191, 191, 191);
        const int top = doc.currentY();
        doc.printTable(table);
        QStringList texts;
        // Operations other than text are skipped, so the list holds just the cell texts, header
        // first and then row by row.
        for (const PageOp &op : doc.pageOps(1)) {
            if (op.kind == PageOp::Kind::Text)
                texts << op.text;
        }
        QCOMPARE(
            texts,
            QStringList({QStringLiteral("Da"), QStringLiteral("A"), QStringLiteral("Descrizione"),
                         QStringLiteral("0"), QStringLiteral("5"), QStringLiteral("sì|no; forse"),
                         QStringLiteral("6"), QStringLiteral("10"), QStringLiteral("a;b")}));
        QCOMPARE(doc.textBox().left(), 1418);
        // The table box is as wide as its columns together, 7268 twips, whatever the length of the
        // texts.
        QCOMPARE(doc.textBox().width(), 1134 + 1134 + 5000);
        QCOMPARE(doc.textBox().top(), top);
        // Printing goes on directly below the table.
        QCOMPARE(doc.currentY(), doc.y2());
    }

    void tableRowsThatDoNotFitStartANewPage()
    {
        PageDocument doc;
        setUpA4(doc);
        QVERIFY(doc.beginDoc());
        PageTable table;
        // One column 3000 twips wide with alignment 0.
        table.columns = {{3000, 0}};
        for (int i = 0; i < 100; ++i)
            table.body.push_back({QStringLiteral("riga %1").arg(i)});
        doc.printTable(table);
        doc.endDoc();
        // 100 rows take three pages only if a page holds 34 to 49 of them.
        QCOMPARE(doc.pageCount(), 3);
        for (int page = 1; page <= 3; ++page) {
            // A row that does not fit moves to the next page as a whole, so no operation may cross
            // the bottom margin on any page.
            for (const PageOp &op : doc.pageOps(page))
                QVERIFY(op.bounds.bottom() <= 16838 - 1418);
        }
    }

    // The text is a list of X and Y numbers separated by blanks. The corners column gives the
    // points expected in the polygon, with 0 meaning that nothing is drawn.
    void polygonsFromPointTexts_data()
    {
        QTest::addColumn<QString>("points");
        QTest::addColumn<int>("corners");
        QTest::newRow("three points") << QStringLiteral("100 200 300 400 500 600 ") << 3;
        // The closing blank is optional, and two points are already enough.
        QTest::newRow("without the last blank") << QStringLiteral("100 200 300 400") << 2;
        QTest::newRow("one point") << QStringLiteral("100 200 ") << 0;
        QTest::newRow("an odd number") << QStringLiteral("100 200 300 ") << 0;
        QTest::newRow("empty") << QString() << 0;
        QTest::newRow("not numbers") << QStringLiteral("a b c d ") << 0;
        // One unreadable number discards the whole polygon, not only the point it belongs to; a
        // shape with a corner missing would be wrong without notice.
        QTest::newRow("a number spoilt") << QStringLiteral("100 200 3x0 400 ") << 0;
    }

    void polygonsFromPointTexts()
    {
        QFETCH(QString, points);
        QFETCH(int, corners);
        PageDocument doc;
        QVERIFY(doc.beginDoc());
        doc.drawPolygon(points);
        const std::vector<PageOp> &ops = doc.pageOps(1);
        QCOMPARE(int(ops.size()), corners > 0 ? 1 : 0);
        if (corners > 0) {
            QCOMPARE(ops[0].polygon.size(), corners);
            QCOMPARE(ops[0].polygon.first(), QPoint(100, 200));
        }
    }

    // In a symbol face the character codes stand for pictures, so they are replaced by the Unicode
    // signs: 109 becomes ❍ and 180 becomes ★. The replacement depends on the font, which is why
    // "m", also code 109, stays a letter in Verdana.
    void symbolFacesPrintUnicodeSigns()
    {
        PageDocument doc;
        QVERIFY(doc.beginDoc());
        doc.setFontName(QStringLiteral("Wingdings"));
        doc.print(QString(QChar(109)) + QChar(164) + QChar(113) + QChar(254) + QChar(180));
        QCOMPARE(doc.pageOps(1).front().text, QStringLiteral("❍◉❑☑★"));
        doc.setFontName(QStringLiteral("Verdana"));
        doc.print(QStringLiteral("m"));
        QCOMPARE(doc.pageOps(1).back().text, QStringLiteral("m"));
    }

    void headerAndFooterCarryThePageNumber()
    {
        PageDocument doc;
        setUpA4(doc);
        // The bars divide the text into left, centre and right parts. An empty part produces no
        // operation, so page 2 has three texts and not six.
        doc.setHeaderText(QStringLiteral("Sinistra|Centro|"));
        doc.setFooterText(QStringLiteral("|Pagina %d|"));
        QVERIFY(doc.beginDoc());
        doc.newPage();
        doc.endDoc();
        QStringList texts;
        int footerX = 0;
        for (const PageOp &op : doc.pageOps(2)) {
            texts << op.text;
            // Computes the middle of the footer text, which must be the middle of the page, 5953;
            // one twip is allowed for the integer halves.
            if (op.text == u"Pagina 2")
                footerX = op.at.x() + op.bounds.width() / 2;
        }
        QCOMPARE(texts,
                 QStringList({QStringLiteral("Sinistra"), QStringLiteral("Centro"),
                              QStringLiteral("Pagina 2")}));
        QVERIFY(std::abs(footerX - 11906 / 2) <= 1);
    }

    // Each call sets the error code anew, so a success after a failure reads 0. The steps build on
    // one another, as the chosen device and the finished document are used by the print calls at
    // the end.
    void errorCodesOfCopiesDevicesAndBegin()
    {
        FakePrinters printers;
        printers->names = {QStringLiteral("Ufficio"), QStringLiteral("Laser")};
        PageDocument doc;
        // A document that has chosen no device uses the first printer in the list.
        QCOMPARE(doc.device(), QStringLiteral("Ufficio"));
        QCOMPARE(doc.deviceCount(), 2);
        QCOMPARE(doc.deviceName(1), QStringLiteral("Laser"));

        doc.setCopies(3);
        QCOMPARE(doc.error(), 0);
        QCOMPARE(doc.copies(), 3);
        printers->refuseCopies = true;
        doc.setCopies(2);
        QCOMPARE(doc.error(), int(PageDocument::ErrorCopiesRefused));
        // A refused number leaves the earlier one in force.
        QCOMPARE(doc.copies(), 3);
        // One copy is accepted even though the printer still refuses copies, and it clears the
        // error.
        doc.setCopies(1);
        QCOMPARE(doc.error(), 0);

        doc.setDevice(QStringLiteral("Assente"));
        QCOMPARE(doc.error(), int(PageDocument::ErrorNoSuchDevice));
        QCOMPARE(doc.device(), QStringLiteral("Ufficio"));
        doc.setDevice(QStringLiteral("Laser"));
        QCOMPARE(doc.error(), 0);

        QVERIFY(!doc.printDoc());
        QCOMPARE(doc.error(), int(PageDocument::ErrorNoDocument));
        // The code reported by the printer system is passed on unchanged, and the document stays
        // closed, so beginDoc can be tried again afterwards.
        for (const int code : {3, 4}) {
            printers->failBegin = code;
            QVERIFY(!doc.beginDoc());
            QCOMPARE(doc.error(), code);
            QVERIFY(!doc.isDocOpen());
        }
        printers->failBegin = 0;
        QVERIFY(doc.beginDoc());
        QVERIFY(!doc.printDoc());
        QCOMPARE(doc.error(), int(PageDocument::ErrorDocumentOpen));
        // Gives the document a second page, which the page range in the last print call needs.
        doc.newPage();
        doc.endDoc();
        printers->cancelPrompt = true;
        // The argument true asks for the prompt, which is set to be cancelled; nothing may reach
        // the printer.
        QVERIFY(!doc.printDoc(true));
        QCOMPARE(doc.error(), int(PageDocument::ErrorCancelled));
        QVERIFY(printers->delivered.isEmpty());
        // Without the prompt the pending cancel plays no part. The range from 2 to 2 includes both
        // ends, so exactly one page is delivered.
        QVERIFY(doc.printDoc(false, 2, 2));
        QCOMPARE(printers->delivered.size(), 1);
        QCOMPARE(printers->delivered[0].pages, 1);
        QCOMPARE(printers->delivered[0].job.printer, QStringLiteral("Laser"));
    }

    // Laying out pages needs no printer. Only printDoc fails without one, and naming an output
    // file makes it write there instead.
    void withoutPrintersPreviewAndFilesStillWork()
    {
        PageDocument doc;
        QCOMPARE(doc.deviceCount(), 0);
        QVERIFY(doc.beginDoc());
        doc.print(QStringLiteral("x"));
        doc.endDoc();
        QVERIFY(!doc.printDoc());
        QCOMPARE(doc.error(), int(PageDocument::ErrorPrinterNotAccessible));
        QTemporaryDir dir;
        doc.setOutputFile(dir.filePath(QStringLiteral("stampa.prt")));
        QVERIFY(doc.printDoc());
        QFile file(doc.outputFile());
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The print file is a PDF whatever its suffix says.
        QVERIFY(file.read(5) == "%PDF-");
    }

    // A print file and a saved PDF are written as a report file is: a new one gets 0666 less
    // the umask, one that was there keeps its mode (and its content until the new one is
    // whole). A print file used to come out 0600 whatever the umask.
    void filesGetTheModeOfAReport_data()
    {
        QTest::addColumn<bool>("pdf");
        QTest::addColumn<int>("mask");
        QTest::addColumn<int>("earlier"); // the mode of a file already there; -1: none
        QTest::addColumn<int>("mode");
        // 0666 without the bits of 022 is 0644; in the same way 027 gives 0640 and 002 gives 0664.
        QTest::newRow("new print file, umask 022") << false << 022 << -1 << 0644;
        QTest::newRow("new print file, umask 027") << false << 027 << -1 << 0640;
        QTest::newRow("new print file, umask 002") << false << 002 << -1 << 0664;
        // A new file would get 0644 under this umask, so 0600 can only come from the file that was
        // there.
        QTest::newRow("print file over one of mode 0600") << false << 022 << 0600 << 0600;
        QTest::newRow("new PDF, umask 027") << true << 027 << -1 << 0640;
        QTest::newRow("PDF over one of mode 0664") << true << 022 << 0664 << 0664;
    }
    void filesGetTheModeOfAReport()
    {
        QFETCH(bool, pdf);
        QFETCH(int, mask);
        QFETCH(int, earlier);
        QFETCH(int, mode);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path
            = dir.filePath(pdf ? QStringLiteral("stampa.pdf") : QStringLiteral("stampa.prt"));
        if (earlier >= 0) {
            writeTestFile(path, "stampa precedente");
            // The mode is set explicitly because the one given at creation depends on the umask
            // the test happens to run under.
            QVERIFY(::chmod(QFile::encodeName(path).constData(), mode_t(earlier)) == 0);
        }
        PageDocument doc;
        QVERIFY(doc.beginDoc());
        doc.print(QStringLiteral("Pagina di prova"));
        doc.endDoc();
        // The umask belongs to the whole process. It is changed only around the write and restored
        // before the checks, because a failing QVERIFY leaves the function at once and would carry
        // the changed mask into later tests.
        const mode_t previous = ::umask(mode_t(mask));
        bool written = false;
        if (pdf) {
            written = doc.saveDoc(path);
        } else {
            doc.setOutputFile(path);
            written = doc.printDoc();
        }
        ::umask(previous);
        QVERIFY(written);
        struct stat info;
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &info), 0);
        // st_mode also holds the file type, and 07777 keeps only the permission bits.
        QCOMPARE(int(info.st_mode & 07777), mode);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.read(5), QByteArray("%PDF-"));
        // The target must be the only file left, hidden ones included, so a temporary file used
        // for writing may not remain.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList({QFileInfo(path).fileName()}));
    }
};

QTEST_MAIN(tst_PageDocument)
#include "tst_pagedocument.moc"
