/*
 * Holds the arithmetic of the object windows: reading Properties fields, zoom steps, picture
 * cut-outs, box placement, dragging and outer sizes. The functions keep no state, so a window
 * passes in its current zoom, offset or size and applies the result itself. Fractional results go
 * through whole, which rounds and limits them to int, and values that cannot be drawn come back as
 * an empty optional.
 */
#include "ObjectWindowLayout.h"

#include "Platform/Units.h"
#include "core/NumericValue.h"

#include <QStringList>

#include <algorithm>
#include <limits>

namespace {

int whole(double value)
{
    // Limited while still in 64 bits, because narrowing first could turn a huge size into a small
    // or negative one.
    const std::int64_t v = roundHalfEven(value);
    if (v > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (v < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return int(v);
}

} // namespace

QSize ObjectWindowMinimum(ObjectWindowClass windowClass)
{
    switch (windowClass) {
    case ObjectWindowClass::Picture:
        return {2000, 2000};
    case ObjectWindowClass::Sound:
    case ObjectWindowClass::Video:
        return {1700, 1200};
    case ObjectWindowClass::Document:
    case ObjectWindowClass::Ole:
        break;
    }
    return {1700, 1700};
}

QString PropertyText(const QString &properties, int field)
{
    if (field < 1)
        return {};
    // Empty fields are kept by the split, so the numbering holds: in "10", Tab, Tab, "30" field 2
    // is empty and field 3 is "30".
    const QStringList fields = properties.split(QChar(9));
    return fields.value(field - 1);
}

double PropertyField(const QString &properties, int field)
{
    return LeadingNumericValue(PropertyText(properties, field));
}

QPoint CenteredPosition(QSize screen, QSize window)
{
    const int left = (screen.width() - window.width()) / 2;
    const int top = (screen.height() - window.height()) / 2;
    // A 12000-wide window on a 9000-wide screen would get left -1500 and is put at 0.
    return {qMax(0, left), qMax(0, top)};
}

QRect ObjectContentRect(QSize window)
{
    return {ObjectContentLeft, ObjectContentTop, window.width() - ObjectContentAllowanceX,
            window.height() - ObjectContentAllowanceY};
}

int NextZoom(int current)
{
    const qint16 c = qint16(current);
    // Only exactly 200 wraps to 50; any other value just grows by 50.
    return c == 200 ? 50 : c + 50;
}

int ZoomOfTool(int toolId)
{
    // Tool 101 gives 101 * 50 - 4950 = 100.
    return toolId * 50 - 4950;
}

bool ZoomToolChecked(int toolId, int zoom)
{
    // The division drops the remainder, so zoom 150 gives 3 and matches tool 102, and so would
    // 160.
    return zoom / 50 == toolId - 100 + 1;
}

std::optional<int> RenderedPictureHeight(int width, int height)
{
    if (width <= 0 || height <= 0)
        return std::nullopt;
    const float aspect = float(width) / float(height);
    // 800 x 600 has the aspect 1.333, so the height is 500 / 1.333 = 375. A very flat picture,
    // such as 10000 x 5, rounds to 0 and gives none.
    const int h = whole(double(RenderedPictureWidth) / double(aspect));
    if (h <= 0)
        return std::nullopt;
    return h;
}

std::optional<QRect> PictureCutOut(double left, double top, double width, double height)
{
    const int w = whole(width);
    const int h = whole(height);
    // Tested after rounding, so a width of 0.4 counts as 0 and yields no cut-out.
    if (w <= 0 || h <= 0)
        return std::nullopt;
    return QRect(whole(left), whole(top), w, h);
}

QSize PictureWindowSize(QSize picturePixels, double twipsPerPixelX, double twipsPerPixelY)
{
    const int width = whole(picturePixels.width() * twipsPerPixelX + ObjectContentAllowanceX);
    const int height = whole(picturePixels.height() * twipsPerPixelY + ObjectContentAllowanceY);
    return {qMax(1700, width), qMax(1700, height)};
}

PictureBoxLayout LayoutPictureBox(int zoom, QSize picturePixels, int scaleWidth, int scaleHeight,
                                  double twipsPerPixelX, double twipsPerPixelY)
{
    // The 30 twips are the box's border.
    int width = whole(zoom * picturePixels.width() / 100.0 * twipsPerPixelX + 30);
    int height = whole(zoom * picturePixels.height() / 100.0 * twipsPerPixelY + 30);
    int top = ObjectContentTop;
    int left = ObjectContentLeft;
    PictureBoxLayout layout;
    // Each side is cut only if it overflows itself, but one overflow is enough to make the box
    // scrollable.
    if (height + top > scaleHeight || width + left > scaleWidth) {
        if (height + top > scaleHeight)
            height = scaleHeight - top - 120;
        if (width + left > scaleWidth)
            width = scaleWidth - left - 120;
        layout.scrollable = true;
    }
    // Centring also puts a cut side in its place: a width of scaleWidth - 240 gives left 120, and
    // a height of scaleHeight - 660 gives top 240 / 2 + 420 = 540. The limits below hold back a
    // box that nearly fills the area.
    left = (scaleWidth - width) / 2;
    top = (scaleHeight - height - 420) / 2 + 420;
    if (top < ObjectContentTop)
        top = ObjectContentTop;
    if (left < ObjectContentLeft)
        left = ObjectContentLeft;
    layout.box = QRect(left, top, width, height);
    return layout;
}

std::optional<int> DraggedOffset(double press, double now, int offset, int pictureExtent,
                                 int visibleExtent)
{
    // The view moves against the pointer: pressed at 300, now at 100, with offset 50, the offset
    // becomes 250.
    double next = press - now + offset;
    const int bound = pictureExtent - visibleExtent;
    if (next < 0)
        next = 0;
    else if (next > bound)
        next = bound;
    if (next < 0)
        return std::nullopt;
    return whole(next);
}

OlePresentation OlePresentationFor(const QString &properties)
{
    if (properties.isEmpty())
        return {};
    const double code = PropertyField(properties, 1);
    // An empty text or code 0 gives setting 0 and off, code 1 gives 2 and on, any other code 2 and
    // off.
    return {code == 0 ? 0 : 2, code == 1};
}

QSize OleWindowSize(QSize container)
{
    return {container.width() + ObjectContentAllowanceX,
            container.height() + ObjectContentAllowanceY};
}

qint32 CdTrackNumber(const QString &fileName)
{
    // Without a blank the index is -1, so the text is read from 0, the whole name; "Track 07"
    // gives 7.
    const qsizetype blank = fileName.lastIndexOf(u' ');
    const std::int64_t track = LeadingWholeValue(QStringView(fileName).mid(blank + 1));
    return qint32(std::clamp<std::int64_t>(track, std::numeric_limits<qint32>::min(),
                                           std::numeric_limits<qint32>::max()));
}

QSize VideoWindowSize(QSize player, int playerTop)
{
    return {player.width() + ObjectFrameWidth, player.height() + playerTop + ObjectFrameHeight};
}
