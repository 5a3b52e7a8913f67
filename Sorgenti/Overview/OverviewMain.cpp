/*
 * Keeps the window on the stack, so it outlives the event loop.
 */
#include "OverviewMain.h"

#include "MainFrm.h"

#include "Platform/Pointer.h"

#include <QApplication>

int OverviewMain(QApplication &app)
{
    setPointer(PointerShape::Busy);
    MainFrm window;
    window.show();
    return app.exec();
}
