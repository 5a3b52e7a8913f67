#include "MessageFrm.h"

#include "Platform/MessageService.h"
#include "Platform/Pointer.h"
#include "Platform/RichTextDocument.h"
#include "Platform/Units.h"
#include "Platform/forms/PictureButton.h"
#include "Platform/forms/RichTextControl.h"
#include "core/DrawingHelpers.h"
#include "core/TextFields.h"
#include "core/forms/SharedPopupMenus.h"
#include "core/forms/WindowHelpers.h"
#include "reports/forms/ResultFormParts.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace {

// The message menu acts on this window's text control when its active form is 1.
constexpr int messageForm = 1;

constexpr int buttonTop = 3840;
constexpr int okLeftWithCancel = 3360;
constexpr int cancelLeft = 4800;

} // namespace

MessageFrm::MessageFrm(QWidget *parent)
    : QDialog(parent,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                  | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("MessageFrm"));
    setWindowTitle(QStringLiteral("Messaggio..."));
    setModal(true);
    // 7710 x 4305 outside; the client area is what remains inside the frame.
    setFixedSize(twipsToPixels(7710 - 90), twipsToPixels(4335));

    Picture1 = MakeSidePicture(this, 3510);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    PlaceTwips(Picture1, 120, 120, 2265, 3510);
    Picture2 = new QLabel(this);
    Picture2->setObjectName(QStringLiteral("Picture2"));
    PlaceTwips(Picture2, 2520, 120, 5055, 495);

    TXTextControl1 = new RichTextControl(this);
    TXTextControl1->setObjectName(QStringLiteral("TXTextControl1"));
    TXTextControl1->SetScrollBars(RichTextControl::Vertical);
    TXTextControl1->setFrameShape(QFrame::NoFrame);
    const QRect text = textPlaceTwips();
    PlaceTwips(TXTextControl1, text.x(), text.y(), text.width(), text.height());

    Command1 = new QPushButton(QStringLiteral("Ok"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    PlaceTwips(Command1, okLeftWithCancel, buttonTop, 1335, 375);
    Command1->setDefault(true);
    Command1->setAutoDefault(true);
    Command2 = new QPushButton(QStringLiteral("&Annulla"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    PlaceTwips(Command2, cancelLeft, buttonTop, 1335, 375);
    Command2->setAutoDefault(false);

    CSCmdBtn1 = new PictureButton(this);
    CSCmdBtn1->setObjectName(QStringLiteral("CSCmdBtn1"));
    // The caption alone, in the small font, fits the button's twips.
    CSCmdBtn1->setCaption(QStringLiteral("Copia / Stampa"));
    CSCmdBtn1->setToolButtonStyle(Qt::ToolButtonTextOnly);
    UseSmallFont(CSCmdBtn1);
    CSCmdBtn1->setBackColour(palette().color(QPalette::Button));
    PlaceTwips(CSCmdBtn1, 6240, buttonTop, 1335, 375);

    connect(Command1, &QPushButton::clicked, this, &MessageFrm::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, [this] {
        setPointer(PointerShape::Busy);
        unload();
    });
    connect(CSCmdBtn1, &PictureButton::Click, this, &MessageFrm::CSCmdBtn1_Click);
    connect(TXTextControl1, &RichTextControl::FieldClicked, this,
            &MessageFrm::TXTextControl1_FieldClicked);
    connect(TXTextControl1, &RichTextControl::Error, this, &MessageFrm::TXTextControl1_Error);

    // Load: centred, with its title band.
    CenterForm(this);
    QImage band(Picture2->size(), QImage::Format_RGB32);
    QFont bandFont(QStringLiteral("Times New Roman"));
    bandFont.setBold(true);
    bandFont.setItalic(true);
    bandFont.setPointSizeF(20.25);
    DrawTitleBand(band, QStringLiteral("Messaggio"), bandFont, palette().color(QPalette::Button));
    Picture2->setPixmap(QPixmap::fromImage(band));

    if (SharedPopupMenus *menus = AppSharedPopupMenus())
        menus->setMessageTarget(messageForm, TXTextControl1);
}

MessageFrm::~MessageFrm()
{
    if (SharedPopupMenus *menus = AppSharedPopupMenus())
        menus->setMessageTarget(messageForm, nullptr);
}

QRect MessageFrm::textPlaceTwips()
{
    return QRect(2520, 720, 5025, 2880);
}

void MessageFrm::setMessage(const QString &text)
{
    RichTextDocument *document = TXTextControl1->document();
    // Author text becomes rich text only through our RTF reader; anything else is plain text,
    // never markup.
    if (!document->SetRTFText(text) && document->LastError() == RichTextDocument::ErrorNotRtf)
        document->SetText(text);
    document->SetSelStart(0);
}

void MessageFrm::setShowCloseButton(bool on)
{
    m_closeButton = on;
    Command2->setVisible(!on);
    const QRect place(twipsToPixels(on ? cancelLeft : okLeftWithCancel), Command1->y(),
                      Command1->width(), Command1->height());
    Command1->setGeometry(place);
    Command1->setText(on ? QStringLiteral("&Chiudi") : QStringLiteral("Ok"));
}

void MessageFrm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    Command1->setFocus();
    setPointer(PointerShape::Normal);
}

void MessageFrm::paintEvent(QPaintEvent *event)
{
    QDialog::paintEvent(event);
    QPainter painter(this);
    DrawBevel(painter, textPlaceTwips());
    // The separator above the buttons: a grey line with a white one below it.
    painter.setPen(QColor(128, 128, 128));
    painter.drawLine(twipsToPixels(120), twipsToPixels(3720), twipsToPixels(7560),
                     twipsToPixels(3720));
    painter.setPen(Qt::white);
    painter.drawLine(twipsToPixels(120), twipsToPixels(3720) + 1, twipsToPixels(7560),
                     twipsToPixels(3720) + 1);
}

void MessageFrm::reject()
{
    // Esc: the cancel button is "&Chiudi" in close-button mode and "&Annulla" otherwise.
    if (m_closeButton) {
        Command1_Click();
    } else {
        setPointer(PointerShape::Busy);
        unload();
    }
}

void MessageFrm::closeEvent(QCloseEvent *event)
{
    // The close box unloads in both modes, leaving OkPressed false.
    event->accept();
    if (!m_unloaded) {
        setPointer(PointerShape::Busy);
        unload();
    }
}

void MessageFrm::Command1_Click()
{
    setPointer(PointerShape::Busy);
    m_okPressed = true;
    // Hidden only: the modal show returns and the caller reads OkPressed before deleting it.
    QDialog::done(QDialog::Accepted);
}

void MessageFrm::unload()
{
    if (m_unloaded)
        return;
    m_unloaded = true;
    m_okPressed = false;
    QDialog::done(QDialog::Rejected);
    deleteLater();
}

void MessageFrm::CSCmdBtn1_Click()
{
    // The click flips the state first: a press leaves 0, and only that opens the menu.
    if (CSCmdBtn1->state() == 1)
        return;
    if (SharedPopupMenus *menus = AppSharedPopupMenus()) {
        menus->setMessageCopyCaption(TXTextControl1->document()->SelLength() > 0
                                         ? QStringLiteral("&Copia selezione")
                                         : QStringLiteral("&Copia"));
        menus->setActiveForm(messageForm);
        menus->popupMessageMenu(CSCmdBtn1->mapToGlobal(QPoint(0, CSCmdBtn1->height())));
    }
    CSCmdBtn1->setState(1);
}

void MessageFrm::TXTextControl1_FieldClicked(int field)
{
    RichTextDocument *document = TXTextControl1->document();
    if (document->SetFieldCurrent(field))
        EvaluateTextField(*document, -1, -1, false);
}

void MessageFrm::TXTextControl1_Error(int number, const QString &description, bool *suppress)
{
    if (suppress)
        *suppress = true;
    if (number == RichTextDocument::ErrorInvalidFormat)
        return;
    NormalPointerScope normal;
    MsgBox(description, MessageButtons::Ok, MessageIcon::Warning);
}
