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

#include <algorithm>

namespace {

// The message menu acts on this window's text control when its active form is 1.
constexpr int messageForm = 1;

constexpr int buttonTop = 3840;
constexpr int okLeftWithCancel = 3360;
constexpr int cancelLeft = 4800;
// The room left of the side picture, kept right of the band and the buttons and below them.
constexpr int sideMargin = 120;

} // namespace

MessageFrm::MessageFrm(QWidget *parent)
    : QDialog(parent,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                  | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("MessageFrm"));
    setWindowTitle(QStringLiteral("Messaggio..."));
    setModal(true);

    Picture1 = MakeSidePicture(this, 2265, 3510);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture2 = new QLabel(this);
    Picture2->setObjectName(QStringLiteral("Picture2"));

    TXTextControl1 = new RichTextControl(this);
    TXTextControl1->setObjectName(QStringLiteral("TXTextControl1"));
    TXTextControl1->SetScrollBars(RichTextControl::Vertical);
    TXTextControl1->setFrameShape(QFrame::NoFrame);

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
    // The caption alone, in the font of the buttons beside it.
    CSCmdBtn1->setCaption(QStringLiteral("Copia / Stampa"));
    CSCmdBtn1->setToolButtonStyle(Qt::ToolButtonTextOnly);
    CSCmdBtn1->setBackColour(palette().color(QPalette::Button));
    PlaceTwips(CSCmdBtn1, 6240, buttonTop, 1335, 375);
    // The caption may want more than the design's twips (its font is shaped wider on some
    // screens): the button grows to the right. The window keeps the margin of its left side
    // beyond the band and the buttons, so that no button touches its edge.
    CSCmdBtn1->resize(std::max(CSCmdBtn1->width(), CSCmdBtn1->sizeHint().width()),
                      CSCmdBtn1->height());
    setFixedSize(std::max(twipsToPixels(7575), CSCmdBtn1->geometry().right() + 1)
                     + twipsToPixels(sideMargin),
                 twipsToPixels(4335));
    // The band, the text and the separator reach as far right as the buttons.
    m_widerTwips = std::max(0, pixelsToTwips(width()) - 7575 - sideMargin);
    PlaceTwips(Picture2, 2520, 120, 5055 + m_widerTwips, 495);
    const QRect text = textPlaceTwips();
    PlaceTwips(TXTextControl1, text.x(), text.y(), text.width(), text.height());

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

QRect MessageFrm::textPlaceTwips() const
{
    return QRect(2520, 720, 5025 + m_widerTwips, 2880);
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
    DrawBevelAround(painter, this, TXTextControl1);
    // The separator above the buttons: a grey line with a white one below it.
    painter.setPen(QColor(128, 128, 128));
    const int right = twipsToPixels(7560 + m_widerTwips);
    painter.drawLine(twipsToPixels(120), twipsToPixels(3720), right, twipsToPixels(3720));
    painter.setPen(Qt::white);
    painter.drawLine(twipsToPixels(120), twipsToPixels(3720) + 1, right, twipsToPixels(3720) + 1);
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
