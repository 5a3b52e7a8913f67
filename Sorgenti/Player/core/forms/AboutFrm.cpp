/*
 * Shows the modal about box: an animated picture beside two tabs, one with the open
 * questionnaire's information text, one with the program's version and site. The constructor
 * builds the widgets, connects them and fills both pages; loadInformationText decides whether the
 * questionnaire's tab is seen at all. Clicks on links lead to OpenLink, directly from the program
 * page and through EvaluateTextField from the information text. The animation runs from showEvent
 * to done, which also switch the pointer to normal and to busy.
 */
#include "AboutFrm.h"

#include "Platform/MessageService.h"
#include "Platform/Pointer.h"
#include "Platform/RichTextDocument.h"
#include "Platform/forms/AnimatedPicture.h"
#include "Platform/forms/HyperTextView.h"
#include "Platform/forms/RichTextControl.h"
#include "core/AppFolders.h"
#include "core/Files.h"
#include "core/HelpContents.h"
#include "core/ProgramVersion.h"
#include "core/Questionnaire.h"
#include "core/ShellHelpers.h"
#include "core/TextControlHelpers.h"
#include "core/TextFields.h"
#include "core/TextHelpers.h"
#include "core/WebAddresses.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const QString lineBreak = QStringLiteral("\r\n");

} // namespace

// The order matters towards the end: the tabs must be added before loadInformationText looks one
// up, and the signals connected before it loads the text, so that an error raised by loading
// reaches TXTextControl1_Error.
AboutFrm::AboutFrm(QWidget *parent)
    : QDialog(parent,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                  | Qt::MSWindowsFixedSizeDialogHint)
{
    setWindowTitle(QStringLiteral("Informazioni su..."));
    setModal(true);

    Picture1 = new QFrame(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setFixedSize(150, 233);
    Picture1->setFrameShape(QFrame::StyledPanel);
    AniGIF1 = new AnimatedPicture(Picture1);
    AniGIF1->setObjectName(QStringLiteral("AniGIF1"));
    auto *pictureLayout = new QVBoxLayout(Picture1);
    pictureLayout->addWidget(AniGIF1, 0, Qt::AlignCenter);

    fpTabPro1 = new QTabWidget(this);
    fpTabPro1->setObjectName(QStringLiteral("fpTabPro1"));

    // Created without a parent; addTab hands both pages to the tab widget, which then deletes
    // them.
    InfoPage = new QWidget;
    Label1 = new QLabel(QStringLiteral(" Titolo questionario"), InfoPage);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setTextFormat(Qt::PlainText);
    // Without this a label doesn't paint its background, and the grey set in the palette below
    // would not show.
    Label1->setAutoFillBackground(true);
    QPalette band = Label1->palette();
    band.setColor(QPalette::Window, QColor(128, 128, 128));
    band.setColor(QPalette::WindowText, Qt::white);
    Label1->setPalette(band);
    QFont bandFont(QStringLiteral("Verdana"));
    bandFont.setPointSizeF(14.25);
    bandFont.setBold(true);
    Label1->setFont(bandFont);
    TXTextControl1 = new RichTextControl(InfoPage);
    TXTextControl1->setObjectName(QStringLiteral("TXTextControl1"));
    TXTextControl1->SetScrollBars(RichTextControl::Vertical);
    auto *infoLayout = new QVBoxLayout(InfoPage);
    infoLayout->addWidget(Label1);
    infoLayout->addWidget(TXTextControl1, 1);

    ProgramPage = new QWidget;
    csHyperText1 = new HyperTextView(ProgramPage);
    csHyperText1->setObjectName(QStringLiteral("csHyperText1"));
    csHyperText1->setFrameShape(QFrame::NoFrame);
    auto *programLayout = new QVBoxLayout(ProgramPage);
    programLayout->addWidget(csHyperText1);

    fpTabPro1->addTab(InfoPage, QStringLiteral("Informazioni su"));
    fpTabPro1->addTab(ProgramPage, QStringLiteral("Quorilo Player"));
    fpTabPro1->setFixedSize(420, 260);

    Command3 = new QPushButton(QStringLiteral("&Supporto..."), this);
    Command2 = new QPushButton(QStringLiteral("System &info..."), this);
    Command1 = new QPushButton(QStringLiteral("&Ok"), this);
    Command3->setObjectName(QStringLiteral("Command3"));
    Command2->setObjectName(QStringLiteral("Command2"));
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setDefault(true);
    Command1->setAutoDefault(true);
    // An auto-default button becomes the default one when it gets the focus; switching that off
    // leaves Enter with "&Ok".
    Command3->setAutoDefault(false);
    Command2->setAutoDefault(false);
    // Linux has no system information tool to start: the button stays hidden and "&Supporto..."
    // takes its place beside "&Ok".
    Command2->hide();

    auto *top = new QHBoxLayout;
    top->addWidget(Picture1, 0, Qt::AlignTop);
    top->addWidget(fpTabPro1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command3);
    buttons->addWidget(Command2);
    buttons->addWidget(Command1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);
    // Keeps the dialog at the size its contents ask for, so the user can't resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(Command1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Command3, &QPushButton::clicked, this, &AboutFrm::Command3_Click);
    connect(csHyperText1, &HyperTextView::Jump, this, &AboutFrm::csHyperText1_Jump);
    connect(TXTextControl1, &RichTextControl::FieldClicked, this,
            &AboutFrm::TXTextControl1_FieldClicked);
    connect(TXTextControl1, &RichTextControl::Error, this, &AboutFrm::TXTextControl1_Error);

    csHyperText1->setText(ProgramHyperText(ProductSiteAddress()));

    const QString animation = JoinPath(ReservedFolder(), QStringLiteral("5.dat"));
    // The animation is optional: without its file the frame stays empty and the window works as
    // usual.
    if (FileExists(animation))
        AniGIF1->LoadFile(animation);

    loadInformationText();

    // The size must be final before the window is centred, because rect() is used for it. On a
    // 1920 x 1080 area at the origin, a 600 x 320 window goes to 959 - 299 = 660 and 539 - 159 =
    // 380.
    adjustSize();
    if (const QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - rect().center());
    }
}

AboutFrm::~AboutFrm() = default;

// The final slashes are cut because the page name brings its own. The link's target stands between
// \K and \k, and the text shown for it, the bare site, between \k and \j.
QString AboutFrm::ProgramHyperText(const QString &siteAddress)
{
    QString site = siteAddress;
    while (site.endsWith(QLatin1Char('/')))
        site.chop(1);
    const QStringList lines = {
        QStringLiteral("Quorilo Player 2000"),
        QStringLiteral("Versione %1").arg(ProgramVersionText()),
        QString(),
        QString(),
        QStringLiteral("Creato con \\J\\K") + site + QStringLiteral("/go.asp?AAAAA\\k") + site
            + QStringLiteral("\\j"),
        QString(),
    };
    return lines.join(lineBreak);
}

void AboutFrm::loadInformationText()
{
    const QString &info = AppQuestionnaire().data().QuestionnaireInfo.InfoText;
    // The emptiness test comes first and spares a conversion. HasVisibleText goes through the main
    // scratch control and leaves it empty, so a text kept there is lost when this window opens.
    if (info.isEmpty() || !HasVisibleText(info)) {
        // The tab is hidden, not removed, so InfoPage and its controls still belong to the tab
        // widget.
        fpTabPro1->setTabVisible(fpTabPro1->indexOf(InfoPage), false);
        fpTabPro1->setCurrentWidget(ProgramPage);
        return;
    }
    const QString title = GetQuestionnaireProperty(QStringLiteral("Titolo"));
    Label1->setText(QLatin1Char(' ')
                    + (title.isEmpty() ? QStringLiteral("(Senza titolo)") : title));
    fpTabPro1->setCurrentWidget(InfoPage);
    RichTextDocument *document = TXTextControl1->document();
    // The information may be plain text, which HasVisibleText accepts too; it is set as such only
    // when the control says it isn't RTF. After another failure no second attempt is made.
    if (!document->SetRTFSelText(info) && document->LastError() == RichTextDocument::ErrorNotRtf)
        document->SetText(info);
    // Puts the insertion point back at the start, so a long text is read from its top.
    document->SetSelStart(0);
}

void AboutFrm::TXTextControl1_FieldClicked(int field)
{
    RichTextDocument *document = TXTextControl1->document();
    // EvaluateTextField works on the current field, so the clicked one is selected first. There
    // are no pages on screen: with -1 a page number field reports that it isn't defined here.
    if (document->SetFieldCurrent(field))
        EvaluateTextField(*document, -1, -1, false);
}

// Every error is marked as dealt with, when the sender gives a place for it. An invalid format
// then passes without a word; other errors are shown as a warning.
void AboutFrm::TXTextControl1_Error(int number, const QString &description, bool *suppress)
{
    if (suppress)
        *suppress = true;
    if (number == RichTextDocument::ErrorInvalidFormat)
        return;
    NormalPointerScope normal;
    MsgBox(description, MessageButtons::Ok, MessageIcon::Warning);
}

// The pointer may still be busy from the work before the window opened, so it is set back once the
// window shows.
void AboutFrm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    setPointer(PointerShape::Normal);
    AniGIF1->Start();
}

// Ok, Esc and the title bar's close button all end here, since QDialog sends accept and reject
// through done; the animation is therefore stopped in one place.
void AboutFrm::done(int result)
{
    setPointer(PointerShape::Busy);
    AniGIF1->Stop();
    QDialog::done(result);
}

void AboutFrm::csHyperText1_Jump(const QString &target)
{
    setPointer(PointerShape::Busy);
    // The signal's argument is const, so OpenLink gets a copy of its own.
    QString link = target;
    OpenLink(link);
    setPointer(PointerShape::Normal);
}

void AboutFrm::Command3_Click()
{
    ShowHelpContents();
}

// Built anew at each call, so the window shows the questionnaire open at that moment; exec returns
// once it is closed, and the window is then destroyed.
void ShowAbout(QWidget *parent)
{
    AboutFrm window(parent);
    window.exec();
}
