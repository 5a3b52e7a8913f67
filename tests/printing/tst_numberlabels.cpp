/*
 * Checks how label numbers become text and how labels are drawn on a page. FormatNumberLabel and
 * ToRomanNumeral are compared with tables of expected strings. The drawing tests give a
 * PageDocument unusual settings, take a snapshot of them, call PrintNumberLabel, and expect the
 * same snapshot afterwards. They then read the recorded page operations for position, font and
 * colour. The last test goes further down the path: it saves a PDF, renders it to an image and
 * samples pixels of the badge.
 */
#include <QtTest>

#include "Platform/PageDocument.h"
#include "core/QuestionnaireRecords.h"
#include "printing/NumberLabels.h"
#include "support/PdfTools.h"
#include "support/TestEnvironment.h"

namespace {

// The document settings that a label may change while it draws but must put back. The fill style
// is not among them, so questionBadges compares it separately.
struct Entry
{
    QRect box;
    QPoint at;
    PageFontSpec font;
    int align;
    QColor text;
    QColor fill;
    bool operator==(const Entry &) const = default;
};

Entry entryOf(const PageDocument &doc)
{
    // The values are matched to the fields of Entry by position, so both orders must change
    // together.
    return {doc.textBox(),   {doc.currentX(), doc.currentY()},
            doc.font(),      doc.textAlign(),
            doc.textColor(), doc.fillColor()};
}

// Gives the document settings that differ from those a label draws with, such as Arial 12 italic
// against the badge's bold Verdana 8. A setting that is not restored then shows up in the
// comparison.
void prepare(PageDocument &doc)
{
    doc.setMarginLeft(1418);
    doc.setMarginTop(1418);
    QVERIFY(doc.beginDoc());
    doc.setCurrentX(3000);
    doc.setCurrentY(4000);
    PageFontSpec font;
    font.name = QStringLiteral("Arial");
    font.size = 12;
    font.italic = true;
    doc.setFont(font);
    doc.setTextAlign(PageDocument::AlignJustify);
    doc.setTextColor(QColor(10, 20, 30));
    doc.setFillColor(QColor(40, 50, 60));
    // The badge is drawn with fill style 0, so starting from 1 shows whether the style is put
    // back.
    doc.setFillStyle(1);
    doc.setPenColor(QColor(0, 128, 0));
    doc.setTextBox(QRect(1, 2, 3, 4));
}

} // namespace

class tst_NumberLabels : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { prepareTestEnvironment(); }

    // Style 0 is decimal, 1 and 2 are upper and lower roman, 3 and 4 are upper and lower letters.
    // Any other style gives an empty text, as does a number the style cannot show.
    void formatNumberLabel_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<int>("style");
        QTest::addColumn<QString>("text");
        QTest::newRow("decimal") << 14 << 0 << QStringLiteral("14");
        QTest::newRow("upper roman") << 14 << 1 << QStringLiteral("XIV");
        QTest::newRow("lower roman") << 14 << 2 << QStringLiteral("xiv");
        // 1999 is taken apart as M, CM, XC and IX: 1000 + 900 + 90 + 9.
        QTest::newRow("roman 1999") << 1999 << 1 << QStringLiteral("MCMXCIX");
        QTest::newRow("roman 4000") << 4000 << 1 << QStringLiteral("MMMM");
        // Roman numerals have no zero, so the label is empty, while the decimal style prints 0.
        QTest::newRow("roman of 0") << 0 << 1 << QString();
        QTest::newRow("decimal 0") << 0 << 0 << QStringLiteral("0");
        QTest::newRow("upper letter") << 3 << 3 << QStringLiteral("C");
        QTest::newRow("lower letter") << 3 << 4 << QStringLiteral("c");
        QTest::newRow("letter 26") << 26 << 3 << QStringLiteral("Z");
        // Letters stop at Z: 27 gives an empty text and does not go on to AA.
        QTest::newRow("letter 27") << 27 << 3 << QString();
        QTest::newRow("letter 0") << 0 << 4 << QString();
        QTest::newRow("negative decimal") << -3 << 0 << QString();
        QTest::newRow("negative roman") << -3 << 1 << QString();
        QTest::newRow("negative letter") << -1 << 3 << QString();
        QTest::newRow("style 5") << 7 << 5 << QString();
        QTest::newRow("style -1") << 7 << -1 << QString();
    }

    void formatNumberLabel()
    {
        QFETCH(int, number);
        QFETCH(int, style);
        QFETCH(QString, text);
        QCOMPARE(FormatNumberLabel(qint16(number), qint16(style)), text);
    }

    void romanNumeralsOfWholeValues()
    {
        QCOMPARE(ToRomanNumeral(0), QString());
        // MMM, DCCC, LXXX and VIII: with 15 characters the longest numeral below 4000.
        QCOMPARE(ToRomanNumeral(3888), QStringLiteral("MMMDCCCLXXXVIII"));
        QCOMPARE(ToRomanNumeral(40), QStringLiteral("XL"));
        QCOMPARE(ToRomanNumeral(-5), QString());
    }

    // A label of one character is filled up on the left to two: with a zero in the decimal style,
    // with a blank in the letter and roman styles.
    void answerLabelsTakeTwoCells_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<int>("style");
        QTest::addColumn<QString>("printed");
        QTest::newRow("one digit gets a zero") << 7 << 0 << QStringLiteral("07");
        QTest::newRow("two digits") << 12 << 0 << QStringLiteral("12");
        QTest::newRow("one letter gets a blank") << 2 << 4 << QStringLiteral(" b");
        QTest::newRow("one roman gets a blank") << 5 << 1 << QStringLiteral(" V");
        QTest::newRow("two romans") << 4 << 2 << QStringLiteral("iv");
    }

    void answerLabelsTakeTwoCells()
    {
        QFETCH(int, number);
        QFETCH(int, style);
        QFETCH(QString, printed);
        PageDocument doc;
        prepare(doc);
        PrintSettings settings;
        settings.AnswerLabelStyle = qint16(style);
        const Entry before = entryOf(doc);
        // The x is passed in, while the y comes from the document's current position.
        PrintNumberLabel(doc, settings, AnswerLabel, qint16(number), 5000);
        QCOMPARE(entryOf(doc), before);
        const std::vector<PageOp> &ops = doc.pageOps(1);
        // An answer label is a single text operation, without the box that a question badge has.
        QCOMPARE(ops.size(), size_t(1));
        QCOMPARE(ops[0].text, printed);
        QCOMPARE(ops[0].font.size, 5.0);
        QVERIFY(!ops[0].font.bold);
        QCOMPARE(ops[0].color, QColor(Qt::black));
        // The small text is set 15 twips below the current y of 4000, so it stands at 4015.
        QCOMPARE(ops[0].at, QPoint(5000, 4000 + 15));
    }

    void questionBadges_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<bool>("square");
        QTest::newRow("one digit is square") << 7 << true;
        QTest::newRow("three digits are 80 twips wider") << 123 << false;
    }

    void questionBadges()
    {
        QFETCH(int, number);
        QFETCH(bool, square);
        PageDocument doc;
        prepare(doc);
        PrintSettings settings;
        const Entry before = entryOf(doc);
        PrintNumberLabel(doc, settings, QuestionBadge, qint16(number), 0);
        QCOMPARE(entryOf(doc), before);
        // Checked apart from the snapshot: the box is filled with style 0, and the caller's style
        // 1 must be back afterwards.
        QCOMPARE(doc.fillStyle(), 1);
        const std::vector<PageOp> &ops = doc.pageOps(1);
        // The box must come before the number; drawn in the other order, its fill would cover the
        // text.
        QCOMPARE(ops.size(), size_t(2));
        const PageOp &box = ops[0];
        const PageOp &text = ops[1];
        QCOMPARE(box.kind, PageOp::Kind::Rectangle);
        QCOMPARE(box.fillStyle, 0);
        QCOMPARE(box.fillColor, QColor(0, 128, 0)); // the line colour
        QCOMPARE(box.penColor, QColor(0, 128, 0));
        QCOMPARE(box.bounds.left(), 1418); // x 0 is the left margin
        QCOMPARE(box.bounds.top(), 4000);
        QCOMPARE(text.text, QString::number(number));
        QCOMPARE(text.color, QColor(Qt::white));
        QVERIFY(text.font.bold);
        QCOMPARE(text.font.size, 8.0);
        QCOMPARE(text.font.name, QStringLiteral("Verdana"));
        const int width = text.bounds.width();
        const int height = text.bounds.height();
        // For one digit the text height serves as the box width too. For more digits the box is
        // the text width plus 80 twips, which leaves 40 on each side: the number 123 then starts
        // at 1418 + 40 = 1458.
        if (square)
            QCOMPARE(box.bounds.width(), height);
        else
            QCOMPARE(box.bounds.width(), width + 80);
        QCOMPARE(box.bounds.height(), height);
        // The number is centred in its box.
        QCOMPARE(text.at.x(), box.bounds.left() + (box.bounds.width() - width) / 2);
        QCOMPARE(text.at.y(), 4000);
    }

    void badgesAndLabelsInAPdf()
    {
        PageDocument doc;
        doc.setMarginLeft(1418);
        doc.setMarginTop(1418);
        QVERIFY(doc.beginDoc());
        PrintSettings settings;
        // Roman style, so that the badge for 14 must read XIV in the PDF.
        settings.QuestionNumberStyle = 1;
        doc.setPenColor(QColor(0, 128, 0)); // a right answer's badge
        PrintNumberLabel(doc, settings, QuestionBadge, 14, 0);
        // Moves the answer label well below the badge, away from the pixels sampled further down.
        doc.setCurrentY(4000);
        PrintNumberLabel(doc, settings, AnswerLabel, 7, 2000);
        doc.endDoc();
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("labels.pdf"));
        QVERIFY(doc.saveDoc(pdf));
        const QString text = PdfTools::text(pdf);
        QVERIFY2(text.contains(u"XIV"), qPrintable(text));
        QVERIFY2(text.contains(u"07"), qPrintable(text));
        bool ok = false;
        PdfTools::run(QStringLiteral("pdftoppm"),
                      {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("144"), pdf,
                       dir.filePath(QStringLiteral("labels"))},
                      &ok);
        QVERIFY(ok);
        // pdftoppm adds the page number to the name it is given, hence "-1" for the one page.
        const QImage page(dir.filePath(QStringLiteral("labels-1.png")));
        QVERIFY(!page.isNull());
        // 144 dpi: 10 twips a pixel. The badge's box starts at (1418, 1418); its fill is the line
        // colour, its number white, and the paper round it white.
        const QRect badge = doc.pageOps(1)[0].bounds;
        // 1418 twips fall on pixel 141, so 143 lies inside the box and 138, in the next check, on
        // the paper. The distance of two or three pixels keeps clear of blended edges.
        QCOMPARE(page.pixelColor(badge.left() / 10 + 2, badge.top() / 10 + 2), QColor(0, 128, 0));
        QCOMPARE(page.pixelColor(badge.left() / 10 - 3, badge.top() / 10 + 2), QColor(Qt::white));
        QCOMPARE(page.pixelColor(badge.right() / 10 + 3, badge.top() / 10 + 2), QColor(Qt::white));
        int white = 0;
        // Walks along the middle row of the badge, staying inside its edges so that white paper is
        // not counted as part of the number.
        for (int x = badge.left() / 10 + 2; x < badge.right() / 10 - 1; ++x) {
            const QColor c = page.pixelColor(x, badge.center().y() / 10);
            // The limit of 200 in each channel also accepts nearly white pixels, as smoothed glyph
            // edges are seldom pure white.
            white += c.red() > 200 && c.green() > 200 && c.blue() > 200 ? 1 : 0;
        }
        QVERIFY2(white > 0, "the number is drawn white on the badge");
    }
};

QTEST_MAIN(tst_NumberLabels)
#include "tst_numberlabels.moc"
