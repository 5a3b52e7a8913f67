#pragma once

#include "engine/QuestionHeaderLayout.h"

#include <QString>

// The top of the question window as the header layout draws it, all in twips: the window's own
// drawing surface, whose lines stay across repaints, the two strips (0 the section strip, 1 the
// object strip) and the object buttons (button 0 always exists; further ones are created on
// demand as copies of it).
class QuestionHeaderView
{
public:
    virtual ~QuestionHeaderView();

    // The inner width of the window.
    virtual int scaleWidth() const = 0;

    virtual int stripTop(int strip) const = 0;
    virtual int stripHeight(int strip) const = 0;
    virtual bool stripVisible(int strip) const = 0;
    virtual void moveStrip(int strip, int left, int top, int width) = 0;
    virtual void setStripVisible(int strip, bool visible) = 0;
    // Paints the strip's colour gradient with the title at its left (an empty title: none).
    virtual void drawTitleBand(int strip, const QString &title) = 0;
    // Draws into the strip's persistent image.
    virtual void drawStripLine(int strip, const HeaderLine &line) = 0;
    // Draws on the window's drawing surface, which is cleared as the next question is laid out.
    virtual void drawWindowLine(const HeaderLine &line) = 0;

    virtual int buttonWidth() const = 0;
    // Shows object button `index` at its place with its caption (also the tool tip), the icon of
    // its kind and its tag; a missing button is created first.
    virtual void placeObjectButton(int index, const HeaderButton &button) = 0;
    // Removes every object button but 0 and hides button 0.
    virtual void removeObjectButtons() = 0;
};
