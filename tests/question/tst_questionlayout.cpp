/*
 * Checks the rectangles computed for a question window: the upper band with its text, icon or
 * picture, then the answer area with its rows, marks, typed box, thumbnails, viewport and scroll
 * bar, and last how marker specs and marker files are resolved. The functions under test are
 * called with plain sizes and records, so no window is needed. Lengths are in twips, and the
 * expected rectangles are exact, with halves cut or rounded as the rows show. Most tests pair a
 * table in a _data slot with a slot of the same name that Qt Test runs once per row.
 */
#include "question/QuestionLayout.h"

#include "support/TestEnvironment.h"

#include "core/MediaPaths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The default file name matters: an object with an empty name is ignored by the layout, so callers
// pass QString() only to test that case.
MediaObject object(qint16 kind, qint16 placement, const QString &file = QStringLiteral("a.bmp"))
{
    MediaObject o;
    o.ObjectKind = kind;
    o.Placement = placement;
    o.FileName = file;
    return o;
}

BoundedArray<MediaObject> objects(std::initializer_list<MediaObject> list)
{
    BoundedArray<MediaObject> array;
    for (const MediaObject &o : list)
        array.append(o);
    return array;
}

} // namespace

class TestQuestionLayout : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls initTestCase once before the other slots, so the environment stands before any
    // test asks for a path.
    void initTestCase() { prepareTestEnvironment(); }

    // The upper band on a window 9600 twips wide inside, strips 420 high.
    void upperBand_data()
    {
        QTest::addColumn<QuestionRecord>("question");
        QTest::addColumn<QRect>("text");
        QTest::addColumn<bool>("icon");
        QTest::addColumn<QRect>("iconRect");
        QTest::addColumn<bool>("picture");
        QTest::addColumn<int>("stored");

        // The base of the other rows: 9600 less a margin of 120 on both sides leaves a width of
        // 9360, and with no strip the text starts at 90.
        QuestionRecord plain;
        plain.QuestionType = QuestionType::MultipleChoice;
        plain.TextHeight = 1245;
        QTest::newRow("plain") << plain << QRect(120, 90, 9360, 1245) << false << QRect() << false
                               << 1245;

        // One strip moves the text down by 420 + 30, from 90 to 540. The icon box is a square of
        // the text height plus 60, 1305, and stands 30 above the text. With a gap of 60 it takes
        // 1365 from the width: 9360 - 1365 = 7995, and its left is 120 + 7995 + 60 = 8175.
        QuestionRecord withIcon = plain;
        withIcon.Objects = objects({object(0, 5)});
        withIcon.ObjectPrompt.ShowObjectIcon = 1;
        QTest::newRow("icon") << withIcon << QRect(120, 540, 7995, 1245) << true
                              << QRect(8175, 510, 1305, 1305) << false << 1245;

        // Turning the icon off gives the text its full width back, but the object still brings its
        // strip, so the top stays at 540.
        QuestionRecord iconOff = withIcon;
        iconOff.ObjectPrompt.ShowObjectIcon = 0;
        QTest::newRow("icon object without the icon setting")
            << iconOff << QRect(120, 540, 9360, 1245) << false << QRect() << false << 1245;

        // The section and the object each add a strip of 450 in all: 90 + 450 + 450 = 990. A sound
        // is enough for the object strip, though it shows no icon.
        QuestionRecord strips = plain;
        strips.SectionIndex = 1;
        strips.Objects = objects({object(1, 5, QStringLiteral("s.wav"))});
        QTest::newRow("section and a sound opened with it")
            << strips << QRect(120, 990, 9360, 1245) << false << QRect() << false << 1245;

        // Either setting, NoHeaderObjects here or SuppressObjects below, removes the object strip
        // only. The section strip stays, hence 540 and not 90.
        QuestionRecord noStrip = strips;
        noStrip.ObjectPrompt.NoHeaderObjects = 1;
        QTest::newRow("no header objects")
            << noStrip << QRect(120, 540, 9360, 1245) << false << QRect() << false << 1245;
        QuestionRecord suppressed = strips;
        suppressed.ObjectPrompt.SuppressObjects = 1;
        QTest::newRow("suppressed objects")
            << suppressed << QRect(120, 540, 9360, 1245) << false << QRect() << false << 1245;

        // Without a file name, placement 5 brings no strip and placement 6 brings no picture, so
        // the result equals the plain row.
        QuestionRecord emptyNames = plain;
        emptyNames.Objects = objects({object(0, 5, QString()), object(0, 6, QString())});
        QTest::newRow("objects without a file count for nothing")
            << emptyNames << QRect(120, 90, 9360, 1245) << false << QRect() << false << 1245;

        // A cloze text is shown 2500 high whatever the record says, while the stored height stays
        // 1245. The icon side becomes 2500 + 60 = 2560, which with its gap takes 2620 from the
        // text width.
        QuestionRecord cloze = withIcon;
        cloze.QuestionType = QuestionType::Cloze;
        QTest::newRow("cloze") << cloze << QRect(120, 540, 9600 - 240 - 2620, 2500) << true
                               << QRect(120 + 6740 + 60, 510, 2560, 2560) << false << 1245;

        // A height of 0 stands for the default: both the rectangle and the stored height come out
        // as 1245.
        QuestionRecord zero = plain;
        zero.TextHeight = 0;
        QTest::newRow("text height 0")
            << zero << QRect(120, 90, 9360, 1245) << false << QRect() << false << 1245;

        // The text grows to 3000 but the icon does not follow: its side stops at 2560 instead of
        // 3060, so the text keeps the same width as in the cloze row.
        QuestionRecord tall = withIcon;
        tall.TextHeight = 3000;
        QTest::newRow("text height 3000") << tall << QRect(120, 540, 9600 - 240 - 2620, 3000)
                                          << true << QRect(6920, 510, 2560, 2560) << false << 3000;

        // Two objects could serve as the question picture; the first in the list wins, which
        // upperBand() checks as pictureObject 0. Placement 6 adds no strip, so the top stays at
        // 90.
        QuestionRecord picture = plain;
        picture.Objects = objects({object(0, 6, QStringLiteral("first.png")), object(0, 6)});
        QTest::newRow("question picture")
            << picture << QRect(120, 90, 9360, 1245) << false << QRect() << true << 1245;
    }
    void upperBand()
    {
        QFETCH(QuestionRecord, question);
        QFETCH(QRect, text);
        QFETCH(bool, icon);
        QFETCH(QRect, iconRect);
        QFETCH(bool, picture);
        QFETCH(int, stored);
        // The inner width comes first, then the heights of the two strips, both 420 here.
        const UpperBand band = LayoutUpperBand(question, {9600, 420, 420});
        QCOMPARE(band.textRect, text);
        QCOMPARE(band.iconVisible, icon);
        // The icon rectangle is compared only when the icon shows, so its value is left open for a
        // hidden icon.
        if (icon)
            QCOMPARE(band.iconRect, iconRect);
        QCOMPARE(band.pictureVisible, picture);
        // Picture and text exclude each other: a shown picture hides the text and also drops the
        // single bevel drawn around it.
        QCOMPARE(band.textVisible, !picture);
        QCOMPARE(band.bevels, picture ? QList<QRect>() : QList<QRect> {text});
        QCOMPARE(band.storedTextHeight, stored);
        if (picture)
            QCOMPARE(band.pictureObject, 0);
    }

    void narrowWindowKeepsTheTextWidthFloor()
    {
        QuestionRecord question;
        question.TextHeight = 1245;
        question.Objects = objects({object(0, 5)});
        question.ObjectPrompt.ShowObjectIcon = 1;
        // 1000 - 240 - 1365 would give a width of -605, so the floor of 250 applies. The icon is
        // still placed from the text's right edge and not from the window's, so it starts at 430
        // and runs past the window.
        const UpperBand band = LayoutUpperBand(question, {1000, 420, 420});
        QCOMPARE(band.textRect.width(), 250);
        QCOMPARE(band.iconRect.left(), 120 + 250 + 60);
    }

    void questionPicture_data()
    {
        QTest::addColumn<QSize>("pixels");
        QTest::addColumn<QRect>("scroller");
        // 200 x 100 pixels at 15 twips per pixel: 3000 x 1500 twips.
        QTest::newRow("narrower, taller") << QSize(200, 100) << QRect(2590, 90, 3060, 1245);
        // 200 x 40 pixels are 3000 x 600 twips, and the frame adds 60 to both. Centred in the text
        // rectangle: left 120 + (8000 - 3060) / 2 = 2590, top 90 + 585 / 2 = 382, the half cut
        // off.
        QTest::newRow("smaller both ways") << QSize(200, 40) << QRect(2590, 382, 3060, 660);
        // 12000 x 3000 twips exceed the text rectangle both ways, so the scroller takes exactly
        // that rectangle. In the first row only the height exceeds it, and only the width is
        // centred.
        QTest::newRow("larger both ways") << QSize(800, 200) << QRect(120, 90, 8000, 1245);
    }
    void questionPicture()
    {
        QFETCH(QSize, pixels);
        QFETCH(QRect, scroller);
        const QRect text(120, 90, 8000, 1245);
        QCOMPARE(FitQuestionPicture(text, PictureTwips(pixels, 15.0, 15.0)), scroller);
    }

    void failedPictureKeepsTheTextRectangle()
    {
        const QRect text(120, 90, 8000, 1245);
        // std::nullopt stands for a picture with no known size; the result must stay a usable
        // rectangle.
        QCOMPARE(FitQuestionPicture(text, std::nullopt), text);
    }

    void objectIcon()
    {
        const QRect box(8175, 510, 1305, 1305);
        // A picture that fits keeps its own size at the box's top left corner; it is neither
        // centred nor enlarged.
        const IconPicture small = FitObjectIcon(box, QSize(600, 450));
        QCOMPARE(small.rect, QRect(8175, 510, 600, 450));
        QVERIFY(!small.stretched);
        // One side too large is enough to stretch into the whole box. The proportions are not
        // kept: the height of 450 becomes 1305 as well.
        const IconPicture large = FitObjectIcon(box, QSize(3000, 450));
        QCOMPARE(large.rect, box);
        QVERIFY(large.stretched);
    }

    // Pixels to twips halves to even.
    void pictureTwipsRounding() { QCOMPARE(PictureTwips(QSize(1, 3), 2.5, 2.5), QSize(2, 8)); }

    void answerArea()
    {
        // The area starts 190 below the text, 90 + 1245 + 190 = 1525, keeps the text's left and
        // width, and ends 120 above the window's bottom, which leaves 4355.
        QCOMPARE(AnswerAreaRect(QRect(120, 90, 9360, 1245), 9600, 6000),
                 QRect(120, 1525, 9360, 6000 - 1525 - 120));
    }

    // Five answers in two columns on an area 9000 wide, boxes 240 square, bar 255, rows 600.
    void choiceRows()
    {
        ListRowsInput input;
        input.areaWidth = 9000;
        input.columns = 2;
        input.rowHeight = 600;
        input.scrollBarWidth = 255;
        for (int i = 0; i < 5; ++i)
            input.marks.append({QSize(240, 240)});
        // The bar's width is set aside first: (9000 - 255) / 2 = 4372 for a column, the half cut
        // off. The mark with a gap of 120 on either side of the text takes 480 of it, which leaves
        // 3892.
        const ListRows rows = LayoutListRows(input);
        QCOMPARE(rows.textWidth, 3892);
        // Answers run row by row, even indexes on the left. The second column starts 4372 further
        // on, and text begins 240 + 120 = 360 into its column.
        const QList<int> lefts {360, 4732, 360, 4732, 360};
        // Rows start at 30 and follow every 750, the row height of 600 plus a gap of 150.
        const QList<int> tops {30, 30, 780, 780, 1530};
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(rows.texts.at(i), QRect(lefts.at(i), tops.at(i), 3892, 600));
            // Marks are centred on the row height: (600 - 240) / 2 = 180.
            QCOMPARE(rows.marks.at(i).at(0).top(), tops.at(i) + 180);
            QCOMPARE(rows.marks.at(i).at(0).left(), i % 2 == 0 ? 0 : 4372);
        }
        // The half-filled third row counts in full: 1530 + 600 + 30 = 2160.
        QCOMPARE(rows.panelHeight, 2160);
    }

    void trueFalseRows()
    {
        ListRowsInput input;
        input.areaWidth = 9000;
        input.rowHeight = 600;
        input.scrollBarWidth = 255;
        // Two marks per answer, side by side. The second starts at 300 + 120 = 420 and the text at
        // 420 + 300 + 120 = 840. The column count is left at its default here.
        input.marks = {{QSize(300, 200), QSize(300, 200)}, {QSize(300, 200), QSize(300, 200)}};
        const ListRows rows = LayoutListRows(input);
        // R = (300 + 120 + 300 + 240) - 120 + 255 + 120 = 1215.
        QCOMPARE(rows.textWidth, 9000 - 1215);
        QCOMPARE(rows.marks.at(1).at(0), QRect(0, 780 + 200, 300, 200));
        QCOMPARE(rows.marks.at(1).at(1), QRect(420, 780 + 200, 300, 200));
        QCOMPARE(rows.texts.at(1).left(), 840);
    }

    void narrowAreaGivesTextBoxesOf720()
    {
        ListRowsInput input;
        // The two widths around the limit pin the comparison: R = (240 + 240) - 120 + 255 + 120 =
        // 735. The replacement of 720 is wider than the 480 it stands in for, so a slightly
        // narrower area gives wider text.
        input.areaWidth = 1216;
        input.columns = 1;
        input.rowHeight = 300;
        input.scrollBarWidth = 255;
        input.marks = {{QSize(240, 240)}};
        // R = 735: 1216 - 735 = 481 keeps its width, 480 and less give 720.
        QCOMPARE(LayoutListRows(input).textWidth, 481);
        input.areaWidth = 1215;
        QCOMPARE(LayoutListRows(input).textWidth, 720);
        // Here 600 - 735 is negative; the same floor keeps the box from getting a negative width.
        input.areaWidth = 600;
        QCOMPARE(LayoutListRows(input).texts.at(0).width(), 720);
    }

    void typedBox_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("panelHeight");
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("bar");
        QTest::newRow("0 lines") << 0 << 6000 << 1867 << false;
        QTest::newRow("1 line") << 1 << 6000 << 1867 << false;
        QTest::newRow("3 lines") << 3 << 6000 << 1867 << false;
        QTest::newRow("7 lines") << 7 << 6000 << 1867 << false;
        QTest::newRow("negative") << -4 << 6000 << 1867 << false;
        // A line counts 250, so 8 lines are the first to pass the minimum: 7 x 250 = 1750 stays at
        // 1867, 8 x 250 = 2000 does not. Zero and negative counts fall to the minimum too.
        QTest::newRow("8 lines") << 8 << 6000 << 2000 << false;
        QTest::newRow("12 lines") << 12 << 6000 << 3000 << false;
        // The box leaves 30 free at top and bottom, so a panel of 1500 allows 1440. The scroll bar
        // comes only when the wanted height was cut, as 3000 is to 2940 below.
        QTest::newRow("1867 on a 1500 panel") << 0 << 1500 << 1440 << true;
        QTest::newRow("1867 on a 3000 panel") << 0 << 3000 << 1867 << false;
        QTest::newRow("3000 on a 3000 panel") << 12 << 3000 << 2940 << true;
        // Beyond what 16 bits held: the product stays right and is then cut to the panel.
        QTest::newRow("200 lines") << 200 << 60000 << 50000 << false;
    }
    void typedBox()
    {
        QFETCH(int, lines);
        QFETCH(int, panelHeight);
        QFETCH(int, height);
        QFETCH(bool, bar);
        const TypedBox box = LayoutTypedBox(QSize(9000, panelHeight), lines);
        QCOMPARE(box.rect, QRect(30, 30, 8940, height));
        QCOMPARE(box.verticalScrollBar, bar);
    }

    void thumbnails_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QRect>("rect");
        QTest::addColumn<bool>("stretched");
        QTest::newRow("taller than the text")
            << QSize(2000, 1500) << QRect(330, 970, 2000, 600) << true;
        // The thumbnail starts 30 left of and above the text box at (360, 1000). Width and height
        // are limited separately to 3000 x 600, so a cut one is distorted and not scaled in
        // proportion.
        QTest::newRow("fits") << QSize(400, 300) << QRect(330, 970, 400, 300) << false;
        QTest::newRow("wider and taller")
            << QSize(4000, 1500) << QRect(330, 970, 3000, 600) << true;
    }
    void thumbnails()
    {
        QFETCH(QSize, picture);
        QFETCH(QRect, rect);
        QFETCH(bool, stretched);
        const Thumbnail thumbnail = FitThumbnail(QRect(360, 1000, 3000, 600), picture);
        QCOMPARE(thumbnail.rect, rect);
        QCOMPARE(thumbnail.stretched, stretched);
    }

    // A thumbnail follows its answer into the shuffled order; one on an answer that does not
    // exist stands on nothing.
    void thumbnailTargets_data()
    {
        QTest::addColumn<int>("placement");
        QTest::addColumn<QList<int>>("order");
        QTest::addColumn<int>("target"); // -1 none
        QTest::newRow("in order") << 8 << QList<int>() << 1;
        // Placement 7 means the first answer, so 8 is index 1. The order holds positions counted
        // from 1: entry 1 is 1, which gives target 0. Placement 7 reads entry 0, which is 3, and
        // gives 2.
        QTest::newRow("shuffled") << 8 << QList<int> {3, 1, 2} << 0;
        QTest::newRow("shuffled, first") << 7 << QList<int> {3, 1, 2} << 2;
        QTest::newRow("beyond the answers") << 10 << QList<int>() << -1;
        QTest::newRow("beyond, shuffled") << 10 << QList<int> {3, 1, 2} << -1;
        // The entry 9 lies outside the three answers. The result is no target, not a fall back to
        // the answer's own place.
        QTest::newRow("broken order") << 7 << QList<int> {9, 1, 2} << -1;
    }
    void thumbnailTargets()
    {
        QFETCH(int, placement);
        QFETCH(QList<int>, order);
        QFETCH(int, target);
        QCOMPARE(ThumbnailTarget(placement, 3, order).value_or(-1), target);
    }

    void imageViewport_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QRect>("viewport");
        QTest::newRow("larger both ways") << QSize(9000, 6000) << QRect(60, 60, 8910, 2910);
        // A picture that fits is centred at its own size: (9000 - 3000) / 2 = 3000 and (3000 -
        // 1500) / 2 = 750.
        QTest::newRow("fits") << QSize(3000, 1500) << QRect(3000, 750, 3000, 1500);
        // The width is cut to 9000 - 90 = 8910, so a horizontal bar is needed and its 255 is added
        // to the height: 1000 + 255 = 1255, centred at (3000 - 1255) / 2 = 872.
        QTest::newRow("wider only") << QSize(9500, 1000) << QRect(60, 872, 8910, 1255);
    }
    void imageViewport()
    {
        QFETCH(QSize, picture);
        QFETCH(QRect, viewport);
        QCOMPARE(ImageViewportRect(QSize(9000, 3000), picture, 255), viewport);
    }

    void answerScrollBar_data()
    {
        QTest::addColumn<int>("bottom");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("large");
        QTest::addColumn<int>("small");
        // The range is the hidden part plus a margin of 30: 5000 + 30 - 3000 = 2030. The large
        // step is a quarter of it, 507, and the small step an eighth, 253, both cut to whole
        // numbers.
        QTest::newRow("taller") << 5000 << true << 2030 << 507 << 253;
        // The margin of 30 does not count for the visibility: content that ends exactly at the
        // area's height needs no bar.
        QTest::newRow("exactly as tall") << 3000 << false << 0 << 0 << 0;
        QTest::newRow("shorter") << 1000 << false << 0 << 0 << 0;
        // Beyond 16 bits the range is still right.
        QTest::newRow("very tall") << 103000 << true << 100030 << 25007 << 12503;
    }
    void answerScrollBar()
    {
        QFETCH(int, bottom);
        QFETCH(bool, visible);
        QFETCH(int, maximum);
        QFETCH(int, large);
        QFETCH(int, small);
        const QRect area(120, 1525, 9360, 3000);
        const AnswerScrollBar bar = LayoutAnswerScrollBar(9600, area, bottom, 255);
        QCOMPARE(bar.visible, visible);
        QCOMPARE(bar.maximum, maximum);
        QCOMPARE(bar.largeChange, large);
        QCOMPARE(bar.smallChange, small);
        if (visible)
            QCOMPARE(bar.rect, QRect(9600 - 120 - 255, 1525, 255, 3000));
    }

    void markerSpecs_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("builtIn");
        QTest::addColumn<QString>("file");
        QTest::newRow("empty") << QString() << 0 << QString();
        QTest::newRow("0") << QStringLiteral("0") << 0 << QString();
        QTest::newRow("7") << QStringLiteral("7") << 7 << QString();
        // The number is kept although no picture belongs to it; 40 lies outside the range and
        // falls back to 0.
        QTest::newRow("22, without picture") << QStringLiteral("22") << 22 << QString();
        QTest::newRow("outside the icons") << QStringLiteral("40") << 0 << QString();
        // Text that is neither a number nor a path gives 0 and is not taken for a file name.
        QTest::newRow("no number") << QStringLiteral("ab") << 0 << QString();
        QTest::newRow("a file") << QStringLiteral("C:\\x\\m.ico") << 0
                                << QStringLiteral("C:\\x\\m.ico");
    }
    void markerSpecs()
    {
        QFETCH(QString, text);
        QFETCH(int, builtIn);
        QFETCH(QString, file);
        const MarkerSpec spec = ParseMarkerSpec(text);
        QCOMPARE(spec.builtIn, builtIn);
        QCOMPARE(spec.file, file);
    }

    void iconSets_data()
    {
        QTest::addColumn<QString>("spec");
        QTest::addColumn<int>("set");
        QTest::newRow("empty") << QString() << 0;
        QTest::newRow("3") << QStringLiteral("3") << 3;
        QTest::newRow("13") << QStringLiteral("13") << 13;
        // The 14 passed by iconSets() is an exclusive limit: 13 is the last set accepted, and 14
        // falls back to 0.
        QTest::newRow("unknown set") << QStringLiteral("14") << 0;
        QTest::newRow("a picture file") << QStringLiteral("box.bmp") << 0;
    }
    void iconSets()
    {
        QFETCH(QString, spec);
        QFETCH(int, set);
        QCOMPARE(IconSetNumber(spec, 14), set);
    }

    // A marker file is looked for by its title in the working folder, then beside the
    // questionnaire; the author's path itself is never used.
    void markerFilesAreFoundByTitle()
    {
        QTemporaryDir beside;
        QVERIFY(beside.isValid());
        const QString questionnaire = beside.filePath(QStringLiteral("q.qrl"));
        const QString author = beside.filePath(QStringLiteral("elsewhere/Segno.ico"));
        // The file really exists at the author's path, so the checks below would notice a lookup
        // that simply used it.
        QVERIFY(QDir().mkpath(beside.filePath(QStringLiteral("elsewhere"))));
        QFile authorFile(author);
        QVERIFY(authorFile.open(QIODevice::WriteOnly));
        authorFile.close();

        // No Segno.ico exists beside the questionnaire. The path there is returned all the same,
        // so a caller can't take a non-empty result as proof that the file exists.
        QString found = MarkerPicturePath(author, questionnaire);
        QCOMPARE(QFileInfo(found).fileName(), QStringLiteral("Segno.ico"));
        QCOMPARE(QFileInfo(found).absolutePath(), QFileInfo(questionnaire).absolutePath());

        // Once the title exists in the working folder, that path wins over the one beside the
        // questionnaire.
        const QString working = WorkingFolderPath(author);
        QVERIFY(QDir().mkpath(QFileInfo(working).absolutePath()));
        QFile workingFile(working);
        QVERIFY(workingFile.open(QIODevice::WriteOnly));
        workingFile.close();
        QCOMPARE(MarkerPicturePath(author, questionnaire), working);
        QFile::remove(working);
        // A name of only ".." has no usable title, so the result is empty and not a path to the
        // parent folder.
        QCOMPARE(MarkerPicturePath(QStringLiteral(".."), questionnaire), QString());
    }
};

// The guiless main starts a QCoreApplication only. The .moc include after it is needed because the
// Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestQuestionLayout)
#include "tst_questionlayout.moc"
