#include "CustomMsgBoxLayout.h"

#include "Platform/Units.h"

CustomMsgBoxLayout LayoutCustomMsgBox(int textTop, double textHeight, int iconHeight,
                                      int buttonHeight)
{
    const int wholeText = int(roundHalfEven(textHeight));
    CustomMsgBoxLayout layout;
    layout.buttonTop = textTop + wholeText + 240;
    layout.outerHeight = layout.buttonTop + buttonHeight + 540;
    // Integer division cuts toward zero, also for a text lower than the icon.
    layout.iconTop = textTop + int(roundHalfEven(textHeight - iconHeight)) / 2;
    return layout;
}

int CustomMsgBoxClientHeight(int outerHeight, int frameTwips)
{
    return outerHeight - (frameTwips > 0 ? frameTwips : CustomMsgBoxStandInFrame);
}
