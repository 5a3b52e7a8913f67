#pragma once

#include <QString>

class CommandBar;
class QAction;
class QImage;
class QObject;
class QWindow;

// What the core routines reach of the main window, QuoriloFrm: its two toolbar controls, its
// menu items by name, its caption and its window. The main window installs itself while it
// lives; tests install a headless one.
class MainWindowSurface
{
public:
    virtual ~MainWindowSurface();

    virtual CommandBar &ActiveBar21() = 0; // bands barMain and barTest
    virtual CommandBar &ActiveBar22() = 0; // band barStatus
    // A menu item by its name ("mnuF_Close", "QuestionFrm.mnuQ_Hint"); nullptr when the window
    // that holds it is not loaded.
    virtual QAction *menuItem(const QString &name) = 0;
    virtual QString caption() const = 0;
    virtual void setCaption(const QString &caption) = 0;
    // The toolbar background picture, drawn in pixels (Picture2).
    virtual QImage &Picture2() = 0;
    // Loads an animation file into the logo control AniGIF1; false when it cannot be read.
    virtual bool loadLogoAnimation(const QString &path) = 0;
    // Runs the logo animation or holds it on the frame it shows.
    virtual void setLogoRunning(bool running) = 0;
    // The top-level window, for the locked mode; nullptr when it has none yet.
    virtual QWindow *windowHandle() = 0;
    // The object that receives the main window's events (for the locked mode's event filter).
    virtual QObject *eventTarget() = 0;
};

// The installed main window, or nullptr before it loads and after it unloads.
MainWindowSurface *MainWindow();
void setMainWindow(MainWindowSurface *surface);
