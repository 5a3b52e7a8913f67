#pragma once

#include <QPoint>
#include <QString>

#include <array>
#include <functional>

class QMenu;
class QWidget;

// A toolbar tool as the preview's handlers see it: its name and identifier, and for the zoom box
// its text and list position (-1: none, a typed text).
struct PreviewTool
{
    QString name;
    int id = 0;
    QString text;
    int listIndex = -1;
};

// The states the preview gives its popup menu before showing it.
struct PreviewMenuState
{
    std::array<bool, 4> pageEnabled {}; // "&Prima", "P&recedente", "S&uccessiva", "&Ultima"
    std::array<bool, 6> percentChecked {}; // 25, 50, 75, 100, 150, 200 %
    bool customChecked = false; // "&Personalizzato..."
};

// What the preview popup menu acts on: the preview window.
class PreviewMenuHost
{
public:
    virtual ~PreviewMenuHost();
    virtual QWidget *hostWindow() = 0;
    virtual PreviewMenuState previewMenuState() const = 0;
    virtual void ExecutePreviewTool(const PreviewTool &tool) = 0;
    // True when the zoom text was accepted (a refused one leaves the box showing the zoom in
    // force).
    virtual bool ApplyZoomCombo(const PreviewTool &tool) = 0;
    // The text of the toolbar's zoom box; the toolbar is refreshed.
    virtual void setZoomBoxText(const QString &text) = 0;
    virtual void copyShownPage() = 0;
    virtual void printShownPage() = 0;
};

// The percents of the menu's zoom items, in order.
inline constexpr std::array<int, 6> PreviewMenuPercents = {25, 50, 75, 100, 150, 200};

// Builds the preview popup menu "mnuPrintPreview" with the host's states; its items act on the
// host. The caller owns the menu.
QMenu *buildPreviewMenu(PreviewMenuHost &host, QWidget *parent = nullptr);

// The custom zoom item: asks for a percent and, for a whole number other than 0, applies it as a
// zoom item would. An answer that is no number, or out of the 16-bit range, does nothing.
void applyCustomPreviewZoom(PreviewMenuHost &host);

// Shows the preview popup menu at a screen position, through the shell's shared menus when they
// are installed, otherwise through the menu above.
using PreviewMenuPopup = std::function<void(PreviewMenuHost &, const QPoint &)>;
void setPreviewMenuPopup(PreviewMenuPopup popup);
void ShowPreviewMenu(PreviewMenuHost &host, const QPoint &globalPos);
