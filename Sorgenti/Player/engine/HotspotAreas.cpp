/*
 * Turns an image question's text definition into named polygons and finds which polygon holds a
 * point. Parsing walks the text once, front to back, through a reader that moves on by each
 * field's full width even past the end of the text. The hit test then tries the areas in stored
 * order, so where two overlap the lower index wins.
 */
#include "HotspotAreas.h"

#include "engine/TextNumber.h"

#include <QPolygon>

namespace {

// A four-character number field; a field that holds no number (or is cut short) reads as 0.
class FieldReader
{
public:
    explicit FieldReader(const QString &text, qsizetype start)
        : m_text(text)
        , m_pos(start)
    { }
    int number()
    {
        const QString field = m_text.mid(m_pos, 4);
        m_pos += 4;
        return textWholeNumber(field);
    }
    QString text(int length)
    {
        const QString piece = m_text.mid(m_pos, qMax(0, length));
        m_pos += qMax(0, length);
        return piece;
    }

private:
    // Held by reference, so the text must outlive the reader.
    const QString &m_text;
    qsizetype m_pos;
};

} // namespace

QList<HotspotRegion> ParseHotspotRegions(const QString &typeData)
{
    // Lengths and counts are never negative; a field cut short or holding no number is 0.
    const auto count = [](int value) {
        return qMax(0, value);
    };
    const int pathLength = count(textWholeNumber(typeData.left(4)));
    const int lastArea
        = qMin(count(textWholeNumber(typeData.mid(qsizetype(pathLength) + 12, 4))), 9999);
    // The reader starts past the path length, path, picture size and last-area index: with a
    // 10-character path, the index is at 22 and the names begin at 26.
    FieldReader reader(typeData, qsizetype(pathLength) + 16);
    QList<HotspotRegion> regions(lastArea + 1);
    for (HotspotRegion &region : regions)
        region.AreaName = reader.text(count(reader.number()));
    // A second loop is needed because all the names come before the first point list.
    for (HotspotRegion &region : regions) {
        const int announced = count(reader.number());
        for (int p = 0; p < announced; ++p) {
            const int x = reader.number();
            const int y = reader.number();
            if (p < MaxHotspotPoints)
                region.Points.append(QPoint(x, y));
        }
    }
    return regions;
}

bool IsPointInRegion(const HotspotRegion &region, int x, int y)
{
    if (region.Points.size() < 3)
        return false;
    return QPolygon(region.Points).containsPoint(QPoint(x, y), Qt::OddEvenFill);
}

int FirstRegionAt(const QList<HotspotRegion> &regions, int x, int y)
{
    for (int a = 0; a < regions.size(); ++a) {
        if (IsPointInRegion(regions.at(a), x, y))
            return a;
    }
    return -1;
}
