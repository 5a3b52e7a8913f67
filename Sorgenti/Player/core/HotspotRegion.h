#pragma once

#include <QList>
#include <QPoint>
#include <QString>

// One area of the picture of an image question: a named polygon in pixels of the picture,
// origin at its top-left corner. The one definition shared by the engine, the windows and the
// reports.
struct HotspotRegion
{
    QString AreaName;
    QList<QPoint> Points; // at most MaxHotspotPoints corners
};

inline constexpr int MaxHotspotPoints = 151;
