#pragma once

class QApplication;

// The program's start: shows the introduction window (not modal) with the busy pointer until it
// is first activated, and runs until the window is closed. Answers the program's exit code.
// The program reads no file, so it keeps the current folder it was started in.
int OverviewMain(QApplication &app);
