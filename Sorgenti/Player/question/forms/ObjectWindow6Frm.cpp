/*
 * Shows an embedded object in an OleContainerView under a small toolbar. Writing the file name
 * reads the object into the container, takes the window's size from the container's and centres
 * the window. SetProperties sets the container's two presentation values. The base class calls
 * back for the layout and for the two tools, full screen (1) and close (2).
 */
#include "ObjectWindow6Frm.h"

#include "question/forms/TwipsGeometry.h"

#include "Platform/forms/OleContainerView.h"

ObjectWindow6Frm::ObjectWindow6Frm(QWidget *owner)
    : ObjectWindowFrame(QStringLiteral("ObjectWindow6Frm"), QStringLiteral("Ole"),
                        QSize(4650, 3795), ObjectWindowClass::Ole, 400, owner)
{
    CommandBand &main = m_bar.addBand(QStringLiteral("Main"));
    CommandTool &fullScreen = main.addTool(ToolKind::Button, QStringLiteral("FullScreen"), 1);
    fullScreen.setCaption(QStringLiteral("Schermo intero"));
    fullScreen.setIconName(QStringLiteral("view-fullscreen"));
    fullScreen.setChecked(false);
    addCloseTool(main, 2);

    OLE1 = new OleContainerView(this);
    OLE1->setObjectName(QStringLiteral("OLE1"));
    setTwipsGeometry(OLE1,
                     QRect(120, 720, OleContainer::DefaultWidth, OleContainer::DefaultHeight));
    // Comes after the tools are added and OLE1 exists, because it runs Form_Resize, which lays
    // OLE1 out when the window is visible.
    createToolBarWidget();
}

void ObjectWindow6Frm::SetFileName(const QString &fileName)
{
    if (!fileExists(fileName))
        return;
    OleContainer &container = OLE1->container();
    if (!container.ReadFromFile(fileName)) {
        // The window keeps its size and place when the read fails; the message carries the
        // container's own description.
        showLoadError(container.LastError(), container.LastErrorDescription(), true);
        return;
    }
    OLE1->update();
    const QSize size = OleWindowSize(QSize(container.Width(), container.Height()));
    SetSize(size.width(), size.height());
    CentreOnScreen();
}

void ObjectWindow6Frm::SetProperties(const QString &properties)
{
    const OlePresentation presentation = OlePresentationFor(properties);
    OLE1->container().SetPresentationSetting(presentation.setting);
    OLE1->container().SetPresentationSwitch(presentation.on);
}

void ObjectWindow6Frm::layoutContent()
{
    // ObjectContentRect gets the outer size, not the client area.
    const QRect box = ObjectContentRect(QSize(Width(), Height()));
    setTwipsGeometry(OLE1, box);
    OLE1->container().SetSize(box.width(), box.height());
    checkFullScreenTool();
}

void ObjectWindow6Frm::toolClicked(int id)
{
    switch (id) {
    case 1:
        toggleFullScreen();
        break;
    case 2:
        Unload();
        break;
    default:
        break;
    }
}
