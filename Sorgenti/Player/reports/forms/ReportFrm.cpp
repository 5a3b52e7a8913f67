/*
 * Shows the outcome of a finished test in a modal window with three tabs and lets the respondent
 * save, export or print it. The constructor builds the controls and fills both grids once from the
 * model; the tool panels are stacked at the first show. Questionnaire and model are held by
 * reference, so both must outlive the window. Saving goes from the file dialog to the engine's
 * report writer, while export and print open shared popup menus. The pointer is set to normal on
 * show and to busy on close.
 */
#include "ReportFrm.h"

#include "reports/forms/AnswerTable.h"
#include "reports/forms/ResultFormParts.h"

#include "Platform/MessageService.h"
#include "Platform/Pointer.h"
#include "Platform/Units.h"
#include "Platform/forms/ThemePictures.h"
#include "core/CommonDialogs.h"
#include "core/DrawingHelpers.h"
#include "core/Files.h"
#include "core/HelpContents.h"
#include "core/Questionnaire.h"
#include "core/StatusBar.h"
#include "core/forms/SharedPopupMenus.h"
#include "core/forms/WindowHelpers.h"
#include "engine/services/EngineServices.h"
#include "engine/services/ReportWriters.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>

namespace {

// The tab strip's height; the pages' controls stand this much higher than in the tab control.
constexpr int tabStripTwips = 360;

// Plain text keeps Qt from reading markup into a caption. The label wraps within the size its
// caller gives it, so a longer text needs a taller place.
QLabel *plainLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    UseSmallFont(label);
    return label;
}

// Left and top are in twips. The 240 twips of the label's sides are 16 pixels at 96 dpi (240 * 96
// / 1440), the size of the picture.
QLabel *smallIcon(QWidget *parent, const QString &name, int left, int top)
{
    auto *icon = new QLabel(parent);
    icon->setPixmap(ThemePicture(name).pixmap(16, 16));
    PlaceTwips(icon, left, top, 240, 240);
    return icon;
}

} // namespace

ReportFrm::ReportFrm(const Questionnaire &questionnaire, const ReportModel &model, QWidget *parent)
    : QDialog(parent,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                  | Qt::MSWindowsFixedSizeDialogHint)
    , m_questionnaire(questionnaire)
    , m_model(model)
{
    setObjectName(QStringLiteral("ReportFrm"));
    setWindowTitle(QStringLiteral("Rapporto..."));
    setModal(true);
    // The tabs and the buttons end at 8055 twips: the window keeps as much room right of them
    // as left of the side picture (120 twips).
    setFixedSize(twipsToPixels(8055 + 120), twipsToPixels(4335));

    Picture3 = MakeSidePicture(this, 2295, 3495);

    fpTabPro1 = new QTabWidget(this);
    fpTabPro1->setObjectName(QStringLiteral("fpTabPro1"));
    PlaceTwips(fpTabPro1, 2520, 120, 5535, 3495);
    // The pages are made without a parent; addTab() puts them into the tab widget, which then owns
    // them. Their order fixes the indices used elsewhere: 0 the information, 1 the answers, 2 the
    // tools.
    auto *report = new QWidget;
    auto *details = new QWidget;
    auto *tools = new QWidget;
    fpTabPro1->addTab(report, QStringLiteral("&Rapporto"));
    fpTabPro1->addTab(details, QStringLiteral("&Dettagli"));
    fpTabPro1->addTab(tools, QStringLiteral("Str&umenti"));

    smallIcon(report, QStringLiteral("dialog-information"), 120, 480 - tabStripTwips);
    Label1[0] = plainLabel(
        QStringLiteral(
            "Il questionario è terminato: di seguito sono visualizzate alcune informazioni:"),
        report);
    PlaceTwips(Label1[0], 480, 480 - tabStripTwips, 4920, 495);
    fpSpread1 = new QTableWidget(0, 4, report);
    fpSpread1->setObjectName(QStringLiteral("fpSpread1"));
    // The design counts from the top of the tab control, the page from below the strip: 1080
    // becomes 720 twips here.
    PlaceTwips(fpSpread1, 240, 1080 - tabStripTwips, 5000, 2140);
    fpSpread1->horizontalHeader()->hide();
    fpSpread1->verticalHeader()->hide();
    fpSpread1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    fpSpread1->setSelectionMode(QAbstractItemView::NoSelection);
    fpSpread1->setWordWrap(false);
    // Column 3 holds the comment number of a row. It stays out of sight, and a click reads the
    // number from the model instead.
    fpSpread1->setColumnHidden(3, true);
    // Spacer rows can be one pixel high and the first column is only 100 twips wide, so the
    // headers' usual minimum size is lowered to 1.
    fpSpread1->verticalHeader()->setMinimumSectionSize(1);
    fpSpread1->horizontalHeader()->setMinimumSectionSize(1);
    fpSpread1->verticalHeader()->setDefaultSectionSize(twipsToPixels(255));

    smallIcon(details, QStringLiteral("dialog-information"), 120, 480 - tabStripTwips);
    Label1[8] = plainLabel(QString(), details);
    Label1[8]->setObjectName(QStringLiteral("Label1_8"));
    PlaceTwips(Label1[8], 480, 480 - tabStripTwips, 4920, 615);
    fpSpread2 = new AnswerTable(details);
    PlaceTwips(fpSpread2, 240, 1080 - tabStripTwips, 5000, 2140);

    // The three buttons start without a parent; makePanel() moves each into its panel.
    Command2 = new QPushButton(QStringLiteral("&Salva..."));
    Command2->setObjectName(QStringLiteral("Command2"));
    CSCmdBtn2 = new QToolButton;
    CSCmdBtn2->setObjectName(QStringLiteral("CSCmdBtn2"));
    CSCmdBtn2->setText(QStringLiteral("&Esporta"));
    CSCmdBtn2->setIcon(ThemePicture(QStringLiteral("document-save-as")));
    CSCmdBtn1 = new QToolButton;
    CSCmdBtn1->setObjectName(QStringLiteral("CSCmdBtn1"));
    CSCmdBtn1->setText(QStringLiteral("S&tampa"));
    CSCmdBtn1->setIcon(ThemePicture(QStringLiteral("document-print")));
    for (QToolButton *button : {CSCmdBtn1, CSCmdBtn2}) {
        // A click on a checkable button raises toggled(true), which opens the menu;
        // popupReportMenu() then lets the button up again, ready for the next click.
        button->setCheckable(true);
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setIconSize(QSize(12, 12));
    }
    // The place in Picture1 is also the index into ReportPanelsAllowed: 0 save, 1 export, 2 print.
    // Changing the order here means changing it there too.
    Picture1[0] = makePanel(0, QStringLiteral("Salva"), Command2,
                            QStringLiteral("Premi questo pulsante per salvare il rapporto in un "
                                           "file di Quorilo (*.rpt)."));
    Picture1[1] = makePanel(1, QStringLiteral("Esporta"), CSCmdBtn2,
                            QStringLiteral("Premi questo pulsante per esportare il rapporto in un "
                                           "file in formato testo (*.txt) o html (*.htm)."));
    Picture1[2] = makePanel(2, QStringLiteral("Stampa"), CSCmdBtn1,
                            QStringLiteral("Premi questo pulsante per visualizzare a video o "
                                           "stampare su carta il rapporto."));
    for (QFrame *panel : Picture1)
        panel->setParent(tools);

    Picture5 = new ResultLegend(this);
    PlaceTwips(Picture5, 2520, 3900, 2535, 255);

    Command1 = new QPushButton(QStringLiteral("&Chiudi"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    PlaceTwips(Command1, 5280, 3840, 1335, 375);
    Command1->setDefault(true);
    Command3 = new QPushButton(QStringLiteral("&?"), this);
    Command3->setObjectName(QStringLiteral("Command3"));
    PlaceTwips(Command3, 6720, 3840, 1335, 375);
    Command3->setAutoDefault(false);
    // With auto-default on, a focused button would take over from Command1 as the one that Enter
    // presses.
    Command2->setAutoDefault(false);

    connect(Command1, &QPushButton::clicked, this, &QDialog::reject);
    connect(Command3, &QPushButton::clicked, this, [] { ShowHelpContents(); });
    connect(Command2, &QPushButton::clicked, this, &ReportFrm::Command2_Click);
    connect(CSCmdBtn1, &QToolButton::toggled, this, [this](bool down) {
        if (down)
            popupReportMenu(CSCmdBtn1, true);
    });
    connect(CSCmdBtn2, &QToolButton::toggled, this, [this](bool down) {
        if (down)
            popupReportMenu(CSCmdBtn2, false);
    });
    connect(fpTabPro1, &QTabWidget::currentChanged, this, &ReportFrm::fpTabPro1_Click);
    connect(fpSpread1, &QTableWidget::cellClicked, this, &ReportFrm::fpSpread1_Click);

    // Load: centred, grids filled once from the model, the explanation, the status band reset.
    CenterForm(this);
    FillInfoGrid();
    // The answer tab appears in mode 2 only, though its grid is filled in any mode. Hiding a tab,
    // unlike removing it, keeps the indices of the others, so the tools stay on tab 2.
    fpTabPro1->setTabVisible(1, questionnaire.ReportSettings.ReportWindowMode == 2);
    fpSpread2->fill(model.answers);
    if (!fpSpread2->hasResultPictures())
        Picture5->hide();
    Label1[8]->setText(ReportExplanation(model.hasCheckedAnswers, model.answerFilter));
    AppStatusBar().Reset();
}

ReportFrm::~ReportFrm() = default;

// Builds one tool panel: a bold title with a rule beside it, and below them the button and its
// explanation. The panel becomes the button's parent. Rule and explanation both end at 5295 twips
// (840 + 4455, 1440 + 3855), the panel's width. The panel itself has no parent yet and gets its
// final place in LayoutOptionPanels().
QFrame *ReportFrm::makePanel(int index, const QString &title, QWidget *button, const QString &text)
{
    auto *panel = new QFrame;
    panel->setObjectName(QStringLiteral("Picture1_%1").arg(index));
    panel->resize(twipsToPixels(5295), twipsToPixels(855));
    auto *caption = new QLabel(title, panel);
    QFont bold = caption->font();
    bold.setBold(true);
    caption->setFont(bold);
    PlaceTwips(caption, 0, 0, 1200, 255);
    auto *line = new QFrame(panel);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    PlaceTwips(line, 840, 120, 4455, 30);
    button->setParent(panel);
    PlaceTwips(button, 240, 360, 1095, 345);
    auto *explanation = plainLabel(text, panel);
    PlaceTwips(explanation, 1440, 300, 3855, 555);
    return panel;
}

// Grid row r always shows infoRows[r], spacers included; fpSpread1_Click() relies on this to get
// from a clicked row to its comment. clearContents() removes items but not spans or row heights,
// which suffices for the one fill made by the constructor.
void ReportFrm::FillInfoGrid()
{
    const QColor headingColour = ColourFromValue(0x00FFFF00);
    fpSpread1->clearContents();
    fpSpread1->setRowCount(int(m_model.infoRows.size()));
    for (int r = 0; r < m_model.infoRows.size(); ++r) {
        const ReportInfoRow &row = m_model.infoRows.at(r);
        // One text for each of the four columns. A comment number of 0 means no comment and gives
        // an empty cell.
        const QString cells[]
            = {row.heading, row.label, row.value,
               row.commentNumber ? QString::number(row.commentNumber) : QString()};
        for (int c = 0; c < 4; ++c) {
            auto *item = new QTableWidgetItem(cells[c]);
            // Lines do not wrap and the columns are narrow, so the tool tip gives the text that a
            // cell may cut off.
            if (!cells[c].isEmpty())
                item->setToolTip(cells[c]);
            if (row.kind == ReportInfoRow::Kind::Heading) {
                item->setBackground(headingColour);
                if (c == 0) {
                    QFont bold = item->font();
                    bold.setBold(true);
                    item->setFont(bold);
                }
            }
            fpSpread1->setItem(r, c, item);
        }
        // A heading runs on over the empty cells to its right.
        if (row.kind == ReportInfoRow::Kind::Heading)
            fpSpread1->setSpan(r, 0, 1, 3);
        // The lower bound of one pixel keeps a very small spacer from rounding down to a row of no
        // height.
        if (row.kind == ReportInfoRow::Kind::Spacer)
            fpSpread1->setRowHeight(r, qMax(1, twipsToPixels(row.spacerHeight)));
    }
    fitInfoColumns();
}

// Shares a fixed 4710 twips among the three visible columns. The second fits the widest label plus
// 6 pixels and 45 twips, but takes at most 1700, and the third gets the rest. With a widest label
// of 1200 twips, padding included, the widths are 100, 1245 and 3365; at the limit they are 100,
// 1700 and 2910.
void ReportFrm::fitInfoColumns()
{
    const QFontMetrics metrics(fpSpread1->font());
    int widest = 0;
    for (const ReportInfoRow &row : m_model.infoRows)
        widest = qMax(widest, pixelsToTwips(metrics.horizontalAdvance(row.label) + 6));
    const int first = 100;
    const int second = qMin(widest + 45, 1700);
    fpSpread1->setColumnWidth(0, twipsToPixels(first));
    fpSpread1->setColumnWidth(1, twipsToPixels(second));
    fpSpread1->setColumnWidth(2, twipsToPixels(4725 - second - first - 15));
}

// Only an allowed panel moves y on, by its height of 855 twips and a gap of 105, so a forbidden
// one leaves no hole. With panels 0 and 2 allowed they get Top 480 and 1440, which is 120 and 1080
// on the page; panel 1 is hidden.
void ReportFrm::LayoutOptionPanels()
{
    int y = 480;
    bool any = false;
    for (std::size_t i = 0; i < Picture1.size(); ++i) {
        const bool allowed = m_questionnaire.ReportSettings.ReportPanelsAllowed[i] != 0;
        Picture1[i]->setVisible(allowed);
        // Top keeps the panel's place in twips of the tab control, as laid out.
        Picture1[i]->setProperty("Top", y);
        PlaceTwips(Picture1[i], 120, y - tabStripTwips, 5295, 855);
        if (allowed) {
            y += 960;
            any = true;
        }
    }
    fpTabPro1->setTabVisible(2, any);
    m_panelsLaidOut = true;
}

void ReportFrm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A window can get more than one show event, so the flag keeps the panels from being laid out
    // again.
    if (!m_panelsLaidOut)
        LayoutOptionPanels();
    setPointer(PointerShape::Normal);
}

void ReportFrm::done(int result)
{
    setPointer(PointerShape::Busy);
    QDialog::done(result);
}

void ReportFrm::fpTabPro1_Click(int tab)
{
    Picture5->setVisible(tab == 1 && m_model.hasCheckedAnswers);
}

// Comment numbers count from 1, so number 1 opens comments[0]. A row without a comment, or with a
// number beyond the list, does nothing.
void ReportFrm::fpSpread1_Click(int row, int /*column*/)
{
    const int number = m_model.infoRows.value(row).commentNumber;
    if (number < 1 || number > m_model.comments.size())
        return;
    NormalPointerScope normal;
    MsgBox(m_model.comments.at(number - 1).text, MessageButtons::Ok, MessageIcon::Information,
           ApplicationTitle());
}

// The pointer is made busy first, so each early return has to set it back to normal. An empty name
// from the dialog ends the save without a message.
void ReportFrm::Command2_Click()
{
    setPointer(PointerShape::Busy);
    const QString name = ShowFileDialog(
        this, QStringLiteral("Salva rapporto..."), QStringLiteral("rpt"), QString(),
        QStringLiteral("Rapporti di Quorilo (rpt)|*.rpt|Tutti i files (*.*)|*.*"), 1, 2054,
        QStringLiteral("Save"), QString());
    if (name.isEmpty()) {
        setPointer(PointerShape::Normal);
        return;
    }
    QApplication::processEvents();
    // A file already under that name has to be deleted before the writer runs; if that does not
    // succeed, nothing is saved.
    if (FileExists(name) && !DeleteFiles(name, true)) {
        setPointer(PointerShape::Normal);
        return;
    }
    ReportWriters *writers = AppEngineServices().writers;
    // Without a writer the path stays empty, just as when the writer returns none, and the success
    // message is left out. The message names the path that the writer returned, not the one chosen
    // in the dialog.
    const QString saved = writers ? writers->SaveReportArchive(name) : QString();
    setPointer(PointerShape::Normal);
    if (!saved.isEmpty())
        MsgBox(QStringLiteral("Il rapporto è stato salvato con successo nel percorso specificato "
                              "(%1).")
                   .arg(saved),
               MessageButtons::Ok, MessageIcon::Information);
}

void ReportFrm::popupReportMenu(QToolButton *button, bool print)
{
    if (SharedPopupMenus *menus = AppSharedPopupMenus()) {
        // The lower left corner of the button in screen coordinates, so that the menu is placed
        // just below it.
        const QPoint at = button->mapToGlobal(QPoint(0, button->height()));
        if (print)
            menus->popupReportPrintMenu(this, at);
        else
            menus->popupReportExportMenu(this, at);
    }
    // Released again; the toggle this raises finds the button up and does nothing.
    button->setChecked(false);
}
