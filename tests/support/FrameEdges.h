#pragma once

#include <QStringList>

class QWidget;

// The controls of a window that reach beyond their parent's rectangle, where the toolkit clips
// them: a list or a text box that does so loses the frame edges it draws there. Each is named
// by its object name or class, with its rectangle and its parent's size. Empty when every one
// stands inside its parent.
QStringList ControlsOutsideTheirParents(const QWidget *window);

// The frame edges of a shown window that its screen does not show: for every visible framed
// control (a frame, a list, a text box, a picture with a border) each of its four sides, and
// the left, right and bottom sides of a tab control's page frame. A side shows when one line of
// device pixels across the frame's width runs darker than the window's background along most
// of its middle. The window is read back from the X server in its device pixels, so an edge
// that the toolkit's scaling drops (a line drawn a pixel outside the clip its control was
// given) is missed as a user misses it. Each side missed is named with its control.
QStringList MissingFrameEdges(const QWidget *window);
