#include "core/DrawingHelpers.h"

#include "support/TestEnvironment.h"

#include <QPainter>
#include <QTest>

namespace {

HotspotRegion region(std::initializer_list<QPoint> points)
{
    HotspotRegion r;
    for (const QPoint &p : points)
        r.Points.append(p);
    return r;
}

int paintedLength(const QImage &image, int row, QRgb background)
{
    int n = 0;
    while (n < image.width() && image.pixel(n, row) != background)
        ++n;
    return n;
}

} // namespace

class TestDrawingHelpers : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { prepareTestEnvironment(); }

    void pointInArea_data()
    {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("area");
        QTest::addColumn<bool>("inside");
        QTest::newRow("inside the square") << 5 << 5 << 0 << true;
        QTest::newRow("outside the square") << 15 << 5 << 0 << false;
        // A bow tie drawn twice over its middle: the doubly covered part counts as outside.
        QTest::newRow("star, single cover") << 50 << 10 << 1 << true;
        QTest::newRow("star, double cover") << 50 << 50 << 1 << false;
        QTest::newRow("two points only") << 1 << 1 << 2 << false;
        QTest::newRow("missing area") << 5 << 5 << 3 << false;
        QTest::newRow("negative index") << 5 << 5 << -1 << false;
    }
    void pointInArea()
    {
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(int, area);
        QFETCH(bool, inside);
        QList<HotspotRegion> &regions = HotspotRegions();
        regions = {
            region({{0, 0}, {10, 0}, {10, 10}, {0, 10}}),
            // A five-pointed star around (50, 50).
            region({{50, 0}, {79, 90}, {2, 35}, {98, 35}, {21, 90}}),
            region({{0, 0}, {3, 3}}),
        };
        QCOMPARE(IsPointInArea(x, y, area), inside);
        regions.clear();
    }

    void gradientBands_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("extent");
        QTest::addColumn<int>("painted"); // pixels from the left edge
        QTest::addColumn<QColor>("first");
        QTest::addColumn<QColor>("last");
        const QColor from(10, 10, 10);
        const QColor to(200, 0, 0);
        // step 2, remainder 4: 63 bands of 2 then one of 2 + 4, step more than asked
        QTest::newRow("extent 130") << 300 << 130 << 130 + 2 << from << to;
        // step 0: only the last band, as long as the extent, in the end colour
        QTest::newRow("extent 40, step 0") << 300 << 40 << 40 << to << to;
        // one pixel more per band: the bands run past the edge, the end colour is cut off
        QTest::newRow("full width overshoots") << 100 << -1 << 100 << from << QColor(160, 10, 10);
    }
    void gradientBands()
    {
        QFETCH(int, width);
        QFETCH(int, extent);
        QFETCH(int, painted);
        QFETCH(QColor, first);
        QFETCH(QColor, last);
        QImage image(width, 4, QImage::Format_RGB32);
        image.fill(Qt::white);
        PaintGradient(image, QColor(10, 10, 10), QColor(200, 0, 0), extent, 0);
        QCOMPARE(paintedLength(image, 2, qRgb(255, 255, 255)), painted);
        QCOMPARE(QColor(image.pixel(0, 0)), first);
        QCOMPARE(QColor(image.pixel(painted - 1, 3)), last);
    }

    void gradientExtentZeroOnlyClears()
    {
        QImage image(80, 20, QImage::Format_RGB32);
        image.fill(Qt::black);
        PaintGradient(image, Qt::red, Qt::blue, 0, 0, Qt::white);
        QCOMPARE(image.pixel(40, 10), qRgb(255, 255, 255));
    }

    void gradientOfEqualColoursIsFlatAndVerticalRunsBottomUp()
    {
        QImage image(30, 126, QImage::Format_RGB32);
        image.fill(Qt::white);
        PaintGradient(image, QColor(1, 2, 3), QColor(1, 2, 3), -1, 1);
        QCOMPARE(image.pixel(15, 125), qRgb(1, 2, 3));
        QCOMPARE(image.pixel(15, 0), qRgb(1, 2, 3));

        QImage up(10, 126, QImage::Format_RGB32);
        up.fill(Qt::white);
        PaintGradient(up, QColor(0, 0, 0), QColor(0, 0, 252), -1, 1);
        QCOMPARE(up.pixel(5, 125), qRgb(0, 0, 0)); // the start colour at the bottom
        // 63 bands of 2 fill the height; the last band, in the end colour, lies above the top.
        QCOMPARE(up.pixel(5, 0), qRgb(0, 0, 248));
    }

    void bevelDrawsTwoRingsAroundTheControl()
    {
        QImage image(40, 40, QImage::Format_RGB32);
        image.fill(QColor(100, 100, 100));
        QPainter p(&image);
        DrawBevel(p, QRect(150, 150, 300, 300)); // 10,10 20x20 pixels
        p.end();
        QCOMPARE(image.pixel(15, 9), qRgb(0, 0, 0)); // inner top
        QCOMPARE(image.pixel(9, 15), qRgb(0, 0, 0)); // inner left
        QCOMPARE(image.pixel(15, 30), qRgb(223, 223, 223)); // inner bottom
        QCOMPARE(image.pixel(30, 15), qRgb(223, 223, 223)); // inner right
        QCOMPARE(image.pixel(15, 8), qRgb(128, 128, 128)); // outer top
        QCOMPARE(image.pixel(15, 31), qRgb(255, 255, 255)); // outer bottom
        QCOMPARE(image.pixel(31, 15), qRgb(255, 255, 255)); // outer right
        QCOMPARE(image.pixel(15, 15), qRgb(100, 100, 100)); // the control itself untouched
    }

    // Where the toolkit scales the window (1.25 at 120 dpi), a control and the frame drawn
    // round it on its container still meet on the screen: from the control's middle outwards,
    // the inner ring, then the outer ring, with nothing of the container between.
    void bevelMeetsItsControlOnAScaledScreen_data()
    {
        QTest::addColumn<double>("scale");
        QTest::addColumn<int>("left");
        QTest::newRow("96 dpi") << 1.0 << 10;
        for (const int left : {160, 161, 162, 163}) {
            const QByteArray at = QByteArray::number(left);
            QTest::newRow("120 dpi, control at " + at) << 1.25 << left;
            QTest::newRow("144 dpi, control at " + at) << 1.5 << left;
        }
        QTest::newRow("192 dpi") << 2.0 << 163;
    }
    void bevelMeetsItsControlOnAScaledScreen()
    {
        QFETCH(double, scale);
        QFETCH(int, left);
        const QColor container(100, 100, 100);
        const QRect control(left, left, 20, 20);
        QImage image(QSize(left + 40, left + 40) * scale, QImage::Format_RGB32);
        image.setDevicePixelRatio(scale);
        image.fill(container);
        QPainter p(&image);
        p.fillRect(control, Qt::white);
        DrawBevel(p, QRect(control.topLeft() * 15, control.size() * 15));
        p.end();
        const QPoint middle = QPointF(QPointF(control.center()) * scale).toPoint();
        struct Side
        {
            const char *name;
            QPoint step;
            QRgb inner, outer;
        };
        const Side sides[] = {
            {"left", {-1, 0}, qRgb(0, 0, 0), qRgb(128, 128, 128)},
            {"top", {0, -1}, qRgb(0, 0, 0), qRgb(128, 128, 128)},
            {"right", {1, 0}, qRgb(223, 223, 223), qRgb(255, 255, 255)},
            {"bottom", {0, 1}, qRgb(223, 223, 223), qRgb(255, 255, 255)},
        };
        for (const Side &side : sides) {
            QPoint at = middle;
            while (image.pixel(at) == qRgb(255, 255, 255))
                at += side.step;
            // The colours outwards from there, each run of one colour counted once.
            QList<QRgb> rings {image.pixel(at)};
            for (QPoint next = at; rings.size() < 2; next += side.step)
                if (image.pixel(next) != rings.last())
                    rings << image.pixel(next);
            QVERIFY2(
                rings == QList<QRgb>({side.inner, side.outer}),
                qPrintable(QStringLiteral("%1: %2 then %3 from (%4, %5)")
                               .arg(QLatin1String(side.name))
                               .arg(QColor(rings.value(0)).name(), QColor(rings.value(1)).name())
                               .arg(at.x())
                               .arg(at.y())));
        }
    }

    void titleBandRunsFromCyanToTheButtonFace()
    {
        QImage band(300, 24, QImage::Format_RGB32);
        band.fill(Qt::white);
        DrawTitleBand(band, QStringLiteral("Domanda 1"), QFont(), QColor(240, 240, 240));
        QCOMPARE(QColor(band.pixel(0, 0)), QColor(0, 255, 255));
        QVERIFY(QColor(band.pixel(299, 0)).red() > 150); // well into the button face
    }

    void colourValuesKeepRedInTheLowByte()
    {
        QCOMPARE(ColourFromValue(0xFFFF00), QColor(0, 255, 255));
        QCOMPARE(ValueFromColour(QColor(1, 2, 3)), 0x030201);
    }

    void renderObjectPicture()
    {
        QImage picture(10, 10, QImage::Format_RGB32);
        picture.fill(Qt::green);
        QCOMPARE(RenderObjectPicture(30, 20, picture).size(), QSize(30, 20));
        QVERIFY(RenderObjectPicture(0, 20, picture).isNull());
    }
};

QTEST_MAIN(TestDrawingHelpers)
#include "tst_drawinghelpers.moc"
