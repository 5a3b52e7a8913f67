#pragma once

#include <QRect>

class QWidget;

// A control keeps its place in twips exactly as set (property "twips") and its widget stands at
// the nearest pixel; reading gives the stored twips back, or the widget's place converted when
// none was set.
void setTwipsGeometry(QWidget *control, const QRect &twips);
QRect twipsGeometry(const QWidget *control);
// The nearest pixel of a length or coordinate in twips, halves to even.
int nearestPixel(double twips);
