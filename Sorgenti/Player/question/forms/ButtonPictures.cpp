#include "ButtonPictures.h"

#include <QPainter>
#include <QPainterPath>

namespace {

void drawKind(QPainter &p, int kind)
{
    p.setRenderHint(QPainter::Antialiasing, true);
    switch (kind) {
    case 0: // picture: a framed landscape
        p.drawRect(2, 3, 11, 9);
        p.drawPolyline(
            QPolygon({QPoint(3, 11), QPoint(6, 7), QPoint(8, 9), QPoint(10, 6), QPoint(12, 11)}));
        break;
    case 1: // sound file: a note
    case 2: // audio track: a note on a disc
        if (kind == 2)
            p.drawEllipse(1, 1, 13, 13);
        p.drawLine(9, 3, 9, 10);
        p.drawLine(9, 3, 12, 5);
        p.setBrush(p.pen().color());
        p.drawEllipse(5, 9, 4, 3);
        break;
    case 3: // video: a film frame with a play mark
        p.drawRect(1, 3, 13, 9);
        p.setBrush(p.pen().color());
        p.drawPolygon(QPolygon({QPoint(6, 5), QPoint(10, 7), QPoint(6, 10)}));
        break;
    case 4: // document: a page with lines
        p.drawRect(3, 1, 9, 13);
        for (int y = 4; y <= 10; y += 3)
            p.drawLine(5, y, 10, y);
        break;
    case 5: // embedded object: two overlapping boxes
        p.drawRect(1, 1, 8, 8);
        p.drawRect(6, 6, 8, 8);
        break;
    case 6: // link: a chain
        p.drawRoundedRect(1, 5, 8, 5, 2, 2);
        p.drawRoundedRect(6, 5, 8, 5, 2, 2);
        break;
    case 7: // program: a window with a title bar
    default: // 8 launched document
        p.drawRect(1, 2, 13, 11);
        p.fillRect(2, 3, 12, 2, p.pen().color());
        if (kind == 8)
            p.drawLine(4, 8, 11, 8);
        break;
    }
}

} // namespace

QPixmap ObjectButtonPicture(int kind, bool pressed)
{
    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    // Pressed pictures are drawn in dark blue, released ones in black.
    p.setPen(QPen(pressed ? QColor(0, 0, 128) : QColor(Qt::black), 1));
    if (pressed)
        p.translate(1, 1);
    drawKind(p, kind);
    return picture;
}
