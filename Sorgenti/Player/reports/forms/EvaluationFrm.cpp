/*
 * Presents the evaluation texts in a modal window, one tab per text. The caller hands the tabs
 * over with setTabs, which stores their data strings in the tab bar; ShowTab reads a string back
 * and has ShowEvaluationTexts fill the text control's document from it, the questionnaire and the
 * run. Tabs must be set before the window is shown, because showEvent loads the first one.
 * m_showing marks tab changes made by the code itself, so that the currentChanged handler leaves
 * them alone.
 */
#include "EvaluationFrm.h"

#include "reports/EvaluationDisplay.h"
#include "reports/forms/ResultFormParts.h"

#include "Platform/MessageService.h"
#include "Platform/Pointer.h"
#include "Platform/RichTextDocument.h"
#include "Platform/Units.h"
#include "Platform/forms/RichTextControl.h"
#include "Platform/forms/ThemePictures.h"
#include "core/DrawingHelpers.h"
#include "core/TextFields.h"
#include "core/forms/SharedPopupMenus.h"
#include "core/forms/WindowHelpers.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The message menu acts on this window's text control when its active form is 2.
constexpr int evaluationForm = 2;

} // namespace

EvaluationFrm::EvaluationFrm(const Questionnaire &questionnaire, const RunState &run,
                             QWidget *parent)
    : QDialog(parent,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                  | Qt::MSWindowsFixedSizeDialogHint)
    , m_questionnaire(questionnaire)
    , m_run(run)
{
    setObjectName(QStringLiteral("EvaluationFrm"));
    setWindowTitle(QStringLiteral("Valutazione..."));
    setModal(true);
    // The band, the page and the close button end at 8055 twips: the window keeps the margin of
    // its left side beyond them, so that the button does not touch its edge.
    setFixedSize(twipsToPixels(8055 + 120), twipsToPixels(4335));

    Picture1 = MakeSidePicture(this, 2295, 3495);
    Picture2 = new QLabel(this);
    Picture2->setObjectName(QStringLiteral("Picture2"));
    PlaceTwips(Picture2, 2520, 120, 5535, 495);

    fpTabPro1 = new QTabBar(this);
    fpTabPro1->setObjectName(QStringLiteral("fpTabPro1"));
    fpTabPro1->setDrawBase(false);
    fpTabPro1->setExpanding(false);
    PlaceTwips(fpTabPro1, 2520, 720, 5535, 360);
    auto *page = new QFrame(this);
    page->setFrameShape(QFrame::StyledPanel);
    PlaceTwips(page, 2520, 1065, 5535, 2430);
    auto *box = new QFrame(page);
    box->setFrameShape(QFrame::StyledPanel);
    box->setFrameShadow(QFrame::Sunken);
    PlaceTwips(box, 120, 120, 5295, 2175);
    TXTextControl1 = new RichTextControl(box);
    TXTextControl1->setObjectName(QStringLiteral("TXTextControl1"));
    TXTextControl1->SetScrollBars(RichTextControl::Vertical);
    auto *boxLayout = new QVBoxLayout(box);
    boxLayout->setContentsMargins(1, 1, 1, 1);
    boxLayout->addWidget(TXTextControl1);

    CSCmdBtn1 = new QToolButton(this);
    CSCmdBtn1->setObjectName(QStringLiteral("CSCmdBtn1"));
    CSCmdBtn1->setText(QStringLiteral("Copia / Stampa"));
    CSCmdBtn1->setIcon(ThemePicture(QStringLiteral("edit-copy")));
    CSCmdBtn1->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    CSCmdBtn1->setCheckable(true);
    PlaceTwips(CSCmdBtn1, 2520, 3840, 1815, 375);
    Command1 = new QPushButton(QStringLiteral("&Chiudi"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    PlaceTwips(Command1, 6720, 3840, 1335, 375);
    Command1->setDefault(true);

    // reject ends in done, and so do Esc and the title bar's close button, so the busy pointer set
    // there covers these ways out too.
    connect(Command1, &QPushButton::clicked, this, &QDialog::reject);
    connect(CSCmdBtn1, &QToolButton::toggled, this, &EvaluationFrm::CSCmdBtn1_Click);
    // currentChanged also fires for changes made in code, and with -1 when the last tab goes;
    // neither may load a text.
    connect(fpTabPro1, &QTabBar::currentChanged, this, [this](int tab) {
        if (!m_showing && tab >= 0)
            ShowTab(tab);
    });
    connect(TXTextControl1, &RichTextControl::FieldClicked, this,
            &EvaluationFrm::TXTextControl1_FieldClicked);
    connect(TXTextControl1, &RichTextControl::Error, this, &EvaluationFrm::TXTextControl1_Error);

    // Load: centred, with its title band.
    CenterForm(this);
    QImage band(Picture2->size(), QImage::Format_RGB32);
    QFont bandFont(QStringLiteral("Verdana"));
    bandFont.setBold(true);
    // Half the band's height, but at least 10 pixels: 495 twips are 33 pixels at 15 twips each,
    // which gives 16.
    bandFont.setPixelSize(qMax(10, band.height() / 2));
    DrawTitleBand(band, QStringLiteral("Valutazione"), bandFont, palette().color(QPalette::Button));
    Picture2->setPixmap(QPixmap::fromImage(band));

    if (SharedPopupMenus *menus = AppSharedPopupMenus())
        menus->setMessageTarget(evaluationForm, TXTextControl1);
}

EvaluationFrm::~EvaluationFrm()
{
    // Takes back the pointer given in the constructor, so that the shared menu does not go on
    // pointing at a text control destroyed with this window.
    if (SharedPopupMenus *menus = AppSharedPopupMenus())
        menus->setMessageTarget(evaluationForm, nullptr);
}

void EvaluationFrm::setTabs(const QList<EvaluationTab> &tabs)
{
    // Removing tabs, adding the first one and setting the index can emit currentChanged; without
    // the flag ShowTab would load texts while the tabs are half built.
    m_showing = true;
    while (fpTabPro1->count() > 0)
        fpTabPro1->removeTab(0);
    for (const EvaluationTab &tab : tabs) {
        const int index = fpTabPro1->addTab(tab.caption.isEmpty() ? QStringLiteral("Valutazione")
                                                                  : tab.caption);
        fpTabPro1->setTabData(index, tab.data);
        // The end of the test leaves the last tab it made current.
        fpTabPro1->setCurrentIndex(index);
    }
    m_showing = false;
}

QString EvaluationFrm::tabData(int tab) const
{
    return fpTabPro1->tabData(tab).toString();
}

void EvaluationFrm::ShowTab(int tab)
{
    // After a user's click the index is already right and this changes nothing. Called from
    // showEvent it may move the tab, and without the flag the handler would call ShowTab again and
    // load the text twice.
    m_showing = true;
    fpTabPro1->setCurrentIndex(tab);
    m_showing = false;
    ShowEvaluationTexts(*TXTextControl1->document(), tabData(tab), m_questionnaire, m_run);
    TXTextControl1->document()->SetSelStart(0);
}

void EvaluationFrm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // setTabs leaves the last tab current, so with three tabs index 2 gives way to 0 here, and the
    // first text is loaded.
    ShowTab(0);
    setPointer(PointerShape::Normal);
}

void EvaluationFrm::done(int result)
{
    setPointer(PointerShape::Busy);
    QDialog::done(result);
}

void EvaluationFrm::CSCmdBtn1_Click(bool down)
{
    if (!down)
        return;
    if (SharedPopupMenus *menus = AppSharedPopupMenus()) {
        menus->setMessageCopyCaption(TXTextControl1->document()->SelLength() > 0
                                         ? QStringLiteral("&Copia selezione")
                                         : QStringLiteral("&Copia"));
        menus->setActiveForm(evaluationForm);
        menus->popupMessageMenu(CSCmdBtn1->mapToGlobal(QPoint(0, CSCmdBtn1->height())));
    }
    // Lets the button up again, also when there is no menu. This fires toggled a second time, with
    // down false, which the test at the top drops.
    CSCmdBtn1->setChecked(false);
}

void EvaluationFrm::TXTextControl1_FieldClicked(int field)
{
    RichTextDocument *document = TXTextControl1->document();
    // EvaluateTextField is given the document, not the clicked field's number, so the field must
    // be made current first; if that fails, the click has no effect.
    if (document->SetFieldCurrent(field))
        EvaluateTextField(*document, -1, -1, false);
}

void EvaluationFrm::TXTextControl1_Error(int number, const QString &description, bool *suppress)
{
    // Set before both ways out, so that the invalid-format error, which is passed over in silence,
    // is suppressed too.
    if (suppress)
        *suppress = true;
    if (number == RichTextDocument::ErrorInvalidFormat)
        return;
    NormalPointerScope normal;
    MsgBox(description, MessageButtons::Ok, MessageIcon::Warning);
}
