/*
 * Replaces the style's icons for the toolbar extension buttons with a double chevron painted in
 * code, and passes each other icon request on to the wrapped style. standardIcon() picks the
 * colour and direction, and extensionPicture() paints one pixmap per size from coordinates on a
 * 16-unit grid.
 */
#include "ProgramStyle.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStyleOption>
#include <QWidget>

#include <algorithm>

namespace {

// A double chevron pointing right (or down), the usual sign for "more tools", in the text colour.
QPixmap extensionPicture(int size, bool horizontal, const QColor &colour)
{
    QPixmap picture(size, size);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(colour, std::max(1.0, size / 10.0));
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    p.setPen(pen);
    // Size 16 gives a unit of 1 and size 32 a unit of 2, so the first chevron runs (4,4), (7.5,8),
    // (4,12) or exactly double that.
    const qreal unit = size / 16.0;
    for (const qreal offset : {4.0, 8.5}) {
        QPainterPath chevron;
        chevron.moveTo(offset * unit, 4 * unit);
        chevron.lineTo((offset + 3.5) * unit, 8 * unit);
        chevron.lineTo(offset * unit, 12 * unit);
        p.drawPath(chevron);
    }
    // The painter must let go of the pixmap before it is rotated and replaced.
    p.end();
    if (!horizontal)
        picture = picture.transformed(QTransform().rotate(90));
    return picture;
}

} // namespace

ProgramStyle::ProgramStyle(QStyle *style)
    : QProxyStyle(style)
{ }

QIcon ProgramStyle::standardIcon(StandardPixmap standardIcon, const QStyleOption *option,
                                 const QWidget *widget) const
{
    if (standardIcon == SP_ToolBarHorizontalExtensionButton
        || standardIcon == SP_ToolBarVerticalExtensionButton) {
        // The option's palette wins, then the widget's, then the application's, since both
        // pointers may be null.
        const QPalette palette = option ? option->palette
            : widget                    ? widget->palette()
                                        : QGuiApplication::palette();
        const QColor colour = palette.color(QPalette::Active, QPalette::ButtonText);
        const bool horizontal = standardIcon == SP_ToolBarHorizontalExtensionButton;
        QIcon icon;
        for (int size : {16, 32})
            icon.addPixmap(extensionPicture(size, horizontal, colour));
        return icon;
    }
    return QProxyStyle::standardIcon(standardIcon, option, widget);
}
