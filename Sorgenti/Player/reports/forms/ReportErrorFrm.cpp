/*
 * Asks the respondent whether to go on when a report file name cannot be written, and hands back a
 * yes or no. askToContinue() builds the modal dialog, gives it the error type and the name, runs
 * it and reads Continue() once it has closed. Only Command1_Click() sets the flag behind that
 * answer, after a second confirmation. The pointer turns normal when the window is shown and busy
 * when it closes.
 */
#include "ReportErrorFrm.h"

#include "reports/forms/ResultFormParts.h"

#include "Platform/MessageService.h"
#include "Platform/Pointer.h"
#include "Platform/Units.h"
#include "Platform/forms/ThemePictures.h"
#include "core/HelpContents.h"
#include "core/forms/WindowHelpers.h"

#include <QLabel>
#include <QPushButton>

ReportErrorFrm::ReportErrorFrm(QWidget *parent)
    : QDialog(parent,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                  | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("ReportErrorFrm"));
    setWindowTitle(QStringLiteral("Rapporto..."));
    setModal(true);
    // The labels and buttons end at 4230 twips (720 + 3510, and 3480 + 750), so a width of 4320
    // leaves 90 twips free at the right.
    setFixedSize(twipsToPixels(4410 - 90), twipsToPixels(1905));

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1_3"));
    Image1->setPixmap(ThemePicture(QStringLiteral("dialog-warning")).pixmap(32, 32));
    PlaceTwips(Image1, 120, 120, 480, 480);
    Label1[0] = new QLabel(this);
    Label1[0]->setObjectName(QStringLiteral("Label1_0"));
    Label1[0]->setWordWrap(true);
    Label1[0]->setTextFormat(Qt::PlainText);
    Label1[0]->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    UseSmallFont(Label1[0]);
    PlaceTwips(Label1[0], 720, 120, 3510, 900);
    Label1[1] = new QLabel(this);
    Label1[1]->setObjectName(QStringLiteral("Label1_1"));
    Label1[1]->setTextFormat(Qt::PlainText);
    QFont bold = Label1[1]->font();
    bold.setBold(true);
    Label1[1]->setFont(bold);
    PlaceTwips(Label1[1], 720, 1065, 3510, 255);

    // Made without a caption: setErrorType() supplies it, together with the explanation in
    // Label1[0].
    Command1 = new QPushButton(this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setDefault(true);
    PlaceTwips(Command1, 720, 1425, 1575, 375);
    Command2 = new QPushButton(QStringLiteral("&Annulla"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setAutoDefault(false);
    PlaceTwips(Command2, 2370, 1425, 1035, 375);
    Command3 = new QPushButton(QStringLiteral("&?"), this);
    Command3->setObjectName(QStringLiteral("Command3"));
    Command3->setAutoDefault(false);
    PlaceTwips(Command3, 3480, 1425, 750, 375);

    connect(Command1, &QPushButton::clicked, this, &ReportErrorFrm::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &QDialog::reject);
    connect(Command3, &QPushButton::clicked, this, [] { ShowHelpContents(); });
    CenterForm(this);
}

ReportErrorFrm::~ReportErrorFrm() = default;

void ReportErrorFrm::setFileName(const QString &fileName)
{
    m_fileName = fileName;
    Label1[1]->setToolTip(fileName);
    showFileName();
}

// Starts from m_fileName and not from the label, whose text may already be shortened, so repeated
// calls lose nothing of the name.
void ReportErrorFrm::showFileName()
{
    // A long path is cut in the middle, where the folders are, so that its start and its file
    // name stay in view.
    const QFontMetrics metrics(Label1[1]->font());
    Label1[1]->setText(metrics.elidedText(m_fileName, Qt::ElideMiddle, Label1[1]->width()));
}

void ReportErrorFrm::setErrorType(int errorType)
{
    if (errorType != 0)
        return;
    Label1[0]->setText(QStringLiteral(
        "Si è verificato un errore durante la verifica dei files di rapporto. Il seguente nome "
        "di file non è valido oppure il percorso non esiste o è di sola lettura:"));
    Command1->setText(QStringLiteral("&Crea cartella..."));
}

// Cancelling the message leaves the window open with the flag unset, so the respondent can still
// give up. On OK the flag carries the answer, as askToContinue() does not look at the result code
// that accept() sets.
void ReportErrorFrm::Command1_Click()
{
    const MessageAnswer answer
        = MsgBox(QStringLiteral("Se la cartella specificata non esiste, %1 tenterà di crearla.")
                     .arg(ApplicationTitle()),
                 MessageButtons::OkCancel, MessageIcon::Information);
    if (answer != MessageAnswer::Ok)
        return;
    setPointer(PointerShape::Busy);
    m_continue = true;
    accept();
}

void ReportErrorFrm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    setPointer(PointerShape::Normal);
    messageService().beep();
}

// The cut fits one label width, so it is worked out again after a resize.
void ReportErrorFrm::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    showFileName();
}

// accept() and reject() both end here, so the buttons, Esc and the close box all leave the pointer
// busy.
void ReportErrorFrm::done(int result)
{
    setPointer(PointerShape::Busy);
    QDialog::done(result);
}

bool ReportErrorForms::askToContinue(int errorType, const QString &fileName)
{
    // m_continue starts false, so closing the window in any way but the confirmed Command1 returns
    // false.
    ReportErrorFrm dialog;
    dialog.setErrorType(errorType);
    dialog.setFileName(fileName);
    dialog.exec();
    return dialog.Continue();
}
