#pragma once

#include <QList>
#include <QRect>
#include <QString>

// The geometry of the question header in twips, computed without the window: the section strip,
// the object strip, their engraved lines and the object buttons.

struct HeaderObject
{
    int number = 0; // index in the question's object list
    int kind = 0; // object kind, 0 to 8 have an icon
    QString caption;
};

struct HeaderButton
{
    int left = 0;
    int top = 0;
    QString caption; // also the tool tip
    int iconKind = 0;
    QString tag; // object number and kind, three digits each
};

struct HeaderGeometry
{
    static constexpr int StripTop = 30;
    static constexpr int StripGap = 30;
    static constexpr int ButtonLeft = 300;
    static constexpr int ButtonTop = 50;
    static constexpr int ButtonSpacing = 120;
    static constexpr int LineOffset
        = 15; // the white line of an engraved pair lies this far below the grey one
};

// The tag of an object button: 002003 for object 2 of kind 3.
QString objectButtonTag(int objectNumber, int kind);

// The buttons of the object strip, the first at left 300, each further one 120 twips after the
// previous one's right edge; all as wide as button 0.
QList<HeaderButton> layoutObjectButtons(const QList<HeaderObject> &objects, int buttonWidth);

// Top of the object strip: below the section strip (with a 30-twip gap) when that is visible,
// else 30.
int objectStripTop(bool sectionStripVisible, int sectionStripTop, int sectionStripHeight);

// One line of a drawing in twips, grey or white.
struct HeaderLine
{
    QPoint from;
    QPoint to;
    bool white = false;
};

// The engraved pair across the window at height y: grey at y, white at y + 15.
QList<HeaderLine> engravedLine(int y, int width);

// The two raised grip bars drawn into a strip of the given inner height, at 60 and 120 twips
// from its left edge. End points are not drawn, so each bottom line reaches one pixel-width
// further to close the bar's corner.
QList<HeaderLine> gripMarks(int stripHeight);
