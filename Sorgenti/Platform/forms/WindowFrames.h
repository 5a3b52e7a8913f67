#pragma once

class QWidget;

// The frames the window manager draws round the program's windows. A window says which buttons
// its frame has through its Qt window flags, which Qt hands to the window manager as the Motif
// hints; the desktops' window managers honour them, but Openbox (the window manager of LXDE and
// LXQt) takes no buttons from them: it gives every window minimise and maximise buttons unless
// the window's type is a helper's (a tool bar or a menu). Under Openbox, therefore, a window that
// asks for neither button is shown with the tool bar type before the first type it has, which
// every other window manager would read first as well: so only Openbox is asked this way.
//
// The windows concerned: those whose flags name their buttons (Qt::CustomizeWindowHint) without
// minimise and maximise, and the message boxes. Qt's own dialogs (files, printing, colours)
// keep their frames, and so does a window that keepWindowManagerFrame names.

// Installs the frames for every window the application shows from now on.
void installWindowFrames();

// The window keeps the frame the window manager gives it, since the program has the window
// manager minimise and maximise it: Openbox does neither to a helper, whatever it is asked.
void keepWindowManagerFrame(QWidget *window);

// Whether the window manager maximises this window when asked: false for a window shown with
// the helper type, which Openbox does not maximise; such a window fills the screen itself.
bool windowManagerMaximises(const QWidget *window);
