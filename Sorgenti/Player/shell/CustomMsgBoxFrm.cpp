/*
 * Shows a modal message whose height follows its text. setcSelStart places the caret and
 * setMessage inserts there; applyHeight then measures the text, takes the positions from
 * LayoutCustomMsgBox and fixes the window's height. Showing the box, or a move that reveals a
 * different frame, runs applyHeight again, and m_frameApplied remembers the frame last allowed
 * for. The button and reject both end in Command1_Click, which schedules the box's deletion, so it
 * has to be created with new.
 */
#include "CustomMsgBoxFrm.h"

#include "Platform/MessageService.h"
#include "Platform/Pointer.h"
#include "Platform/RichTextDocument.h"
#include "Platform/Units.h"
#include "Platform/forms/RichTextControl.h"
#include "Platform/forms/ThemePictures.h"
#include "core/forms/WindowHelpers.h"
#include "reports/forms/ResultFormParts.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QMoveEvent>
#include <QPushButton>

CustomMsgBoxFrm::CustomMsgBoxFrm(QWidget *parent)
    : QDialog(parent,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                  | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("CustomMsgBoxFrm"));
    setWindowTitle(QStringLiteral("Quorilo Player"));
    setModal(true);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    PlaceTwips(Image1, 120, 120, 480, CustomMsgBoxIconHeight);
    Image1->setPixmap(ThemePicture(QStringLiteral("dialog-information")).pixmap(Image1->size()));
    Image1->setAlignment(Qt::AlignCenter);

    TXTextControl1 = new RichTextControl(this);
    TXTextControl1->setObjectName(QStringLiteral("TXTextControl1"));
    TXTextControl1->SetScrollBars(RichTextControl::NoScrollBars);
    TXTextControl1->setFrameShape(QFrame::NoFrame);
    // The text stands on the box itself, as a message box's does.
    QPalette onBox = TXTextControl1->palette();
    onBox.setColor(QPalette::Base, palette().color(QPalette::Window));
    TXTextControl1->setPalette(onBox);
    PlaceTwips(TXTextControl1, CustomMsgBoxTextLeft, CustomMsgBoxTextTop, CustomMsgBoxTextWidth,
               330);
    // The text can be read, not edited or selected by keyboard: its focus goes on to OK.
    TXTextControl1->installEventFilter(this);

    Command1 = new QPushButton(QStringLiteral("&Ok"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    PlaceTwips(Command1, 2520, 735, 1335, CustomMsgBoxButtonHeight);
    Command1->setDefault(true);

    connect(Command1, &QPushButton::clicked, this, &CustomMsgBoxFrm::Command1_Click);
    connect(TXTextControl1, &RichTextControl::Error, this, &CustomMsgBoxFrm::TXTextControl1_Error);

    setFixedWidth(twipsToPixels(CustomMsgBoxOuterWidth - 90));
    applyHeight();
}

void CustomMsgBoxFrm::setcSelStart(int position)
{
    TXTextControl1->document()->SetSelStart(position);
}

void CustomMsgBoxFrm::setMessage(const QString &piece)
{
    RichTextDocument *document = TXTextControl1->document();
    // Only a piece refused for not being RTF is inserted again as plain text; any other failure
    // leaves size and position alone.
    if (!document->SetRTFSelText(piece)) {
        if (document->LastError() != RichTextDocument::ErrorNotRtf)
            return; // the box keeps its present size
        document->SetSelText(piece);
    }
    QApplication::processEvents();
    applyHeight();
    CenterForm(this);
}

// Works in twips and converts to pixels when placing. A text 330 high at top 165 puts the button
// at 165 + 330 + 240 = 735, makes the outer height 735 + 375 + 540 = 1650 and lifts the icon to
// 165 - 75 = 90; with no frame known the client height is 1650 - 450 = 1200.
void CustomMsgBoxFrm::applyHeight()
{
    const int textTop = pixelsToTwips(TXTextControl1->y());
    // At least 1, so that the control keeps a height even if the layout reports none.
    const int textHeight = qMax(1, TXTextControl1->document()->LayoutHeight(CustomMsgBoxTextWidth));
    PlaceTwips(TXTextControl1, CustomMsgBoxTextLeft, textTop, CustomMsgBoxTextWidth, textHeight);
    const CustomMsgBoxLayout layout = LayoutCustomMsgBox(textTop, textHeight);
    Command1->move(Command1->x(), twipsToPixels(layout.buttonTop));
    Image1->move(Image1->x(), twipsToPixels(layout.iconTop));
    m_outerHeight = layout.outerHeight;
    // The outer height includes the frame: on screen the real one is taken off.
    m_frameApplied = frameTwips();
    setFixedHeight(twipsToPixels(CustomMsgBoxClientHeight(layout.outerHeight, m_frameApplied)));
}

int CustomMsgBoxFrm::frameTwips() const
{
    return isVisible() ? qMax(0, pixelsToTwips(frameGeometry().height() - height())) : 0;
}

void CustomMsgBoxFrm::moveEvent(QMoveEvent *event)
{
    QDialog::moveEvent(event);
    // The window manager frames the box after it is shown: then its real frame is known.
    if (frameTwips() != m_frameApplied) {
        // applyHeight stores the new frame first, so a move event caused by the centring finds no
        // difference and the calls do not recurse.
        applyHeight();
        CenterForm(this);
    }
}

void CustomMsgBoxFrm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    applyHeight();
    CenterForm(this);
    Command1->setFocus();
    setPointer(PointerShape::Normal);
}

bool CustomMsgBoxFrm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == TXTextControl1 && event->type() == QEvent::FocusIn)
        Command1->setFocus();
    return QDialog::eventFilter(watched, event);
}

void CustomMsgBoxFrm::reject()
{
    // OK is also the cancel button: Esc and the close box close the box as OK does.
    Command1_Click();
}

void CustomMsgBoxFrm::Command1_Click()
{
    if (m_unloaded)
        return;
    setPointer(PointerShape::Busy);
    // Set before the box closes, so that a second close request stops at the check above.
    m_unloaded = true;
    // Accepted even when the call comes from reject, so the dialog's result does not tell how it
    // was closed.
    QDialog::done(QDialog::Accepted);
    // Deletion waits for the event loop, so this handler still finishes on a live object.
    deleteLater();
}

void CustomMsgBoxFrm::TXTextControl1_Error(int number, const QString &description, bool *suppress)
{
    if (suppress)
        *suppress = true;
    // An invalid format is passed over in silence; other errors are shown in a warning box.
    if (number == RichTextDocument::ErrorInvalidFormat)
        return;
    NormalPointerScope normal;
    MsgBox(description, MessageButtons::Ok, MessageIcon::Warning);
}
