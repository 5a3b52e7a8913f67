#pragma once

#include <QList>
#include <QPoint>
#include <QString>

// One area of the picture of an image question: a named polygon in pixels of the picture,
// origin at its top-left corner.
struct HotspotRegion
{
    QString AreaName;
    QList<QPoint> Points; // at most MaxHotspotPoints corners
};

inline constexpr int MaxHotspotPoints = 151;

// The areas of an image question, parsed from its TypeData: four digits giving the length L of
// the picture path, the path, the picture's width and height (four digits each), the index F of
// the last area (four digits), then F + 1 names (length in four digits, then the name) and
// F + 1 point lists (count in four digits, then X and Y in four digits each). A definition cut
// short keeps the areas and points read so far; a point count beyond the room of an area is
// held to it.
QList<HotspotRegion> ParseHotspotRegions(const QString &typeData);

// Whether a point (picture pixels) lies inside an area under the alternate (even-odd) rule. An
// area with fewer than three corners holds no point.
bool IsPointInRegion(const HotspotRegion &region, int x, int y);

// The index (from 0) of the first area that holds the point, or -1.
int FirstRegionAt(const QList<HotspotRegion> &regions, int x, int y);
