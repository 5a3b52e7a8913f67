#pragma once

#include <QPoint>
#include <QString>

class QWidget;
class RichTextControl;

// The popup menus that several windows share, as the windows below the shell reach them. The
// shell's hidden menu window implements them and installs itself at start; until then (and in
// tests that install none) a window pops up nothing.
class SharedPopupMenus
{
public:
    virtual ~SharedPopupMenus();

    // The windows whose text control the message menu can act on: 0 the start wizard, 1 a
    // message window, 2 the evaluation window. A window registers its control while it is
    // loaded and removes it (nullptr) when it is unloaded.
    virtual void setMessageTarget(int activeForm, RichTextControl *control) = 0;
    // Chooses the window the message menu acts on; it stays chosen until it is set again.
    virtual void setActiveForm(int activeForm) = 0;
    // The caption of the message menu's copy item: "&Copia" or "&Copia selezione".
    virtual void setMessageCopyCaption(const QString &caption) = 0;
    // Each pops its menu up with its top-left corner at a screen point and returns once the
    // menu has closed and the chosen item has run.
    virtual void popupMessageMenu(const QPoint &globalPos) = 0;
    // The report window's print and export menus; owner is the owner of their dialogs.
    virtual void popupReportPrintMenu(QWidget *owner, const QPoint &globalPos) = 0;
    virtual void popupReportExportMenu(QWidget *owner, const QPoint &globalPos) = 0;
};

// The installed menus, or nullptr.
SharedPopupMenus *AppSharedPopupMenus();
// Installs menus (nullptr removes them); answers the previous ones.
SharedPopupMenus *setAppSharedPopupMenus(SharedPopupMenus *menus);
