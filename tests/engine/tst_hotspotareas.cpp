/*
 * Checks the parser for hotspot definitions, a text of four-digit fields, and the hit test on the
 * regions it returns. Most tests build a definition from string pieces, parse it and compare names
 * and corner points; the geometry tests fill a region by hand. Fields have no separators, so each
 * one is found only by reading those before it to their right length. Many cases therefore check
 * that a later area still comes out right after an odd earlier one.
 */
#include "engine/HotspotAreas.h"

#include <QTest>

namespace {

// The example of the area format: a 320 x 200 picture whose path has 9 characters, a triangle
// "Top" and a rectangle "Base".
QString example()
{
    // Path length and path come first, then width and height, then the index of the last area:
    // 0001 means two areas. All names follow, each after its length, and then each area's point
    // count with its x and y pairs.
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
        // The third corner is read from 03200200. The literals in example() are not split at field
        // borders, so the last point's x and y stand in different pieces.
        QCOMPARE(areas.at(1).Points.at(2), QPoint(320, 200));
    }

    void pointsInAreas_data()
    {
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<int>("area");
        QTest::newRow("inside the triangle") << QPoint(50, 30) << 0;
        QTest::newRow("inside the rectangle") << QPoint(160, 150) << 1;
        // No region holds the point, which FirstRegionAt reports as -1, since 0 is already the
        // first area.
        QTest::newRow("outside both") << QPoint(300, 20) << -1;
    }
    void pointsInAreas()
    {
        QFETCH(QPoint, point);
        QFETCH(int, area);
        QCOMPARE(FirstRegionAt(ParseHotspotRegions(example()), point.x(), point.y()), area);
    }

    // Point lists of a given length, each point (p, p) numbered from 1.
    static QString pointList(int count)
    {
        // Padding to four digits matches the field width; repeating each number makes x and y
        // equal, so point 7 is 00070007.
        QString list = QStringLiteral("%1").arg(count, 4, 10, QLatin1Char('0'));
        for (int p = 1; p <= count; ++p)
            list += QStringLiteral("%1").arg(p, 4, 10, QLatin1Char('0')).repeated(2);
        return list;
    }

    // Every announced point is read, so the area after a long one starts in its right place;
    // only the first 151 are kept.
    void pointCounts_data()
    {
        QTest::addColumn<int>("announced");
        QTest::addColumn<int>("kept");
        QTest::newRow("no point") << 0 << 0;
        QTest::newRow("151 points") << 151 << 151;
        QTest::newRow("200 points") << 200 << 151;
    }
    void pointCounts()
    {
        QFETCH(int, announced);
        QFETCH(int, kept);
        const QString typeData = QStringLiteral("0000") + QStringLiteral("000000000001")
            + QStringLiteral("0001A0001B") + pointList(announced) + pointList(3);
        const QList<HotspotRegion> areas = ParseHotspotRegions(typeData);
        QCOMPARE(areas.size(), 2);
        QCOMPARE(areas.at(0).Points.size(), kept);
        if (kept > 0)
            QCOMPARE(areas.at(0).Points.last(), QPoint(kept, kept));
        QCOMPARE(areas.at(1).AreaName, QStringLiteral("B"));
        QCOMPARE(areas.at(1).Points, (QList<QPoint> {QPoint(1, 1), QPoint(2, 2), QPoint(3, 3)}));
        // All corners lie on the diagonal, so the outlines enclose no area and (5, 5) hits neither
        // region, even where it is itself a corner.
        QCOMPARE(FirstRegionAt(areas, 5, 5), -1);
    }

    // A definition cut short still has every announced area: the missing fields read as empty
    // names, zero counts and zero coordinates, and nothing is read past the text.
    void shortDefinitions_data()
    {
        QTest::addColumn<QString>("typeData");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QList<int>>("pointCounts");
        QTest::newRow("empty: F reads 0, one area")
            << QString() << QStringList {QString()} << QList<int> {0};
        // The path length of 9999 swallows the rest of the text, so every later field is missing
        // and reads as in the empty case.
        QTest::newRow("path longer than the text")
            << QStringLiteral("9999abc") << QStringList {QString()} << QList<int> {0};
        QTest::newRow("F 0 gives one area")
            << QStringLiteral("0000000000000000") + QStringLiteral("0001A") + pointList(3)
            << QStringList {QStringLiteral("A")} << QList<int> {3};
        // The header takes 25 characters and 0003Top seven more, so 37 ends after 0004B: the name
        // keeps the one letter that is there.
        QTest::newRow("cut inside the second name")
            << example().left(37) << QStringList {QStringLiteral("Top"), QStringLiteral("B")}
            << QList<int> {0, 0};
        // Names end at character 40 and the count at 44, so 60 leaves room for two of Top's three
        // points and nothing of Base's.
        QTest::newRow("cut inside the points: the announced points, the missing ones at 0")
            << example().left(60) << QStringList {QStringLiteral("Top"), QStringLiteral("Base")}
            << QList<int> {3, 0};
        QTest::newRow("length field not a number reads 0")
            << QStringLiteral("zzzz") + QStringLiteral("000000000000") + QStringLiteral("0001A")
                + pointList(3)
            << QStringList {QStringLiteral("A")} << QList<int> {3};
        // The bad fields still take up their four characters. Only their value becomes 0, so B and
        // its three points are found in place.
        QTest::newRow("negative name length and count read 0")
            << QStringLiteral("0000000000000001") + QStringLiteral("-003") + QStringLiteral("0001B")
                + QStringLiteral("-001") + pointList(3)
            << QStringList {QString(), QStringLiteral("B")} << QList<int> {0, 3};
    }
    void shortDefinitions()
    {
        QFETCH(QString, typeData);
        QFETCH(QStringList, names);
        QFETCH(QList<int>, pointCounts);
        const QList<HotspotRegion> parsed = ParseHotspotRegions(typeData);
        QCOMPARE(parsed.size(), names.size());
        // The size comparison above returns on a mismatch, so the index stays within both expected
        // lists.
        for (int a = 0; a < parsed.size(); ++a) {
            QCOMPARE(parsed.at(a).AreaName, names.at(a));
            QCOMPARE(int(parsed.at(a).Points.size()), pointCounts.at(a));
        }
    }

    void cutPointsReadAsZero()
    {
        const QList<HotspotRegion> parsed = ParseHotspotRegions(example().left(60));
        QCOMPARE(parsed.at(0).Points,
                 (QList<QPoint> {QPoint(10, 10), QPoint(100, 10), QPoint(0, 0)}));
    }

    void fewerThanThreeCornersHoldNothing()
    {
        HotspotRegion line;
        line.Points = {QPoint(0, 0), QPoint(10, 10)};
        // (5, 5) is the middle of the segment, so even a point on the line does not count as
        // inside.
        QVERIFY(!IsPointInRegion(line, 5, 5));
    }

    // Even-odd: the doubly covered part of a self-crossing outline is outside.
    void evenOddRule()
    {
        HotspotRegion star;
        star.Points
            = {QPoint(50, 0), QPoint(80, 100), QPoint(0, 35), QPoint(100, 35), QPoint(20, 100)};
        // A ray to the right from (50, 50) crosses the outline at about x 65 and x 82, an even
        // count, so outside. From (50, 10) it crosses once, at x 53.
        QVERIFY(!IsPointInRegion(star, 50, 50));
        QVERIFY(IsPointInRegion(star, 50, 10));
    }
};

QTEST_GUILESS_MAIN(TestHotspotAreas)
#include "tst_hotspotareas.moc"
