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
    bool atEnd() const { return m_pos >= m_text.size(); }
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
    const QString &m_text;
    qsizetype m_pos;
};

} // namespace

QList<HotspotRegion> ParseHotspotRegions(const QString &typeData)
{
    QList<HotspotRegion> regions;
    const int pathLength = qMax(0, textWholeNumber(typeData.left(4)));
    if (typeData.size() < qsizetype(pathLength) + 16)
        return regions;
    const int lastArea = textWholeNumber(typeData.mid(pathLength + 12, 4));
    if (lastArea < 0 || lastArea > 9999)
        return regions;
    FieldReader reader(typeData, qsizetype(pathLength) + 16);
    for (int a = 0; a <= lastArea && !reader.atEnd(); ++a) {
        HotspotRegion region;
        region.AreaName = reader.text(reader.number());
        regions.append(region);
    }
    for (HotspotRegion &region : regions) {
        if (reader.atEnd())
            break;
        const int count = qBound(0, reader.number(), MaxHotspotPoints);
        for (int p = 0; p < count && !reader.atEnd(); ++p) {
            const int x = reader.number();
            const int y = reader.number();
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
