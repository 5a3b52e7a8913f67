#pragma once

class MainWindowSurface;

// The locked mode keeps the computer to the player while a questionnaire that asks for it is
// open: the main window goes full screen and stays on top of every other window, is brought
// back to full screen and to the front whenever it is shrunk or loses the focus, and grabs the
// keyboard where the windowing system allows it (X11). Switching the mode off, or the window
// going away, gives everything back.
void SetSystemLock(MainWindowSurface &window, bool lockOn);
// On the installed main window; switching off also works after the window has gone.
void SetSystemLock(bool lockOn);
// True while the mode's watch on the main window is installed.
bool IsSystemLocked();
