#pragma once

#include <QPixmap>

// The pictures of the object buttons, one pair per object kind 0 to 8, 16 x 16 pixels (240
// twips): pressed (Image1) and released (Image2). Drawn by the program, so they need no file.
QPixmap ObjectButtonPicture(int kind, bool pressed);
