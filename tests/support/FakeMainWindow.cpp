/*
 * Fills both toolbars and creates the menu actions, then registers the object as the main window,
 * last, once everything it hands out exists.
 */
#include "FakeMainWindow.h"

#include "core/MainToolbarLayout.h"
#include "core/StartUp.h"

FakeMainWindow::FakeMainWindow(bool withWindow)
    : m_picture2(ToolbarBackgroundPicture())
{
    BuildMainToolbar(m_bar21);
    BuildStatusToolbar(m_bar22);
    for (const char *name :
         {"mnuF_Open", "mnuF_Close", "mnuF_Options", "mnuF_PrintPreview", "mnuF_Print", "mnuF_Exit",
          "mnuQ_Begin", "mnuQ_Options", "QuestionFrm.mnuQ_Hint"}) {
        // m_ownedMenus owns the actions and the hash just points to them; menuItem() gives null
        // for a name not listed here.
        m_ownedMenus.push_back(std::make_unique<QAction>());
        m_menus.insert(QString::fromLatin1(name), m_ownedMenus.back().get());
    }
    if (withWindow)
        m_window = std::make_unique<QWindow>();
    setMainWindow(this);
}

FakeMainWindow::~FakeMainWindow()
{
    // Another window may have been installed since; that one stays.
    if (MainWindow() == this)
        setMainWindow(nullptr);
}

bool FakeMainWindow::loadLogoAnimation(const QString &path)
{
    loadedAnimations.append(path);
    return true;
}
