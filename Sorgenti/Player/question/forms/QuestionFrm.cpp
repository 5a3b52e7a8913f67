/*
 * Shows a questionnaire's questions one at a time in a single window, and serves the engine as its
 * window, clocks, header and display. Load places the window in the main window's workspace and
 * installs those services. ShowQuestion then raises a cover, rebuilds the answer controls, loads
 * the texts, lays out the upper band and the answer area, runs the messages and objects, and takes
 * the cover away with the clock started. Geometry is kept in twips and turned into pixels on the
 * way to the widgets. Unload gives back the services, menus and toolbars and leaves the deletion
 * to the event loop.
 */
#include "QuestionFrm.h"

#include "ButtonPictures.h"
#include "CoverGuard.h"
#include "DrawingBox.h"
#include "IconsFrm.h"
#include "InformationWindowFrm.h"
#include "MainStatusTools.h"
#include "TwipsGeometry.h"

#include "Platform/CommandBar.h"
#include "Platform/MessageService.h"
#include "Platform/Pointer.h"
#include "Platform/Units.h"
#include "Platform/forms/AnimatedPicture.h"
#include "Platform/forms/PictureButton.h"
#include "Platform/forms/PictureScroller.h"
#include "Platform/forms/RichTextControl.h"
#include "core/CommandIds.h"
#include "core/DrawingHelpers.h"
#include "core/Files.h"
#include "core/MainWindowSurface.h"
#include "core/NumericValue.h"
#include "core/Questionnaire.h"
#include "core/ShellHelpers.h"
#include "core/StatusBar.h"
#include "core/TextControlHelpers.h"
#include "core/forms/WindowHelpers.h"
#include "core/forms/WindowRegistry.h"
#include "engine/EndOfTest.h"
#include "engine/HotspotAreas.h"
#include "engine/ProgressInfo.h"
#include "engine/QuestionHeader.h"
#include "engine/QuestionMessages.h"
#include "engine/ReportOutputs.h"
#include "engine/RunControl.h"
#include "engine/RunState.h"
#include "engine/TestClocks.h"
#include "engine/TestToolbar.h"
#include "engine/TextNumber.h"
#include "engine/services/ObjectWindows.h"
#include "question/InformationWindowPlacement.h"
#include "question/QuestionFrameLayout.h"
#include "question/QuestionLayout.h"
#include "question/QuestionShowing.h"
#include "question/QuestionTexts.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

#include <utility>

namespace {

// The window in use, or null. Unload clears it while the window still waits for its deletion, so
// Load can make a new one in the meantime.
QuestionFrm *g_instance = nullptr;

// In twips, as are the two button sizes below.
constexpr int StripHeight = 420;
constexpr int ButtonWidth = 1410;
constexpr int ButtonHeight = 330;
constexpr int ComboWidth = 1935; // twips, a matching item's target list

// A button's state 1 is released and 0 is pressed; showButtonLook picks the colour and the picture
// from it.
const QColor ReleasedColour(192, 192, 192);
const QColor PressedColour(0, 255, 255);
const QColor StripColour(224, 255, 255); // light cyan

QMainWindow *mainFrame()
{
    MainWindowSurface *main = MainWindow();
    return main ? qobject_cast<QMainWindow *>(main->eventTarget()) : nullptr;
}

CommandBand *toolbarBand(const QString &name)
{
    MainWindowSurface *main = MainWindow();
    return main ? main->ActiveBar21().band(name) : nullptr;
}

AnimatedPicture *mainAnimation()
{
    QMainWindow *main = mainFrame();
    return main ? main->findChild<AnimatedPicture *>(QStringLiteral("AniGIF1")) : nullptr;
}

// Both flags are needed, since a tool can be marked visible in a band that is hidden.
bool animationToolVisible(const QString &band)
{
    const CommandBand *b = toolbarBand(band);
    const CommandTool *tool = b ? b->tool(QStringLiteral("mnuAnimation")) : nullptr;
    return b && b->isVisible() && tool && tool->isVisible();
}

// The window that shows an object kind with a toggling button; empty for the others.
QString objectWindowName(int kind)
{
    switch (kind) {
    case 0:
        return QStringLiteral("ObjectWindow1Frm");
    // Kinds 1 and 2 share one window class, so a lookup by this name needs the button index as
    // well to find the right window. Kinds 6 to 8 get no name, as their buttons do not stay
    // pressed and never have to close anything.
    case 1:
    case 2:
        return QStringLiteral("ObjectWindow2Frm");
    case 3:
        return QStringLiteral("ObjectWindow4Frm");
    case 4:
        return QStringLiteral("ObjectWindow5Frm");
    case 5:
        return QStringLiteral("ObjectWindow6Frm");
    default:
        return {};
    }
}

// Accepts exactly six digits 0 to 9, the form of an object button's tag: three for the object's
// index and three for its kind. "002004" is object 2 of kind 4. The check comes before any toInt,
// so signs and blanks are refused.
bool isSixDigits(const QString &tag)
{
    if (tag.size() != 6)
        return false;
    for (const QChar c : tag) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

// Gives a pointer into the questionnaire's own data, or null when the current position stands for
// no question. Take it afresh for each action rather than keeping it.
const QuestionRecord *currentQuestion()
{
    const Questionnaire &qn = AppQuestionnaire().data();
    const int q = AppRunState().questionAt(AppRunState().CurrentPosition);
    return qn.Questions.contains(q) ? &qn.Questions[q] : nullptr;
}

} // namespace

QuestionFrm *QuestionFrm::instance()
{
    return g_instance;
}

QuestionFrm *QuestionFrm::Load()
{
    // A window whose Unload has run no longer counts, even if it has not been deleted yet.
    if (g_instance && !g_instance->m_unloaded)
        return g_instance;
    auto *window = new QuestionFrm;
    // Set before the steps below, so that instance() already finds the window while they run.
    g_instance = window;
    window->m_main = mainFrame();
    if (QMdiArea *workspace = window->m_main
            ? window->m_main->findChild<QMdiArea *>(QStringLiteral("workspace"))
            : nullptr) {
        // No control box, no minimise button: the test window is closed only with the program.
        window->m_frame = workspace->addSubWindow(window, Qt::SubWindow | Qt::FramelessWindowHint);
        window->m_frame->setObjectName(QStringLiteral("QuestionFrmFrame"));
        window->m_frame->setOption(QMdiSubWindow::RubberBandResize, false);
        // Tab goes straight to the window's controls: the frame, tabbed into, would pass the
        // keyboard on to the next of them itself, whatever stands over them. A click on the
        // window leaves the keyboard where it is, as a click on its holders does.
        window->m_frame->setFocusPolicy(Qt::NoFocus);
        // In the workspace the window fills the area; without a main window or workspace it opens
        // as a window of its own.
        window->m_frame->showMaximized();
    } else {
        window->show();
    }
    AppWindows().add(window);
    // The services go in once the window stands in its frame, since from then on the engine may
    // call it.
    window->installServices();
    window->installMenus();
    window->applyOptions();
    if (animationToolVisible(QStringLiteral("barTest")))
        if (AnimatedPicture *animation = mainAnimation())
            animation->Start();
    return window;
}

QuestionFrm::QuestionFrm()
{
    setObjectName(QStringLiteral("QuestionFrm"));
    setWindowTitle(QStringLiteral("QuestionFrm"));
    setFocusPolicy(Qt::StrongFocus);
    buildControls();
    setUpKeyboard();
    buildMenus();
    // Lets an object button come back up when its window is closed from the window's own side, by
    // Esc or the close box.
    connect(&AppWindows(), &WindowRegistry::windowUnloaded, this,
            &QuestionFrm::onObjectWindowUnloaded);
}

QuestionFrm::~QuestionFrm()
{
    // The controls going with the window give up the focus: nothing of it is to follow that.
    disconnect(m_focusWatch);
    // Returns at once if the window was unloaded before. Otherwise the engine services must be
    // given back here, or they would keep pointing at a deleted window.
    Unload();
    qDeleteAll(m_menus);
    if (g_instance == this)
        g_instance = nullptr;
}

void QuestionFrm::buildControls()
{
    // Both pictures of the nine object kinds, 0 to 8, are fetched once and then indexed by kind:
    // Image1 for a pressed button, Image2 for a released one. Code that indexes them bounds the
    // kind to 0 to 8 first.
    for (int kind = 0; kind < 9; ++kind) {
        Image1[std::size_t(kind)] = ObjectButtonPicture(kind, true);
        Image2[std::size_t(kind)] = ObjectButtonPicture(kind, false);
    }

    Picture1[0] = new QWidget(this);
    Picture1[0]->setObjectName(QStringLiteral("Picture1(0)"));
    Picture1[0]->setAutoFillBackground(true);
    QPalette face = Picture1[0]->palette();
    face.setColor(QPalette::Window, palette().color(QPalette::Button));
    Picture1[0]->setPalette(face);
    // The panel that carries the answers lies inside Picture1(0), which clips it. The panel may be
    // taller than that area, and scrolling moves it up behind the edge.
    Picture1[1] = new DrawingBox(Picture1[0]);
    Picture1[1]->setObjectName(QStringLiteral("Picture1(1)"));
    static_cast<DrawingBox *>(Picture1[1])->setBackColour(palette().color(QPalette::Button));
    Picture1[1]->setFocusPolicy(Qt::StrongFocus);

    VSViewPort1 = new QScrollArea(Picture1[1]);
    VSViewPort1->setObjectName(QStringLiteral("VSViewPort1"));
    VSViewPort1->setFrameShape(QFrame::NoFrame); // its frame is the bevel drawn on the panel
    VSViewPort1->setWidgetResizable(false);
    VSViewPort1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    VSViewPort1->hide();
    // Made without a parent, because setWidget below hands it to the scroll area, which then owns
    // it.
    Picture5 = new QLabel;
    Picture5->setObjectName(QStringLiteral("Picture5"));
    Picture5->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    VSViewPort1->setWidget(Picture5);
    // Marker 0 lasts as long as the window; layoutImageArea hides and reuses it and deletes just
    // the ones after it.
    auto *marker = new QLabel(Picture5);
    marker->setObjectName(QStringLiteral("Image3(0)"));
    marker->hide();
    Image3 << marker;

    VScroll1 = new QScrollBar(Qt::Vertical, this);
    VScroll1->setObjectName(QStringLiteral("VScroll1"));
    VScroll1->setFocusPolicy(Qt::NoFocus);
    VScroll1->hide();
    // Scrolls by moving the panel: a value of 600 puts its top 600 twips above the area's top,
    // with the left edge and the size unchanged. The bar's range is therefore in twips too.
    const auto scroll = [this](int value) {
        const QRect at = twipsGeometry(Picture1[1]);
        setTwipsGeometry(Picture1[1], QRect(at.x(), -value, at.width(), at.height()));
    };
    connect(VScroll1, &QScrollBar::valueChanged, this, scroll);
    connect(VScroll1, &QScrollBar::sliderMoved, this, scroll);
    // The filter passes the keyboard on to the panel should the bar ever receive it.
    VScroll1->installEventFilter(this);

    cpvPicScroll1 = new PictureScroller(this);
    cpvPicScroll1->setObjectName(QStringLiteral("cpvPicScroll1"));
    cpvPicScroll1->verticalScrollBar()->setFixedWidth(nearestPixel(15 * 15));
    cpvPicScroll1->hide();
    // The zoom stays between 100 and 200: a request at or past a limit is dropped before the
    // picture is touched.
    connect(cpvPicScroll1, &PictureScroller::zoomInRequested, this, [this] {
        if (cpvPicScroll1->zoom() >= 200)
            return;
        cpvPicScroll1->zoomIn();
        cpvPicScroll1->RePosition(5);
    });
    connect(cpvPicScroll1, &PictureScroller::zoomOutRequested, this, [this] {
        if (cpvPicScroll1->zoom() <= 100)
            return;
        cpvPicScroll1->zoomOut();
        cpvPicScroll1->RePosition(5);
    });

    Image4 = new QLabel(this);
    Image4->setObjectName(QStringLiteral("Image4"));
    Image4->setFrameShape(QFrame::Box);
    Image4->hide();
    // eventFilter watches for the double click that opens the icon's object.
    Image4->installEventFilter(this);

    QFont stripFont(QStringLiteral("Times New Roman"));
    stripFont.setPointSizeF(15.75);
    stripFont.setItalic(true);
    for (int i = 0; i < 2; ++i) {
        Picture2[i] = new DrawingBox(this);
        Picture2[i]->setObjectName(QStringLiteral("Picture2(%1)").arg(i));
        Picture2[i]->setBackColour(StripColour);
        Picture2[i]->setFont(stripFont);
        Picture2[i]->setFocusPolicy(Qt::StrongFocus);
        // The height given here is the strip's height from now on, since moveStrip changes the
        // place and the width and keeps the height.
        setTwipsGeometry(Picture2[i], QRect(0, 30, 9000, StripHeight));
        Picture2[i]->hide();
    }
    auto *button = new PictureButton(Picture2[1]);
    button->setObjectName(QStringLiteral("CSCmdBtn1(0)"));
    // Without this the button would take over the large italic font of the strip it stands in.
    button->setFont(QApplication::font()); // not the strip's title font
    // A click on an object button leaves the keyboard in the answer the respondent is typing.
    button->setFocusPolicy(Qt::NoFocus);
    button->hide();
    // A fixed 0 is enough here, because removeObjectButtons hides this button but keeps it at the
    // head of the list. Buttons added later look up their index when clicked.
    connect(button, &PictureButton::Click, this, [this] { onObjectButton(0); });
    CSCmdBtn1.append(button);

    TXTextControl1 = new RichTextControl(this);
    TXTextControl1->setObjectName(QStringLiteral("TXTextControl1"));
    TXTextControl1->SetEditable(false);
    TXTextControl1->SetScrollBars(RichTextControl::Vertical);
    TXTextControl1->hide();

    TXTextControl3 = new RichTextControl(Picture1[1]);
    TXTextControl3->setObjectName(QStringLiteral("TXTextControl3"));
    TXTextControl3->SetEditable(true);
    TXTextControl3->hide();

    TXTextControl5 = new RichTextControl(this);
    TXTextControl5->setObjectName(QStringLiteral("TXTextControl5"));
    TXTextControl5->hide();
    TXTextControl6 = new RichTextControl(this);
    TXTextControl6->setObjectName(QStringLiteral("TXTextControl6"));
    TXTextControl6->hide();
    connect(TXTextControl6, &RichTextControl::Error, this,
            [](int number, const QString &description, bool *suppress) {
                // 20077 and 321 are notices of the control, not errors of the text.
                if (number != 20077 && number != 321) {
                    NormalPointerScope normal;
                    MsgBox(description, MessageButtons::Ok, MessageIcon::Warning,
                           ApplicationTitle());
                }
                if (suppress)
                    *suppress = true;
            });

    // The cover is created last so that it lies over every control of the question. While it
    // stands, nothing under it takes the respondent's input, and it holds the keyboard itself.
    Picture4 = new QFrame(this);
    Picture4->setObjectName(QStringLiteral("Picture4"));
    Picture4->setAutoFillBackground(true);
    Picture4->setFrameShape(QFrame::NoFrame);
    Picture4->setFocusPolicy(Qt::ClickFocus);
    m_coverGuard = new CoverGuard(this, Picture4);
    Label1 = new QLabel(Picture4);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setTextFormat(Qt::PlainText);
    Label1->setAttribute(Qt::WA_TranslucentBackground);
    Label1->hide();
    // A caption that changes size is centred again from eventFilter.
    Label1->installEventFilter(this);

    Timer3 = new QTimer(this);
    Timer3->setObjectName(QStringLiteral("Timer3"));
    Timer3->setInterval(1000);
    // Timer3 is clock 0 and Timer4 clock 1. setTimerEnabled, timerEnabled and onTick use the same
    // numbers and must stay in step.
    connect(Timer3, &QTimer::timeout, this, [this] { onTick(0); });
    Timer4 = new QTimer(this);
    Timer4->setObjectName(QStringLiteral("Timer4"));
    Timer4->setInterval(1000);
    connect(Timer4, &QTimer::timeout, this, [this] { onTick(1); });
}

// Copies the whole set of services before it replaces any of them, so restoreServices can put back
// what stood there. The order matters: a copy taken later would hold pointers to this window.
void QuestionFrm::installServices()
{
    EngineServices &services = AppEngineServices();
    m_previous = services;
    if (!m_information)
        m_information = std::make_unique<InformationWindowService>(m_main.data());
    services.window = this;
    services.timers = this;
    services.header = this;
    services.display = this;
    services.information = m_information.get();
    // Status tools that are already installed are kept. m_statusTools stays null in that case, and
    // restoreServices then leaves that service alone.
    if (!services.statusTools) {
        m_statusTools = std::make_unique<MainStatusTools>(m_main.data());
        services.statusTools = m_statusTools.get();
    }
}

// Puts an earlier service back only where the entry still points at this window or at an object it
// owns. An entry that someone else has replaced since is left as it is, for instance by a newer
// question window.
void QuestionFrm::restoreServices()
{
    EngineServices &services = AppEngineServices();
    if (services.window == this)
        services.window = m_previous.window;
    if (services.timers == this)
        services.timers = m_previous.timers;
    if (services.header == this)
        services.header = m_previous.header;
    if (services.display == this)
        services.display = m_previous.display;
    if (m_information && services.information == m_information.get())
        services.information = m_previous.information;
    if (m_statusTools && services.statusTools == m_statusTools.get())
        services.statusTools = m_previous.statusTools;
}

// A clock other than 0 or 1 is ignored, and so is any call after Unload, which has stopped both
// timers for good. Starting a timer that already runs begins its second afresh.
void QuestionFrm::setTimerEnabled(int clock, bool enabled)
{
    QTimer *timer = clock == 0 ? Timer3 : clock == 1 ? Timer4 : nullptr;
    if (!timer || m_unloaded)
        return;
    if (enabled)
        timer->start();
    else
        timer->stop();
}

bool QuestionFrm::timerEnabled(int clock) const
{
    const QTimer *timer = clock == 0 ? Timer3 : clock == 1 ? Timer4 : nullptr;
    return timer && timer->isActive();
}

// Clock 0 is passed on as -1 and clock 1 as the current position. The position is read at each
// tick, so a timer that runs on across a change of question counts for the new one.
void QuestionFrm::onTick(int clock)
{
    RunState &run = AppRunState();
    TickTestTimer(AppQuestionnaire().data(), run, AppEngineServices(),
                  clock == 0 ? -1 : run.CurrentPosition);
}

int QuestionFrm::scaleWidth() const
{
    return pixelsToTwips(width());
}

// A number that is neither 0 nor 1 gives 0 instead of reading past the two strips; the other strip
// methods refuse it in the same way.
int QuestionFrm::stripTop(int strip) const
{
    return strip == 0 || strip == 1 ? twipsGeometry(Picture2[std::size_t(strip)]).y() : 0;
}

int QuestionFrm::stripHeight(int strip) const
{
    return strip == 0 || strip == 1 ? twipsGeometry(Picture2[std::size_t(strip)]).height() : 0;
}

bool QuestionFrm::stripVisible(int strip) const
{
    // isHidden tells the strip's own setting. isVisible would also be false while the window or
    // the workspace is not on the screen, for example during loading.
    return (strip == 0 || strip == 1) && !Picture2[std::size_t(strip)]->isHidden();
}

void QuestionFrm::moveStrip(int strip, int left, int top, int width)
{
    if (strip != 0 && strip != 1)
        return;
    DrawingBox *box = Picture2[std::size_t(strip)];
    setTwipsGeometry(box, QRect(left, top, width, twipsGeometry(box).height()));
}

void QuestionFrm::setStripVisible(int strip, bool visible)
{
    if (strip == 0 || strip == 1)
        Picture2[std::size_t(strip)]->setVisible(visible);
}

// Draws into the strip's stored image and asks for a repaint, so the title is still there when the
// strip is painted again.
void QuestionFrm::drawTitleBand(int strip, const QString &title)
{
    if (strip != 0 && strip != 1)
        return;
    DrawingBox *box = Picture2[std::size_t(strip)];
    DrawTitleBand(box->image(), title, box->font(), palette().color(QPalette::Button));
    box->update();
}

void QuestionFrm::drawStripLine(int strip, const HeaderLine &line)
{
    if (strip == 0 || strip == 1)
        Picture2[std::size_t(strip)]->drawLine(line);
}

void QuestionFrm::drawWindowLine(const HeaderLine &line)
{
    // The drawing surface follows the window's size when the next line is drawn. What was drawn
    // before is copied to the top left corner, new room gets the window colour, and the size is
    // never below one pixel, as an image of size zero could not be painted on.
    if (m_surface.size() != size()) {
        QImage grown(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
        grown.fill(palette().color(QPalette::Window));
        QPainter p(&grown);
        p.drawImage(0, 0, m_surface);
        m_surface = grown;
    }
    drawHeaderLine(m_surface, line);
    update();
}

int QuestionFrm::buttonWidth() const
{
    // Before the first button has a width, the design width is reported, so the header can be
    // worked out ahead of any button.
    return twipsGeometry(CSCmdBtn1.first()).width() > 0 ? twipsGeometry(CSCmdBtn1.first()).width()
                                                        : ButtonWidth;
}

void QuestionFrm::placeObjectButton(int index, const HeaderButton &header)
{
    if (index < 0)
        return;
    // Fills the list up to the index asked for: with only button 0 present, index 3 makes buttons
    // 1, 2 and 3. Those in between stay hidden until they are placed themselves.
    while (CSCmdBtn1.size() <= index) {
        const int n = int(CSCmdBtn1.size());
        auto *button = new PictureButton(Picture2[1]);
        button->setObjectName(QStringLiteral("CSCmdBtn1(%1)").arg(n));
        button->setFont(QApplication::font());
        button->setFocusPolicy(Qt::NoFocus);
        // Captures the button and not its index. A button already taken off the list gives -1,
        // which onObjectButton refuses.
        connect(button, &PictureButton::Click, this,
                [this, button] { onObjectButton(int(CSCmdBtn1.indexOf(button))); });
        CSCmdBtn1.append(button);
    }
    PictureButton *button = CSCmdBtn1.at(index);
    // An unknown kind is bounded to the pictures there are: 12 uses picture 8. The tag still holds
    // the kind as given.
    const int kind = qBound(0, header.iconKind, 8);
    button->setCaption(header.caption);
    button->setProperty("Tag", header.tag);
    button->setState(1);
    button->setPicture(Image2[std::size_t(kind)]);
    button->setBackColour(ReleasedColour);
    setTwipsGeometry(button, QRect(header.left, header.top, ButtonWidth, ButtonHeight));
    button->show();
}

void QuestionFrm::removeObjectButtons()
{
    // Element 0 stays; the others go highest first, deleted once their handlers have returned.
    while (CSCmdBtn1.size() > 1) {
        // Off the list first and deleted later, because this can run while a click on that very
        // button is being handled.
        PictureButton *button = CSCmdBtn1.takeLast();
        button->hide();
        button->deleteLater();
    }
    CSCmdBtn1.first()->hide();
}

// Draws the button for its present state without changing it, so callers set the state first. The
// kind comes from the tag's last three digits: "001003" uses picture 3. A tag of another form uses
// picture 0.
void QuestionFrm::showButtonLook(PictureButton *button)
{
    const QString tag = button->property("Tag").toString();
    const int kind = isSixDigits(tag) ? qBound(0, tag.mid(3, 3).toInt(), 8) : 0;
    const bool pressed = button->state() == 0;
    button->setPicture(pressed ? Image1[std::size_t(kind)] : Image2[std::size_t(kind)]);
    button->setBackColour(pressed ? PressedColour : ReleasedColour);
}

// For kinds 0 to 5 the button works as a switch: pressed opens the object's window, released finds
// and unloads it. For kinds 6 to 8 it opens the object and comes straight back up. In both cases
// the look is drawn last, after calls that may have changed the state or removed the button.
void QuestionFrm::onObjectButton(int index)
{
    if (index < 0 || index >= CSCmdBtn1.size())
        return;
    BusyPointerScope busy;
    PictureButton *button = CSCmdBtn1.at(index);
    const QString tag = button->property("Tag").toString();
    const QuestionRecord *question = currentQuestion();
    // "002004" gives object 2 and kind 4; a tag of another form gives -1 for both and is turned
    // away below.
    const int objectIndex = isSixDigits(tag) ? tag.left(3).toInt() : -1;
    const int kind = isSixDigits(tag) ? tag.mid(3, 3).toInt() : -1;
    if (!question || !question->Objects.contains(objectIndex) || kind < 0) {
        // A tag that names no object of the question opens nothing; the button stays released.
        button->setState(1);
        showButtonLook(button);
        return;
    }
    const int questionIndex = AppRunState().questionAt(AppRunState().CurrentPosition);
    ObjectWindows *objects = AppEngineServices().objects;
    if (kind <= 5) {
        if (button->state() == 0) {
            if (objects)
                objects->ShowObjectWindow(question->Objects[objectIndex], questionIndex,
                                          objectIndex, index, false, false);
        } else {
            const QString name = objectWindowName(kind);
            for (QWidget *window : AppWindows().windows()) {
                // The name alone is not enough, since two buttons may have windows of the same
                // class open.
                if (window->objectName() == name
                    && window->property("ButtonIndex").toInt() == index) {
                    AppWindows().unload(window);
                    // Unloading changes the registry's windows, so the search stops there; one
                    // button has one window.
                    break;
                }
            }
        }
        // The opened window may have been closed meanwhile and released its button.
        if (CSCmdBtn1.value(index) == button)
            showButtonLook(button);
    } else if (kind <= 8) {
        if (objects)
            objects->ShowObjectWindow(question->Objects[objectIndex], questionIndex, objectIndex,
                                      index, false, false);
        // value gives null for an index that no longer exists, so a button removed or replaced
        // during the call is left alone.
        if (CSCmdBtn1.value(index) == button) {
            button->setState(1);
            showButtonLook(button);
        }
    }
}

// Called for any window leaving the registry, so windows that are not object windows are passed
// over by name. An index of -1 means the window was opened without a button, and a number past the
// list belongs to buttons already removed.
void QuestionFrm::onObjectWindowUnloaded(QObject *window)
{
    if (!window->objectName().startsWith(u"ObjectWindow"))
        return;
    bool ok = false;
    const int index = window->property("ButtonIndex").toInt(&ok);
    if (!ok || index < 0 || index >= CSCmdBtn1.size())
        return;
    PictureButton *button = CSCmdBtn1.at(index);
    button->setState(1);
    showButtonLook(button);
}

// Opens the object whose index layoutUpperBand stored in the icon's tag. The button index is -1,
// so that closing the window does not release an object button that had nothing to do with it.
void QuestionFrm::showObjectIcon()
{
    const QuestionRecord *question = currentQuestion();
    bool inRange = false;
    const double value = LeadingNumericValue(Image4->property("Tag").toString(), &inRange);
    const int objectIndex = int(value);
    if (!question || !inRange || !question->Objects.contains(objectIndex))
        return;
    if (ObjectWindows *objects = AppEngineServices().objects)
        objects->ShowObjectWindow(question->Objects[objectIndex],
                                  AppRunState().questionAt(AppRunState().CurrentPosition),
                                  objectIndex, -1, false, false);
}

bool QuestionFrm::coverVisible() const
{
    return !Picture4->isHidden();
}

// Saves the keyboard's place only on the step from hidden to shown. A second call with the cover
// already up would otherwise find the focus on the cover and lose the control remembered for
// focusAfterPause.
void QuestionFrm::setCoverVisible(bool visible)
{
    if (visible && Picture4->isHidden()) {
        // What had the keyboard gets it back when the cover goes; a control that held the mouse
        // (the hover over an answer) lets it go.
        QWidget *focus = QApplication::focusWidget();
        // A focus outside this window is not remembered, so it is not pulled in from another
        // window afterwards.
        m_focusBeforeCover = focus && isAncestorOf(focus) ? focus : nullptr;
        m_fieldBeforeCover = focus == TXTextControl1 ? TXTextControl1->KeyboardField() : 0;
        releaseAnswerCapture();
    }
    Picture4->setVisible(visible);
    // fitAnswerArea raises the scroll bar, so the cover has to be brought to the top again each
    // time.
    if (visible)
        Picture4->raise();
}

bool QuestionFrm::coverLabelVisible() const
{
    return !Label1->isHidden();
}

void QuestionFrm::setCoverLabelVisible(bool visible)
{
    Label1->setVisible(visible);
}

void QuestionFrm::setMenusEnabled(bool enabled)
{
    // The menu's own action too: a disabled title in the menu bar, and its items' shortcuts off.
    for (QMenu *menu : std::as_const(m_menus)) {
        menu->menuAction()->setEnabled(enabled);
        menu->setEnabled(enabled);
    }
}

// Gives the keyboard to the cover while it stands, so that no key reaches an answer under it.
// Otherwise the window takes it, and then the typed answer's box if the question has one on show.
void QuestionFrm::focusAnswerBox()
{
    if (m_unloaded)
        return;
    if (coverVisible()) {
        Picture4->setFocus(Qt::OtherFocusReason);
        return;
    }
    setFocus();
    if (TXTextControl3 && TXTextControl3->isVisible())
        TXTextControl3->setFocus();
}

void QuestionFrm::focusAfterPause()
{
    // While the cover stands, the control that had the keyboard is kept for the resume.
    QWidget *back = coverVisible() ? nullptr : std::exchange(m_focusBeforeCover, nullptr).data();
    // The remembered control may have been deleted, hidden or disabled during the pause; the usual
    // answer box then takes the keyboard. The exchange above has already emptied the memory, so it
    // serves one resume.
    if (!m_unloaded && back && back->isVisible() && back->isEnabled() && isAncestorOf(back)) {
        back->setFocus(Qt::OtherFocusReason);
        // On the question text, the keyboard is back on the gap it was on.
        if (back == TXTextControl1)
            TXTextControl1->SetKeyboardField(m_fieldBeforeCover);
    } else {
        focusAnswerBox();
    }
}

void QuestionFrm::setCoverCaption(const QString &caption)
{
    Label1->setText(caption);
    // The label must have its new size before it is centred, as centreLabel reads its width and
    // height.
    Label1->adjustSize();
    centreLabel();
}

// Works in twips and rounds to pixels at the end: a label of 100 pixels counts as 1500 twips at 15
// twips per pixel.
void QuestionFrm::centreLabel()
{
    const QRect cover = twipsGeometry(Picture4);
    const QPoint at
        = CentredLabelOrigin(cover.width(), cover.height(), Label1->width() * twipsPerPixel(),
                             Label1->height() * twipsPerPixel());
    Label1->move(nearestPixel(at.x()), nearestPixel(at.y()));
}

// Builds the question under the cover and uncovers it as the last step but one. When the
// question's time has already run out, nothing is rebuilt: the cover stays up with a caption. The
// step can also end early, when a window opened on the way has led to another question or to the
// end of the test.
void QuestionFrm::ShowQuestion(int position)
{
    // Runs as one engine step: a clock that runs out under one of the modal windows opened here
    // (section introduction, type instructions, the question's message, the objects' prompt and
    // the objects themselves) is carried out once the question stands.
    EngineStep step(AppEngineServices().runControl());
    // Each call takes a new number. If a modal window opened below leads to another ShowQuestion,
    // the outer call finds the number has moved on and stops.
    ++m_shownSerial;
    const int serial = m_shownSerial;
    const Questionnaire &qn = AppQuestionnaire().data();
    RunState &run = AppRunState();
    const int q = run.questionAt(position);
    if (!qn.Questions.contains(q))
        return;
    const QuestionRecord &question = qn.Questions[q];

    Label1->hide();
    m_focusBeforeCover = nullptr;
    releaseAnswerCapture();
    // The window holds the keyboard while the controls of the question left go, so that it
    // does not pass from one going control to the next, or out to the main window's tools.
    if (QWidget *focus = QApplication::focusWidget(); focus && isAncestorOf(focus))
        setFocus(Qt::OtherFocusReason);
    Picture4->show();
    Picture4->raise();
    // Painted at once and not at the next turn of the event loop, so the cover is on the screen
    // before the controls under it are torn down and rebuilt.
    Picture4->repaint();

    QuestionState *state = run.stateAt(position);
    const bool runOut = state && QuestionTimeRunOut(question, *state);
    if (state)
        state->Shown = -1;

    if (!runOut) {
        DeleteAnswerScratchFiles();
        // Per author's answer from 0, its display position from 1; empty when not shuffled.
        const QList<int> order = run.AnswerOrder.value(q).mid(1);
        EmptyTextControl(*TXTextControl1->document());
        // Must come before the texts are loaded, because the targets below point to the documents
        // of the answer controls made here.
        buildAnswerControls(question, position);
        if (FileExists(question.TextFile)) {
            QuestionTextTargets targets;
            targets.question = TXTextControl1->document();
            targets.scratch = &MainScratchTextControl();
            for (RichTextControl *answer : TXTextControl2)
                targets.answers << answer->document();
            const QStringList accepted = LoadQuestionTexts(question, order, targets);
            // The hover highlight gives each answer text back the colour it was loaded with.
            for (RichTextControl *answer : std::as_const(TXTextControl2))
                answer->setProperty("Tag", QString::number(answer->document()->BackColor()));
            if (state && question.QuestionType == QuestionType::OpenAnswer)
                state->AcceptedTexts = accepted;
        } else {
            NormalPointerScope normal;
            MsgBox(MissingTextFileMessage(question.TextFile), MessageButtons::Ok,
                   MessageIcon::Critical);
            if (state && question.QuestionType == QuestionType::OpenAnswer)
                state->AcceptedTexts.clear();
        }
        wireAnswerControls();
        // The upper band comes first: the answer area is placed from the question text's
        // rectangle, which this call sets.
        layoutUpperBand(question, q);
        layoutAnswerArea(question, order);
        setAnswerTabOrder(question);
    }
    // Also for a question whose time has run out, so that the toolbar fits the position shown.
    UpdateTestToolbar(position);
    if (!runOut) {
        DrawSectionHeader(qn, run, *this, position);
        // The three calls go in this order, before the objects, and may each hold the program in a
        // modal window.
        ShowSectionIntro(qn, run, AppEngineServices(), position);
        ShowTypeInstructions(qn, run, AppEngineServices(), position);
        ShowQuestionnaireMessage(qn, run, AppEngineServices(), position, 1);
        QuestionObjectHooks hooks;
        hooks.ask = [](const QString &text, bool okCancel) {
            NormalPointerScope normal;
            const MessageAnswer answer
                = MsgBox(text, okCancel ? MessageButtons::OkCancel : MessageButtons::YesNo,
                         MessageIcon::Question);
            return answer == MessageAnswer::Ok || answer == MessageAnswer::Yes;
        };
        // A window opened above may have ended the test or moved on: what follows belongs to
        // this question only while it is still the one being shown.
        hooks.stillShown = [this, serial] {
            return !m_unloaded && serial == m_shownSerial;
        };
        hooks.layoutHeader = [&] {
            LayoutQuestionHeader(qn, run, *this, position);
        };
        hooks.playSound = [](const QString &file) {
            PlayWaveSound(file, true);
        };
        // Returns without uncovering the window or starting a clock, as those now belong to the
        // question shown since, or to nobody if the window was unloaded.
        if (!ShowQuestionObjects(question, q, AppEngineServices().objects, hooks))
            return;
        // The window service is asked again here because the calls above may have unloaded this
        // window, which takes it out of the services.
        if (QuestionWindow *window = AppEngineServices().window)
            RestoreAnswer(qn, run, *window, position);
    }
    AppEngineServices().appStatusBar().Message(QStringLiteral("Seleziona la risposta..."));
    UpdateProgressInfo(qn, run, AppEngineServices(), position);
    if (runOut) {
        setCoverCaption(TimeRunOutCaption());
        Label1->show();
        // The question stays covered: the keyboard goes to the cover, off the controls under it.
        Picture4->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Reached only after the introductions and the question's message have been closed. The cover
    // goes before the keyboard is given out, since a control under the cover is not to receive it.
    StartTestTimer(qn, run, AppEngineServices(), position);
    Picture4->hide();
    takeKeyboard(question);
}

// Places the question text, its picture and its icon from the rectangles LayoutUpperBand works out
// from the window's width and the two strips' heights. The strips therefore need their heights
// before this runs. questionIndex must be a question that exists, as ShowQuestion has checked,
// because the record is written to.
void QuestionFrm::layoutUpperBand(const QuestionRecord &question, int questionIndex)
{
    UpperBandInput input;
    input.innerWidth = scaleWidth();
    input.sectionStripHeight = stripHeight(0);
    input.objectStripHeight = stripHeight(1);
    const UpperBand band = LayoutUpperBand(question, input);
    // A text height of 0 means the usual one, and the record keeps it from now on.
    QuestionRecord &stored = AppQuestionnaire().data().Questions[questionIndex];
    stored.TextHeight = qint16(band.storedTextHeight);
    setTwipsGeometry(TXTextControl1, band.textRect);
    TXTextControl1->setVisible(band.textVisible);
    // The window's drawing goes with the question it was made for, as the frames do: the header
    // draws its engraved lines again for this question, and a strip this one lacks would
    // otherwise leave its lines where it had stood.
    m_surface = QImage();
    m_windowBevels = band.bevels;
    update();

    // Both pictures are read through the layout's loader; a picture that fails is reported
    // and its control stays, empty, where the layout put it.
    const auto load = [this](const QString &path) -> std::optional<QSize> {
        if (!ImageMan1.setFileName(path)) {
            reportImageLoadFailure(path);
            return std::nullopt;
        }
        return PictureTwips(ImageMan1.pixelSize(), twipsPerPixel(), twipsPerPixel());
    };
    cpvPicScroll1->setVisible(band.pictureVisible);
    if (band.pictureVisible) {
        ImageMan1.setFileName(QString());
        // The previous question's picture is taken off before the load, which may stop at an error
        // message.
        cpvPicScroll1->setPicture(QImage());
        const std::optional<QSize> size = load(question.Objects[band.pictureObject].FileName);
        // Runs after a failed load too; size is then empty and FitQuestionPicture works from the
        // text's rectangle alone.
        cpvPicScroll1->setPicture(ImageMan1.picture());
        setTwipsGeometry(cpvPicScroll1, FitQuestionPicture(band.textRect, size));
        cpvPicScroll1->RePosition(5);
    }
    Image4->setVisible(band.iconVisible);
    if (band.iconVisible) {
        // showObjectIcon reads this index back when the icon is double-clicked.
        Image4->setProperty("Tag", QString::number(band.iconObject));
        ImageMan1.setFileName(QString());
        Image4->setPixmap(QPixmap());
        const std::optional<QSize> size = load(question.Objects[band.iconObject].FileName);
        const IconPicture icon = FitObjectIcon(band.iconRect, size);
        // The icon is placed after the load because its rectangle depends on the picture's size,
        // and so does whether the picture is stretched to it.
        setTwipsGeometry(Image4, icon.rect);
        Image4->setScaledContents(icon.stretched);
        Image4->setPixmap(QPixmap::fromImage(ImageMan1.picture()));
    }
}

// Makes the answer controls for the question's type. Choice, true/false and matching questions get
// a row per answer; an open question uses the one typed box that lasts as long as the window;
// other types get nothing here. Texts and final places come later, from LoadQuestionTexts and
// layoutAnswerArea.
void QuestionFrm::buildAnswerControls(const QuestionRecord &question, int position)
{
    // The controls of the previous question go; the list types get one mark part and one answer
    // text per answer, each mark with Tag "0" (clear).
    qDeleteAll(m_answerControls);
    m_answerControls.clear();
    Picture3.clear();
    Picture4a.clear();
    Picture4b.clear();
    Combo1.clear();
    TXTextControl2.clear();
    Image5.clear();
    const QuestionType type = question.QuestionType;
    TXTextControl3->hide();
    // The areas of the picture question shown last stay until the next one is parsed.
    if (type == QuestionType::ImageAreas)
        HotspotRegions() = ParseHotspotRegions(question.TypeData);
    if (type == QuestionType::OpenAnswer) {
        // The typed answer starts from the author's initial text, the caret after it.
        ClearTextControl(*TXTextControl3->document(), false);
        TXTextControl3->document()->SetText(question.InitialText);
        TXTextControl3->SetSelStart(-1);
        TXTextControl3->show();
        return;
    }
    if (type != QuestionType::MultipleChoice && type != QuestionType::TrueFalse
        && type != QuestionType::Matching)
        return;
    QWidget *panel = Picture1[1];
    // Makes a mark's label on the panel and enters it in m_answerControls, so it goes with the
    // next question. Without a picture the label gets a fixed square size, so that the row layout
    // still has something to measure.
    const auto markBox = [&](const QPixmap &picture, const QString &name) {
        auto *box = new QLabel(panel);
        box->setObjectName(name);
        box->setProperty("Tag", QStringLiteral("0"));
        box->setAlignment(Qt::AlignCenter);
        if (picture.isNull()) {
            setTwipsGeometry(box, QRect(0, 0, IconsFrm::EmptyBoxTwips, IconsFrm::EmptyBoxTwips));
        } else {
            box->setPixmap(picture);
            box->resize(picture.size());
        }
        box->show();
        m_answerControls << box;
        return box;
    };
    // The targets of a matching question stand in one text, separated by tabs. The combo puts an
    // empty item before them: "A\tB" gives items empty, A and B, so index 0 means no choice and
    // target n has index n counted from 1.
    const QStringList targets = question.TypeData.split(QLatin1Char('\t'));
    const int choiceSet = IconSetNumber(question.IconSpecs[0], IconsFrm::ChoiceSets);
    // The first specification is read both as a choice set and as a "true" set, the second as a
    // "false" set; the question's type decides which are used.
    const int trueSet = IconSetNumber(question.IconSpecs[0], IconsFrm::TrueFalseSets);
    const int falseSet = IconSetNumber(question.IconSpecs[1], IconsFrm::TrueFalseSets);
    // A negative answer count makes no rows.
    for (int i = 0; i < qMax(0, int(question.AnswerCount)); ++i) {
        if (type == QuestionType::MultipleChoice) {
            Picture3 << markBox(IconsFrm::Image2a(choiceSet),
                                QStringLiteral("Picture3(%1)").arg(i));
        } else if (type == QuestionType::TrueFalse) {
            Picture4a << markBox(IconsFrm::Image1a(trueSet),
                                 QStringLiteral("Picture4a(%1)").arg(i));
            Picture4b << markBox(IconsFrm::Image1c(falseSet),
                                 QStringLiteral("Picture4b(%1)").arg(i));
        } else {
            auto *combo = new QComboBox(panel);
            combo->setObjectName(QStringLiteral("Combo1(%1)").arg(i));
            combo->addItem(QString());
            combo->addItems(targets);
            combo->setCurrentIndex(0);
            // The list keeps its own width whatever its targets; its drop-down is widened to
            // them instead.
            setTwipsGeometry(combo,
                             QRect(0, 0, ComboWidth, pixelsToTwips(combo->sizeHint().height())));
            combo->show();
            Combo1 << combo;
            m_answerControls << combo;
        }
        auto *text = new RichTextControl(panel);
        // There is one text per answer whatever the type, so the size of TXTextControl2 serves
        // elsewhere as the number of rows.
        text->setObjectName(QStringLiteral("TXTextControl2(%1)").arg(i));
        text->SetEditable(false);
        text->show();
        TXTextControl2 << text;
        m_answerControls << text;
    }
    for (QComboBox *combo : std::as_const(Combo1))
        FitComboDropDownWidth(combo);
    if (type == QuestionType::TrueFalse && question.CaptionsOnButtons != 0) {
        if (QuestionWindow *window = AppEngineServices().window) {
            for (int i = 0; i < Picture4a.size(); ++i)
                DrawTrueFalseButtons(AppQuestionnaire().data(), AppRunState(), *window, i, 2,
                                     position);
        }
    }
    // Only choice questions show pictures in place of answer texts.
    if (type != QuestionType::MultipleChoice)
        return;
    const BoundedArray<MediaObject> &objects = question.Objects;
    // Uses the array's own bounds, so the loop does not depend on where its numbering starts.
    for (int k = objects.lower(); k <= objects.upper(); ++k) {
        const MediaObject &object = objects[k];
        // Takes kind 0 objects with a file and a placement of 7 or more; ThumbnailTarget later
        // turns the placement into an answer.
        if (object.ObjectKind != 0 || object.Placement < 7 || object.FileName.isEmpty())
            continue;
        auto *thumbnail = new QLabel(panel);
        thumbnail->setObjectName(QStringLiteral("Image5(%1)").arg(Image5.size()));
        thumbnail->setFrameShape(QFrame::Box);
        // Keeps the object's index, because the thumbnails are numbered without gaps: if objects 1
        // and 4 qualify, Image5(0) has tag 1 and Image5(1) tag 4.
        thumbnail->setProperty("Tag", QString::number(k));
        thumbnail->show();
        Image5 << thumbnail;
        m_answerControls << thumbnail;
    }
}

// Puts each thumbnail where the text of its answer stands and hides that text. It needs the texts
// already placed by layoutAnswerArea, as their rectangles limit the pictures. The shuffled order
// goes into ThumbnailTarget, so a picture follows its answer to the row it is shown in.
void QuestionFrm::layoutThumbnails(const QuestionRecord &question, const QList<int> &order)
{
    for (QLabel *thumbnail : std::as_const(Image5)) {
        const int k = thumbnail->property("Tag").toInt();
        const MediaObject &object = question.Objects[k];
        // A picture for an answer the question lacks has nowhere to stand.
        const std::optional<int> target
            = ThumbnailTarget(object.Placement, int(TXTextControl2.size()), order);
        if (!target) {
            thumbnail->hide();
            continue;
        }
        ImageMan1.setFileName(QString());
        thumbnail->setPixmap(QPixmap());
        RichTextControl *text = TXTextControl2.at(*target);
        const QRect textRect = twipsGeometry(text);
        QSize pictureTwips = textRect.size(); // a failed picture leaves an empty frame
        if (ImageMan1.setFileName(object.FileName))
            pictureTwips = PictureTwips(ImageMan1.pixelSize(), twipsPerPixel(), twipsPerPixel());
        else
            reportImageLoadFailure(object.FileName);
        const Thumbnail fit = FitThumbnail(textRect, pictureTwips);
        thumbnail->setScaledContents(fit.stretched);
        thumbnail->setPixmap(QPixmap::fromImage(ImageMan1.picture()));
        setTwipsGeometry(thumbnail, fit.rect);
        thumbnail->raise();
        // A hidden text is what tells layoutAnswerArea to give this row neither scroll bars nor a
        // bevel.
        text->hide();
    }
}

// Lays out the answers in one of three ways: rows for the list types, one box for a typed answer,
// or a viewport for a picture. Each way leaves the lower edge of its content in bottom, in twips
// from the panel's top. That edge goes to m_answerBottom, from which fitAnswerArea decides about
// the scroll bar now and at each later change of size.
void QuestionFrm::layoutAnswerArea(const QuestionRecord &question, const QList<int> &order)
{
    const QRect text = twipsGeometry(TXTextControl1);
    const QRect area = AnswerAreaRect(text, scaleWidth(), pixelsToTwips(height()));
    setTwipsGeometry(Picture1[0], area);
    Picture1[0]->show();
    // Negative means no finished layout, and fitAnswerArea then does nothing. A resize while an
    // error message is open below therefore does not act on the previous question's measure.
    m_answerBottom = -1;
    const int barWidth = pixelsToTwips(VScroll1->sizeHint().width());
    VSViewPort1->hide();
    auto *panel = static_cast<DrawingBox *>(Picture1[1]);
    int bottom = 0;
    QList<QRect> bevels;
    if (!TXTextControl2.isEmpty()) {
        ListRowsInput input;
        input.areaWidth = area.width();
        // The record stores one less than the number of columns: 0 is one column, 1 is two.
        input.columns = question.ColumnsMinusOne + 1;
        input.rowHeight = question.RowHeight;
        input.scrollBarWidth = barWidth;
        for (int i = 0; i < TXTextControl2.size(); ++i) {
            QList<QSize> marks;
            const auto sizeOf = [](QWidget *w) {
                return twipsGeometry(w).size();
            };
            // A row has one mark for choice and matching and two for true/false, true before
            // false. The loop that places them below must use the same order, since LayoutListRows
            // gives the rectangles back by position.
            if (!Picture3.isEmpty())
                marks << sizeOf(Picture3.at(i));
            else if (!Picture4a.isEmpty())
                marks << sizeOf(Picture4a.at(i)) << sizeOf(Picture4b.at(i));
            else
                marks << sizeOf(Combo1.at(i));
            input.marks << marks;
        }
        const ListRows rows = LayoutListRows(input);
        for (int i = 0; i < TXTextControl2.size(); ++i) {
            QList<QWidget *> marks;
            if (!Picture3.isEmpty())
                marks << Picture3.at(i);
            else if (!Picture4a.isEmpty())
                marks << Picture4a.at(i) << Picture4b.at(i);
            else
                marks << Combo1.at(i);
            for (int m = 0; m < marks.size(); ++m)
                setTwipsGeometry(marks.at(m), rows.marks.at(i).at(m));
            setTwipsGeometry(TXTextControl2.at(i), rows.texts.at(i));
        }
        // Goes before the next loop, which skips the texts hidden by a thumbnail.
        layoutThumbnails(question, order);
        for (RichTextControl *text : std::as_const(TXTextControl2)) {
            if (text->isHidden())
                continue;
            text->SetScrollBars(question.AnswerScrollBars ? RichTextControl::Vertical
                                                          : RichTextControl::NoScrollBars);
            if (question.AnswerBorders)
                bevels << twipsGeometry(text);
        }
        setTwipsGeometry(Picture1[1], QRect(0, 0, area.width(), rows.panelHeight));
        // The bar is measured against 30 twips less than the panel's height: a panel of 3030 twips
        // counts as 3000, so those last 30 alone do not bring up a bar.
        bottom = rows.panelHeight - 30;
    } else if (question.QuestionType == QuestionType::OpenAnswer) {
        setTwipsGeometry(Picture1[1], QRect(0, 0, area.width(), area.height()));
        const TypedBox box = LayoutTypedBox(area.size(), question.AnswerLines);
        setTwipsGeometry(TXTextControl3, box.rect);
        TXTextControl3->SetScrollBars(box.verticalScrollBar ? RichTextControl::Vertical
                                                            : RichTextControl::NoScrollBars);
        bevels << box.rect;
        bottom = box.rect.y() + box.rect.height();
    } else if (question.QuestionType == QuestionType::ImageAreas) {
        setTwipsGeometry(Picture1[1], QRect(QPoint(0, 0), area.size()));
        // Cleared before the bevel is drawn below, because bevels stay in the panel's image and
        // the previous question's would show through.
        panel->clear();
        const bool complete = layoutImageArea(question, area.size(), barWidth);
        panel->drawBevel(twipsGeometry(VSViewPort1));
        if (!complete) {
            // A failed marker picture ends the layout here; the picture needs no answer bar.
            VScroll1->hide();
            return;
        }
        const QRect viewport = twipsGeometry(VSViewPort1);
        bottom = viewport.y() + viewport.height();
    }
    // The picture question has already cleared its panel and drawn its bevel; clearing again would
    // wipe it out.
    if (question.QuestionType != QuestionType::ImageAreas)
        panel->clear();
    for (const QRect &bevel : bevels)
        panel->drawBevel(bevel);
    // The typed box and the picture's viewport fit the area as laid out, so they need the bar
    // only once the window has shrunk; a cloze question's panel holds nothing.
    m_answerBottom = bottom;
    fitAnswerArea(true);
}

// Fits the area and its scroll bar to the window without moving the answers on the panel. atLayout
// is true for a newly laid out question, which starts at the top, and false for a resize, which
// keeps the place scrolled to.
void QuestionFrm::fitAnswerArea(bool atLayout)
{
    if (m_answerBottom < 0)
        return;
    QRect area
        = AnswerAreaRect(twipsGeometry(TXTextControl1), scaleWidth(), pixelsToTwips(height()));
    // In a very low window the text may reach past the bottom edge, which would give the area a
    // negative height.
    area.setHeight(qMax(0, area.height()));
    setTwipsGeometry(Picture1[0], area);
    const int barWidth = pixelsToTwips(VScroll1->sizeHint().width());
    const AnswerScrollBar bar = LayoutAnswerScrollBar(scaleWidth(), area, m_answerBottom, barWidth);
    // Going back to 0 moves the panel down again through the bar's signal. Without it, answers
    // scrolled out of sight could not be reached once the bar has gone.
    if (atLayout || !bar.visible)
        VScroll1->setValue(0);
    if (bar.visible) {
        // A smaller range keeps the panel where it was, or at the new end.
        VScroll1->setRange(0, bar.maximum);
        // At least 1 for both steps, so that a click or the wheel still moves the panel when the
        // layout gives 0.
        VScroll1->setPageStep(qMax(1, bar.largeChange));
        VScroll1->setSingleStep(qMax(1, bar.smallChange));
        setTwipsGeometry(VScroll1, bar.rect);
        VScroll1->raise();
        // Never over the cover of a question being built or of a pause.
        if (!Picture4->isHidden())
            Picture4->raise();
    }
    VScroll1->setVisible(bar.visible);
}

// Says nothing when no file was named, as that is a missing setting and not a failed load. Other
// failures are shown with the loader's number and description, and the caller then goes on.
void QuestionFrm::reportImageLoadFailure(const QString &path)
{
    if (ImageMan1.errorNumber() == ImageLoader::NoFileNamed)
        return;
    NormalPointerScope normal;
    MsgBox(ImageLoadFailureMessage(path, ImageMan1.errorNumber(), ImageMan1.errorDescription()),
           MessageButtons::Ok, MessageIcon::Warning, ApplicationTitle());
}

// Gives the picture of a marker specification: a built-in one when it names no file, otherwise the
// file itself. False means that the load failed and the message has been shown; picture is then
// left as it was.
bool QuestionFrm::markerPicture(const QString &spec, QPixmap &picture)
{
    const MarkerSpec marker = ParseMarkerSpec(spec);
    if (marker.file.isEmpty()) {
        picture = IconsFrm::Image3a(marker.builtIn);
        return true;
    }
    // The author's path only gives the file's title: the file is the questionnaire's own, and a
    // path without a title names none.
    const QString path
        = MarkerPicturePath(marker.file, AppQuestionnaire().data().QuestionnairePath);
    // A loader of its own, because ImageMan1 still holds the question's picture, which
    // layoutImageArea goes on using by reference.
    ImageLoader reader;
    if (!reader.setFileName(path)) {
        NormalPointerScope normal;
        MsgBox(MarkerIconFailureMessage(reader.errorDescription()), MessageButtons::Ok,
               MessageIcon::Warning, ApplicationTitle());
        return false;
    }
    picture = QPixmap::fromImage(reader.picture());
    return true;
}

bool QuestionFrm::layoutImageArea(const QuestionRecord &question, QSize areaInner, int barWidth)
{
    // The picture's path is the text of the announced length after the four-digit length.
    const QString &data = question.TypeData;
    // "0007map.png" followed by more data gives length 7 and the path "map.png"; the rest is not
    // part of the path. A negative number counts as 0.
    const int length = qMax(0, textWholeNumber(data.left(4)));
    const QString path = data.mid(4, length);
    ImageMan1.setFileName(QString());
    Picture5->setPixmap(QPixmap());
    if (!ImageMan1.setFileName(path))
        reportImageLoadFailure(path);
    const QImage &image = ImageMan1.picture();
    // The cache key stays the same for the same image data, so a picture shown again is not
    // converted a second time. A null image resets the key to 0 and empties the stored pixmap.
    if (image.isNull() || image.cacheKey() != m_areaPictureKey) {
        m_areaPictureKey = image.isNull() ? 0 : image.cacheKey();
        m_areaPixmap = QPixmap::fromImage(image);
    }
    Picture5->setPixmap(m_areaPixmap);
    const QSize pictureTwips = image.isNull()
        ? QSize(0, 0)
        : PictureTwips(image.size(), twipsPerPixel(), twipsPerPixel());
    // Scrolled back first, since the picture is placed at 0,0 below and the viewport should show
    // its top left corner.
    VSViewPort1->horizontalScrollBar()->setValue(0);
    VSViewPort1->verticalScrollBar()->setValue(0);
    setTwipsGeometry(Picture5, QRect(QPoint(0, 0), pictureTwips));
    setTwipsGeometry(VSViewPort1, ImageViewportRect(areaInner, pictureTwips, barWidth));
    VSViewPort1->show();

    // The markers of the image question shown before go; element 0 stays, hidden.
    while (Image3.size() > 1)
        delete Image3.takeLast();
    Image3.first()->hide();
    QPixmap pointer;
    // Ends the layout before any marker is set up. The caller then hides the scroll bar and leaves
    // the area without a measure.
    if (!markerPicture(question.MarkerCursor, pointer))
        return false;
    // A specification without a picture gives the ordinary pointer back, which would otherwise
    // stay the one of the question before.
    if (pointer.isNull())
        Picture5->unsetCursor();
    else
        Picture5->setCursor(QCursor(pointer));
    if (question.MaxAnswers <= 0)
        return true;
    QPixmap icon;
    if (!markerPicture(question.MarkerIcon, icon))
        return false;
    // With no icon picture the markers still get the standard size, so their positions and sizes
    // can be worked with.
    const QSize iconPixels
        = icon.isNull() ? QSize(IconsFrm::PictureSize, IconsFrm::PictureSize) : icon.size();
    for (int i = 0; i < question.MaxAnswers; ++i) {
        // The first marker is the lasting one and the others are new: three allowed answers give
        // Image3(0) to Image3(2), all hidden until placeMarker shows them.
        QLabel *marker = i == 0 ? Image3.first() : new QLabel(Picture5);
        if (i > 0) {
            marker->setObjectName(QStringLiteral("Image3(%1)").arg(i));
            marker->hide();
            Image3 << marker;
        }
        marker->setPixmap(icon);
        marker->resize(iconPixels);
        // The exact place is kept in twips as a decimal number beside the widget's place in whole
        // pixels. markerPositions reads it from here, so rounding to pixels does not change where
        // a marker counts as standing.
        marker->setProperty("twipsLeft", 0.0);
        marker->setProperty("twipsTop", 0.0);
        marker->move(0, 0);
    }
    return true;
}

// Draws the caption into a copy of the box's picture and then puts that copy back on the label.
// box 0 is the "true" box and any other value the "false" one; an item without such a box is
// ignored.
void QuestionFrm::drawTrueFalseCaption(int item, int box, const QString &caption,
                                       const QString &toolTip)
{
    QLabel *mark = (box == 0 ? Picture4a : Picture4b).value(item);
    if (!mark)
        return;
    QPixmap picture = mark->pixmap();
    // A box without a picture gets a transparent one of its own size, as there must be something
    // to paint on.
    if (picture.isNull()) {
        picture = QPixmap(mark->size());
        picture.fill(Qt::transparent);
    }
    {
        // Placed by the layout's rule in twips (the free room halved with the fraction dropped),
        // the text's top at the origin.
        const QFontMetrics metrics(mark->font());
        const QSizeF box = picture.deviceIndependentSize();
        const QPoint origin
            = TrueFalseCaptionOrigin(box.width() * twipsPerPixel(), box.height() * twipsPerPixelY(),
                                     metrics.horizontalAdvance(caption) * twipsPerPixel(),
                                     metrics.height() * twipsPerPixelY());
        QPainter painter(&picture);
        painter.setFont(mark->font());
        painter.setPen(mark->palette().color(QPalette::WindowText));
        // Qt draws text from its baseline, so the font's ascent is added to the top edge: an
        // origin of 30 twips at 15 per pixel is pixel 2, and with an ascent of 11 the baseline is
        // at 13.
        painter.drawText(
            QPointF(double(roundHalfEven(origin.x() / twipsPerPixel())),
                    double(roundHalfEven(origin.y() / twipsPerPixelY())) + metrics.ascent()),
            caption);
    }
    mark->setPixmap(picture);
    mark->setToolTip(toolTip);
}

// Stores the exact twips for markerPositions and moves the label to the nearest pixel. A marker
// number the question does not have is ignored.
void QuestionFrm::placeMarker(int marker, double left, double top, bool visible)
{
    QLabel *image = Image3.value(marker);
    if (!image)
        return;
    image->setProperty("twipsLeft", left);
    image->setProperty("twipsTop", top);
    image->move(nearestPixel(left), nearestPixel(top));
    image->setVisible(visible);
}

QList<MarkerPosition> QuestionFrm::markerPositions() const
{
    QList<MarkerPosition> markers;
    for (const QLabel *image : Image3) {
        MarkerPosition marker;
        // Asks for the marker's own setting: isVisible would be false for all markers whenever the
        // window is not shown.
        marker.Visible = !image->isHidden();
        marker.Left = image->property("twipsLeft").toDouble();
        marker.Top = image->property("twipsTop").toDouble();
        marker.Width = pixelsToTwips(image->width());
        marker.Height = pixelsToTwips(image->height());
        markers << marker;
    }
    return markers;
}

void QuestionFrm::closeObjectWindows()
{
    // A copy of the list, because each unload takes a window out of the registry. The walk goes
    // from the last window to the first.
    const QList<QWidget *> windows = AppWindows().windows();
    for (auto it = windows.crbegin(); it != windows.crend(); ++it) {
        if ((*it)->objectName().left(12) == u"ObjectWindow")
            AppWindows().unload(*it);
    }
}

void QuestionFrm::hideInformationWindow()
{
    if (m_information)
        m_information->hide();
}

void QuestionFrm::reopenInformationWindow()
{
    // ensureLoaded makes the window if it is not there, so after Unload this must not run, or a
    // new information window would outlive the question window.
    if (m_information && !m_unloaded)
        m_information->ensureLoaded()->reopen();
}

void QuestionFrm::unloadQuestionWindow()
{
    Unload();
}

void QuestionFrm::Unload()
{
    // Once, whoever asks: the end of the test may unload the window from inside its own close
    // confirmation. The window itself goes once control is back in the event loop.
    if (m_unloaded)
        return;
    // Set before anything else, because the steps below hide and close windows, and the handlers
    // they set off check this flag.
    m_unloaded = true;
    Timer3->stop();
    Timer4->stop();

    if (MainWindowSurface *main = MainWindow()) {
        if (CommandBand *status = main->ActiveBar22().band(QStringLiteral("barStatus"))) {
            for (const char16_t *name : {u"InformationWindow", u"TimeSeparator", u"TimeSeparator2",
                                         u"QuestionnaireTime", u"QuestionTime", u"FillOcx2"}) {
                if (CommandTool *tool = status->tool(QString::fromUtf16(name)))
                    tool->setVisible(false);
            }
            main->ActiveBar22().RecalcLayout();
        }
    }
    AppEngineServices().appStatusBar().Reset();
    AppEngineServices().appStatusBar().Reset2();
    hide();
    if (m_frame)
        m_frame->hide();

    // Done while this window's services are still installed and its buttons still exist, since
    // closing an object window calls onObjectWindowUnloaded.
    if (m_information && m_information->Loaded())
        m_information->unload();
    closeObjectWindows();
    PlayWaveSound(QString(), true);

    if (MainWindowSurface *main = MainWindow()) {
        if (CommandBand *test = main->ActiveBar21().band(QStringLiteral("barTest")))
            test->setVisible(false);
        if (CommandBand *bandMain = main->ActiveBar21().band(QStringLiteral("barMain")))
            bandMain->setVisible(true);
        main->ActiveBar21().RecalcLayout();
    }
    // Asked after the swap above, because the tool counts as visible only when the band "barMain"
    // is shown.
    if (animationToolVisible(QStringLiteral("barMain")))
        if (AnimatedPicture *animation = mainAnimation()) {
            animation->Stop();
            animation->Reset();
        }

    restoreServices();
    restoreMenus();
    // A newer window may already have taken the place, and its entry must stay.
    if (g_instance == this)
        g_instance = nullptr;
    // Should the registry's unload lead back into this method, m_unloaded ends that call at the
    // top.
    if (AppWindows().isLoaded(this)) {
        AppWindows().unload(this);
    }
    // In the workspace the frame owns this window and deletes it along with itself; deleting both
    // would be once too many.
    if (m_frame)
        m_frame->deleteLater();
    else
        deleteLater();
}

// Answers whether the program may close, and does the ending work when it may. True comes at once
// for an unloaded window; otherwise the questionnaire must allow interruption and the respondent
// must say yes. The window itself is not unloaded here directly.
bool QuestionFrm::QueryUnload()
{
    if (m_unloaded)
        return true;
    // A second request while the message is still open is refused, so that two confirmations never
    // stand over each other. The guard below clears the flag on each way out.
    if (m_inQueryUnload)
        return false;
    m_inQueryUnload = true;
    const auto done = qScopeGuard([this] { m_inQueryUnload = false; });
    NormalPointerScope normal;
    const Questionnaire &qn = AppQuestionnaire().data();
    if (qn.QuestionnaireOptions.InterruptAllowed == 0) {
        MsgBox(CloseRefusedText(), MessageButtons::Ok, MessageIcon::Information,
               QStringLiteral("Quorilo Player"));
        return false;
    }
    ReportOutputList &outputs = AppReportOutputs();
    // Worked out before the question is put, because the text of the confirmation depends on it;
    // the same result then decides what is done after a yes.
    const InterruptReportWalk walk = WalkInterruptReports(qn, outputs);
    // The box runs as an engine step: a clock that runs out meanwhile is carried out after it,
    // never under it.
    const EngineServices &services = AppEngineServices();
    EngineStep step(services.runControl());
    const MessageAnswer answer = MsgBox(CloseConfirmationText(walk), MessageButtons::YesNo,
                                        MessageIcon::Question, QStringLiteral("Quorilo Player"), 1);
    if (answer != MessageAnswer::Yes)
        return false;
    setPointer(PointerShape::Busy);
    // The respondent leaves: a clock that ran out under the box changes nothing any more.
    services.runControl().takeExpiry();
    // With a report that survives, the lost ones are dropped first, so that EndQuestionnaire finds
    // just those still to be made. Without one there is nothing to finish, and stopping the two
    // clocks is enough.
    if (walk.reportSurvives) {
        DropLostReports(outputs, walk);
        EndQuestionnaire(qn, AppRunState(), outputs, services);
    } else {
        setTimerEnabled(0, false);
        setTimerEnabled(1, false);
    }
    // Set only after a yes, at the very end, so a refused or declined request leaves no trace of
    // quitting.
    Quitting = true;
    return true;
}

void QuestionFrm::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const QRect cover = QuestionCoverRect(pixelsToTwips(width()), pixelsToTwips(height()));
    // In a very small window the rule can give a negative size; the cover then keeps the last one
    // it had.
    if (cover.width() >= 0 && cover.height() >= 0) {
        setTwipsGeometry(Picture4, cover);
        centreLabel();
    }
    // The answers are not laid out again, but their area follows the window and scrolls
    // whenever it is shorter than they are.
    if (!m_unloaded)
        fitAnswerArea(false);
}

// Paints from the back to the front: the window colour, the stored header drawing, then the
// bevels, which are kept as rectangles and drawn anew each time.
void QuestionFrm::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Window));
    if (!m_surface.isNull())
        p.drawImage(0, 0, m_surface);
    for (const QRect &bevel : m_windowBevels)
        DrawBevel(p, bevel);
}

void QuestionFrm::closeEvent(QCloseEvent *event)
{
    // Only the program closes this window, through its unload; the workspace's own close
    // shortcut does nothing.
    if (m_unloaded)
        event->accept();
    else
        event->ignore();
}

bool QuestionFrm::eventFilter(QObject *watched, QEvent *event)
{
    // The focus rings depend on whether the cover stands. The event is not used up here and goes
    // on to the cover.
    if (watched == Picture4 && (event->type() == QEvent::Show || event->type() == QEvent::Hide))
        updateFocusRings();
    // The answers' handler comes first; when it takes the event, neither the cases below nor the
    // control itself see it.
    if (answerControlEvent(watched, event))
        return true;
    if (watched == Label1 && event->type() == QEvent::Resize)
        centreLabel();
    else if (watched == Image4 && event->type() == QEvent::MouseButtonDblClick)
        showObjectIcon();
    else if (watched == VScroll1 && event->type() == QEvent::FocusIn)
        Picture1[1]->setFocus(Qt::OtherFocusReason);
    return QWidget::eventFilter(watched, event);
}
