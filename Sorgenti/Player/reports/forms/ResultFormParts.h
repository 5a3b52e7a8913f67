#pragma once

#include <QFrame>
#include <QPixmap>

#include <array>

class QLabel;

// Pieces the result windows share: placement in twips, the result pictures, the decorative side
// picture and the legend of the result pictures.

// Places a control at a rectangle given in twips of its parent.
void PlaceTwips(QWidget *control, int left, int top, int width, int height);

// The picture of a result class: 0 right, 1 wrong, 2 null.
QPixmap ResultPicture(int resultClass);

// Explanations are set in a small font, so that they fit their twips as designed.
void UseSmallFont(QWidget *control);

// The decorative picture down the left side of a result window.
QLabel *MakeSidePicture(QWidget *parent, int heightTwips);

// The legend "Esatta", "Errata", "Nulla" with the three result pictures (Picture5); hidden.
class ResultLegend : public QFrame
{
public:
    explicit ResultLegend(QWidget *parent);

    std::array<QLabel *, 3> Image2 {};
};
