/*
 * Paints the small answer marks and markers in code, so that no picture files are needed. The
 * public functions differ only in the kind, the mark and the limits they hand to cached(), which
 * refuses an index without a picture, paints on the first request and afterwards answers from a
 * hash. A set's number alone decides its colour and its outline. The pictures are QPixmaps, so the
 * GUI application must exist before the first call, and calls belong on its thread.
 */
#include "IconsFrm.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>

namespace {

// The numeric value is part of the key in cached(), so each kind needs its own.
enum class Kind { Choice, True, False, Marker };

// Colours of the sets, dark enough for a white mark.
const QColor &setColour(int n)
{
    // The box sets take their colours from the front of the list; paintMarker uses the eight
    // entries 14 to 21. Inserting or removing an entry shifts the colours of both.
    static const QList<QColor> colours {
        QColor(0, 0, 0),      QColor(0, 64, 160),  QColor(0, 120, 60),  QColor(160, 0, 0),
        QColor(110, 40, 140), QColor(0, 110, 130), QColor(150, 90, 0),  QColor(70, 70, 70),
        QColor(200, 60, 120), QColor(40, 90, 40),  QColor(30, 30, 110), QColor(120, 60, 20),
        QColor(0, 90, 200),   QColor(90, 90, 0),   QColor(200, 0, 0),   QColor(0, 150, 0),
        QColor(0, 0, 200),    QColor(220, 120, 0), QColor(140, 0, 140), QColor(0, 140, 140),
        QColor(0, 0, 0),      QColor(210, 180, 0)};
    return colours.at(n % colours.size());
}

// The outline of a box of a set: square, circle, rounded square or diamond.
QPainterPath boxOutline(int set)
{
    QPainterPath path;
    // Half a pixel more than a whole one on each side leaves room for the 1.2 pixel outline inside
    // the 16 x 16 picture.
    const QRectF box(1.5, 1.5, 13, 13);
    switch (set % 4) {
    case 0:
        path.addRect(box);
        break;
    case 1:
        path.addEllipse(box);
        break;
    case 2:
        path.addRoundedRect(box, 4, 4);
        break;
    default:
        path.moveTo(8, 1);
        path.lineTo(15, 8);
        path.lineTo(8, 15);
        path.lineTo(1, 8);
        path.closeSubpath();
        break;
    }
    return path;
}

// A marked box is filled with the set's colour and carries a white sign; a clear one is white with
// the sign in colour. A clear choice box has no sign at all, while true and false boxes show their
// letter either way. Set 5, for example, gives 5 % 4 = 1, a circle, in colour 5.
QPixmap paintBox(Kind kind, int set, bool marked)
{
    QImage image(IconsFrm::PictureSize, IconsFrm::PictureSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink = setColour(set);
    const QPainterPath outline = boxOutline(set);
    p.fillPath(outline, marked ? ink : QColor(Qt::white));
    p.setPen(QPen(ink, 1.2));
    p.drawPath(outline);
    const QColor mark = marked ? QColor(Qt::white) : ink;
    p.setPen(QPen(mark, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    if (kind == Kind::Choice) {
        if (marked) {
            QPainterPath tick;
            tick.moveTo(4.5, 8.5);
            tick.lineTo(7, 11);
            tick.lineTo(11.5, 5);
            p.drawPath(tick);
        }
    } else {
        // "V" for true, "F" for false, drawn as strokes so that no font is needed.
        QPainterPath letter;
        if (kind == Kind::True) {
            letter.moveTo(5, 5);
            letter.lineTo(8, 11.5);
            letter.lineTo(11, 5);
        } else {
            letter.moveTo(10.5, 4.5);
            letter.lineTo(6, 4.5);
            letter.lineTo(6, 11.5);
            letter.moveTo(6, 8);
            letter.lineTo(9.5, 8);
        }
        p.drawPath(letter);
    }
    p.end();
    return QPixmap::fromImage(image);
}

// The icon number splits into shape (icon / 8) and colour (icon % 8): marker 10 is shape 1, the
// dot, in colour 14 + 2 = 16, a blue. Markers 16 to 21 share the diagonal cross.
QPixmap paintMarker(int icon)
{
    QImage image(IconsFrm::PictureSize, IconsFrm::PictureSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink = setColour(14 + icon % 8);
    p.setPen(QPen(ink, 2));
    switch (icon / 8) {
    case 0: // cross hairs
        p.drawLine(QPointF(8, 1), QPointF(8, 15));
        p.drawLine(QPointF(1, 8), QPointF(15, 8));
        p.drawEllipse(QPointF(8, 8), 4, 4);
        break;
    case 1: // a filled dot with a white ring
        p.setBrush(ink);
        p.setPen(QPen(Qt::white, 1.5));
        p.drawEllipse(QPointF(8, 8), 6, 6);
        break;
    default: // a diagonal cross
        p.drawLine(QPointF(2, 2), QPointF(14, 14));
        p.drawLine(QPointF(14, 2), QPointF(2, 14));
        break;
    }
    p.end();
    return QPixmap::fromImage(image);
}

// Painted once per picture and kept for the rest of the run.
QPixmap cached(Kind kind, int index, bool marked, int count, int withoutPicture)
{
    if (index < 0 || index >= count || index == withoutPicture)
        return {};
    static QHash<int, QPixmap> pictures;
    // Unique as long as index * 2 + 1 stays below 1000; the highest index let through gives far
    // less. A marked false box of set 3 has the key 2 * 1000 + 6 + 1 = 2007.
    const int key = int(kind) * 1000 + index * 2 + (marked ? 1 : 0);
    auto it = pictures.find(key);
    if (it == pictures.end())
        it = pictures.insert(
            key, kind == Kind::Marker ? paintMarker(index) : paintBox(kind, index, marked));
    return *it;
}

} // namespace

QPixmap IconsFrm::Image2a(int set)
{
    return cached(Kind::Choice, set, false, ChoiceSets, ChoiceSets - 1);
}
QPixmap IconsFrm::Image2b(int set)
{
    return cached(Kind::Choice, set, true, ChoiceSets, ChoiceSets - 1);
}
QPixmap IconsFrm::Image1a(int set)
{
    return cached(Kind::True, set, false, TrueFalseSets, TrueFalseSets - 1);
}
QPixmap IconsFrm::Image1b(int set)
{
    return cached(Kind::True, set, true, TrueFalseSets, TrueFalseSets - 1);
}
QPixmap IconsFrm::Image1c(int set)
{
    return cached(Kind::False, set, false, TrueFalseSets, TrueFalseSets - 1);
}
QPixmap IconsFrm::Image1d(int set)
{
    return cached(Kind::False, set, true, TrueFalseSets, TrueFalseSets - 1);
}
QPixmap IconsFrm::Image3a(int icon)
{
    return cached(Kind::Marker, icon, false, MarkerIcons, MarkerIcons - 1);
}
