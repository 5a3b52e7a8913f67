/*
 * Places widgets by twips and keeps the exact rectangle on the widget itself, so reading it back
 * and setting it again adds no rounding drift.
 */
#include "TwipsGeometry.h"

#include "Platform/Units.h"

#include <QVariant>
#include <QWidget>

int nearestPixel(double twips)
{
    // At 15 twips per pixel, 22.5 twips are 1.5 pixels and 37.5 are 2.5; both give 2.
    return int(roundHalfEven(twips / twipsPerPixel()));
}

void setTwipsGeometry(QWidget *control, const QRect &twips)
{
    if (!control)
        return;
    control->setProperty("twips", twips);
    // A negative size becomes 0 pixels here, while the property keeps it as given.
    control->setGeometry(nearestPixel(twips.x()), nearestPixel(twips.y()),
                         qMax(0, nearestPixel(twips.width())),
                         qMax(0, nearestPixel(twips.height())));
}

QRect twipsGeometry(const QWidget *control)
{
    if (!control)
        return {};
    const QVariant stored = control->property("twips");
    if (stored.isValid())
        return stored.toRect();
    const QRect px = control->geometry();
    return QRect(pixelsToTwips(px.x()), pixelsToTwips(px.y()), pixelsToTwips(px.width()),
                 pixelsToTwips(px.height()));
}
