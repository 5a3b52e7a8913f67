/*
 * Supplies the rules of answer input as functions without state: filtering typed keys, reading
 * cloze field data and placing picture markers. Placing and dragging share the same rounding and
 * halving, so a marker is centred alike in both.
 */
#include "AnswerInput.h"

#include "Platform/Units.h"
#include "core/NumericValue.h"

namespace {

constexpr int CodeBackspace = 8;
constexpr int CodeEnter = 13;

bool isDigit(int c)
{
    return c >= '0' && c <= '9';
}

bool isPlainLetter(int c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

qint64 halved(double length)
{
    // A whole length divided by two, the remainder dropped towards zero.
    return roundHalfEven(length) / 2;
}

} // namespace

bool TypedKeyAccepted(int code, int inputKind, int answerLines, const QString &text)
{
    if (code == CodeBackspace)
        return true;
    // The line feeds already typed are one fewer than the lines: with 3 lines allowed, Enter
    // passes at 0 or 1 line feeds and is refused at 2. With no limit set it falls through to the
    // kind, where 1 to 3 refuse it.
    if (answerLines > 0 && code == CodeEnter)
        return text.count(u'\n') < answerLines - 1;
    switch (inputKind) {
    case 1:
        return isDigit(code) || code == ',' || code == '.' || code == '+' || code == '-';
    case 2:
        return isDigit(code) || code == '+' || code == '-';
    case 3:
        return isPlainLetter(code) || code == ',' || code == '.' || code == ';' || code == ':'
            || code == ' ';
    default:
        return true;
    }
}

bool IsClozeField(const QString &fieldData)
{
    return fieldData.left(3) == u"CLZ";
}

int ClozeGapNumber(const QString &fieldData)
{
    // Positions count from 0 here: "CLZ__07__" yields "07" and so gap 7. A value outside 1 to 99
    // counts as no gap.
    const double value = LeadingNumericValue(fieldData.mid(5, 2));
    return value >= 1 && value <= 99 ? int(value) : 0;
}

QString ClozePlaceholder(const QString &fieldData)
{
    return fieldData.mid(3);
}

bool IsGapPlaceholder(const QString &text)
{
    return text.startsWith(QLatin1String("__")) && text.endsWith(QLatin1String("__"));
}

QPoint PlacedMarkerOrigin(double x, double y, double markerWidth, double markerHeight)
{
    // A click at 1000 with a marker 255 wide gives 1000 - 127 = 873.
    return QPoint(int(roundHalfEven(x) - halved(markerWidth)),
                  int(roundHalfEven(y) - halved(markerHeight)));
}

bool InsidePicture(double x, double y, double innerWidth, double innerHeight)
{
    return x >= 0 && x <= innerWidth && y >= 0 && y <= innerHeight;
}

QPoint DraggedMarkerOrigin(double left, double top, double x, double y, double markerWidth,
                           double markerHeight, double pictureWidth, double pictureHeight)
{
    // The pointer is relative to the marker, so its old origin is added first. For a marker of 480
    // on a picture of 3000 the corner is held between -240 and 2760, which keeps the centre
    // between 0 and 3000.
    const auto axis = [](double origin, double at, double size, double picture) {
        qint64 value = roundHalfEven(origin + at - double(halved(size)));
        const qint64 lowest = roundHalfEven(-size) / 2;
        if (value < lowest)
            value = lowest;
        const double highest = picture - double(halved(size));
        if (double(value) > highest)
            value = roundHalfEven(highest);
        return int(value);
    };
    return QPoint(axis(left, x, markerWidth, pictureWidth),
                  axis(top, y, markerHeight, pictureHeight));
}

QPoint PointerPixels(double x, double y, double twipsPerPixelX, double twipsPerPixelY)
{
    // A ratio below 1 would risk a division by zero. At 15 twips per pixel, 100 twips give pixel
    // 6.
    const qint64 rx = qMax<qint64>(1, roundHalfEven(twipsPerPixelX));
    const qint64 ry = qMax<qint64>(1, roundHalfEven(twipsPerPixelY));
    return QPoint(int(roundHalfEven(x) / rx), int(roundHalfEven(y) / ry));
}

QString PointerCoordinatesText(QPoint pixels)
{
    return QStringLiteral("%1 x %2").arg(pixels.x()).arg(pixels.y());
}
