/*
 * Shows the progress of a test and the points at stake in a small tool window beside the question.
 * InformationWindowService makes the window when it is first needed and passes the engine's calls
 * on to it. Load places and registers the window, the first show or activation lays out its
 * controls, and Unload stores the position for the next Load. In between, the close box or a
 * double click on the title band only parks it behind a status bar tool, from which reopen()
 * brings it back. The keyboard is handed back to the question after showing.
 */
#include "InformationWindowFrm.h"

#include "DrawingBox.h"
#include "QuestionFrm.h"

#include "Platform/CommandBar.h"
#include "Platform/Units.h"
#include "core/DrawingHelpers.h"
#include "core/MainWindowSurface.h"
#include "core/forms/WindowHelpers.h"
#include "core/forms/WindowRegistry.h"
#include "engine/services/QuestionWindow.h"
#include "question/InformationWindowPlacement.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QWindow>

namespace {

// The starting size in twips; at 15 twips to the pixel it is 216 x 132 pixels.
constexpr int DesignWidth = 3240;
constexpr int DesignHeight = 1980;

// Null when the main window, the band or the tool is absent; callers must check.
CommandTool *statusTool(const QString &name)
{
    MainWindowSurface *main = MainWindow();
    const CommandBand *band
        = main ? main->ActiveBar22().band(QStringLiteral("barStatus")) : nullptr;
    return band ? band->tool(name) : nullptr;
}

// Gives Load the left edge of the animation tool in twips. No value comes back when a link of the
// chain is missing or the tool has an empty rectangle, so that 0 is not mistaken for a real
// position.
std::optional<double> animationToolLeft()
{
    MainWindowSurface *main = MainWindow();
    const CommandBand *band = main ? main->ActiveBar21().band(QStringLiteral("barTest")) : nullptr;
    const CommandTool *tool = band ? band->tool(QStringLiteral("mnuAnimation")) : nullptr;
    const QRect twips = tool ? tool->geometryTwips() : QRect();
    if (twips.isEmpty())
        return std::nullopt;
    return double(twips.x());
}

} // namespace

InformationWindowFrm::InformationWindowFrm(QWidget *owner)
    : QWidget(owner,
              Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("InformationWindowFrm"));
    setWindowTitle(QStringLiteral("Test"));
    resize(twipsToPixels(DesignWidth), twipsToPixels(DesignHeight));

    fpTabPro1 = new QTabWidget(this);
    fpTabPro1->setObjectName(QStringLiteral("fpTabPro1"));
    // Tabs at the bottom leave the top edge free for the title band laid over it.
    fpTabPro1->setTabPosition(QTabWidget::South);
    auto *progress = new QWidget;
    auto *points = new QWidget;
    fpTabPro1->addTab(progress, QStringLiteral("Informazioni"));
    fpTabPro1->addTab(points, QStringLiteral("Punteggio"));

    fpSpread1 = new QTableWidget(0, 2, progress);
    fpSpread1->setObjectName(QStringLiteral("fpSpread1"));
    fpSpread1->horizontalHeader()->hide();
    fpSpread1->verticalHeader()->hide();
    fpSpread1->setShowGrid(false);
    fpSpread1->setFrameShape(QFrame::NoFrame);
    // The table is for reading only: with no editing, selection or focus it cannot take the
    // keyboard from the question.
    fpSpread1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    fpSpread1->setSelectionMode(QAbstractItemView::NoSelection);
    fpSpread1->setFocusPolicy(Qt::NoFocus);
    fpSpread1->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Fixed);
    fpSpread1->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    fpSpread1->setWordWrap(false);
    fpSpread1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    const std::array<const char16_t *, 3> captions {u"In caso di risposta esatta:",
                                                    u"In caso di risposta errata:",
                                                    u"In caso di risposta nulla:"};
    for (int i = 0; i < 3; ++i) {
        Label1[i] = new QLabel(QString::fromUtf16(captions[i]), points);
        Label1[i]->setObjectName(QStringLiteral("Label1(%1)").arg(i));
        Label2[i] = new QLabel(points);
        Label2[i]->setObjectName(QStringLiteral("Label2(%1)").arg(i));
        Label2[i]->setAlignment(Qt::AlignCenter);
        Label2[i]->setTextFormat(Qt::PlainText);
    }
    // The pages' contents lie below the title band, which stands over the tab control's top.
    const int bandRoom = twipsToPixels(255 + 45);
    auto *progressColumn = new QVBoxLayout(progress);
    progressColumn->setContentsMargins(2, bandRoom, 2, 2);
    progressColumn->addWidget(fpSpread1);
    auto *pointsGrid = new QGridLayout(points);
    pointsGrid->setContentsMargins(4, bandRoom, 4, 2);
    for (int i = 0; i < 3; ++i) {
        pointsGrid->addWidget(Label1[i], i, 0);
        pointsGrid->addWidget(Label2[i], i, 1);
    }
    // An empty fourth row takes the spare height and keeps the three lines together at the top.
    pointsGrid->setRowStretch(3, 1);

    Picture1 = new DrawingBox(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setBackColour(palette().color(QPalette::Base));
    QFont band(QStringLiteral("Times New Roman"));
    band.setPointSizeF(12);
    band.setItalic(true);
    Picture1->setFont(band);
    for (int i = 0; i < 2; ++i) {
        Line1[i] = new QFrame(this);
        Line1[i]->setObjectName(QStringLiteral("Line1(%1)").arg(i));
        // Without this a plain child frame would not paint the palette colour that makes it a
        // visible line.
        Line1[i]->setAutoFillBackground(true);
        QPalette p = Line1[i]->palette();
        p.setColor(QPalette::Window, i == 0 ? QColor(128, 128, 128) : QColor(Qt::white));
        Line1[i]->setPalette(p);
    }

    // Connected after the pages are added: the first addTab already emits currentChanged, at a
    // time when Picture1 does not exist yet. ArrangeControls calls onPageShown itself to make up
    // for it.
    connect(fpTabPro1, &QTabWidget::currentChanged, this, &InformationWindowFrm::onPageShown);
    connect(Picture1, &DrawingBox::mousePressed, this, &InformationWindowFrm::onBandPress);
    connect(Picture1, &DrawingBox::mouseMoved, this, &InformationWindowFrm::onBandMove);
    connect(Picture1, &DrawingBox::mouseReleased, this, [this] { m_manualMove = false; });
    connect(Picture1, &DrawingBox::doubleClicked, this, &InformationWindowFrm::park);
}

InformationWindowFrm::~InformationWindowFrm() = default;

// Repeated calls do nothing, so a window the user has moved is not put back to its stored place.
void InformationWindowFrm::Load()
{
    if (m_loaded)
        return;
    const QPoint twips = InformationWindowLoadPosition(
        InfoWindowLeft, InfoWindowTop, animationToolLeft(), pixelsToTwips(frameGeometry().width()));
    move(twipsToPixels(twips.x()), twipsToPixels(twips.y()));
    AppWindows().add(this);
    m_loaded = true;
}

// Stores the position and gives the window up. The flag stops a second call and also tells
// closeEvent to let a close through instead of parking the window.
void InformationWindowFrm::Unload()
{
    if (m_unloading)
        return;
    m_unloading = true;
    // Only a window that Load has placed has a position worth keeping; it is read before the
    // window is hidden or unloaded.
    if (m_loaded) {
        InfoWindowLeft = qint32(roundHalfEven(pos().x() * twipsPerPixel()));
        InfoWindowTop = qint32(roundHalfEven(pos().y() * twipsPerPixel()));
    }
    m_loaded = false;
    if (AppWindows().isLoaded(this)) {
        AppWindows().unload(this);
    } else {
        // A window the registry does not know is removed here. deleteLater waits for the event
        // loop, so a handler of this window that is still running can finish.
        hide();
        deleteLater();
    }
}

// Works in twips from the current size and converts at the end. The tab control leaves 30 twips
// free on every side, and the band lies another 30 inside it.
void InformationWindowFrm::ArrangeControls()
{
    const int innerWidth = pixelsToTwips(width());
    const int innerHeight = pixelsToTwips(height());
    const QRect tab(30, 30, innerWidth - 60, innerHeight - 60);
    fpTabPro1->setGeometry(twipsToPixels(tab.x()), twipsToPixels(tab.y()),
                           twipsToPixels(tab.width()), twipsToPixels(tab.height()));
    // The band and its lines lie over the tab control's top, inside it.
    const QRect band(tab.x() + 30, tab.y() + 30, tab.width() - 60, 255);
    Picture1->setGeometry(twipsToPixels(band.x()), twipsToPixels(band.y()),
                          twipsToPixels(band.width()), twipsToPixels(band.height()));
    const int lineLeft = tab.x() + 30;
    const int lineRight = tab.x() + tab.width() - 30;
    // The band starts at 60 and is 255 high, so the grey line stands at 315 and the white one at
    // 330 twips. The constructor's bandRoom of 300 below the tab control's top at 30 also ends at
    // 330; change these numbers together.
    const int lineTop = band.y() + band.height();
    for (int i = 0; i < 2; ++i) {
        Line1[i]->setGeometry(twipsToPixels(lineLeft), twipsToPixels(lineTop + 15 * i),
                              twipsToPixels(lineRight - lineLeft), 1);
        // The lines and the band are siblings of the tab control and must be raised to be seen
        // over it.
        Line1[i]->raise();
    }
    Picture1->raise();

    // From here on resizeEvent repeats the layout; earlier resizes are left to the first show.
    m_arranged = true;
    onPageShown(fpTabPro1->currentIndex());
}

void InformationWindowFrm::onPageShown(int page)
{
    // The tab control reports -1 when no page is current.
    if (page < 0)
        return;
    const QString title = InformationPageTitle(page);
    Picture1->image();
    DrawTitleBand(Picture1->image(), title, Picture1->font(), palette().color(QPalette::Button));
    // The title was painted straight into the kept image, which does not repaint the box by
    // itself.
    Picture1->update();
    setWindowTitle(title);
}

void InformationWindowFrm::onBandPress(QMouseEvent *event)
{
    m_manualMove = false;
    // The distance from the frame's corner to the pointer, which stays fixed during the drag.
    // Pressed at (520, 340) with the frame at (500, 330) it is (20, 10); a pointer at (600, 400)
    // then puts the frame at (580, 390).
    m_dragOffset = event->globalPosition().toPoint() - frameGeometry().topLeft();
}

void InformationWindowFrm::onBandMove(QMouseEvent *event)
{
    // An exact comparison: with a second button held as well, the window does not move.
    if (event->buttons() != Qt::LeftButton)
        return;
    if (m_manualMove) {
        move(event->globalPosition().toPoint() - m_dragOffset);
        return;
    }
    // The window manager moves the window as if its caption were dragged; where it cannot
    // (no window manager), the window follows the pointer itself.
    if (QWindow *handle = windowHandle(); handle && handle->startSystemMove())
        return;
    // Remembered until the release or the next press, so that the system is not asked again at
    // each mouse move.
    m_manualMove = true;
    move(event->globalPosition().toPoint() - m_dragOffset);
}

void InformationWindowFrm::setStatusToolVisible(bool visible)
{
    if (CommandTool *tool = statusTool(QStringLiteral("InformationWindow"))) {
        tool->setVisible(visible);
        // The bar has to be laid out again for the tool to gain or give up its room.
        tool->band()->bar()->RecalcLayout();
    }
}

// Hides the window without unloading it, leaving the status tool as the way back. A window already
// hidden is left alone, so the animation does not run twice.
void InformationWindowFrm::park()
{
    if (!isVisible())
        return;
    setStatusToolVisible(true);
    hide();
    AnimateInfoWindow(this, false);
}

// The steps of park() in reverse: the animation runs before the window shows, and the status tool
// goes last.
void InformationWindowFrm::reopen()
{
    Load();
    AnimateInfoWindow(this, true);
    show();
    setStatusToolVisible(false);
}

void InformationWindowFrm::closeEvent(QCloseEvent *event)
{
    // While unloading or quitting the close must succeed; parking would keep the window alive.
    if (m_unloading || Quitting) {
        event->accept();
        return;
    }
    // The close box parks the window: it stays loaded and hidden.
    park();
    event->ignore();
}

void InformationWindowFrm::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const QSize twips(pixelsToTwips(width()), pixelsToTwips(height()));
    const QSize capped = CapInformationWindowSize(twips);
    if (capped != twips) {
        // The corrected size arrives as a resize event of its own, which does the layout;
        // arranging here would be for a size about to be dropped.
        resize(twipsToPixels(capped.width()), twipsToPixels(capped.height()));
        return;
    }
    if (m_arranged)
        ArrangeControls();
}

void InformationWindowFrm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_arranged)
        ArrangeControls();
}

void InformationWindowFrm::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // This event comes on losing activation too, hence the question whether the window is active
    // now.
    if (event->type() != QEvent::ActivationChange || !isActiveWindow() || m_activated)
        return;
    // Only the first activation: the controls stand, and the question keeps the keyboard.
    m_activated = true;
    if (!m_arranged)
        ArrangeControls();
    focusQuestionWindow(false);
}

// Does nothing without a loaded question. The top window is activated first, since a focus set in
// an inactive window takes effect only once that window is active; the answer box comes last so
// that it can take the focus from the question.
void InformationWindowFrm::focusQuestionWindow(bool answerBox)
{
    QuestionFrm *question = QuestionFrm::instance();
    if (!question || question->isUnloaded())
        return;
    if (QWidget *top = question->window())
        top->activateWindow();
    question->setFocus(Qt::OtherFocusReason);
    if (answerBox && AppEngineServices().window)
        AppEngineServices().window->focusAnswerBox();
}

void InformationWindowFrm::setProgressRows(const QList<QPair<QString, QString>> &rows)
{
    // Held back until the table is filled, so that it repaints once and not for each cell.
    fpSpread1->setUpdatesEnabled(false);
    fpSpread1->setRowCount(int(rows.size()));
    int widest = 0;
    const QFontMetrics metrics(fpSpread1->font());
    for (int r = 0; r < rows.size(); ++r) {
        auto *name = new QTableWidgetItem(rows.at(r).first);
        auto *value = new QTableWidgetItem(rows.at(r).second);
        value->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        fpSpread1->setItem(r, 0, name);
        fpSpread1->setItem(r, 1, value);
        widest = qMax(widest, metrics.horizontalAdvance(rows.at(r).first));
    }
    // The cell's own text margins come on top of the room the names need.
    const int cellMargins = 2 * (fpSpread1->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1);
    // With a widest name of 120 pixels, 45 twips as 3 pixels and a focus margin of 2, the column
    // gets 120 + 3 + 2 * (2 + 1) = 129 pixels. The second column stretches over the rest.
    fpSpread1->setColumnWidth(0, widest + twipsToPixels(45) + cellMargins);
    fpSpread1->setUpdatesEnabled(true);
}

void InformationWindowFrm::setTabVisible(int tab, bool visible)
{
    if (tab >= 0 && tab < fpTabPro1->count())
        fpTabPro1->setTabVisible(tab, visible);
}

// The texts come in the order of the captions: right, wrong, no answer. The third is set even when
// its line is hidden.
void InformationWindowFrm::setPoints(const std::array<QString, 3> &points, bool nullLineVisible)
{
    for (int i = 0; i < 3; ++i)
        Label2[i]->setText(points[std::size_t(i)]);
    Label1[2]->setVisible(nullLineVisible);
    Label2[2]->setVisible(nullLineVisible);
}

void InformationWindowFrm::showBesideQuestion(bool focusAnswerBox)
{
    Load();
    show();
    // After show(), which may activate this window and so draw the keyboard away from the
    // question.
    focusQuestionWindow(focusAnswerBox);
}

InformationWindowService::InformationWindowService(QWidget *owner)
    : m_owner(owner)
{ }

InformationWindowService::~InformationWindowService()
{
    unload();
}

InformationWindowFrm *InformationWindowService::window() const
{
    return m_window.data();
}

// Makes and loads the window on first use but does not show it, so rows and points can be filled
// in beforehand. A parked window is found again and stays parked.
InformationWindowFrm *InformationWindowService::ensureLoaded()
{
    if (!m_window) {
        m_window = new InformationWindowFrm(m_owner);
        m_window->Load();
    }
    return m_window.data();
}

bool InformationWindowService::Loaded() const
{
    return m_window && m_window->Loaded();
}

// Unlike park(), this neither brings up the status tool nor runs the animation.
void InformationWindowService::hide()
{
    if (Loaded() && m_window->isVisible())
        m_window->hide();
}

void InformationWindowService::unload()
{
    if (m_window)
        m_window->Unload();
    // Forgets the window at once, even if its deletion is still pending, so that the next
    // ensureLoaded makes a new one.
    m_window.clear();
}

void InformationWindowService::setProgressRows(const QList<QPair<QString, QString>> &rows)
{
    ensureLoaded()->setProgressRows(rows);
}

void InformationWindowService::setTabVisible(int tab, bool visible)
{
    ensureLoaded()->setTabVisible(tab, visible);
}

void InformationWindowService::setPoints(const std::array<QString, 3> &points, bool nullLineVisible)
{
    ensureLoaded()->setPoints(points, nullLineVisible);
}

void InformationWindowService::showBesideQuestion(bool focusAnswerBox)
{
    ensureLoaded()->showBesideQuestion(focusAnswerBox);
}
