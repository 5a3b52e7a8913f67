#pragma once

#include <cstdint>

// Geometry is kept in twips (1/1440 inch) as the design gives it; widgets are placed at the
// nearest pixel. At the usual 96 dpi a pixel is 15 twips.

double twipsPerPixel();
// Fixes the ratio (tests pin it; 0 or less goes back to the screen's logical resolution).
void setTwipsPerPixel(double ratio);
// The vertical ratio, which differs from the horizontal one on screens with non-square pixels.
// Unless fixed on its own it follows a fixed ratio, else the screen's vertical resolution.
double twipsPerPixelY();
void setTwipsPerPixelY(double ratio);

int twipsToPixels(int twips);
int pixelsToTwips(int pixels);

// Where the toolkit scales logical pixels by a fractional device pixel ratio (1.25 at 120 dpi),
// a control at a logical position that falls half a device pixel or more past a whole one loses
// the first device line it draws there: its painting begins in the device line its position
// falls in, while its clip begins at the nearest whole device pixel, one line further on. The
// same holds for the control's children, so a child whose end lands so covers the last line of
// the frame it sits in. A position keeps its first line when it falls less than half a device
// pixel past a whole one: every position at a whole ratio, every other one at 1.5, two in four
// at 1.25.
bool keepsFirstDeviceLine(int pixels, double ratio);
// The nearest logical position to pixels that keeps its first device line (pixels itself when it
// does; of two as near, the greater).
int nearestPositionKeepingFirstLine(int pixels, double ratio);

// The nearest whole number, halves to even (2.5 gives 2, 3.5 gives 4), as every conversion of a
// fractional value to a whole number in the player does. Values beyond the range saturate.
std::int64_t roundHalfEven(double value);
