/*
 * Pins down with exact numbers the arithmetic that sizes, centres, zooms and drags windows showing
 * a picture or OLE object, and the reading of their tab-separated property text. Most tests come
 * in pairs: a _data slot fills a table, then Qt Test runs the slot of the same name once per row.
 * QFETCH finds a column by its name and type, so both halves must change together. The rows share
 * no state, and where a function returns an optional, the table writes its missing value as -1 or
 * a null rectangle.
 */
#include "question/ObjectWindowLayout.h"

#include "support/TestEnvironment.h"

#include <QTest>

class TestObjectWindowLayout : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this slot by its name, once, before the first test function.
    void initTestCase() { prepareTestEnvironment(); }

    void propertyFields_data()
    {
        QTest::addColumn<QString>("properties");
        QTest::addColumn<int>("field");
        QTest::addColumn<double>("value");
        // Fields count from 1. Reading skips the leading blank and stops at the first character
        // that cannot belong to a number, so " 12abc" gives 12; text without a number, an empty
        // field and a missing one all give 0 and no error.
        QTest::newRow("leading number") << QStringLiteral(" 12abc") << 1 << 12.0;
        QTest::newRow("no number") << QStringLiteral("x") << 1 << 0.0;
        QTest::newRow("second field") << QStringLiteral("10\t20\t100\t50") << 2 << 20.0;
        QTest::newRow("fourth field") << QStringLiteral("10\t20\t100\t50") << 4 << 50.0;
        QTest::newRow("missing field") << QStringLiteral("10\t20") << 3 << 0.0;
        QTest::newRow("empty field") << QStringLiteral("10\t\t30") << 2 << 0.0;
        QTest::newRow("decimal") << QStringLiteral("1.5\t4.2") << 2 << 4.2;
    }
    void propertyFields()
    {
        QFETCH(QString, properties);
        QFETCH(int, field);
        QFETCH(double, value);
        QCOMPARE(PropertyField(properties, field), value);
    }

    void pictureWindowSize_data()
    {
        QTest::addColumn<QSize>("pixels");
        QTest::addColumn<QSize>("window");
        // At 15 twips per pixel the window is the picture plus 360 across and 1020 down: 200 * 15
        // + 360 = 3360 and 100 * 15 + 1020 = 2520. The 1700 minimum applies to width and height
        // separately; 60 x 40 would give only 1260 x 1620, so both are raised.
        QTest::newRow("200 x 100") << QSize(200, 100) << QSize(3360, 2520);
        QTest::newRow("60 x 40 raised to 1700") << QSize(60, 40) << QSize(1700, 1700);
        QTest::newRow("rendered 500 x 250") << QSize(500, 250) << QSize(7860, 4770);
        // Beyond the 16-bit range of twips: held whole, not wrapped.
        QTest::newRow("3000 x 2400") << QSize(3000, 2400) << QSize(45360, 37020);
    }
    void pictureWindowSize()
    {
        QFETCH(QSize, pixels);
        QFETCH(QSize, window);
        QCOMPARE(PictureWindowSize(pixels, 15, 15), window);
    }

    void pictureBox_data()
    {
        QTest::addColumn<int>("zoom");
        QTest::addColumn<QSize>("window");
        QTest::addColumn<QRect>("box");
        QTest::addColumn<bool>("scrollable");
        // 200 x 100 pixels in its own window of 3360 x 2520: fits, centred.
        QTest::newRow("fits at 100")
            << 100 << QSize(3360, 2520) << QRect(120, 540, 3030, 1530) << false;
        // At 200 percent the picture needs 6000 x 3000 twips, so the box is cut to the window less
        // 360 x 1020, here 3000 x 1500. An uncut box is 30 twips larger than its picture, as in
        // the row above; that border does not count as overflow, or a picture in its own window
        // would become scrollable.
        QTest::newRow("cut at 200")
            << 200 << QSize(3360, 2520) << QRect(120, 540, 3000, 1500) << true;
        // The box is centred in the window width less 120: (3240 - 1530) / 2 = 855. The same sum
        // would give 105 in the first row, where 120 is expected, so 120 is the smallest left
        // edge.
        QTest::newRow("small at 50")
            << 50 << QSize(3360, 2520) << QRect(855, 900, 1530, 780) << false;
        // The box cut in one direction only: it stays centred across.
        QTest::newRow("too high only")
            << 100 << QSize(6000, 2000) << QRect(1425, 540, 3030, 980) << true;
    }
    void pictureBox()
    {
        QFETCH(int, zoom);
        QFETCH(QSize, window);
        QFETCH(QRect, box);
        QFETCH(bool, scrollable);
        // The layout function takes the area inside the frame, while the table gives whole
        // windows, so the frame is subtracted here first.
        const PictureBoxLayout layout
            = LayoutPictureBox(zoom, QSize(200, 100), window.width() - ObjectFrameWidth,
                               window.height() - ObjectFrameHeight, 15, 15);
        QCOMPARE(layout.box, box);
        QCOMPARE(layout.scrollable, scrollable);
    }

    void renderedHeight_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<int>("height"); // -1: not rendered
        // The height follows from a rendered width of 500: 500 * 100 / 200 = 250. A zero width or
        // height yields no value instead of a division by zero.
        QTest::newRow("aspect 2") << QSize(200, 100) << 250;
        QTest::newRow("tall") << QSize(100, 300) << 1500;
        QTest::newRow("halves to even") << QSize(8, 1) << 62; // 62.5
        QTest::newRow("no height") << QSize(200, 0) << -1;
        QTest::newRow("no width") << QSize(0, 100) << -1;
    }
    void renderedHeight()
    {
        QFETCH(QSize, picture);
        QFETCH(int, height);
        QCOMPARE(RenderedPictureHeight(picture.width(), picture.height()).value_or(-1), height);
    }

    void cutOut_data()
    {
        QTest::addColumn<QList<double>>("fields");
        QTest::addColumn<QRect>("source"); // null: not applied
        QTest::newRow("10 20 100 50") << QList<double> {10, 20, 100, 50} << QRect(10, 20, 100, 50);
        QTest::newRow("zero width") << QList<double> {10, 20, 0, 50} << QRect();
        QTest::newRow("zero height") << QList<double> {10, 20, 100, 0} << QRect();
        QTest::newRow("negative") << QList<double> {10, 20, -5, 50} << QRect();
    }
    void cutOut()
    {
        QFETCH(QList<double>, fields);
        QFETCH(QRect, source);
        QCOMPARE(PictureCutOut(fields[0], fields[1], fields[2], fields[3]).value_or(QRect()),
                 source);
        // QRect::right() and bottom() lie one short of left + width and top + height, hence the +
        // 1: 10 + 100 = 110 and 20 + 50 = 70. Both numbers belong to the one row with a cut-out;
        // another such row would need its own.
        if (!source.isNull()) {
            QCOMPARE(source.right() + 1, 110);
            QCOMPARE(source.bottom() + 1, 70);
        }
    }

    void zoomCycle()
    {
        QList<int> seen;
        int zoom = 100;
        // Each result is fed back in, so the four steps must pass through every zoom and return to
        // 100.
        for (int i = 0; i < 4; ++i)
            seen << (zoom = NextZoom(zoom));
        QCOMPARE(seen, (QList<int> {150, 200, 50, 100}));
        QCOMPARE(ZoomOfTool(100), 50);
        QCOMPARE(ZoomOfTool(103), 200);
        for (int zoomNow : {50, 100, 150, 200}) {
            int checked = 0;
            for (int id = 100; id <= 103; ++id)
                checked += ZoomToolChecked(id, zoomNow) ? 1 : 0;
            QCOMPARE(checked, 1);
            // Tool ids 100 to 103 stand for 50 to 200 percent in steps of 50; for 150 the id is
            // 100 + 3 - 1 = 102.
            QVERIFY(ZoomToolChecked(100 + zoomNow / 50 - 1, zoomNow));
        }
    }

    void drag_data()
    {
        QTest::addColumn<double>("press");
        QTest::addColumn<double>("now");
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("picture");
        QTest::addColumn<int>("visible");
        QTest::addColumn<int>("result"); // -1: unchanged
        QTest::newRow("pulls right") << 50.0 << 40.0 << 0 << 400 << 200 << 10;
        // The new offset is the offset at the press plus press minus now, 10 + 50 - 40 = 20, held
        // between 0 and picture minus visible. Since no valid offset is negative, -1 can mark the
        // case where nothing can scroll.
        QTest::newRow("adds on from the press point") << 50.0 << 40.0 << 10 << 400 << 200 << 20;
        QTest::newRow("never below 0") << 50.0 << 80.0 << 10 << 400 << 200 << 0;
        QTest::newRow("stops at the far edge") << 50.0 << 0.0 << 180 << 400 << 200 << 200;
        QTest::newRow("narrower than the view") << 50.0 << 40.0 << 0 << 100 << 200 << -1;
    }
    void drag()
    {
        QFETCH(double, press);
        QFETCH(double, now);
        QFETCH(int, offset);
        QFETCH(int, picture);
        QFETCH(int, visible);
        QFETCH(int, result);
        QCOMPARE(DraggedOffset(press, now, offset, picture, visible).value_or(-1), result);
    }

    void olePresentation_data()
    {
        QTest::addColumn<QString>("properties");
        QTest::addColumn<int>("setting");
        QTest::addColumn<bool>("on");
        QTest::newRow("1") << QStringLiteral("1") << 2 << true;
        QTest::newRow("2") << QStringLiteral("2") << 2 << false;
        // Only the first field counts, and any non-zero number gives setting 2, but just the value
        // 1 switches it on.
        QTest::newRow("7") << QStringLiteral("7\t3") << 2 << false;
        QTest::newRow("0") << QStringLiteral("0") << 0 << false;
        QTest::newRow("empty") << QString() << 0 << false;
    }
    void olePresentation()
    {
        QFETCH(QString, properties);
        QFETCH(int, setting);
        QFETCH(bool, on);
        const OlePresentation presentation = OlePresentationFor(properties);
        QCOMPARE(presentation.setting, setting);
        QCOMPARE(presentation.on, on);
    }

    // Adds the same margins as a picture window: 3735 + 360 = 4095 and 2175 + 1020 = 3195.
    void oleWindowSize() { QCOMPARE(OleWindowSize(QSize(3735, 2175)), QSize(4095, 3195)); }

    void centring_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<QPoint>("place");
        QTest::newRow("fits") << QSize(3360, 2520) << QPoint(4080, 3240);
        // (11520 - 3361) / 2 = 4079.5 becomes 4079. In the rows below, a negative result is raised
        // to 0 on its own axis, so a window that is too wide is still centred vertically.
        QTest::newRow("odd difference drops the half") << QSize(3361, 2521) << QPoint(4079, 3239);
        QTest::newRow("oversized") << QSize(20000, 15000) << QPoint(0, 0);
        QTest::newRow("too wide only") << QSize(20000, 2520) << QPoint(0, 3240);
    }
    void centring()
    {
        QFETCH(QSize, window);
        QFETCH(QPoint, place);
        QCOMPARE(CenteredPosition(QSize(11520, 9000), window), place);
    }
};

QTEST_GUILESS_MAIN(TestObjectWindowLayout)
#include "tst_objectwindowlayout.moc"
