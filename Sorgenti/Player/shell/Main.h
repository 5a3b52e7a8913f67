#pragma once

class QApplication;

// The player's start-up: refuses a second running copy, prepares the working folder, checks the
// fonts, reads the environment settings, loads the popup-menu holder and the main window with
// the command line, then runs the program until the main window closes. Answers the exit code.
int Main(QApplication &app);
