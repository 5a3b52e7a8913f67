#pragma once

#include "core/HotspotRegion.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>

class QPainter;

// Drawing helpers that give the windows their look, and the hit test of image-question areas.
// Colours stored by the design are 24-bit values with red in the low byte.

QColor ColourFromValue(qint32 value);
qint32 ValueFromColour(const QColor &colour);

// A colour gradient in 64 bands across a picture drawn in pixels. extent -1 covers the whole
// width (direction 0, left to right) or height (any other direction, bottom to top); a positive
// extent paints that many pixels (plus one band) over what is drawn; 0 only clears the picture
// to backColour.
void PaintGradient(QImage &target, const QColor &fromColor, const QColor &toColor, int extent,
                   int direction, const QColor &backColour = Qt::white);

// The title band of dialogs and question headers: light cyan at the left running into the
// button face, the caption after three blanks, vertically centred one pixel higher.
void DrawTitleBand(QImage &pictureBox, const QString &caption, const QFont &font,
                   const QColor &buttonFace);

// The sunken two-ring frame around a control, drawn on its container: the control's place in
// twips, converted to the painter's pixels.
void DrawBevel(QPainter &container, const QRect &controlTwips);

// The areas of the picture question shown last, indexed from 0.
QList<HotspotRegion> &HotspotRegions();

// Whether (x, y) lies inside area areaIndex, by the even-odd rule. A missing area or one with
// fewer than three points answers false.
bool IsPointInArea(int x, int y, int areaIndex);
bool IsPointInArea(const HotspotRegion &region, int x, int y);

// The picture re-rendered at widthPx x heightPx pixels.
QImage RenderObjectPicture(int widthPx, int heightPx, const QImage &picture);
