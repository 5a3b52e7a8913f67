/*
 * Paints gradients, title bands and control frames, converts stored colour values, and tests
 * points against polygon areas. DrawTitleBand() lays its caption over a full-width
 * PaintGradient(), while DrawBevel() works out its lines in twips and converts them to pixels at
 * the end. The areas live in one list owned by HotspotRegions(), which callers change through the
 * returned reference and the indexed hit test reads. A tested point must be in the same
 * coordinates as the area's own points.
 */
#include "DrawingHelpers.h"

#include "Platform/Units.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPolygon>

#include <algorithm>

QColor ColourFromValue(qint32 value)
{
    // The top byte is ignored: 0xFF8000 gives red 0, green 128 and blue 255.
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

qint32 ValueFromColour(const QColor &colour)
{
    return colour.red() | (colour.green() << 8) | (colour.blue() << 16);
}

void PaintGradient(QImage &target, const QColor &fromColor, const QColor &toColor, int extent,
                   int direction, const QColor &backColour)
{
    if (target.isNull())
        return;
    // No return is needed here: with extent 0 the step is 0, so the bands below are empty and
    // nothing is painted over the fill.
    if (extent == 0)
        target.fill(backColour);
    const int width = target.width();
    const int height = target.height();
    const int length = extent == -1 ? (direction == 0 ? width : height) : extent;
    const int step = length / 63;

    int r = fromColor.red();
    int g = fromColor.green();
    int b = fromColor.blue();
    // Integer division truncates toward zero, so the last band below is the exact end colour.
    const int dr = (r - toColor.red()) / 63;
    const int dg = (g - toColor.green()) / 63;
    const int db = (b - toColor.blue()) / 63;

    // Band rectangles as left, top, right, bottom, right and bottom excluded.
    int left = 0;
    int top = direction == 0 ? 0 : height - step;
    int right = direction == 0 ? step : width;
    int bottom = height;
    QPainter p(&target);
    // Captures the edges by reference, so each call paints the band as it stands at that moment.
    // Empty bands are skipped.
    auto fill = [&](const QColor &colour) {
        if (right > left && bottom > top)
            p.fillRect(QRect(left, top, right - left, bottom - top), colour);
    };
    // From 255 down to 0 the colour step is 255 / 63 = 4, so the last band of this loop has 255 -
    // 62 * 4 = 7 and the closing fill makes the jump to 0.
    for (int band = 0; band < 63; ++band) {
        fill(QColor(r, g, b));
        r -= dr;
        g -= dg;
        b -= db;
        if (direction == 0) {
            left = right;
            // Over the whole width each later band is a pixel wider than step, making up for the
            // division's remainder. Below 63 pixels step is 0 and this pixel alone makes the bands
            // visible; what runs past the edge is clipped.
            right = right + step + (extent == -1 ? 1 : 0);
        } else {
            bottom = top;
            top = top - step;
        }
    }
    // The last band also takes the remainder. For a height of 200, step is 3 and the loop covers
    // 189 pixels; the last band is 3 + 200 % 63 = 14 high, which reaches the top edge.
    if (direction == 0)
        right += length % 63;
    else
        top -= length % 63;
    fill(toColor);
}

void DrawTitleBand(QImage &pictureBox, const QString &caption, const QFont &font,
                   const QColor &buttonFace)
{
    PaintGradient(pictureBox, QColor(0, 255, 255), buttonFace, -1, 0);
    const QFontMetrics metrics(font);
    // Computed in twips as designed: half the free height, less one pixel (15 twips).
    const int freeTwips = pixelsToTwips(pictureBox.height()) - pixelsToTwips(metrics.height());
    // A band 24 pixels high and a font 16 high leave 120 twips, so the text starts at 120 / 2 - 15
    // = 45 twips, or 3 pixels. The ascent is added below because drawText() places the baseline.
    const int topTwips = freeTwips / 2 - 15;
    QPainter p(&pictureBox);
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(QPoint(0, twipsToPixels(topTwips) + metrics.ascent()),
               QStringLiteral("   ") + caption);
}

void DrawBevel(QPainter &container, const QRect &controlTwips)
{
    const int l = controlTwips.x();
    const int t = controlTwips.y();
    const int w = controlTwips.width();
    const int h = controlTwips.height();
    struct Line
    {
        int x1, y1, x2, y2;
        QColor colour;
    };
    const QColor light(223, 223, 223);
    const QColor grey(128, 128, 128);
    // The first four lines are the inner ring, dark at the top and left and light at the bottom
    // and right; the last four form the outer ring one pixel further out.
    const Line lines[] = {
        {l - 15, t - 15, l + w, t - 15, Qt::black},
        {l - 15, t, l - 15, t + h, Qt::black},
        {l - 15, t + h, l + w + 15, t + h, light},
        {l + w, t - 15, l + w, t + h, light},
        {l - 30, t - 30, l + w + 15, t - 30, grey},
        {l - 30, t - 15, l - 30, t + h + 30, grey},
        {l - 15, t + h + 15, l + w + 30, t + h + 15, Qt::white},
        {l + w + 15, t - 30, l + w + 15, t + h + 15, Qt::white},
    };
    // Saved because the render hint changed next belongs to the caller's painter.
    container.save();
    container.setRenderHint(QPainter::Antialiasing, false);
    for (const Line &line : lines) {
        const QPoint from(twipsToPixels(line.x1), twipsToPixels(line.y1));
        const QPoint to(twipsToPixels(line.x2), twipsToPixels(line.y2));
        // A line is one pixel of the window wide and stops short of its end point. It is
        // filled, not stroked: a stroke is one pixel of the screen wide, and where the toolkit
        // scales the window (1.25 at 120 dpi) it leaves a gap between the frame and its control.
        const QRect along = to.y() == from.y()
            ? QRect(QPoint(std::min(from.x(), to.x() + 1), from.y()),
                    QPoint(std::max(from.x(), to.x() - 1), from.y()))
            : QRect(QPoint(from.x(), std::min(from.y(), to.y() + 1)),
                    QPoint(from.x(), std::max(from.y(), to.y() - 1)));
        // Both corners belong to the rectangle: a line from x 2 to x 10 fills pixels 2 to 9, and
        // one drawn from 10 to 2 fills 3 to 10.
        container.fillRect(along, line.colour);
    }
    container.restore();
}

QList<HotspotRegion> &HotspotRegions()
{
    static QList<HotspotRegion> regions;
    return regions;
}

bool IsPointInArea(const HotspotRegion &region, int x, int y)
{
    if (region.Points.size() < 3)
        return false;
    // Points past MaxHotspotPoints are ignored. The last point is joined to the first by the test
    // itself, so the list need not repeat it.
    const QPolygon polygon(region.Points.mid(0, MaxHotspotPoints));
    return polygon.containsPoint(QPoint(x, y), Qt::OddEvenFill);
}

bool IsPointInArea(int x, int y, int areaIndex)
{
    const QList<HotspotRegion> &regions = HotspotRegions();
    if (areaIndex < 0 || areaIndex >= regions.size())
        return false;
    return IsPointInArea(regions.at(areaIndex), x, y);
}

QImage RenderObjectPicture(int widthPx, int heightPx, const QImage &picture)
{
    if (picture.isNull() || widthPx <= 0 || heightPx <= 0)
        return {};
    // The proportions are not kept: a picture of 100 x 50 asked for at 80 x 80 comes back
    // stretched.
    return picture.scaled(widthPx, heightPx, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}
