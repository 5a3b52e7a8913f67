#pragma once

#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>

#include <sys/types.h>

class QWidget;

// A private X server for a test whose own windows must reach a real display: Xvfb on a display
// number it chooses itself, with openbox managing the windows when asked, and DISPLAY and the
// xcb platform set for the QApplication made after it. Both programs end with the object, so it
// is made first in main() and outlives the application:
//
//     PrivateDisplay display(PrivateDisplay::WithWindowManager);
//     QApplication app(argc, argv);
//
// A test skips (QSKIP) with unavailable() when it is not empty.
class PrivateDisplay
{
public:
    enum Manager { NoWindowManager, WithWindowManager };

    explicit PrivateDisplay(Manager manager);
    ~PrivateDisplay();
    PrivateDisplay(const PrivateDisplay &) = delete;
    PrivateDisplay &operator=(const PrivateDisplay &) = delete;

    // Why the running test has no display; empty when it has one.
    static QString unavailable();

private:
    pid_t m_server = -1;
    pid_t m_manager = -1;
};

// Saves a picture as name when QUORILO_SCREENSHOTS names a folder for screenshots.
void keepScreenshot(const QImage &picture, const QString &name);
// What the screen shows in area (global coordinates).
QImage grabScreenArea(const QRect &area);
// Lets the server and the window manager catch up: posted events, paints, frames.
void settleEvents();
// The window's frame as the window manager drew it, title band and borders included (global
// coordinates); the window's own rectangle where no manager frames it.
QRect frameOnScreen(const QWidget *window);
// True once the window manager has put a frame around the window.
bool isFramed(const QWidget *window);
// Waits until the window manager has framed the window.
bool framedByManager(QWidget *window);
// Waits until the window manager, which starts beside the test, manages windows: a window mapped
// once it runs is framed. False when none was framed in some fifteen seconds.
bool waitForWindowManager();

// Runs the named test functions of this test program again in a process of its own, on a new
// private display, with the toolkit scaling its windows by scale ("1.25": as on a screen of
// 120 dpi, where Qt scales by the screen's dots per inch over 96). Its screenshots go into the
// folder sub of QUORILO_SCREENSHOTS. Empty when every function passed there, else what it
// printed.
QString runScaled(const QString &scale, const QStringList &functions, const QString &sub);
