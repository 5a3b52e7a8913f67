/*
 * Checks the rounding, first-line and twip conversions of Units.h, mostly from tables of values.
 * The functions work on plain numbers, except that the twip conversions use a ratio set beforehand
 * through setTwipsPerPixel.
 */
#include "Platform/Units.h"

#include <QTest>

class TestUnits : public QObject
{
    Q_OBJECT

private slots:
    void roundHalfEven_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<qint64>("expected");
        // A tie goes to the even neighbour, so 2.5 gives 2 and 3.5 gives 4.
        QTest::newRow("half down to even") << 2.5 << qint64(2);
        QTest::newRow("half up to even") << 3.5 << qint64(4);
        QTest::newRow("negative half") << -2.5 << qint64(-2);
        QTest::newRow("below half") << 2.49 << qint64(2);
        QTest::newRow("above half") << 2.51 << qint64(3);
        QTest::newRow("zero half") << 0.5 << qint64(0);
        // Neither 1e300 nor NaN fits a qint64, and a bare cast of them is undefined in C++, so
        // both have a fixed answer.
        QTest::newRow("huge saturates") << 1e300 << std::numeric_limits<qint64>::max();
        QTest::newRow("nan") << std::nan("") << qint64(0);
    }
    void roundHalfEven()
    {
        QFETCH(double, value);
        QFETCH(qint64, expected);
        QCOMPARE(::roundHalfEven(value), expected);
    }

    // The positions whose first device line the toolkit draws at a ratio, and the nearest one
    // to a position that loses it (at 1.25 the evaluation page's top at 71 px and a comment
    // box's at 122 lost their frame lines).
    void firstDeviceLine_data()
    {
        QTest::addColumn<int>("pixels");
        QTest::addColumn<double>("ratio");
        QTest::addColumn<bool>("keeps");
        QTest::addColumn<int>("nearest");
        // In these rows a position keeps its line when pixels times ratio has a fraction below one
        // half: 73 * 1.25 = 91.25 keeps it, 122 * 1.25 = 152.5 does not.
        QTest::newRow("whole ratio") << 71 << 1.0 << true << 71;
        QTest::newRow("double ratio") << 71 << 2.0 << true << 71;
        QTest::newRow("1.25, on a whole pixel") << 72 << 1.25 << true << 72;
        QTest::newRow("1.25, a quarter past") << 73 << 1.25 << true << 73;
        QTest::newRow("1.25, a half past, back") << 122 << 1.25 << false << 121;
        QTest::newRow("1.25, three quarters past, on") << 71 << 1.25 << false << 72;
        // 1 * 1.5 = 1.5 loses the line while 0 and 2 both keep it at the same distance; the
        // greater wins.
        QTest::newRow("1.5, a half past, the greater") << 1 << 1.5 << false << 2;
        QTest::newRow("1.75, three quarters past, back") << 1 << 1.75 << false << 0;
        QTest::newRow("1.75, a half past, on") << 2 << 1.75 << false << 3;
        QTest::newRow("1.1, an inexact half") << 5 << 1.1 << false << 4;
        // 8.8, 7.7, 9.9 and 6.6 all lose the line, so the search goes two pixels on, to 10 * 1.1 =
        // 11.
        QTest::newRow("1.1, a long run") << 8 << 1.1 << false << 10;
        // The fraction counts up from the lower whole number: -1.25 lies 0.75 above -2, so it
        // loses the line.
        QTest::newRow("negative") << -1 << 1.25 << false << 0;
    }
    void firstDeviceLine()
    {
        QFETCH(int, pixels);
        QFETCH(double, ratio);
        QFETCH(bool, keeps);
        QFETCH(int, nearest);
        QCOMPARE(keepsFirstDeviceLine(pixels, ratio), keeps);
        QCOMPARE(nearestPositionKeepingFirstLine(pixels, ratio), nearest);
        QVERIFY(keepsFirstDeviceLine(nearest, ratio));
    }

    void twipsAtFixedRatio()
    {
        setTwipsPerPixel(15.0);
        QCOMPARE(twipsToPixels(1440), 96);
        QCOMPARE(pixelsToTwips(96), 1440);
        QCOMPARE(twipsToPixels(22), 1); // 1.47 px
        QCOMPARE(twipsToPixels(23), 2); // 1.53 px
        setTwipsPerPixel(0);
    }
};

QTEST_APPLESS_MAIN(TestUnits)
#include "tst_units.moc"
