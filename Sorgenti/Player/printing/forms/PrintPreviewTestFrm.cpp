/*
 * Shows the document VSPrinter1 in a modal window with a toolbar, a zoom box and a popup menu, and
 * carries a block's vertical rule over page breaks while the document is laid out. Toolbar clicks
 * and the menu's page items go through ExecutePreviewTool, zoom choices through ApplyZoomCombo;
 * both act on the document, whose signals bring the page label and buttons up to date. The page
 * handlers work on ReportRuleTop and ReportRuleLeft, shared with the report code. Closing only
 * hides the window, so its owner can still read it afterwards.
 */
#include "PrintPreviewTestFrm.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScreen>
#include <QWindow>

#include "Platform/CommandBar.h"
#include "Platform/MessageService.h"
#include "Platform/PageDocument.h"
#include "Platform/Pointer.h"
#include "Platform/Units.h"
#include "Platform/forms/CommandBarWidget.h"
#include "Platform/forms/PageView.h"
#include "Platform/forms/QtPrinterSystem.h"
#include "Platform/forms/WindowFrames.h"
#include "core/NumericValue.h"
#include "core/forms/WindowHelpers.h"
#include "printing/ReportRule.h"

namespace {

constexpr int DesignWidth = 8415; // twips
constexpr int DesignHeight = 5625;

// FirstPage to LastPage must stay 0 to 3: ExecutePreviewTool tests that range to refresh the page
// buttons. The commands themselves are told apart by name, not by these numbers.
enum ToolId {
    FirstPage = 0,
    PreviousPage = 1,
    NextPage = 2,
    LastPage = 3,
    Margins = 5,
    FullScreen = 6,
    Print = 7,
    Zoom = 9,
    PageLabel = 12,
    Close = 13,
    Zoom100 = 14,
};

// The first four entries must keep their places, because ApplyZoomCombo turns positions 0 to 3
// into fitting modes. The entries after them are read by their text, so a percent can be added
// there without other changes.
const QStringList &zoomItems()
{
    static const QStringList items = {
        QStringLiteral("Pagina intera"), QStringLiteral("Due pagine"), QStringLiteral("Miniature"),
        QStringLiteral("Larghezza"),     QStringLiteral("25 %"),       QStringLiteral("50 %"),
        QStringLiteral("75 %"),          QStringLiteral("100 %"),      QStringLiteral("125 %"),
        QStringLiteral("150 %"),         QStringLiteral("175 %"),      QStringLiteral("200 %"),
        QStringLiteral("250 %")};
    return items;
}

} // namespace

// The toolbar is built before the document's signals are connected and before updatePageTools
// runs, since these use its tools without checking that they exist.
PrintPreviewTestFrm::PrintPreviewTestFrm(QWidget *parent)
    : QDialog(parent,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                  | Qt::WindowCloseButtonHint)
{
    installQtPrinterSystemIfNone();
    setObjectName(QStringLiteral("PrintPreviewTestFrm"));
    setWindowTitle(QStringLiteral("Anteprima di stampa..."));
    setModal(true);

    VSPrinter1 = new PageDocument(this);
    VSPrinter1->setObjectName(QStringLiteral("VSPrinter1"));
    VSPrinter2 = new PageDocument(this);
    VSPrinter2->setObjectName(QStringLiteral("VSPrinter2"));

    buildToolbar();
    for (int i = 0; i < 2; ++i) {
        m_lines[i] = new QFrame(this);
        m_lines[i]->setObjectName(QStringLiteral("Line1_%1").arg(i));
        m_lines[i]->setFrameShape(QFrame::HLine);
        m_lines[i]->setAutoFillBackground(true);
        QPalette palette = m_lines[i]->palette();
        palette.setColor(QPalette::Window,
                         palette.color(i == 0 ? QPalette::Dark : QPalette::Light));
        m_lines[i]->setPalette(palette);
        m_lines[i]->setFrameShadow(QFrame::Plain);
    }
    m_view = new PageView(this);
    m_view->setObjectName(QStringLiteral("VSPrinter1View"));
    m_view->setDocument(VSPrinter1);
    // ShowPreviewMenu takes a screen position, so the view has to report the press in screen
    // coordinates.
    connect(m_view, &PageView::mousePressed, this,
            [this](Qt::MouseButton button, const QPoint &at) {
                if (button == Qt::RightButton)
                    ShowPreviewMenu(*this, at);
            });

    connect(VSPrinter1, &PageDocument::previewChanged, this, [this] {
        setPageLabel(VSPrinter1->previewPage(), VSPrinter1->pageCount());
        updatePageTools();
        ActiveBar21->RecalcLayout();
    });
    // A finished document is labelled from page 1, whatever page the preview stands on.
    connect(VSPrinter1, &PageDocument::documentFinished, this, [this] {
        setPageLabel(1, VSPrinter1->pageCount());
        updatePageTools();
    });
    connect(VSPrinter1, &PageDocument::pageFinished, this, &PrintPreviewTestFrm::onPageFinished);
    connect(VSPrinter1, &PageDocument::pageBegins, this, &PrintPreviewTestFrm::onPageBegins);

    // The proportions of the design, 85 % of the screen high; on a screen narrower than those
    // proportions (1280 x 1024) that is wider than the screen, and the window keeps to it.
    const QScreen *screen = this->screen();
    const int screenHeight = screen ? screen->geometry().height() : 768;
    const int height = int(roundHalfEven(0.85 * screenHeight));
    // The width comes from the unrounded height. On a screen 1024 pixels high, 870.4 gives a
    // height of 870, and 8415 * 870.4 / 5625 = 1302.1 gives a width of 1302.
    const int width = int(roundHalfEven(DesignWidth * (0.85 * screenHeight / DesignHeight)));
    // The size kept here is the one full screen returns to, until ExecutePreviewTool replaces it
    // with the size the window has when it is enlarged.
    m_normalSize = FitFormToScreen(this, QSize(width, height));
    updatePageTools();
}

// The busy pointer is left behind, as closeEvent and reject leave it; within this window,
// showEvent and finishTool turn it back to normal.
PrintPreviewTestFrm::~PrintPreviewTestFrm()
{
    setPointer(PointerShape::Busy);
}

void PrintPreviewTestFrm::buildToolbar()
{
    ActiveBar21 = new CommandBar(this);
    ActiveBar21->setObjectName(QStringLiteral("ActiveBar21"));
    CommandBand &band = ActiveBar21->addBand(QStringLiteral("barStandard"));
    // A null icon leaves the tool without one; the two buttons made that way get a caption
    // instead. Tips are read as UTF-8, names and icon names as Latin-1.
    const auto button = [&band](const char *name, int id, const char *tip, const char *icon) {
        CommandTool &tool = band.addTool(ToolKind::Button, QLatin1String(name), id);
        tool.setToolTip(QString::fromUtf8(tip));
        if (icon)
            tool.setIconName(QLatin1String(icon));
        return &tool;
    };
    button("mnuFirstPage", FirstPage, "Prima pagina", "go-first");
    button("mnuPreviousPage", PreviousPage, "Pagina precedente", "go-previous");
    button("mnuNextPage", NextPage, "Pagina successiva", "go-next");
    button("mnuLastPage", LastPage, "Ultima pagina", "go-last");
    band.addTool(ToolKind::Separator, QStringLiteral("sep1"));
    button("mnuMargins", Margins, "Margini", "format-justify-fill")->action()->setCheckable(true);
    button("mnuFullScreen", FullScreen, "Schermo intero", "view-fullscreen")
        ->action()
        ->setCheckable(true);
    button("mnuPrint", Print, "Stampa", "document-print");
    band.addTool(ToolKind::Separator, QStringLiteral("sep2"));
    button("mnuZoom100", Zoom100, "100 %", nullptr)->setCaption(QStringLiteral("100%"));

    CommandTool &zoom = band.addTool(ToolKind::Hosted, QStringLiteral("mnuZoom"), Zoom);
    zoom.setToolTip(QStringLiteral("Zoom"));
    m_zoomBox = new QComboBox(this);
    m_zoomBox->setObjectName(QStringLiteral("mnuZoom"));
    m_zoomBox->setEditable(true);
    m_zoomBox->setInsertPolicy(QComboBox::NoInsert);
    m_zoomBox->addItems(zoomItems());
    m_zoomBox->setEditText(QStringLiteral(" Pagina intera"));
    m_zoomBox->setMinimumContentsLength(12);
    // Typed text is taken as typed: the completion an editable box offers would turn "15" into
    // the list's "150 %" and "5" into "50 %" before Enter reads it.
    m_zoomBox->setCompleter(nullptr);
    m_zoomBox->setToolTip(QStringLiteral("Zoom"));
    // Key presses can arrive at the combo box or at its line edit, so eventFilter watches both.
    m_zoomBox->lineEdit()->installEventFilter(this);
    m_zoomBox->installEventFilter(this);
    // activated comes from the user's choice and not from setEditText, so ApplyZoomCombo can
    // rewrite the box without calling itself again.
    connect(m_zoomBox, &QComboBox::activated, this, [this](int index) {
        PreviewTool tool;
        tool.name = QStringLiteral("mnuZoom");
        tool.id = Zoom;
        tool.listIndex = index;
        tool.text = m_zoomBox->itemText(index);
        ApplyZoomCombo(tool);
    });
    zoom.setHosted(m_zoomBox);

    band.addTool(ToolKind::Separator, QStringLiteral("sep3"));
    button("mnuClose", Close, "Chiudi", nullptr)->setCaption(QStringLiteral(" &Chiudi "));
    CommandTool &label = band.addTool(ToolKind::Label, QStringLiteral("lblPage"), PageLabel);
    label.setToolTip(QStringLiteral("Pagina"));
    label.setCaption(QStringLiteral("Pagina x di xx"));

    // The click is reduced to the same PreviewTool that the popup menu sends, so both take one
    // path.
    connect(ActiveBar21, &CommandBar::toolClicked, this, [this](CommandTool *clicked) {
        PreviewTool tool;
        tool.name = clicked->name();
        tool.id = clicked->id();
        ExecutePreviewTool(tool);
    });

    m_toolbarWidget = new CommandBarWidget(ActiveBar21, this);
    m_toolbarWidget->setObjectName(QStringLiteral("ActiveBar21Widget"));
    m_toolbarWidget->setIconSize(22);
    m_toolbarWidget->setCaptionsShown(false);
    connect(m_toolbarWidget, &CommandBarWidget::bandResized, this,
            &PrintPreviewTestFrm::placeControls);
}

// Answers null when the band or the tool is missing. The name is the one given in buildToolbar; a
// tool renamed there must be renamed in the lookups too.
CommandTool *PrintPreviewTestFrm::tool(const QString &name) const
{
    CommandBand *band = ActiveBar21->band(QStringLiteral("barStandard"));
    return band ? band->tool(name) : nullptr;
}

QString PrintPreviewTestFrm::pageLabelText() const
{
    CommandTool *label = tool(QStringLiteral("lblPage"));
    return label ? label->caption() : QString();
}

void PrintPreviewTestFrm::setPageLabel(int page, int count)
{
    if (CommandTool *label = tool(QStringLiteral("lblPage")))
        label->setCaption(QStringLiteral("Pagina %1 di %2").arg(page).arg(count));
}

// Page 2 of 5 enables the four buttons and puts 3 in the tip of the next button; page 5 of 5
// leaves only the first two enabled. An empty document, with a count of 0, disables the next and
// last buttons.
void PrintPreviewTestFrm::updatePageTools()
{
    const int page = VSPrinter1->previewPage();
    const int count = VSPrinter1->pageCount();
    tool(QStringLiteral("mnuFirstPage"))->setEnabled(page > 1);
    tool(QStringLiteral("mnuPreviousPage"))->setEnabled(page > 1);
    tool(QStringLiteral("mnuNextPage"))->setEnabled(page < count);
    tool(QStringLiteral("mnuLastPage"))->setEnabled(page < count);
    if (CommandTool *next = tool(QStringLiteral("mnuNextPage")))
        next->setToolTip(page < count ? QStringLiteral("Pagina successiva (%1)").arg(page + 1)
                                      : QStringLiteral("Pagina successiva"));
}

// Works in twips and converts at the end. Where a pixel is 15 twips, a toolbar of 40 pixels is 600
// twips: the lines lie at 615 and 630, and the view starts at 645, that is at pixel 43. A low
// toolbar still leaves the view at 480.
void PrintPreviewTestFrm::placeControls()
{
    const int toolbarHeight = m_toolbarWidget->sizeHint().height();
    m_toolbarWidget->setGeometry(0, 0, width(), toolbarHeight);
    const int toolbarTwips = pixelsToTwips(toolbarHeight);
    m_lines[0]->setGeometry(0, twipsToPixels(toolbarTwips + 15), width(), 1);
    m_lines[1]->setGeometry(0, twipsToPixels(toolbarTwips + 30), width(), 1);
    const int innerWidth = pixelsToTwips(width());
    const int innerHeight = pixelsToTwips(height());
    const int top = std::max(480, toolbarTwips + 45);
    // The margin is 60 twips at the left, right and bottom. The lower limit of 1 keeps the size
    // positive when the window is smaller than its margins and toolbar.
    m_view->setGeometry(twipsToPixels(60), twipsToPixels(top),
                        std::max(1, twipsToPixels(innerWidth - 120)),
                        std::max(1, twipsToPixels(innerHeight - top - 60)));
}

void PrintPreviewTestFrm::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    placeControls();
}

// The window can also leave the maximised state without the toolbar button, which would then stay
// checked. Filling the work area by setGeometry is no window state, so that case is left to
// ExecutePreviewTool.
void PrintPreviewTestFrm::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) {
        CommandTool *full = tool(QStringLiteral("mnuFullScreen"));
        if (full && windowState() == Qt::WindowNoState)
            full->action()->setChecked(false);
    }
}

void PrintPreviewTestFrm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    placeControls();
    setPointer(PointerShape::Normal);
    // Focus goes to the pages rather than the zoom box, so the keyboard acts on the view from the
    // start.
    m_view->setFocus();
}

void PrintPreviewTestFrm::closeEvent(QCloseEvent *event)
{
    // The close box only hides the window: the caller reads it and deletes it.
    event->ignore();
    setPointer(PointerShape::Busy);
    hide();
}

// Escape in a QDialog ends up here. Since QDialog::reject is not called, no rejected() signal is
// sent and the window just hides, as with the close box.
void PrintPreviewTestFrm::reject()
{
    setPointer(PointerShape::Busy);
    hide();
}

// Sifts the keys of the zoom box. Enter applies the text and is consumed, so that it does not also
// reach the dialog. Of the printable characters only digits and the point pass; a typed "%" is
// swallowed, so ApplyZoomCombo must accept a bare "150".
bool PrintPreviewTestFrm::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == m_zoomBox || watched == m_zoomBox->lineEdit())
        && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            PreviewTool tool;
            tool.name = QStringLiteral("mnuZoom");
            tool.id = Zoom;
            // Position -1 marks typed text: it keeps ApplyZoomCombo from taking the entry for a
            // fitting mode.
            tool.listIndex = -1;
            tool.text = m_zoomBox->currentText();
            ApplyZoomCombo(tool);
            return true;
        }
        if (key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Escape)
            return false;
        // Only typed characters are sifted: the editing keys (arrows, Home, Delete) and the
        // shortcuts (select all, copy, paste, undo) keep working in the box.
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            return false;
        const QString text = key->text();
        // Keys without text, such as the arrows, and control characters, such as that of Delete,
        // go on to the box.
        if (text.isEmpty() || !text.at(0).isPrint())
            return false;
        const QChar c = text.at(0);
        if (c.isDigit() || c == u'.')
            return false;
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

int PrintPreviewTestFrm::currentZoom() const
{
    // In a fitting mode the zoom is the one the pages are drawn at.
    return VSPrinter1->zoomMode() == 0 ? VSPrinter1->zoom() : m_view->effectiveZoom();
}

// Common end of a command that leaves the window open: the toolbar is laid out for changed
// captions, the keyboard returns to the pages and the busy pointer set at the start is taken back.
// A path that skips it must see to the pointer itself.
void PrintPreviewTestFrm::finishTool()
{
    ActiveBar21->RecalcLayout();
    m_view->setFocus();
    setPointer(PointerShape::Normal);
}

// Runs a command by its name, from the toolbar or the popup menu. An unknown name changes nothing
// in the document and still passes through finishTool, which takes the busy pointer back.
void PrintPreviewTestFrm::ExecutePreviewTool(const PreviewTool &tool)
{
    setPointer(PointerShape::Busy);
    const QString &name = tool.name;
    const auto showPageLabel = [this] {
        setPageLabel(VSPrinter1->previewPage(), VSPrinter1->pageCount());
    };
    if (name == u"mnuFirstPage") {
        VSPrinter1->setPreviewPage(1);
        showPageLabel();
    } else if (name == u"mnuPreviousPage") {
        if (VSPrinter1->previewPage() > 1)
            VSPrinter1->setPreviewPage(VSPrinter1->previewPage() - 1);
        showPageLabel();
    } else if (name == u"mnuNextPage") {
        if (VSPrinter1->previewPage() < VSPrinter1->pageCount())
            VSPrinter1->setPreviewPage(VSPrinter1->previewPage() + 1);
        showPageLabel();
    } else if (name == u"mnuLastPage") {
        VSPrinter1->setPreviewPage(VSPrinter1->pageCount());
        showPageLabel();
    } else if (name == u"mnuMargins") {
        // The new state is taken from the document and not from the button, so a click that has
        // already toggled the checkable action does not matter.
        const bool on = !VSPrinter1->previewMargins();
        // The parameter hides the method of the same name, hence this->.
        this->tool(QStringLiteral("mnuMargins"))->action()->setChecked(on);
        VSPrinter1->setPreviewMargins(on);
    } else if (name == u"mnuFullScreen") {
        // True when the window is to be enlarged: it is neither maximised nor already filling the
        // work area by its own geometry. The button is checked to match.
        const bool normal = !(windowState() & Qt::WindowMaximized) && !m_fillingScreen;
        this->tool(QStringLiteral("mnuFullScreen"))->action()->setChecked(normal);
        if (normal) {
            m_normalSize = size(); // as kept inside the screen once framed
            // A fixed size, such as the one set on the way back, would hold the window at its old
            // dimensions, so the limits are lifted first.
            setMinimumSize(0, 0);
            setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
            if (windowManagerMaximises(this) || !screen()) {
                showMaximized();
            } else {
                // A frame without a maximise button that the window manager will not maximise:
                // the window fills the work area itself.
                m_normalPlace = pos();
                m_fillingScreen = true;
                // setGeometry places the area inside the frame, so the frame is taken off first:
                // with a title bar of 30 pixels and a work area starting at 0, the contents start
                // at 30 and the bar stays visible.
                const QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
                setGeometry(screen()->availableGeometry().marginsRemoved(frame));
            }
        } else if (m_fillingScreen) {
            // No window state was changed on this path, so size and place are put back by hand;
            // showNormal serves only the maximised case below.
            m_fillingScreen = false;
            setFixedSize(m_normalSize);
            move(m_normalPlace);
        } else {
            showNormal();
            setFixedSize(m_normalSize);
        }
    } else if (name == u"mnuPrint") {
        // The flag tells this ending apart from a plain close, as both merely hide the window.
        // Pending events are handled so that the window is gone before the method returns;
        // finishTool is skipped, so the pointer stays busy.
        m_showPrintWindow = true;
        hide();
        QApplication::processEvents();
        return;
    } else if (name == u"mnuZoom100") {
        // The mode is tested too: a whole page that happens to be drawn at 100 % must still change
        // to the fixed zoom, or it would follow the window's size again.
        if (currentZoom() != 100 || VSPrinter1->zoomMode() != 0) {
            m_zoomBox->setEditText(QStringLiteral("100 %"));
            VSPrinter1->setZoom(100);
        }
    } else if (name == u"mnuClose") {
        hide();
        return;
    }
    // The popup menu's page items leave id at its default of 0, which lies in this range, so they
    // refresh the page buttons as well.
    if (tool.id >= 0 && tool.id <= 3)
        updatePageTools();
    finishTool();
}

// Takes a fitting mode by list position or a percent by text. True means that the zoom asked for
// is in force, even if it was so already; false means a refused percent or a tool that is not the
// zoom box.
bool PrintPreviewTestFrm::ApplyZoomCombo(const PreviewTool &tool)
{
    if (tool.name != u"mnuZoom") {
        finishTool();
        return false;
    }
    setPointer(PointerShape::Busy);
    // In the order of the first four entries of zoomItems.
    static const int modes[] = {PageDocument::ZoomWholePage, PageDocument::ZoomTwoPages,
                                PageDocument::ZoomThumbnails, PageDocument::ZoomPageWidth};
    if (tool.listIndex >= 0 && tool.listIndex <= 3) {
        VSPrinter1->setZoomMode(modes[tool.listIndex]);
        finishTool();
        return true;
    }
    const QString &text = tool.text;
    // More than three characters are accepted only with a "%": "1000" and "12.5" are refused
    // unread, while "150" and "150 %" go on.
    bool refused = text.size() > 3 && !text.contains(u'%');
    std::int64_t value = 0;
    if (!refused) {
        bool inRange = true;
        value = LeadingWholeValue(text, &inRange);
        // The box shows the number as read before its range is checked. For "300 %" it keeps 300
        // selected while the message is up, then returns to the zoom in force.
        m_zoomBox->setEditText(QStringLiteral("%1 %").arg(value));
        m_zoomBox->lineEdit()->selectAll();
        refused = !inRange || value < 10 || value > 250;
    }
    if (refused) {
        // The message waits for the user, so the busy pointer has to go first.
        setPointer(PointerShape::Normal);
        MsgBox(QStringLiteral("Il valore di zoom deve essere compreso tra 10% e 250%."),
               MessageButtons::Ok, MessageIcon::Information);
        m_zoomBox->setEditText(QStringLiteral("%1 %").arg(currentZoom()));
        return false;
    }
    if (value != currentZoom() || VSPrinter1->zoomMode() != 0) {
        VSPrinter1->setZoom(int(value));
        finishTool();
        return true;
    }
    // The zoom is already in force, so nothing is redrawn and the focus stays where it is.
    setPointer(PointerShape::Normal);
    return true;
}

// Page 1 of 3 disables the first two page items and enables the other two. A zoom of 75 checks
// only the third percent; one of 90 matches none and checks the custom item. In a fitting mode the
// drawn zoom counts, so a whole page shown at 50 % checks "50 %".
PreviewMenuState PrintPreviewTestFrm::previewMenuState() const
{
    PreviewMenuState state;
    const int page = VSPrinter1->previewPage();
    const int count = VSPrinter1->pageCount();
    state.pageEnabled = {page > 1, page > 1, page < count, page < count};
    const int zoom = currentZoom();
    bool any = false;
    for (size_t i = 0; i < PreviewMenuPercents.size(); ++i) {
        state.percentChecked[i] = PreviewMenuPercents[i] == zoom;
        any = any || state.percentChecked[i];
    }
    state.customChecked = !any;
    return state;
}

// Changes the text only; the zoom must have been applied before. The toolbar is laid out again
// afterwards.
void PrintPreviewTestFrm::setZoomBoxText(const QString &text)
{
    m_zoomBox->setEditText(text);
    ActiveBar21->RecalcLayout();
}

void PrintPreviewTestFrm::copyShownPage()
{
    VSPrinter1->copyShownPage();
}

// The shown page is passed as both ends of the range, so just that page is printed.
void PrintPreviewTestFrm::printShownPage()
{
    const int page = VSPrinter1->previewPage();
    VSPrinter1->printDoc(false, page, page);
}

// A ReportRuleTop above 0 means that a block with a rule is still open at the page end. The pen
// colour and left margin are saved here and put back by onPageBegins; in between, black and a
// margin of 850 apply.
void PrintPreviewTestFrm::onPageFinished()
{
    if (ReportRuleTop <= 0)
        return;
    // The part of the block's rule on the page that ends inside the block, at the x of the rule
    // the block closes with.
    m_savedLineColor = VSPrinter1->penColor();
    // A ReportRuleLeft of 0 or less gives no position, so the left margin recorded on page 1
    // serves instead.
    const int x = ReportRuleLeft > 0 ? ReportRuleLeft : m_firstPageLeft;
    VSPrinter1->drawLine(x, ReportRuleTop, x, VSPrinter1->currentY());
    VSPrinter1->setPenColor(Qt::black);
    m_savedLeftMargin = VSPrinter1->marginLeft();
    VSPrinter1->setMarginLeft(850);
    m_ruleSaved = true;
}

void PrintPreviewTestFrm::onPageBegins()
{
    // A new document starts here. Clearing the flag keeps a colour and margin saved at the end of
    // an earlier document from being applied to this one.
    if (VSPrinter1->currentPage() == 1) {
        m_firstPageLeft = VSPrinter1->marginLeft();
        m_ruleSaved = false;
    }
    // Both conditions are needed: without an open block there is no rule to carry on, and without
    // a save the two fields hold nothing that belongs to this page break.
    if (ReportRuleTop <= 0 || !m_ruleSaved)
        return;
    VSPrinter1->setMarginLeft(m_savedLeftMargin);
    VSPrinter1->setPenColor(m_savedLineColor);
    // Cleared after use, so one save is put back once; the next page end inside the block saves
    // afresh.
    m_ruleSaved = false;
    // A block running over more pages continues its rule from the top of each new page.
    ReportRuleTop = VSPrinter1->marginTop();
}
