/*
 * Builds a small fixed-size invitation with three buttons and carries out the choice made. Collega
 * opens the archive's address and accepts the dialog, Chiudi rejects it, and Informazioni opens a
 * help topic while the dialog stays up. The pointer turns busy on either closing button, and
 * showing the window sets it back to normal.
 */
#include "PolveranaFrm.h"

#include "Platform/Pointer.h"
#include "Platform/Units.h"
#include "core/HelpContents.h"
#include "core/ShellHelpers.h"
#include "core/WebAddresses.h"
#include "core/forms/WindowHelpers.h"
#include "reports/forms/ResultFormParts.h"

#include <QLabel>
#include <QPushButton>
#include <QStyle>

PolveranaFrm::PolveranaFrm(QWidget *parent)
    : QDialog(parent,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                  | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("PolveranaFrm"));
    setWindowTitle(QStringLiteral("Polverana On-Line..."));
    setModal(true);
    // At 15 twips to the pixel (96 dpi) this comes to 295 by 109 pixels. The button row ends at
    // 1140 + 375 = 1515 twips, which leaves a margin of 120 below it.
    setFixedSize(twipsToPixels(4425), twipsToPixels(1635));

    auto *marker = new QLabel(this);
    marker->setObjectName(QStringLiteral("Image1_3"));
    marker->setPixmap(style()->standardIcon(QStyle::SP_ArrowRight).pixmap(12, 12));
    PlaceTwips(marker, 120, 120, 240, 240);
    Label1 = new QLabel(
        QStringLiteral("Per collegarti a Polverana On-Line, l'archivio gratuito di questionari, "
                       "premi il pulsante Collega. Per maggiori informazioni premi il pulsante "
                       "Informazioni."),
        this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    // The dialogs' small font: the whole invitation fits the label's twips.
    UseSmallFont(Label1);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    PlaceTwips(Label1, 360, 120, 3855, 975);

    Command1 = new QPushButton(QStringLiteral("&Collega"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    PlaceTwips(Command1, 120, 1140, 1335, 375);
    // Enter presses this button. The other two give up autoDefault, which a button in a dialog has
    // from the start, so that they don't become the default when they take the focus.
    Command1->setDefault(true);
    Command2 = new QPushButton(QStringLiteral("&Informazioni"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    PlaceTwips(Command2, 1560, 1140, 1335, 375);
    Command2->setAutoDefault(false);
    Command3 = new QPushButton(QStringLiteral("&Chiudi"), this);
    Command3->setObjectName(QStringLiteral("Command3"));
    PlaceTwips(Command3, 3000, 1140, 1335, 375);
    Command3->setAutoDefault(false);

    connect(Command1, &QPushButton::clicked, this, &PolveranaFrm::Command1_Click);
    // Calls neither accept nor reject, so the user can read the help and still choose Collega.
    connect(Command2, &QPushButton::clicked, this, [] { ShowHelpTopic(HelpContextId); });
    connect(Command3, &QPushButton::clicked, this, [this] {
        setPointer(PointerShape::Busy);
        reject();
    });

    CenterForm(this);
}

void PolveranaFrm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    setPointer(PointerShape::Normal);
}

void PolveranaFrm::Command1_Click()
{
    setPointer(PointerShape::Busy);
    // Whatever the setting holds, only a web address is opened; anything else gets the link's
    // own message. The window closes either way.
    QString address = OnlineArchiveAddress();
    OpenLink(address);
    accept();
}
