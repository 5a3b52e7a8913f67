#pragma once

#include <QFrame>
#include <QPixmap>

#include <array>

class QLabel;

// Pieces the result windows share: placement in twips, the result pictures, the decorative side
// picture and the legend of the result pictures.

// Places a control at a rectangle given in twips of its parent, at the nearest pixels. Where the
// toolkit scales the window by a fractional ratio, the control is moved, each time its window is
// shown, to the nearest place where it keeps its first device lines (a pixel away at 1.25 and
// 1.5; see keepsFirstDeviceLine), so that its frame shows on every side. What fills a frame must
// be its child, which moves with it, not a sibling laid over it.
void PlaceTwips(QWidget *control, int left, int top, int width, int height);
// Moves the controls within widget that were placed in twips to the nearest positions that keep
// their first device lines at its device pixel ratio; a framed control also ends where what
// fills it keeps its own (so that it leaves the frame's last line drawn). Nothing moves at a
// whole ratio. PlaceTwips has this done at each show of the control's window.
void KeepFirstDeviceLines(QWidget *widget);

// The picture of a result class: 0 right, 1 wrong, 2 null.
QPixmap ResultPicture(int resultClass);

// Explanations are set in a small font, so that they fit their twips as designed.
void UseSmallFont(QWidget *control);

// The decorative picture down the left side of a result window (and of the message window and
// the start wizard), placed at 120 twips from the corner of parent with the size given in twips.
// Its border is drawn in the picture at that size: the label must not be placed again at another.
QLabel *MakeSidePicture(QWidget *parent, int widthTwips, int heightTwips);

// The legend "Esatta", "Errata", "Nulla" with the three result pictures (Picture5); hidden.
class ResultLegend : public QFrame
{
public:
    explicit ResultLegend(QWidget *parent);

    std::array<QLabel *, 3> Image2 {};
};
