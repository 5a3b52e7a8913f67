/*
 * Prints parts of questions onto a PageDocument and checks the drawing operations it recorded:
 * pictures, writing cells, picture areas, answer marks and letter boxes. A typical test fills a
 * Questionnaire in memory, calls begin on the document, sets the vertical position, runs one print
 * function and then picks the operations of one kind with opsOf. Positions are in twips, and
 * initTestCase makes one picture pixel equal one twip, so the expected coordinates are plain sums
 * of margins, sizes and gaps. The last test goes on to PDF files and looks at their extracted
 * text.
 */
#include <QtTest>

#include <QTemporaryDir>

#include "Platform/PageDocument.h"
#include "Platform/Units.h"
#include "core/DrawingHelpers.h"
#include "core/Questionnaire.h"
#include "printing/AnswerMarks.h"
#include "printing/PrintStyles.h"
#include "printing/QuestionPrint.h"
#include "support/PageOpsTools.h"
#include "support/PdfTools.h"
#include "support/QuestionnaireBuilder.h"
#include "support/ScriptedMessageService.h"
#include "support/TestEnvironment.h"

#include <cmath>
#include <limits>

namespace {

// A folder of this test's own, so that no other test's files meet these.
QDir scratchDir()
{
    // The folder is made at the first call and removed when the program ends.
    static QTemporaryDir dir;
    return QDir(dir.path());
}

using Kind = PageOp::Kind;

// Writes a plain coloured PNG of the given pixel size and returns its path, or an empty string if
// saving fails. With one twip per pixel, the size is also the printed size at 100 percent.
QString pictureFile(const QString &name, int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    // A new QImage has uninitialised pixels, so it is filled before being saved.
    image.fill(QColor(200, 120, 40));
    const QString path = scratchDir().filePath(name);
    if (!image.save(path, "PNG"))
        return {};
    return path;
}

// An object with these two values is printed with its question. Tests that need one left out
// change a single field afterwards: kind 1 or placement 4.
MediaObject pictureObject(const QString &path)
{
    MediaObject o;
    o.ObjectKind = 0;
    o.Placement = 5;
    o.FileName = path;
    return o;
}

// Picture settings words: element 0 in the low half, element 1 in the high half.
void setPictureOptions(PrintSettings &s, int element, bool printed, bool frame, bool shadow)
{
    const int shift = element == 0 ? 0 : 16;
    // Clears the element's 16 bits, then writes 0 or 1 there, leaving the other element as it was.
    // Switching element 1 on in the word 0x00000001 keeps 0x0000FFFF of it and adds 1 << 16,
    // giving 0x00010001. The work is done unsigned so that the high half does not run into the
    // sign bit.
    const auto set = [&](qint32 &word, bool on) {
        word = qint32((quint32(word) & ~(0xFFFFu << shift)) | (quint32(on ? 1 : 0) << shift));
    };
    set(s.PictureValues[0], printed);
    set(s.PictureValues[1], frame);
    set(s.PictureValues[2], shadow);
    // Every call puts the scale back to 100, so a test that wants another percentage must set it
    // after this function.
    s.ScalePercent[size_t(element)] = 100;
}

// Builds the text that ReadPrintAreas takes apart: path length and path, width, height, number of
// the last area, then all area names, then for each area its point count and coordinates. Numbers
// have four digits and no separators. A path "C:/p.png" with size 100 x 80 and two areas begins
// 0008C:/p.png010000800001.
QString typeData(const QString &path, int w, int h, const QList<QList<QPoint>> &areas)
{
    // Four is a minimum width: a value above 9999 would take five digits and shift every field
    // after it, so arguments must stay between 0 and 9999.
    const auto n = [](int v) {
        return QStringLiteral("%1").arg(v, 4, 10, QLatin1Char('0'));
    };
    // The area count is stored as the last index, so two areas give 0001. The list must hold at
    // least one area, since an empty one would give -1.
    QString t = n(int(path.size())) + path + n(w) + n(h) + n(int(areas.size()) - 1);
    // The name length 5 is right for "area" and one digit, which limits this helper to ten areas.
    for (int a = 0; a < areas.size(); ++a)
        t += n(5) + QStringLiteral("area") + QString::number(a);
    // Points come after all the names, not beside each one, so the reader must know how many areas
    // there are before it meets the first point.
    for (const auto &area : areas) {
        t += n(int(area.size()));
        for (const QPoint &p : area)
            t += n(p.x()) + n(p.y());
    }
    return t;
}

} // namespace

// Qt Test runs the private slots in the order they are declared, and a slot ending in _data
// supplies the rows for the test of the same name.
class tst_QuestionPrint : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        prepareTestEnvironment();
        setTwipsPerPixel(1.0); // picture pixels are twips, so sizes read directly
    }

    void pictureScaling_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("percent");
        QTest::addColumn<int>("maxWidth");
        QTest::addColumn<bool>("fit");
        QTest::addColumn<QSize>("printed");
        // A largest width of 0 means no limit here; the picture keeps its 600 twips.
        QTest::newRow("natural") << 600 << 401 << 100 << 0 << false << QSize(600, 401);
        // 401 x 50 / 100 is 200.5, printed as 200.
        QTest::newRow("half, remainders dropped")
            << 600 << 401 << 50 << 0 << false << QSize(300, 200);
        // The percentage is applied first: 600 x 400 becomes 6000 x 4000, then the limit of 3000
        // halves both sides.
        QTest::newRow("enlarged, then limited")
            << 600 << 400 << 1000 << 3000 << false << QSize(3000, 2000);
        QTest::newRow("under the limit")
            << 1500 << 1000 << 100 << 3000 << false << QSize(1500, 1000);
        // With fitting on, the limit is also a target: 1500 grows to 3000 and the height doubles
        // with it. The row above has the same numbers without fitting and stays at its natural
        // size.
        QTest::newRow("fitted to the limit")
            << 1500 << 1000 << 100 << 3000 << true << QSize(3000, 2000);
    }
    void pictureScaling()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, percent);
        QFETCH(int, maxWidth);
        QFETCH(bool, fit);
        QFETCH(QSize, printed);
        Questionnaire q;
        setPictureOptions(q.PrintSettings, 0, true, false, false);
        // Replaces the 100 that setPictureOptions has just stored, so it has to come after that
        // call.
        q.PrintSettings.ScalePercent[0] = qint16(percent);
        q.PrintSettings.MaxPictureSize[0] = maxWidth;
        q.PrintSettings.PictureValue4 = fit ? 1 : 0;
        // The bounds are first and last index, both included. Question 1 is the one printed, and
        // its objects start at 0.
        q.Questions.reset(0, 1);
        q.Questions[1].Objects.reset(0, 0);
        // The name carries size and percentage, so rows with different pictures do not share a
        // file. The last two rows do share one, with the same picture in it.
        q.Questions[1].Objects[0] = pictureObject(
            pictureFile(QStringLiteral("scale%1x%2p%3.png").arg(width).arg(height).arg(percent),
                        width, height));
        PageDocument doc;
        begin(doc);
        doc.setCurrentY(2000);
        int left = 0, top = 0, bottom = 0;
        PrintQuestionPicture(doc, q, 1, left, top, bottom);
        const auto pictures = opsOf(doc, Kind::Picture);
        QCOMPARE(int(pictures.size()), 1);
        QCOMPARE(pictures[0].bounds, QRect(QPoint(1418, 2000), printed));
        // 283 twips are left free under the picture. In the halved row that gives 2000 + 200 + 283
        // = 2483.
        QCOMPARE(bottom, 2000 + printed.height() + 283);
        // The left margin must be the page's own again, or whatever is printed next would be
        // shifted.
        QCOMPARE(doc.marginLeft(), 1418);
    }

    void picturesSideBySide()
    {
        Questionnaire q;
        setPictureOptions(q.PrintSettings, 0, true, true, true);
        // The least width that must remain beside the pictures for what follows to stand there.
        // The second half of this test raises it until the room is too small.
        q.PrintSettings.PictureFirst = 1000;
        q.Questions.reset(0, 1);
        QuestionRecord &question = q.Questions[1];
        // Four objects, of which two are to be printed; the two left out lie between and after
        // them, so skipping one must not end the row.
        question.Objects.reset(0, 3);
        question.Objects[0] = pictureObject(pictureFile(QStringLiteral("a.png"), 2000, 1000));
        question.Objects[1] = pictureObject(QStringLiteral("/tmp/sound.wav"));
        question.Objects[1].ObjectKind = 1; // not printed
        question.Objects[2] = pictureObject(pictureFile(QStringLiteral("b.png"), 1500, 1200));
        question.Objects[3] = pictureObject(pictureFile(QStringLiteral("c.png"), 1000, 500));
        question.Objects[3].Placement = 4; // not opened with the question
        PageDocument doc;
        begin(doc);
        doc.setCurrentY(2000);
        int left = 0, top = 0, bottom = 0;
        PrintQuestionPicture(doc, q, 1, left, top, bottom);
        const auto pictures = opsOf(doc, Kind::Picture);
        QCOMPARE(int(pictures.size()), 2);
        // The second picture starts 200 twips after the first: 1418 + 2000 + 200 = 3618. The
        // skipped object between them leaves no gap.
        QCOMPARE(pictures[1].bounds.topLeft(), QPoint(1418 + 2000 + 200, 2000));
        // What follows begins 283 twips right of the last picture, at 3618 + 1500 + 283 = 5401.
        QCOMPARE(left, 1418 + 2000 + 200 + 1500 + 283);
        QCOMPARE(top, 2000);
        // The taller picture decides, 1200 against 1000, and the shadow's offset of 45 is added to
        // the usual gap: 3528 in all.
        QCOMPARE(bottom, 2000 + 1200 + 283 + 45);
        // Shadow first, then the frame (10 twips, 15 outside), then the picture.
        const auto &ops = doc.pageOps(1);
        // Operations are kept in drawing order, and a later one covers an earlier one. The shadow
        // therefore has to come before the frame and picture that lie over it.
        QCOMPARE(ops[0].kind, Kind::Rectangle);
        QCOMPARE(ops[0].bounds.topLeft(), QPoint(1418 + 45, 2000 + 45));
        QCOMPARE(ops[1].bounds.topLeft(), QPoint(1418 - 15, 2000 - 15));
        QCOMPARE(ops[1].penWidth, 10);
        QCOMPARE(ops[2].kind, Kind::Picture);

        // Too little room beside the pictures: what follows goes below them.
        q.PrintSettings.PictureFirst = 20000;
        PageDocument below;
        begin(below);
        below.setCurrentY(2000);
        PrintQuestionPicture(below, q, 1, left, top, bottom);
        // The three results are reused from the first call, so the second must set them all: left
        // returns from 5401 to the margin.
        QCOMPARE(left, 1418);
        // Text placed below the pictures starts at their bottom edge, gap included.
        QCOMPARE(top, bottom);
    }

    // Three pictures in a space 3000 twips high. The first two take two rows, up to 1000 + 200 +
    // 800 = 2000 below the start, which leaves 800 after the next gap and is too little for the
    // third, 3000 high.
    void pictureRowsAndPages()
    {
        Questionnaire q;
        setPictureOptions(q.PrintSettings, 0, true, false, false);
        q.Questions.reset(0, 1);
        QuestionRecord &question = q.Questions[1];
        question.Objects.reset(0, 2);
        question.Objects[0] = pictureObject(pictureFile(QStringLiteral("w1.png"), 5000, 1000));
        // Two widths of 5000 and the gap of 200 make 10200, more than the 9070 twips between the
        // margins of a page 11906 wide.
        question.Objects[1] = pictureObject(pictureFile(QStringLiteral("w2.png"), 5000, 800));
        question.Objects[2] = pictureObject(pictureFile(QStringLiteral("w3.png"), 5000, 3000));
        PageDocument doc;
        begin(doc);
        doc.setCurrentY(doc.pageHeight() - 1418 - 3000);
        const int y = doc.currentY();
        int left = 0, top = 0, bottom = 0;
        PrintQuestionPicture(doc, q, 1, left, top, bottom);
        const auto first = opsOf(doc, Kind::Picture, 1);
        QCOMPARE(int(first.size()), 2);
        // The second does not fit beside the first: a new row 200 below it.
        QCOMPARE(first[1].bounds.topLeft(), QPoint(1418, y + 1000 + 200));
        // The third fits neither: top left of a new page.
        const auto second = opsOf(doc, Kind::Picture, 2);
        QCOMPARE(int(second.size()), 1);
        QCOMPARE(second[0].bounds.topLeft(), QPoint(1418, 1418));
    }

    // A picture larger than the space between the margins cannot fit on a new page either. It has
    // to be placed after one page change, cut to the margins, instead of starting page after page.
    // The expected rectangle is built from two corners, and QRect counts the second as included,
    // hence the -1 on both sides.
    void oversizedPictureIsPlacedOnce()
    {
        Questionnaire q;
        setPictureOptions(q.PrintSettings, 0, true, false, false);
        q.Questions.reset(0, 1);
        q.Questions[1].Objects.reset(0, 0);
        q.Questions[1].Objects[0]
            = pictureObject(pictureFile(QStringLiteral("huge.png"), 1200, 1800));
        // Set after setPictureOptions, which stores 100. The picture becomes 12000 x 18000 twips,
        // more than the page can hold in both directions.
        q.PrintSettings.ScalePercent[0] = 1000;
        PageDocument doc;
        begin(doc);
        doc.setCurrentY(5000);
        int left = 0, top = 0, bottom = 0;
        PrintQuestionPicture(doc, q, 1, left, top, bottom);
        // Starting at 5000 the picture moves to page 2, and no further page may follow.
        QCOMPARE(doc.pageCount(), 2);
        const auto pictures = opsOf(doc, Kind::Picture, 2);
        QCOMPARE(int(pictures.size()), 1);
        // Cut at the margins.
        QCOMPARE(pictures[0].bounds,
                 QRect(QPoint(1418, 1418),
                       QPoint(doc.pageWidth() - 1418 - 1, doc.pageHeight() - 1418 - 1)));
    }

    void missingPictures_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("missing") << QStringLiteral("/nonexistent/foto.png");
        QTest::newRow("metafile") << QStringLiteral("disegno.wmf");
        QTest::newRow("not a picture") << QStringLiteral("rotta.png");
    }
    void missingPictures()
    {
        QFETCH(QString, file);
        QString path = file;
        // Bare names become real files in the scratch folder whose bytes are no picture. The
        // absolute path is left alone, so that file stays missing.
        if (!file.startsWith(u'/'))
            path = writeTestFile(scratchDir().filePath(file), "not a picture at all");
        ScriptedMessages messages;
        Questionnaire q;
        setPictureOptions(q.PrintSettings, 0, true, false, false);
        q.Questions.reset(0, 1);
        q.Questions[1].Objects.reset(0, 0);
        q.Questions[1].Objects[0] = pictureObject(path);
        PageDocument doc;
        begin(doc);
        doc.setCurrentY(3000);
        int left = 0, top = 0, bottom = 0;
        PrintQuestionPicture(doc, q, 1, left, top, bottom);
        // One message for each picture that fails, not one for every attempt to measure or draw
        // it.
        QCOMPARE(messages->shown.size(), 1);
        const QString text = messages->texts().value(0);
        // The opening with the path and the closing bracket are fixed; the cause between them
        // depends on the row and is left open.
        QVERIFY2(
            text.startsWith(
                QStringLiteral("Si è verificato un errore durante il caricamento dell'immagine ")
                + path + QStringLiteral(". ")),
            qPrintable(text));
        QVERIFY(text.endsWith(QStringLiteral(").")));
        QVERIFY(doc.pageOps(1).empty());
        // With nothing drawn, the results fall back to the margin and the starting height, without
        // the 283 twips that follow a printed picture.
        QCOMPARE(left, 1418);
        QCOMPARE(top, 3000);
        QCOMPARE(bottom, 3000);
    }

    void embeddedObjectStartsNoProgram()
    {
        ScriptedMessages messages;
        const QString path
            = writeTestFile(scratchDir().filePath(QStringLiteral("grafico.ole")), "OLE");
        // The conversion must fail and say so. The messages are compared before the printing
        // below, so they belong to this call alone.
        QVERIFY(!ConvertOleFileToPicture(path, 100));
        QCOMPARE(messages->texts(),
                 QStringList({QStringLiteral("Impossibile convertire l'oggetto OLE ") + path
                              + QStringLiteral(" poichè l'applicazione che lo ha creato non è "
                                               "presente. Applicazione non disponibile.")}));

        // The object and those after it are not printed.
        Questionnaire q;
        setPictureOptions(q.PrintSettings, 0, true, false, false);
        q.Questions.reset(0, 1);
        q.Questions[1].Objects.reset(0, 1);
        q.Questions[1].Objects[0] = pictureObject(path);
        // pictureObject gives kind 0; 5 makes the printing treat the file as an embedded object.
        q.Questions[1].Objects[0].ObjectKind = 5;
        // A valid picture that would print by itself, so an empty page proves that printing
        // stopped at the object before it.
        q.Questions[1].Objects[1]
            = pictureObject(pictureFile(QStringLiteral("after.png"), 100, 100));
        PageDocument doc;
        begin(doc);
        int left = 0, top = 0, bottom = 0;
        PrintQuestionPicture(doc, q, 1, left, top, bottom);
        QVERIFY(opsOf(doc, Kind::Picture).empty());
    }

    void pictureHeldBetweenCopies()
    {
        // The held picture outlives a single test, so one left over from earlier is dropped before
        // counting.
        ReleasePrintPicture();
        const QString path = pictureFile(QStringLiteral("held.png"), 50, 50);
        // The counter runs through the whole program; what matters is how much it grows from here.
        const int reads = PrintPictureReads();
        QVERIFY(HoldPrintPicture(path));
        QVERIFY(HoldPrintPicture(path));
        // Two requests for the same path cost one reading. After the release below, the same path
        // has to be read again, which makes two.
        QCOMPARE(PrintPictureReads(), reads + 1);
        ReleasePrintPicture();
        QVERIFY(HoldPrintPicture(path));
        QCOMPARE(PrintPictureReads(), reads + 2);
    }

    void cellCount_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("validated");
        QTest::addColumn<float>("low");
        QTest::addColumn<float>("high");
        QTest::addColumn<int>("cells");
        // NaN compares false with every number, so a limit test written as a plain comparison
        // could let it through; the expected result is no cells.
        const float nan = std::numeric_limits<float>::quiet_NaN();
        QTest::newRow("whole, no validation") << 2 << false << 0.f << 0.f << 6;
        QTest::newRow("decimal, no validation") << 1 << false << 0.f << 0.f << 10;
        // The highest value decides, and 100 has three digits.
        QTest::newRow("whole 0..100") << 2 << true << 0.f << 100.f << 3;
        // Here the lower limit is the longer one: "-2.5" takes four characters, sign and point
        // included, against two for 12.
        QTest::newRow("decimal -2.5..12") << 1 << true << -2.5f << 12.f << 4;
        QTest::newRow("decimal 0..0.5") << 1 << true << 0.f << 0.5f << 2;
        // For text the upper limit is itself the number of cells. Without validation the same
        // limit of 20 counts for nothing, as the next row shows.
        QTest::newRow("text max 20") << 0 << true << 0.f << 20.f << 20;
        QTest::newRow("text, no validation") << 0 << false << 0.f << 20.f << 0;
        QTest::newRow("text max 0") << 0 << true << 0.f << 0.f << 0;
        QTest::newRow("text max -3") << 3 << true << 0.f << -3.f << 0;
        QTest::newRow("text max NaN") << 0 << true << 0.f << nan << 0;
        // A billion cells cannot be drawn, so the count stops at the 29 that fit in the line.
        QTest::newRow("text max 1e9: what fits") << 0 << true << 0.f << 1e9f << 29;
        // "-1000000000" has eleven characters, still below 29, so nothing is cut. The limits of
        // 1e30 in the next row need more than 29 and are cut.
        QTest::newRow("whole 1e9 limits: what fits") << 2 << true << -1e9f << 1e9f << 11;
        QTest::newRow("whole 1e30 limits: what fits") << 2 << true << -1e30f << 1e30f << 29;
    }
    void cellCount()
    {
        QFETCH(int, kind);
        QFETCH(bool, validated);
        QFETCH(float, low);
        QFETCH(float, high);
        QFETCH(int, cells);
        QuestionRecord q;
        q.InputKind = qint16(kind);
        q.ValidateInput = validated ? 1 : 0;
        q.InputLimits = {low, high, 0};
        // 8314 twips between margins 378 inside each of the page margins: 29 cells of 283.
        QCOMPARE(AnswerCellCount(q, 11906 - 2 * 1418 - 2 * 378), cells);
    }

    void answerGrid_data()
    {
        QTest::addColumn<bool>("solutions");
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("rows");
        // On a blank copy the rows are the lines asked for. With solutions there must also be a
        // row for each answer, so the larger number counts: 1 line and 2 answers give 2 rows, 5
        // lines and 2 answers give 5.
        QTest::newRow("blank copy, 3 lines") << false << 3 << 3;
        QTest::newRow("blank copy, no lines") << false << 0 << 0;
        QTest::newRow("solutions, 2 answers in 1 line") << true << 1 << 2;
        QTest::newRow("solutions, 5 lines") << true << 5 << 5;
    }
    void answerGrid()
    {
        QFETCH(bool, solutions);
        QFETCH(int, lines);
        QFETCH(int, rows);
        ScriptedMessages messages;
        Questionnaire q;
        q.Questions.reset(0, 1);
        QuestionRecord &question = q.Questions[1];
        question.QuestionType = QuestionType::OpenAnswer;
        question.AnswerCount = 2;
        question.AnswerLines = qint16(lines);
        question.InputKind = 0;
        question.ValidateInput = 1;
        // With validated text input, the upper limit of 5 gives five cells per row.
        question.InputLimits = {0, 5, 0};
        // The first answer fills its five cells exactly and contains characters that could be
        // taken for separators; the second has eleven characters and must be cut to five.
        question.TextFile
            = writeTestFile(scratchDir().filePath(QStringLiteral("open.tex")),
                            QuestionnaireBuilder::questionBlock(
                                QStringLiteral("Domanda?"),
                                {QStringLiteral("a|b;c"), QStringLiteral("lunghissima")}));
        PageDocument doc;
        begin(doc);
        doc.setCurrentY(3000);
        PrintCellOrPictureQuestion(doc, q, 1, solutions);
        QVERIFY2(messages->shown.isEmpty(), qPrintable(messages->texts().join(u'\n')));
        // One bottom line (10 twips) per row, 378 inside each margin, 5 cells of 283.
        QList<int> bottoms;
        for (const PageOp &op : opsOf(doc, Kind::Line)) {
            // Other lines may be drawn for the cells too. Pen width and equal heights pick out the
            // bottom line of each row.
            if (op.penWidth == 10 && op.from.y() == op.to.y()) {
                QCOMPARE(op.from.x(), 1418 + 378);
                QCOMPARE(op.to.x(), 1418 + 378 + 5 * 283);
                bottoms << op.from.y();
            }
        }
        QCOMPARE(bottoms.size(), rows);
        // The lines must lie clearly apart, or rows drawn over one another would still give the
        // right count. With no rows the loop does not run.
        for (int i = 1; i < bottoms.size(); ++i)
            QVERIFY(bottoms[i] - bottoms[i - 1] > 100);
        // Writing combs on the blank copy only.
        const auto rects = opsOf(doc, Kind::Rectangle);
        QCOMPARE(int(rects.size()), solutions ? 0 : rows);
        if (solutions) {
            // One character per cell; "|" and ";" stay in their cells; the extra characters of a
            // long answer are not printed.
            QStringList cells;
            for (const PageOp &op : opsOf(doc, Kind::Text))
                cells << op.text;
            // Each text operation is one cell, so joining with spaces shows the split: "a|b;c"
            // gives five entries, and "lunghissima" ends after its fifth letter.
            QCOMPARE(cells.join(u' '), QStringLiteral("a | b ; c l u n g h"));
        }
        // Indent and margin must be given back after the grid, or the next question would start
        // shifted.
        QCOMPARE(doc.indentLeft(), 0);
        QCOMPARE(doc.marginLeft(), 1418);
        // Without lines just the gap is added to the position, so the next question starts at
        // 3283.
        if (rows == 0)
            QCOMPARE(doc.currentY(), 3000 + 283);
    }

    void gridFrameAcrossPages()
    {
        Questionnaire q;
        q.Questions.reset(0, 1);
        QuestionRecord &question = q.Questions[1];
        question.QuestionType = QuestionType::OpenAnswer;
        // Six rows do not fit in the 1000 twips left on the first page, so the grid has to
        // continue on a second one.
        question.AnswerLines = 6;
        question.PrintValue23 = 2; // one rectangle round the rows of each page
        PageDocument doc;
        begin(doc);
        doc.setCurrentY(doc.pageHeight() - 1418 - 1000);
        PrintCellOrPictureQuestion(doc, q, 1, false);
        QCOMPARE(doc.pageCount(), 2);
        // The writing combs are rectangles as well; fill style 1 singles out the frame round the
        // rows.
        const auto outlines = [&](int page) {
            std::vector<PageOp> out;
            for (const PageOp &op : opsOf(doc, Kind::Rectangle, page)) {
                if (op.fillStyle == 1)
                    out.push_back(op);
            }
            return out;
        };
        const auto first = outlines(1);
        const auto second = outlines(2);
        QCOMPARE(int(first.size()), 1);
        // QRect::bottom is one less than top plus height, so 1 is added to get the edge. The frame
        // reaches the bottom margin, even if the last row ends above it.
        QCOMPARE(first[0].bounds.bottom() + 1, doc.pageHeight() - 1418);
        QCOMPARE(int(second.size()), 1);
        QCOMPARE(second[0].bounds.top(), 1418);
    }

    void areaData_data()
    {
        QTest::addColumn<QString>("data");
        QTest::addColumn<bool>("head");
        QTest::addColumn<int>("areas");
        const QString good
            = typeData(QStringLiteral("C:/p.png"), 100, 80,
                       {{{0, 0}, {10, 0}, {10, 10}}, {{50, 50}, {60, 50}, {60, 60}}});
        QTest::newRow("well formed") << good << true << 2;
        // Three characters fewer cut into the last coordinate. The first area is complete, yet
        // none is returned: the areas are accepted together or not at all, while the head stays
        // valid.
        QTest::newRow("truncated points") << good.left(good.size() - 3) << true << 0;
        // The length announces 12 characters and 4 follow, so even the head cannot be read.
        QTest::newRow("truncated path") << QStringLiteral("0012C:/p") << false << 0;
        // After width 0100 and height 0080 the last index is 9999, with no names behind it. The
        // reader must stop at the end of the data instead of trusting the count.
        QTest::newRow("huge area count") << QStringLiteral("0008C:/p.png010000809999") << true << 0;
        // One area named "a" announces 9999 points and none follow.
        QTest::newRow("huge point count")
            << QStringLiteral("0008C:/p.png0100008000000001a9999") << true << 0;
        QTest::newRow("letters in a count") << QStringLiteral("00x8C:/p.png") << false << 0;
        // The point's first coordinate, 0000, is a number and the second is not, which discards
        // the area.
        QTest::newRow("letters in a point")
            << QStringLiteral("0008C:/p.png0100008000000001a00010000zzzz") << true << 0;
        QTest::newRow("empty") << QString() << false << 0;
    }
    void areaData()
    {
        QFETCH(QString, data);
        QFETCH(bool, head);
        QFETCH(int, areas);
        const PrintAreaData read = ReadPrintAreas(data);
        QCOMPARE(read.headValid, head);
        QCOMPARE(int(read.areas.size()), areas);
        // Head and areas are judged apart: a valid head with unusable areas still gives the
        // picture's path and size.
        QCOMPARE(read.areasValid, areas > 0);
        // The second area is right if the reader moved on by exactly the first area's three
        // points.
        if (areas == 2)
            QCOMPARE(read.areas[1], QList<QPoint>({{50, 50}, {60, 50}, {60, 60}}));
    }

    void pictureQuestion_data()
    {
        QTest::addColumn<bool>("solutions");
        QTest::addColumn<bool>("missing");
        QTest::newRow("questionnaire copy") << false << false;
        QTest::newRow("solutions copy") << true << false;
        QTest::newRow("solutions copy, missing picture") << true << true;
    }
    void pictureQuestion()
    {
        QFETCH(bool, solutions);
        QFETCH(bool, missing);
        ScriptedMessages messages;
        const QString path = missing ? QStringLiteral("/nonexistent/mappa.png")
                                     : pictureFile(QStringLiteral("mappa.png"), 2000, 1000);
        Questionnaire q;
        // Picture questions take their settings from element 1, the high half of the words; the
        // pictures printed with a question use element 0.
        setPictureOptions(q.PrintSettings, 1, true, false, false);
        q.PrintSettings.PictureBorderColor = 0x0000FF; // red
        q.Questions.reset(0, 1);
        QuestionRecord &question = q.Questions[1];
        question.QuestionType = QuestionType::ImageAreas;
        // One character for each area, in order. The first is 0 and the second 1, so just the
        // second area is outlined on the solutions copy.
        question.AnswerKey = QStringLiteral("01");
        question.TypeData
            = typeData(path, 2000, 1000,
                       {{{0, 0}, {100, 0}, {100, 100}}, {{1000, 500}, {1100, 500}, {1100, 600}}});
        PageDocument doc;
        begin(doc);
        doc.setCurrentY(2000);
        PrintCellOrPictureQuestion(doc, q, 1, solutions);
        // The picture is centred between the margins. On a page 11906 wide this gives 1418 + 7070
        // / 2 = 4953.
        const int left = 1418 + (doc.pageWidth() - 2 * 1418 - 2000) / 2;
        QCOMPARE(int(opsOf(doc, Kind::Picture).size()), missing ? 0 : 1);
        if (missing) {
            QCOMPARE(messages->shown.size(), 1);
            QVERIFY(messages->texts()[0].contains(path));
            const auto rects = opsOf(doc, Kind::Rectangle);
            QCOMPARE(int(rects.size()), 1);
            // In place of the missing picture an empty frame is drawn, sized from the stored 2000
            // x 1000 and 15 twips outside it on every side, hence the width of 2030.
            QCOMPARE(rects[0].bounds.topLeft(), QPoint(left - 15, 2000 - 15));
            QCOMPARE(rects[0].bounds.width(), 2000 + 30);
        }
        const auto polygons = opsOf(doc, Kind::Polygon);
        // The areas come from the question's own data, so the solution is outlined even where the
        // picture could not be loaded.
        QCOMPARE(int(polygons.size()), solutions ? 1 : 0);
        if (solutions) {
            // Area points are measured from the picture's top left corner and moved by its place
            // on the page.
            QCOMPARE(polygons[0].polygon.first(), QPoint(left + 1000, 2000 + 500));
            QCOMPARE(polygons[0].penColor, QColor(Qt::red));
            // Area outlines have a wider pen than the 10 twips of picture frames, and fill style 1
            // as the grid's outer frame has.
            QCOMPARE(polygons[0].penWidth, 23);
            QCOMPARE(polygons[0].fillStyle, 1);
        }
        // The stored height moves the position on, to 3283, whether or not the picture was found,
        // so what follows keeps its place.
        QCOMPARE(doc.currentY(), 2000 + 1000 + 283);
    }

    void malformedAreasDrawNothing()
    {
        ScriptedMessages messages;
        Questionnaire q;
        setPictureOptions(q.PrintSettings, 1, true, false, false);
        q.Questions.reset(0, 1);
        QuestionRecord &question = q.Questions[1];
        question.QuestionType = QuestionType::ImageAreas;
        // The key marks four areas as correct, more than can be read below; the drawing must not
        // follow the key past the areas it has.
        question.AnswerKey = QStringLiteral("1111");
        const QString path = pictureFile(QStringLiteral("bad.png"), 200, 100);
        // The head is complete: path, 200 x 100 and last index 3, meaning four areas. One name
        // follows, then 9999 stands where the second name's length belongs, so no area is usable.
        // The picture is still printed, as the final check shows.
        question.TypeData = QStringLiteral("%1").arg(path.size(), 4, 10, QLatin1Char('0')) + path
            + QStringLiteral("020001000003") + QStringLiteral("0001a9999");
        PageDocument doc;
        begin(doc);
        PrintCellOrPictureQuestion(doc, q, 1, true);
        QVERIFY(opsOf(doc, Kind::Polygon).empty());
        QCOMPARE(int(opsOf(doc, Kind::Picture).size()), 1);
    }

    void answerMarks_data()
    {
        QTest::addColumn<int>("maxAnswers");
        QTest::addColumn<bool>("solutions");
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("mark");
        // The shape tells how many answers may be given: a circle where one is allowed, a box for
        // several. The filled form needs both a solutions copy and a correct item.
        QTest::newRow("one answer") << 1 << false << 1 << QStringLiteral("❍");
        QTest::newRow("one answer, correct, solutions") << 1 << true << 1 << QStringLiteral("◉");
        QTest::newRow("one answer, wrong, solutions") << 1 << true << 2 << QStringLiteral("❍");
        QTest::newRow("several") << 3 << false << 1 << QStringLiteral("❑");
        QTest::newRow("several, correct, solutions") << 3 << true << 1 << QStringLiteral("☑");
        QTest::newRow("several, wrong, solutions") << 3 << true << 2 << QStringLiteral("❑");
    }
    void answerMarks()
    {
        QFETCH(int, maxAnswers);
        QFETCH(bool, solutions);
        QFETCH(int, item);
        QFETCH(QString, mark);
        Questionnaire q;
        q.Questions.reset(0, 1);
        q.Questions[1].QuestionType = QuestionType::MultipleChoice;
        q.Questions[1].MaxAnswers = qint16(maxAnswers);
        // One character for each item: item 1 is correct, item 2 wrong.
        q.Questions[1].AnswerKey = QStringLiteral("10");
        PageDocument doc;
        begin(doc);
        doc.setFontSize(12);
        doc.setCurrentX(2000);
        PrintAnswerMark(doc, q, 1, item, false, solutions);
        const auto text = opsOf(doc, Kind::Text);
        QCOMPARE(int(text.size()), 1);
        // Which sign a character shows can depend on its font, so the recorded text is converted
        // with the font's name before it is compared.
        QCOMPARE(pageFontText(text[0].font.name, text[0].text), mark);
        // The mark moves the position on by its own width, so the answer's text can follow
        // directly.
        QCOMPARE(doc.currentX(), 2000 + text[0].bounds.width());
        QCOMPARE(doc.font().size, 12.0);
    }

    void trueFalseMarks_data()
    {
        QTest::addColumn<double>("size");
        QTest::addColumn<double>("letterSize");
        // The letter inside the circle is 5 points smaller than the text, 12 giving 7 and 7 giving
        // 2. At 6 that would leave 1, and the expected size is 5 instead.
        QTest::newRow("size 6") << 6.0 << 5.0;
        QTest::newRow("size 7") << 7.0 << 2.0;
        QTest::newRow("size 12") << 12.0 << 7.0;
    }
    void trueFalseMarks()
    {
        QFETCH(double, size);
        QFETCH(double, letterSize);
        Questionnaire q;
        q.Questions.reset(0, 1);
        QuestionRecord &question = q.Questions[1];
        question.QuestionType = QuestionType::TrueFalse;
        // One digit for each statement: 1 stands for true and 2 for false, so statement 2 is the
        // false one.
        question.AnswerKey = QStringLiteral("12");
        question.ChoiceLabels
            = {QString(), QStringLiteral("Vero"), QString(), QStringLiteral("Falso")};
        PageDocument doc;
        begin(doc);
        doc.setFontSize(size);
        PrintAnswerMark(doc, q, 1, 2, false, true);
        const auto text = opsOf(doc, Kind::Text);
        // Two pairs in drawing order, each a circle followed by its letter: first true, then
        // false.
        QCOMPARE(int(text.size()), 4);
        // Statement 2 is false: the false circle is marked, the true one hollow.
        QCOMPARE(pageFontText(text[0].font.name, text[0].text), QStringLiteral("❍"));
        QCOMPARE(text[1].text, QStringLiteral("V"));
        QCOMPARE(pageFontText(text[2].font.name, text[2].text), QStringLiteral("◉"));
        QCOMPARE(text[3].text, QStringLiteral("F"));
        QCOMPARE(text[1].font.size, letterSize);
        QCOMPARE(text[1].font.name, QStringLiteral("Verdana"));
        // Only the letters are made smaller; the circles keep the size of the text, and the
        // document has that size again at the end.
        QCOMPARE(text[0].font.size, size);
        QCOMPARE(doc.font().size, size);
    }

    void itemLetterBoxes()
    {
        Questionnaire q;
        q.Questions.reset(0, 1);
        QuestionRecord &question = q.Questions[1];
        question.QuestionType = QuestionType::Matching;
        // Two digits for each item, giving 03, 00 and 04: item 1 belongs to target 3, item 2 to
        // none and item 3 to target 4.
        question.AnswerKey = QStringLiteral("030004");
        PageDocument doc;
        begin(doc);
        doc.setFontSize(12);
        // Both positions differ from where the box is asked, so the checks below show that drawing
        // the box left them as they were.
        doc.setCurrentX(2500);
        doc.setCurrentY(3000);
        const QList<int> targetOrder = {4, 3, 1, 2}; // target numbers in printed order
        const bool wide = PrintItemLetterBox(doc, q, 1, 1, 2000, false, true, targetOrder);
        QVERIFY(!wide);
        QCOMPARE(doc.currentX(), 2500);
        QCOMPARE(doc.currentY(), 3000);
        QCOMPARE(doc.font().size, 12.0);
        const auto rects = opsOf(doc, Kind::Rectangle);
        QCOMPARE(int(rects.size()), 2);
        // A square black label box and the answer box beside it, as wide.
        QCOMPARE(rects[0].bounds.width(), rects[0].bounds.height());
        QCOMPARE(rects[0].fillColor, QColor(Qt::black));
        // The answer box starts where the label box ends, without a gap between them.
        QCOMPARE(rects[1].bounds.left(), rects[0].bounds.left() + rects[0].bounds.width());
        QCOMPARE(rects[1].bounds.width(), rects[0].bounds.width());
        QCOMPARE(rects[1].fillColor, QColor(Qt::white));
        // Item 1's target is 3, printed second.
        QCOMPARE(textOn(doc), QStringLiteral("A 2"));

        // Item 2 (key 00): its answer box stays empty; item 3 is labelled C.
        PageDocument empty;
        begin(empty);
        PrintItemLetterBox(empty, q, 1, 2, 0, false, true, targetOrder);
        QCOMPARE(textOn(empty), QStringLiteral("B"));
        PageDocument c;
        begin(c);
        // This is not a solutions copy, so the label stands alone although item 3 has a target.
        PrintItemLetterBox(c, q, 1, 3, 0, false, false, targetOrder);
        QCOMPARE(textOn(c), QStringLiteral("C"));

        // List mode: a white box with the number; a two-digit label is wide, 80 twips longer.
        PageDocument list;
        begin(list);
        // The return value tells the caller that the label is wider than the usual box, so that
        // room can be made for it.
        QVERIFY(PrintItemLetterBox(list, q, 1, 12, 0, true, false, targetOrder));
        const auto listRects = opsOf(list, Kind::Rectangle);
        QCOMPARE(int(listRects.size()), 1);
        QCOMPARE(listRects[0].fillColor, QColor(Qt::white));
        QCOMPARE(listRects[0].bounds.width(), opsOf(list, Kind::Text)[0].bounds.width() + 80);
    }

    void letterBoxNearTheBottomMoves_data()
    {
        // 57 twips is the least room that keeps the box on the page; one twip less moves it to the
        // next.
        QTest::addColumn<int>("room"); // twips between the box's bottom and the bottom margin
        QTest::addColumn<int>("pages");
        QTest::newRow("57 twips") << 57 << 1;
        QTest::newRow("56 twips") << 56 << 2;
    }
    void letterBoxNearTheBottomMoves()
    {
        QFETCH(int, room);
        QFETCH(int, pages);
        Questionnaire q;
        PageDocument doc;
        begin(doc);
        doc.setFontSize(12);
        PageFontSpec font = doc.font();
        font.size = 10;
        font.bold = true;
        // A separate document measures the label, so the one being tested stays as it is. The font
        // has to be the one the box uses, bold and 10 points for a text of 12, or the two rows
        // would miss the limit.
        PageDocument probe;
        probe.setFont(font);
        const int height = probe.textHeight(QStringLiteral("1"));
        // Puts the top of the box so that its bottom edge lies exactly the given room above the
        // margin.
        doc.setCurrentY(doc.pageHeight() - 1418 - room - height);
        PrintItemLetterBox(doc, q, 1, 1, 0, true, false, {});
        QCOMPARE(doc.pageCount(), pages);
        if (pages == 2)
            QCOMPARE(doc.currentY(), 1418);
    }

    void pdfOfEachType()
    {
        ScriptedMessages messages;
        Questionnaire q;
        setPictureOptions(q.PrintSettings, 1, true, true, false);
        q.PrintSettings.PictureBorderColor = 0x0000FF;
        q.PrintSettings.TextStyles[5].Font = {QStringLiteral("Arial"), 11, {}};
        q.PrintSettings.TextStyles[5].FrameSettings = {0xF0F0F0, 1, 0x000000, 0, 0};
        q.PrintSettings.TextStyles[5].PlainText = 1;
        q.PrintSettings.TextStyles[6].Font = {QStringLiteral("Arial"), 11, {}};
        q.PrintSettings.BlockFrameStyle = 1;
        q.Questions.reset(0, 3);
        const QString dir = scratchDir().path();
        // The three questions take different ways through the printing: cells for a typed answer,
        // a picture with areas, and a text with gaps.
        q.Questions[1].QuestionType = QuestionType::OpenAnswer;
        q.Questions[1].AnswerCount = 1;
        q.Questions[1].AnswerLines = 2;
        q.Questions[1].ValidateInput = 1;
        q.Questions[1].InputLimits = {0, 12, 0};
        q.Questions[1].TextFile
            = writeTestFile(dir + QStringLiteral("/p1.tex"),
                            QuestionnaireBuilder::questionBlock(
                                QStringLiteral("Capitale d'Italia?"), {QStringLiteral("Roma")}));
        q.Questions[2].QuestionType = QuestionType::ImageAreas;
        q.Questions[2].AnswerKey = QStringLiteral("1");
        q.Questions[2].TypeData
            = typeData(pictureFile(QStringLiteral("pdfmap.png"), 3000, 1500), 3000, 1500,
                       {{{100, 100}, {900, 100}, {900, 700}, {100, 700}}});
        q.Questions[2].TextFile = writeTestFile(
            dir + QStringLiteral("/p2.tex"),
            QuestionnaireBuilder::questionBlock(QStringLiteral("Indica il lago."), {}));
        q.Questions[3].QuestionType = QuestionType::Cloze;
        q.Questions[3].AnswerCount = 2;
        // One digit for each gap: the first is filled in freely, the second is chosen from a list.
        q.Questions[3].ClozeChoiceMask = QStringLiteral("01");
        // Two digits for each gap. The second gap's 02 picks the second line of its options,
        // "Adriatico"; the free gap takes its solution from the answer text.
        q.Questions[3].AnswerKey = QStringLiteral("0002");
        q.Questions[3].TextFile
            = writeTestFile(dir + QStringLiteral("/p3.tex"),
                            QuestionnaireBuilder::questionBlock(
                                QStringLiteral("Il Po nasce dal __01__ e sfocia nel __02__."),
                                {QStringLiteral("Monviso"), QStringLiteral("Tirreno\nAdriatico")}));
        // Both copies are printed from the same questionnaire, so printing the first must leave it
        // fit for the second.
        for (bool solutions : {false, true}) {
            PageDocument doc;
            begin(doc);
            for (int i = 1; i <= 3; ++i) {
                PrintQuestionText(doc, q, i, i, solutions);
                // The gaps are part of the wording, so PrintQuestionText has already printed the
                // whole question.
                if (q.Questions[i].QuestionType != QuestionType::Cloze)
                    PrintCellOrPictureQuestion(doc, q, i, solutions);
            }
            // The document is closed before it is saved, as the PDF is made from finished pages.
            doc.endDoc();
            const QString path = dir
                + (solutions ? QStringLiteral("/solutions.pdf") : QStringLiteral("/questions.pdf"));
            QVERIFY(doc.saveDoc(path));
            QCOMPARE(PdfTools::pageCount(path), 1);
            const QString text = PdfTools::text(path);
            QVERIFY2(text.contains(QStringLiteral("Capitale d'Italia?")), qPrintable(text));
            if (solutions) {
                QVERIFY(text.contains(QStringLiteral("Monviso")));
                QVERIFY(text.contains(QStringLiteral("[2] Adriatico")));
                // The answer is printed one letter to a cell, so "Roma" need not appear as one
                // word in the extracted text. A capital R occurs in none of the other texts given
                // here.
                QVERIFY(text.contains(u'R'));
            } else {
                // On the blank copy the gap keeps its number and a line to write on, where the
                // solutions copy shows the chosen word.
                QVERIFY(text.contains(QStringLiteral("[2]__________")));
                // The answer to a free gap must not reach the copy handed out to be filled in.
                QVERIFY(!text.contains(QStringLiteral("Monviso")));
            }
        }
        QVERIFY2(messages->shown.isEmpty(), qPrintable(messages->texts().join(u'\n')));
    }
};

QTEST_MAIN(tst_QuestionPrint)
#include "tst_questionprint.moc"
