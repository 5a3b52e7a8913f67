/*
 * Lays out small documents with PageDocument, saves them as PDF and reads the result back with
 * outside tools, so the checks rest on what a PDF reader sees and not on the class's own account.
 * Most tests start from one shared sample; the table and failed-save tests build their own pages.
 * The order is the same each time: paper and margins, beginDoc, printing, endDoc, then saveDoc.
 * Layout is given in twips, while the tools answer in points or in pixels at 72 dpi, so expected
 * figures are twips divided by 20.
 */
#include <QtTest>

#include <QImage>
#include <QTemporaryDir>

#include "Platform/PageDocument.h"
#include "support/PdfTools.h"
#include "support/TestEnvironment.h"

namespace {

// The margins of 1418 twips are 70.9 points, the figure the position test expects for the first
// word.
void setUpA4(PageDocument &document)
{
    document.setPaperSize(PageDocument::PaperA4);
    document.setOrientation(0);
    document.setMarginLeft(1418);
    document.setMarginTop(1418);
    document.setMarginRight(1418);
    document.setMarginBottom(1418);
}

// Three pages: a word at the top-left margin, a block, a page with marks and a green badge.
void layOutSample(PageDocument &doc)
{
    setUpA4(doc);
    // The %d turns into the page number: the tests look for "Pagina 1" and "Pagina 2" on their
    // pages.
    doc.setFooterText(QStringLiteral("|Pagina %d|"));
    QVERIFY(doc.beginDoc());
    doc.print(QStringLiteral("Primo"));
    // Back to the left margin and down to 5000 twips, which is 250 points; the position test
    // relies on both numbers.
    doc.setCurrentX(1418);
    doc.setCurrentY(5000);
    doc.setTextRtf(true);
    // The bold word in mid-sentence splits the block into several runs, yet the extracted text
    // must still read as one sentence. \fs24 counts half-points, so this is 12 point type.
    doc.printBlock(QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 Testo \\b "
                                  "ricco\\b0  del blocco.\\par}"));
    doc.newPage();
    // Rich text mode stays on across newPage, so it is switched off before the next plain word.
    doc.setTextRtf(false);
    doc.print(QStringLiteral("Secondo"));
    doc.newPage();
    doc.setFontName(QStringLiteral("Wingdings"));
    doc.setFontSize(14);
    // Four character codes of a symbol font, parted by spaces. The text test looks for their
    // Unicode signs, not for these codes.
    doc.print(QString(QChar(109)) + u' ' + QChar(164) + u' ' + QChar(113) + u' ' + QChar(254));
    doc.setPenColor(QColor(0, 128, 0));
    doc.setFillColor(QColor(0, 128, 0));
    doc.setFillStyle(0);
    // In points the rectangle runs from 144 to 288 across and from 360 to 504 down, with its
    // centre at 216, 432, the point the pixel test samples.
    doc.drawRectangle(2880, 7200, 5760, 10080);
    // Needed before any save: saveDoc refuses a document that is still open.
    doc.endDoc();
}

} // namespace

class tst_PageDocumentPdf : public QObject
{
    Q_OBJECT

private:
    // Shared by all tests and removed with its contents at the end, so each test writes under its
    // own file names.
    QTemporaryDir m_dir;

    // Finding pdftotext stands for the whole package, which also brings the pdftoppm used further
    // down.
    bool haveTools()
    {
        return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
    }

private slots:
    // QtTest runs this first, and a failure here keeps the other tests from running.
    void initTestCase()
    {
        prepareTestEnvironment();
        QVERIFY(m_dir.isValid());
        QVERIFY2(haveTools(), "poppler-utils is installed by tools/common.sh");
    }

    void pagesTextsAndPaperAsTheDisplayListSays()
    {
        PageDocument doc;
        layOutSample(doc);
        const QString pdf = m_dir.filePath(QStringLiteral("sample.pdf"));
        QVERIFY(doc.saveDoc(pdf));
        QCOMPARE(PdfTools::pageCount(pdf), 3);
        QVERIFY2(PdfTools::info(pdf, QStringLiteral("Page size")).contains(u"(A4)"),
                 qPrintable(PdfTools::info(pdf, QStringLiteral("Page size"))));
        const QString first = PdfTools::text(pdf, 1, 1);
        QVERIFY(first.indexOf(u"Primo") < first.indexOf(u"Testo ricco del blocco."));
        QVERIFY(first.contains(u"Pagina 1"));
        QVERIFY(PdfTools::text(pdf, 2, 2).contains(u"Secondo"));
        QVERIFY(PdfTools::text(pdf, 2, 2).contains(u"Pagina 2"));
        // The marks stay text: their Unicode signs are in the text layer.
        const QString third = PdfTools::text(pdf, 3, 3);
        for (const QString &sign :
             {QStringLiteral("❍"), QStringLiteral("◉"), QStringLiteral("❑"), QStringLiteral("☑")})
            QVERIFY2(third.contains(sign), qPrintable(third));
    }

    void positionsInPointsAreTwipsOverTwenty()
    {
        PageDocument doc;
        layOutSample(doc);
        const QString pdf = m_dir.filePath(QStringLiteral("positions.pdf"));
        QVERIFY(doc.saveDoc(pdf));
        const QList<PdfTools::Word> words = PdfTools::words(pdf);
        // Gives the first word with exactly this text, or a default Word when there is none.
        const auto find = [&](const QString &text) {
            for (const PdfTools::Word &word : words) {
                if (word.text == text)
                    return word;
            }
            return PdfTools::Word();
        };
        const PdfTools::Word first = find(QStringLiteral("Primo"));
        QCOMPARE(first.page, 1);
        QVERIFY2(std::abs(first.box.left() - 70.9) <= 1.0,
                 qPrintable(QString::number(first.box.left())));
        QVERIFY2(std::abs(first.box.top() - 70.9) <= 1.5,
                 qPrintable(QString::number(first.box.top())));
        // Its width is the one the display list measured.
        QVERIFY(std::abs(first.box.width() - doc.pageOps(1).front().bounds.width() / 20.0) <= 1.0);
        const PdfTools::Word rich = find(QStringLiteral("Testo"));
        QVERIFY(std::abs(rich.box.left() - 70.9) <= 1.0);
        QVERIFY(std::abs(rich.box.top() - 250.0) <= 1.5);
    }

    // A rich cell stands where its column's alignment puts it, as a plain cell does, unless
    // its paragraph is aligned by its own text.
    void richCellsAlignAsTheirColumns()
    {
        PageDocument doc;
        setUpA4(doc);
        QVERIFY(doc.beginDoc());
        doc.setFontName(QStringLiteral("Arial"));
        doc.setFontSize(10);
        doc.setCurrentY(2000);
        doc.setTextRtf(true);
        // Builds a one-paragraph cell; the first argument is an extra control word such as \qr.
        // \fs20 is 10 points, equal to the font size set for plain cells, so both kinds have
        // comparable widths.
        const auto rich = [](const char *paragraph, const char *text) {
            return QStringLiteral(
                       "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\pard%1\\f0\\fs20 %2\\par }")
                .arg(QLatin1String(paragraph), QLatin1String(text));
        };
        PageTable table;
        table.columns = PageTable::columnsFromFormat(QStringLiteral("<+3000|^+3000|>+3000"), u'|');
        // Rows one and two hold the same words, plain then rich. Rows three and four set a
        // right-aligned rich cell against a plain one in the left-aligned column.
        table.body
            = {{QStringLiteral("Sinistra"), QStringLiteral("Centro"), QStringLiteral("Destra")},
               {rich("", "Sinistra"), rich("", "Centro"), rich("", "Destra")},
               {rich("\\qr", "Propria"), QString(), QString()},
               {QStringLiteral("Propria"), QString(), QString()}};
        doc.printTable(table);
        doc.endDoc();
        const QString pdf = m_dir.filePath(QStringLiteral("cells.pdf"));
        QVERIFY(doc.saveDoc(pdf));
        // Boxes are kept in reading order, so index 0 is the upper row: plain for the first three
        // words, rich for "Propria".
        QMap<QString, QList<QRectF>> boxes;
        for (const PdfTools::Word &word : PdfTools::words(pdf))
            boxes[word.text] << word.box;
        for (const char *text : {"Sinistra", "Centro", "Destra"}) {
            const QList<QRectF> found = boxes.value(QLatin1String(text));
            QCOMPARE(found.size(), 2);
            QVERIFY2(std::abs(found[0].left() - found[1].left()) <= 1.0,
                     qPrintable(QStringLiteral("%1: %2 %3")
                                    .arg(QLatin1String(text))
                                    .arg(found[0].left())
                                    .arg(found[1].left())));
        }
        // The rich cell set right by its text stands further right than the plain one at left.
        const QList<QRectF> own = boxes.value(QStringLiteral("Propria"));
        QCOMPARE(own.size(), 2);
        // The column is 3000 twips, or 150 points, wide, so right alignment moves this short word
        // by well over 50.
        QVERIFY(own[0].left() > own[1].left() + 50);
    }

    void pixelsShowWhitePaperAndTheBadgeColour()
    {
        PageDocument doc;
        layOutSample(doc);
        const QString pdf = m_dir.filePath(QStringLiteral("pixels.pdf"));
        QVERIFY(doc.saveDoc(pdf));
        const QString prefix = m_dir.filePath(QStringLiteral("page"));
        bool ok = false;
        // Draws page 3 alone. The tool appends the page number to the prefix, without padding for
        // a document of under ten pages, hence "-3.png" below.
        PdfTools::run(QStringLiteral("pdftoppm"),
                      {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("72"),
                       QStringLiteral("-f"), QStringLiteral("3"), QStringLiteral("-l"),
                       QStringLiteral("3"), pdf, prefix},
                      &ok);
        QVERIFY(ok);
        const QImage page(prefix + QStringLiteral("-3.png"));
        QVERIFY(!page.isNull());
        QCOMPARE(page.size(), QSize(595, 842));
        // At 72 dpi one pixel is 20 twips: the rectangle 2880..5760 x 7200..10080.
        QCOMPARE(page.pixelColor(216, 432), QColor(0, 128, 0));
        // One sample lies outside the rectangle to the lower left, the next 12 pixels past its
        // right edge at 288.
        QCOMPARE(page.pixelColor(100, 600), QColor(Qt::white));
        QCOMPARE(page.pixelColor(300, 432), QColor(Qt::white));
        // The same page drawn as a picture for the preview agrees.
        const QImage preview = doc.pageImage(3, 72);
        QCOMPARE(preview.size(), QSize(595, 842));
        QCOMPARE(preview.pixelColor(216, 432), QColor(0, 128, 0));
    }

    // Saving fails for three reasons in turn: nothing begun, document still open, folder missing.
    // The first two aim at the existing file, whose bytes must stay as they were.
    void aFailedSaveLeavesTheEarlierFile()
    {
        const QString pdf = writeTestFile(m_dir.filePath(QStringLiteral("earlier.pdf")), "prima");
        PageDocument doc;
        setUpA4(doc);
        QVERIFY(!doc.saveDoc(pdf));
        QCOMPARE(doc.error(), int(PageDocument::ErrorNoDocument));
        QVERIFY(doc.beginDoc());
        doc.print(QStringLiteral("nuovo"));
        QVERIFY(!doc.saveDoc(pdf));
        QCOMPARE(doc.error(), int(PageDocument::ErrorDocumentOpen));
        doc.endDoc();
        // The document is closed by now, so only the path can be at fault.
        QVERIFY(!doc.saveDoc(m_dir.filePath(QStringLiteral("missing/folder/out.pdf"))));
        QCOMPARE(doc.error(), int(PageDocument::ErrorFile));
        QFile earlier(pdf);
        QVERIFY(earlier.open(QIODevice::ReadOnly));
        QCOMPARE(earlier.readAll(), QByteArray("prima"));
        // Closed first, because some systems will not replace a file that is open.
        earlier.close();
        // A save that works replaces it whole, leaving no partial file beside it.
        QVERIFY(doc.saveDoc(pdf));
        QCOMPARE(PdfTools::pageCount(pdf), 1);
        // The pattern would also list a leftover with a longer name, such as earlier.pdf.tmp.
        QCOMPARE(
            QDir(m_dir.path()).entryList({QStringLiteral("earlier*")}, QDir::Files | QDir::Hidden),
            QStringList({QStringLiteral("earlier.pdf")}));
    }
};

// Supplies main and the application object that font work needs. The moc include after it is
// required because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(tst_PageDocumentPdf)
#include "tst_pagedocumentpdf.moc"
