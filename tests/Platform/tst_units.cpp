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
        QTest::newRow("half down to even") << 2.5 << qint64(2);
        QTest::newRow("half up to even") << 3.5 << qint64(4);
        QTest::newRow("negative half") << -2.5 << qint64(-2);
        QTest::newRow("below half") << 2.49 << qint64(2);
        QTest::newRow("above half") << 2.51 << qint64(3);
        QTest::newRow("zero half") << 0.5 << qint64(0);
        QTest::newRow("huge saturates") << 1e300 << std::numeric_limits<qint64>::max();
        QTest::newRow("nan") << std::nan("") << qint64(0);
    }
    void roundHalfEven()
    {
        QFETCH(double, value);
        QFETCH(qint64, expected);
        QCOMPARE(::roundHalfEven(value), expected);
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
