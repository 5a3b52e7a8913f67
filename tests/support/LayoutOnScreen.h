#pragma once

#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>

class QWidget;

// Checks of a window as the screen shows it, in the screen's own pixels (at 120 dpi, 1.25 of the
// window's): where the toolkit rounds each control's place on its own, edges that meet in the
// window's pixels may stand apart on the screen.

// What the screen shows of the window's client area, a pixel of the image for each of the
// screen's.
QImage grabClientArea(const QWidget *window);

// A rectangle of the window's pixels in the image of its client area.
QRect onScreen(const QRect &inWindow, const QImage &client, const QWidget *window);

// The room, in the screen's pixels, left and right of the window's button row: the separator
// line above the buttons (the longest line of the shadow grey across the client area) and the
// visible buttons below it.
struct RowMargins
{
    int left = -1;
    int right = -1;
};
RowMargins buttonRowMargins(const QWidget *window, const QImage &client);

// Where the sunken frame round a white text box (a black line inside a grey one, left and top)
// and the box's white part do not meet at its top-left corner: empty when they do. box is the
// text control's place in the image.
QString frameCornerGap(const QImage &client, const QRect &box);

// The sides of a picture's border, a line drawn in the picture along its edges, that the screen
// does not show whole: a side shows when one line of the screen's pixels at the picture's edge
// there (its outermost line, or the one either side of it, since the picture's place is rounded
// to the screen's pixels) runs darker by a clear step than both the picture three pixels inside
// it and the window's background, at every pixel along the side but the two at either end.
// client is what the screen shows of the picture's window. Each side missed is named with the
// first place along it where no such line shows; empty when all four show.
QStringList missingBorderLines(const QImage &client, const QWidget *picture);
