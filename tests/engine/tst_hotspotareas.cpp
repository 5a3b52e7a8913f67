#include "engine/HotspotAreas.h"

#include <QTest>

namespace {

// The example of the area format: a 320 x 200 picture whose path has 9 characters, a triangle
// "Top" and a rectangle "Base".
QString example()
{
    return QStringLiteral("0009") + QStringLiteral("figur.bmp") + QStringLiteral("03200200")
        + QStringLiteral("0001") + QStringLiteral("0003Top0004Base")
        + QStringLiteral("0003001000100100001000500080")
        + QStringLiteral("00040000010003200100032002000000") + QStringLiteral("0200");
}

} // namespace

class TestHotspotAreas : public QObject
{
    Q_OBJECT

private slots:
    void parsesNamesThenPoints()
    {
        const QList<HotspotRegion> areas = ParseHotspotRegions(example());
        QCOMPARE(areas.size(), 2);
        QCOMPARE(areas.at(0).AreaName, QStringLiteral("Top"));
        QCOMPARE(areas.at(1).AreaName, QStringLiteral("Base"));
        QCOMPARE(areas.at(0).Points,
                 (QList<QPoint> {QPoint(10, 10), QPoint(100, 10), QPoint(50, 80)}));
        QCOMPARE(areas.at(1).Points.size(), 4);
        QCOMPARE(areas.at(1).Points.at(2), QPoint(320, 200));
    }

    void pointsInAreas_data()
    {
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<int>("area");
        QTest::newRow("inside the triangle") << QPoint(50, 30) << 0;
        QTest::newRow("inside the rectangle") << QPoint(160, 150) << 1;
        QTest::newRow("outside both") << QPoint(300, 20) << -1;
    }
    void pointsInAreas()
    {
        QFETCH(QPoint, point);
        QFETCH(int, area);
        QCOMPARE(FirstRegionAt(ParseHotspotRegions(example()), point.x(), point.y()), area);
    }

    // A broken definition never reads past its text and keeps what it could read.
    void brokenDefinitions_data()
    {
        QTest::addColumn<QString>("typeData");
        QTest::addColumn<int>("areas");
        QTest::addColumn<int>("firstPoints");
        QTest::newRow("empty") << QString() << 0 << 0;
        QTest::newRow("path longer than the text") << QStringLiteral("9999abc") << 0 << 0;
        QTest::newRow("cut inside the points") << example().left(60) << 2 << 2;
        QTest::newRow("not a number") << QStringLiteral("zzzz") << 0 << 0;
        QTest::newRow("point count beyond the room")
            << QStringLiteral("0000000000000000") + QStringLiteral("0001A") + QStringLiteral("9999")
                + QStringLiteral("00010001").repeated(200)
            << 1 << 151;
    }
    void brokenDefinitions()
    {
        QFETCH(QString, typeData);
        QFETCH(int, areas);
        QFETCH(int, firstPoints);
        const QList<HotspotRegion> parsed = ParseHotspotRegions(typeData);
        QCOMPARE(parsed.size(), areas);
        if (areas > 0)
            QCOMPARE(parsed.at(0).Points.size(), firstPoints);
    }

    void fewerThanThreeCornersHoldNothing()
    {
        HotspotRegion line;
        line.Points = {QPoint(0, 0), QPoint(10, 10)};
        QVERIFY(!IsPointInRegion(line, 5, 5));
    }

    // Even-odd: the doubly covered part of a self-crossing outline is outside.
    void evenOddRule()
    {
        HotspotRegion star;
        star.Points
            = {QPoint(50, 0), QPoint(80, 100), QPoint(0, 35), QPoint(100, 35), QPoint(20, 100)};
        QVERIFY(!IsPointInRegion(star, 50, 50));
        QVERIFY(IsPointInRegion(star, 50, 10));
    }
};

QTEST_GUILESS_MAIN(TestHotspotAreas)
#include "tst_hotspotareas.moc"
