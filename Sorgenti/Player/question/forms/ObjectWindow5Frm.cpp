/*
 * Shows a text document on a white panel in a window with zoom and full screen. SetFileName comes
 * first here: it loads the document and keeps the name in the control's "Tag" property.
 * SetProperties then changes the page size of the loaded document and reads that name to choose
 * the font again. Layout only resizes the panel and the text control, and zoom only changes the
 * control's scale, so neither needs the other.
 */
#include "ObjectWindow5Frm.h"

#include "question/forms/TwipsGeometry.h"

#include "Platform/Pointer.h"
#include "Platform/Units.h"
#include "Platform/forms/RichTextControl.h"
#include "core/TextBlockFiles.h"
#include "core/TextControlHelpers.h"

namespace {

// Plain-text files are shown in a fixed-pitch font.
bool isPlainTextName(const QString &name)
{
    // Only the last three characters count, in upper or lower case and without the dot:
    // "NOTES.TXT" matches, and so does a name ending in "txt" that has no extension.
    return name.right(3).toLower() == QLatin1String("txt");
}

} // namespace

ObjectWindow5Frm::ObjectWindow5Frm(QWidget *owner)
    : ObjectWindowFrame(QStringLiteral("ObjectWindow5Frm"), QStringLiteral("Document"),
                        QSize(4650, 3795), ObjectWindowClass::Document, 400, owner)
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
        // The ids 100 to 103 follow the order of percents and are the ones toolClicked and setZoom
        // expect.
        CommandTool &tool = zoomBand.addTool(ToolKind::Button,
                                             QStringLiteral("Zoom%1").arg(percents[i]), 100 + i);
        tool.setCaption(QStringLiteral("%1 %").arg(percents[i]));
        tool.setChecked(percents[i] == 100);
    }

    Picture2 = new QWidget(this);
    Picture2->setObjectName(QStringLiteral("Picture2"));
    // Without this a plain child widget lets its parent's background show through, and the white
    // set below would not be seen.
    Picture2->setAutoFillBackground(true);
    QPalette white = Picture2->palette();
    white.setColor(QPalette::Window, Qt::white);
    Picture2->setPalette(white);
    setTwipsGeometry(Picture2, QRect(720, 840, 2895, 1815));
    TXTextControl1 = new RichTextControl(Picture2);
    TXTextControl1->setObjectName(QStringLiteral("TXTextControl1"));
    TXTextControl1->SetScrollBars(RichTextControl::Vertical);
    setTwipsGeometry(TXTextControl1, QRect(120, 120, 1935, 1575));
    createToolBarWidget();
}

void ObjectWindow5Frm::SetFileName(const QString &fileName)
{
    if (!fileExists(fileName))
        return;
    RichTextDocument &document = *TXTextControl1->document();
    ClearTextControl(document, isPlainTextName(fileName));
    // The loader reports its own failures (a document without its converter among them) and
    // leaves the empty template.
    qint64 position = 0;
    LoadOrSaveTextControl(document, fileName, position, false, false);
    // Written whether or not the loading succeeded; SetProperties needs the name to tell plain
    // text from other documents.
    TXTextControl1->setProperty("Tag", fileName);
    fitTextControl();
    CentreOnScreen();
}

void ObjectWindow5Frm::SetProperties(const QString &properties)
{
    if (properties.isEmpty())
        return;
    RichTextDocument &document = *TXTextControl1->document();
    // Field 1 is the width and field 2 the height. Halves go to the even neighbour: 2.5 becomes 2
    // and 3.5 becomes 4.
    document.SetPageWidth(int(roundHalfEven(PropertyField(properties, 1))));
    document.SetPageHeight(int(roundHalfEven(PropertyField(properties, 2))));
    // The document is laid out again on the new page, in the font of its kind.
    const QByteArray rtf = document.SaveToMemory(RichTextDocument::FormatRtf);
    // The text was saved to rtf first because clearing removes it from the document. If no file
    // name has been stored yet, the Tag reads as an empty string, which does not count as plain
    // text.
    ClearTextControl(document, isPlainTextName(TXTextControl1->property("Tag").toString()));
    document.LoadFromMemory(rtf, RichTextDocument::FormatRtf);
    TXTextControl1->viewport()->update();
}

void ObjectWindow5Frm::layoutContent()
{
    Picture2->hide();
    // The panel must have its new size before fitTextControl, which measures the text control from
    // it. Both happen while the panel is hidden, so the steps between are not painted.
    setTwipsGeometry(Picture2, ObjectContentRect(QSize(Width(), Height())));
    fitTextControl();
    Picture2->show();
    checkFullScreenTool();
}

void ObjectWindow5Frm::fitTextControl()
{
    const QRect box = twipsGeometry(Picture2);
    // The text control starts at the panel's corner and is 60 twips smaller each way: a panel of
    // 2895 by 1815 gives 2835 by 1755. A panel under 60 twips gives 0 instead of a negative size.
    setTwipsGeometry(TXTextControl1,
                     QRect(0, 0, qMax(0, box.width() - 60), qMax(0, box.height() - 60)));
}

void ObjectWindow5Frm::toolClicked(int id)
{
    switch (id) {
    case 1:
        toggleFullScreen();
        break;
    case 2:
        setZoom(NextZoom(TXTextControl1->Zoom()));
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

// No new layout is needed, as the control keeps its size and only its content is scaled. The check
// marks follow the zoom read back from the control, not the one requested.
void ObjectWindow5Frm::setZoom(int zoom)
{
    BusyPointerScope busy;
    TXTextControl1->SetZoom(zoom);
    CommandBand *band = m_bar.band(QStringLiteral("mnuZoom"));
    for (int i = 0; i < 4; ++i) {
        if (CommandTool *tool = band->toolById(100 + i))
            tool->setChecked(ZoomToolChecked(100 + i, TXTextControl1->Zoom()));
    }
}
