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

// The nearest whole number, halves to even (2.5 gives 2, 3.5 gives 4), as every conversion of a
// fractional value to a whole number in the player does. Values beyond the range saturate.
std::int64_t roundHalfEven(double value);
