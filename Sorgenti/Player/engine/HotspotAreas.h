#pragma once

#include "core/HotspotRegion.h"

// The areas of an image question, parsed from its TypeData: four digits giving the length L of
// the picture path, the path, the picture's width and height (four digits each), the index F of
// the last area (four digits), then F + 1 names (length in four digits, then the name) and
// F + 1 point lists (count in four digits, then X and Y in four digits each). Every announced
// area exists: fields missing from a definition cut short read as empty names, zero counts and
// zero coordinates.
// Every announced point is read, so the next area starts in its right place, and the first
// MaxHotspotPoints are kept. A field that holds no number, or a negative one, reads as 0.
QList<HotspotRegion> ParseHotspotRegions(const QString &typeData);

// Whether a point (picture pixels) lies inside an area under the alternate (even-odd) rule. An
// area with fewer than three corners holds no point.
bool IsPointInRegion(const HotspotRegion &region, int x, int y);

// The index (from 0) of the first area that holds the point, or -1.
int FirstRegionAt(const QList<HotspotRegion> &regions, int x, int y);
