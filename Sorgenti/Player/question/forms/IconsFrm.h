#pragma once

#include <QPixmap>

// The pictures of the answer marks and the picture markers, painted by the program on first use
// at 16 x 16 pixels: choice boxes (sets 0 to 13, clear and marked), true and false boxes (sets 0
// to 6, clear and marked) and the 23 picture markers. Choice set 13, true/false set 6 and marker
// 22 have no picture; a set outside the ranges answers an empty picture as well.
class IconsFrm
{
public:
    static constexpr int ChoiceSets = 14;
    static constexpr int TrueFalseSets = 7;
    static constexpr int MarkerIcons = 23;
    static constexpr int PictureSize = 16; // pixels
    // A mark box without a picture keeps this size, in twips, both ways.
    static constexpr int EmptyBoxTwips = 375;

    static QPixmap Image2a(int set); // choice box, clear
    static QPixmap Image2b(int set); // choice box, marked
    static QPixmap Image1a(int set); // true box, clear
    static QPixmap Image1b(int set); // true box, marked
    static QPixmap Image1c(int set); // false box, clear
    static QPixmap Image1d(int set); // false box, marked
    static QPixmap Image3a(int icon); // picture marker
};
