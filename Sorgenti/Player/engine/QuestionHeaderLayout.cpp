/*
 * Computes the positions of the header's strips, buttons and lines as plain values. Each function
 * depends only on its arguments and the HeaderGeometry constants, so they can be called in any
 * order and without a window; the caller does the drawing.
 */
#include "QuestionHeaderLayout.h"

// Padding to three digits keeps the two numbers separable by position; a number above 999 would
// take more digits and shift the kind.
QString objectButtonTag(int objectNumber, int kind)
{
    const auto three = [](int v) {
        return QStringLiteral("%1").arg(v, 3, 10, QLatin1Char('0'));
    };
    return three(objectNumber) + three(kind);
}

QList<HeaderButton> layoutObjectButtons(const QList<HeaderObject> &objects, int buttonWidth)
{
    QList<HeaderButton> buttons;
    // With buttons 600 wide, the left edges are 300, 1020 and 1740.
    int left = HeaderGeometry::ButtonLeft;
    for (const HeaderObject &object : objects) {
        HeaderButton button;
        button.left = left;
        button.top = HeaderGeometry::ButtonTop;
        button.caption = object.caption;
        button.iconKind = object.kind;
        button.tag = objectButtonTag(object.number, object.kind);
        buttons << button;
        left += buttonWidth + HeaderGeometry::ButtonSpacing;
    }
    return buttons;
}

int objectStripTop(bool sectionStripVisible, int sectionStripTop, int sectionStripHeight)
{
    if (sectionStripVisible)
        return sectionStripTop + sectionStripHeight + HeaderGeometry::StripGap;
    return HeaderGeometry::StripTop;
}

QList<HeaderLine> engravedLine(int y, int width)
{
    return {{QPoint(0, y), QPoint(width, y), false},
            {QPoint(0, y + HeaderGeometry::LineOffset),
             QPoint(width, y + HeaderGeometry::LineOffset), true}};
}

QList<HeaderLine> gripMarks(int stripHeight)
{
    QList<HeaderLine> lines;
    // Leaves 40 twips free above and below the bars, so the strip must be higher than 80 for them
    // to have any length.
    const int bottom = stripHeight - 40;
    // Each bar is 30 wide, white on its left and top edges and grey on its right and bottom ones,
    // which makes it look raised.
    for (const int e : {60, 120}) {
        lines << HeaderLine {QPoint(e, 40), QPoint(e, bottom), true}
              << HeaderLine {QPoint(e, 40), QPoint(e + 30, 40), true}
              << HeaderLine {QPoint(e + 30, 40), QPoint(e + 30, bottom), false}
              << HeaderLine {QPoint(e, bottom), QPoint(e + 45, bottom), false};
    }
    return lines;
}
