/*
 * Shows a picture, whole or cut to a rectangle, in a window with zoom, full screen and dragging.
 * SetProperties must come before SetFileName, which applies the stored rectangle while loading and
 * then sizes and centres the window. Each layout resets the scroll position and decides whether
 * the picture can be scrolled, and the mouse handlers start a drag only if it can. A change of
 * zoom therefore has to be followed by a new layout.
 */
#include "ObjectWindow1Frm.h"

#include "question/ImageLoader.h"
#include "question/forms/TwipsGeometry.h"

#include "Platform/Pointer.h"
#include "Platform/Units.h"
#include "Platform/forms/ImageView.h"
#include "core/DrawingHelpers.h"
#include "core/NumericValue.h"

#include <QFrame>
#include <QImageReader>

namespace {

// Pictures drawn from a description rather than stored as pixels: they are drawn afresh at the
// width the window shows them at.
bool isDrawnPicture(const QString &fileName)
{
    const QByteArray format = QImageReader::imageFormat(fileName);
    return format == "svg" || format == "svgz";
}

} // namespace

ObjectWindow1Frm::ObjectWindow1Frm(QWidget *owner)
    : ObjectWindowFrame(QStringLiteral("ObjectWindow1Frm"), QStringLiteral("Immagine"),
                        QSize(4980, 3795), ObjectWindowClass::Picture, 400, owner)
{
    CommandBand &main = m_bar.addBand(QStringLiteral("Main"));
    CommandTool &fullScreen = main.addTool(ToolKind::Button, QStringLiteral("FullScreen"), 1);
    fullScreen.setCaption(QStringLiteral("Schermo intero"));
    fullScreen.setIconName(QStringLiteral("view-fullscreen"));
    fullScreen.setChecked(false);
    CommandTool &zoom = main.addTool(ToolKind::Button, QStringLiteral("Zoom"), 2);
    zoom.setCaption(QStringLiteral("Zoom"));
    zoom.setIconName(QStringLiteral("edit-find"));
    zoom.setDropDownBand(QStringLiteral("mnuZoom"));
    addCloseTool(main, 3);
    CommandBand &zoomBand = m_bar.addBand(QStringLiteral("mnuZoom"));
    const int percents[4] = {50, 100, 150, 200};
    for (int i = 0; i < 4; ++i) {
        // The ids 100 to 103 stand for 50, 100, 150 and 200 percent in this order. toolClicked and
        // setZoom use the same numbers, so a new step has to be added in all three places.
        CommandTool &tool = zoomBand.addTool(ToolKind::Button,
                                             QStringLiteral("Zoom%1").arg(percents[i]), 100 + i);
        tool.setCaption(QStringLiteral("%1 %").arg(percents[i]));
        tool.setChecked(percents[i] == 100);
    }

    Picture2 = new QFrame(this);
    Picture2->setObjectName(QStringLiteral("Picture2"));
    Picture2->setFrameStyle(QFrame::Box | QFrame::Plain);
    Picture2->setLineWidth(1);
    setTwipsGeometry(Picture2, QRect(240, 600, 2535, 2175));
    ImageMan1 = new ImageView(Picture2);
    ImageMan1->setObjectName(QStringLiteral("ImageMan1"));
    ImageMan1->setGeometry(Picture2->contentsRect());
    connect(ImageMan1, &ImageView::MouseDown, this, &ObjectWindow1Frm::mouseDown);
    connect(ImageMan1, &ImageView::MouseMove, this, &ObjectWindow1Frm::mouseMove);
    connect(ImageMan1, &ImageView::MouseUp, this, &ObjectWindow1Frm::mouseUp);
    createToolBarWidget();
}

// An empty string leaves the values of an earlier call in force. The fields are counted from 1, so
// the left edge is field 1 and goes to m_cutOut[0]; they stay text until SetFileName turns them
// into numbers.
void ObjectWindow1Frm::SetProperties(const QString &properties)
{
    if (properties.isEmpty())
        return;
    m_hasProperties = true;
    for (int i = 0; i < 4; ++i)
        m_cutOut[i] = PropertyText(properties, i + 1);
}

void ObjectWindow1Frm::SetFileName(const QString &fileName)
{
    if (!fileExists(fileName))
        return;
    ImageLoader loader;
    if (!loader.setFileName(fileName)) {
        showLoadError(loader.errorNumber(), loader.errorDescription(), false);
        return;
    }
    QImage picture = loader.picture();
    // Set again at each load, so that a pixel picture loaded after a drawn one is not sized by the
    // old m_renderedHeight.
    m_rendered = isDrawnPicture(fileName);
    if (m_rendered) {
        // A picture with no height has no aspect: it is shown as it was read.
        const std::optional<int> height = RenderedPictureHeight(picture.width(), picture.height());
        m_rendered = height.has_value();
        if (m_rendered) {
            m_renderedHeight = *height;
            // The first reading gave only the proportions; this second one has the reader draw the
            // shapes at the final size instead of stretching finished pixels. If it yields no
            // image, the first reading is brought to the same size by RenderObjectPicture.
            QImageReader reader(fileName);
            reader.setScaledSize(QSize(RenderedPictureWidth, m_renderedHeight));
            QImage drawn = reader.read();
            picture = drawn.isNull()
                ? RenderObjectPicture(RenderedPictureWidth, m_renderedHeight, picture)
                : drawn;
        }
    }
    ImageMan1->SetPicture(picture);
    // The cut works on the picture the control already holds, so it follows SetPicture. For a
    // drawn picture the rectangle is therefore counted in the pixels of the redrawn image, not of
    // the first reading.
    if (m_hasProperties) {
        const std::optional<QRect> source
            = PictureCutOut(LeadingNumericValue(m_cutOut[0]), LeadingNumericValue(m_cutOut[1]),
                            LeadingNumericValue(m_cutOut[2]), LeadingNumericValue(m_cutOut[3]));
        if (source)
            ImageMan1->CutOut(*source);
    }
    const double tpp = twipsPerPixel();
    // A drawn picture gives the window its full redrawn size, with or without a cut; other
    // pictures give the size the control reports after the cut.
    const QSize pixels = m_rendered ? QSize(RenderedPictureWidth, m_renderedHeight)
                                    : QSize(ImageMan1->PictureWidth(), ImageMan1->PictureHeight());
    const QSize size = PictureWindowSize(pixels, tpp, tpp);
    SetSize(size.width(), size.height());
    CentreOnScreen();
}

// The box is hidden while its parts move, so that no half-finished layout is painted. The offsets
// go back to 0 because a position reached at another zoom or window size may not fit the new
// layout. ImageMan1 takes its place from the inside of Picture2's frame, so Picture2 has to be
// sized first.
void ObjectWindow1Frm::layoutContent()
{
    Picture2->hide();
    ImageMan1->SetViewOffsetX(0);
    ImageMan1->SetViewOffsetY(0);
    const double tpp = twipsPerPixel();
    const PictureBoxLayout layout = LayoutPictureBox(
        ImageMan1->Zoom(), QSize(ImageMan1->PictureWidth(), ImageMan1->PictureHeight()),
        ScaleWidth(), ScaleHeight(), tpp, tpp);
    ImageMan1->SetScrollable(layout.scrollable);
    setTwipsGeometry(Picture2, layout.box);
    ImageMan1->setGeometry(Picture2->contentsRect());
    Picture2->show();
    checkFullScreenTool();
}

void ObjectWindow1Frm::toolClicked(int id)
{
    switch (id) {
    case 1:
        toggleFullScreen();
        break;
    // The button itself steps to the next zoom, while the entries of its drop-down band choose one
    // directly.
    case 2:
        setZoom(NextZoom(ImageMan1->Zoom()));
        break;
    case 3:
        Unload();
        break;
    case 100:
    case 101:
    case 102:
    case 103:
        setZoom(ZoomOfTool(id));
        break;
    default:
        break;
    }
}

// The new zoom must be in the control before Form_Resize, because layoutContent reads it to work
// out the box. The check marks are compared with the zoom read back from the control, so they show
// what is in force rather than what was asked for.
void ObjectWindow1Frm::setZoom(int zoom)
{
    BusyPointerScope busy;
    ImageMan1->SetZoom(zoom);
    ImageMan1->Redraw();
    Form_Resize();
    CommandBand *band = m_bar.band(QStringLiteral("mnuZoom"));
    for (int i = 0; i < 4; ++i) {
        if (CommandTool *tool = band->toolById(100 + i))
            tool->setChecked(ZoomToolChecked(100 + i, ImageMan1->Zoom()));
    }
}

void ObjectWindow1Frm::mouseDown(int button, int, float x, float y)
{
    // Without button 1 or a scrollable picture m_dragging stays false, and the other two handlers
    // then return at once.
    if (button != 1 || !ImageMan1->Scrollable())
        return;
    m_pressX = x;
    m_pressY = y;
    m_dragging = true;
    ImageMan1->SetDragPointer(true);
}

void ObjectWindow1Frm::mouseMove(int, int, float x, float y)
{
    if (!m_dragging)
        return;
    // The press point stays where the button went down: while the pointer is held away from it
    // the picture goes on moving by the whole distance at every move.
    const std::optional<int> nx
        = DraggedOffset(m_pressX, x, ImageMan1->ViewOffsetX(), ImageMan1->PictureWidth(),
                        ImageMan1->VisibleWidth());
    const std::optional<int> ny
        = DraggedOffset(m_pressY, y, ImageMan1->ViewOffsetY(), ImageMan1->PictureHeight(),
                        ImageMan1->VisibleHeight());
    // The axes are independent: one without a new offset keeps its old one while the other moves.
    // Both are set before the single Refresh, so a diagonal drag is drawn in one step.
    if (nx)
        ImageMan1->SetViewOffsetX(*nx);
    if (ny)
        ImageMan1->SetViewOffsetY(*ny);
    ImageMan1->Refresh();
}

// The button is not looked at, so releasing any of them ends the drag.
void ObjectWindow1Frm::mouseUp(int, int, float, float)
{
    if (!m_dragging)
        return;
    m_dragging = false;
    ImageMan1->SetDragPointer(false);
}
