/*
 * Keeps one pointer to the current main window for the whole program, without owning it.
 */
#include "MainWindowSurface.h"

namespace {
MainWindowSurface *g_mainWindow = nullptr;
}

MainWindowSurface::~MainWindowSurface() = default;

MainWindowSurface *MainWindow()
{
    return g_mainWindow;
}

void setMainWindow(MainWindowSurface *surface)
{
    g_mainWindow = surface;
}
