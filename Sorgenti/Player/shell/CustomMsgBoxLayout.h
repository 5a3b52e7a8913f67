#pragma once

// The sizes of the feedback box, in twips, as a pure function of where its text stands: the OK
// button 240 below the text, the window's outer height (caption bar and frame included) 540 below
// the button, the icon centred on the text.
struct CustomMsgBoxLayout
{
    int buttonTop = 0;
    int outerHeight = 0;
    int iconTop = 0;
};

inline constexpr int CustomMsgBoxTextLeft = 750;
inline constexpr int CustomMsgBoxTextTop = 165;
inline constexpr int CustomMsgBoxTextWidth = 5535;
inline constexpr int CustomMsgBoxIconHeight = 480;
inline constexpr int CustomMsgBoxButtonHeight = 375;
inline constexpr int CustomMsgBoxOuterWidth = 6450;
// What the frame takes of the outer height where the window has no frame of its own (the
// offscreen platform, or before the window manager has framed it).
inline constexpr int CustomMsgBoxStandInFrame = 450;

// textHeight may be fractional in the layout; the difference to the icon is rounded to a whole
// twip first (halves to even), and its half is cut toward zero.
CustomMsgBoxLayout LayoutCustomMsgBox(int textTop, double textHeight,
                                      int iconHeight = CustomMsgBoxIconHeight,
                                      int buttonHeight = CustomMsgBoxButtonHeight);

// The client height of the box for an outer height and the frame's share of it (twips); a frame
// of 0 or less stands for no frame known, and CustomMsgBoxStandInFrame is taken off instead.
int CustomMsgBoxClientHeight(int outerHeight, int frameTwips);
