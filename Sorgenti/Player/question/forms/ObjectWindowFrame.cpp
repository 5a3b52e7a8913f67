/*
 * Keeps an object window's size and place in twips and turns them into pixels for Qt. A size set
 * by the program goes through applyGeometry, while one set by the user comes in through
 * resizeEvent and is turned back into twips; both end in Form_Resize, which enforces the minimum
 * and calls the subclass's layoutContent. The counter m_resizing tells the two directions apart.
 * Esc and the close box lead to Unload. A subclass adds its tools to m_bar first and then calls
 * createToolBarWidget.
 */
#include "ObjectWindowFrame.h"

#include "question/forms/TwipsGeometry.h"

#include "Platform/MessageService.h"
#include "Platform/Pointer.h"
#include "Platform/Units.h"
#include "Platform/forms/CommandBarWidget.h"
#include "Platform/forms/WindowFrames.h"
#include "core/Files.h"
#include "core/forms/WindowRegistry.h"

#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QScreen>

ObjectWindowFrame::ObjectWindowFrame(const QString &className, const QString &designCaption,
                                     QSize designSize, ObjectWindowClass windowClass, int barHeight,
                                     QWidget *owner)
    : QWidget(owner,
              (windowClass == ObjectWindowClass::Picture ? Qt::Window : Qt::Tool)
                  | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_class(windowClass)
    , m_barHeight(barHeight)
    , m_width(designSize.width())
    , m_height(designSize.height())
{
    // The question window finds an object window by this name together with "ButtonIndex", so the
    // name has to stay the class name.
    setObjectName(className);
    setWindowTitle(designCaption);
    // The main window has the window manager minimise these windows with it, and the full-
    // screen tool has it maximise them: under Openbox they keep its buttons for that.
    keepWindowManagerFrame(this);
    // Qt must not delete the window on close, since Unload decides how it goes.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setProperty("ButtonIndex", m_buttonIndex);
    // The groove under the toolbar: a grey line over a white one.
    const QColor colours[2] = {QColor(128, 128, 128), Qt::white};
    for (int i = 0; i < 2; ++i) {
        m_lines[i] = new QFrame(this);
        m_lines[i]->setObjectName(QStringLiteral("Line1(%1)").arg(i));
        m_lines[i]->setAutoFillBackground(true);
        QPalette palette = m_lines[i]->palette();
        palette.setColor(QPalette::Window, colours[i]);
        m_lines[i]->setPalette(palette);
    }
    // The lambda calls the virtual toolClicked at click time, so the subclass's version runs
    // although the connection is made in the base constructor.
    connect(&m_bar, &CommandBar::toolClicked, this,
            [this](CommandTool *tool) { toolClicked(tool->id()); });
    // Reaches the window and the two lines made above; widgets added later are picked up by
    // eventFilter through ChildAdded.
    watchKeys(this);
    applyGeometry();
    AppWindows().add(this);
}

ObjectWindowFrame::~ObjectWindowFrame() = default;

void ObjectWindowFrame::addCloseTool(CommandBand &band, int id)
{
    CommandTool &close = band.addTool(ToolKind::Button, QStringLiteral("Close"), id);
    close.setCaption(QStringLiteral("Chiudi"));
    close.setIconName(QStringLiteral("process-stop"));
}

void ObjectWindowFrame::createToolBarWidget()
{
    ActiveBar21 = new CommandBarWidget(&m_bar, this);
    ActiveBar21->setObjectName(QStringLiteral("ActiveBar21"));
    ActiveBar21->setIconSize(16);
    // Pictures only, the captions as tool tips: the bar fits the smallest window.
    ActiveBar21->setCaptionsShown(false);
    // Behind its siblings, so the groove lines at 400 and 415 twips stay visible over a bar taller
    // than 400.
    ActiveBar21->lower();
    Form_Resize();
}

void ObjectWindowFrame::SetButtonIndex(int index)
{
    m_buttonIndex = qint16(index);
    setProperty("ButtonIndex", m_buttonIndex);
}

void ObjectWindowFrame::SetSize(int width, int height)
{
    m_width = width;
    m_height = height;
    applyGeometry();
    Form_Resize();
}

void ObjectWindowFrame::Move(int left, int top)
{
    m_left = left;
    m_top = top;
    // While the counter is above zero, moveEvent and resizeEvent leave the stored twips alone. It
    // is a counter and not a flag, so nested calls do not clear it too early.
    ++m_resizing;
    move(nearestPixel(left), nearestPixel(top));
    --m_resizing;
}

void ObjectWindowFrame::applyGeometry()
{
    ++m_resizing;
    // At least one pixel, as a size smaller than the frame would give zero or a negative client
    // area. resizeEvent compares against the same expression, so change both together.
    resize(qMax(1, nearestPixel(ScaleWidth())), qMax(1, nearestPixel(ScaleHeight())));
    --m_resizing;
}

void ObjectWindowFrame::CentreOnScreen()
{
    const QScreen *display = screen();
    if (!display)
        return;
    const QRect area = display->geometry();
    const QSize screenTwips(pixelsToTwips(area.width()), pixelsToTwips(area.height()));
    const QPoint place = CenteredPosition(screenTwips, QSize(m_width, m_height));
    // CenteredPosition works as if the screen began at 0,0, so the screen's own origin is added.
    // At 15 twips per pixel, a second screen starting at pixel 1920 adds 28800 twips.
    Move(place.x() + pixelsToTwips(area.x()), place.y() + pixelsToTwips(area.y()));
}

void ObjectWindowFrame::Form_Resize()
{
    const int scaleWidth = ScaleWidth();
    setTwipsGeometry(m_lines[0], QRect(0, 400, scaleWidth, 15));
    setTwipsGeometry(m_lines[1], QRect(0, 415, scaleWidth, 15));
    if (ActiveBar21)
        setTwipsGeometry(ActiveBar21, QRect(0, 0, scaleWidth, m_barHeight));
    // A hidden window gets only its toolbar and groove placed; showEvent runs this again for the
    // rest.
    if (!isVisible())
        return;
    const QSize minimum = ObjectWindowMinimum(m_class);
    // Each correction goes through SetSize, which calls this method again, and returns. With both
    // sides too small, the first call mends the width, the second the height and the third lays
    // out the content, so layoutContent runs once.
    if (m_width < minimum.width()) {
        SetSize(minimum.width(), m_height);
        return;
    }
    if (m_height < minimum.height()) {
        SetSize(m_width, minimum.height());
        return;
    }
    layoutContent();
}

void ObjectWindowFrame::Unload()
{
    // The registry unloads a window it still holds; one it no longer holds is hidden and deleted
    // here. Deletion waits for the event loop, so a key or tool handler of the window can finish
    // first.
    if (AppWindows().isLoaded(this)) {
        AppWindows().unload(this);
    } else {
        hide();
        deleteLater();
    }
}

bool ObjectWindowFrame::fileExists(const QString &fileName)
{
    if (FileExists(fileName))
        return true;
    NormalPointerScope normal;
    MsgBox(QStringLiteral("Impossibile trovare il file specificato."));
    return false;
}

void ObjectWindowFrame::showLoadError(int number, const QString &description, bool withDescription)
{
    NormalPointerScope normal;
    QString text = QStringLiteral("Si è verificato un errore (") + QString::number(number)
        + QStringLiteral(") durante il caricamento del file.");
    if (withDescription)
        text += QStringLiteral(" ") + description;
    MsgBox(text);
}

void ObjectWindowFrame::checkFullScreenTool()
{
    if (CommandBand *band = m_bar.band(QStringLiteral("Main")))
        if (CommandTool *tool = band->tool(QStringLiteral("FullScreen")))
            tool->setChecked(isMaximized());
}

void ObjectWindowFrame::toggleFullScreen()
{
    // A minimised or full-screen window also goes back to normal, not to maximised.
    if (windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen))
        showNormal();
    else
        showMaximized();
    checkFullScreenTool();
}

void ObjectWindowFrame::watchKeys(QObject *object)
{
    // Goes down through the child widgets, so a key typed in a nested control also passes through
    // eventFilter. Children that are not widgets are skipped.
    object->installEventFilter(this);
    for (QObject *child : object->children()) {
        if (child->isWidgetType())
            watchKeys(child);
    }
}

bool ObjectWindowFrame::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate)
        setPointer(PointerShape::Normal);
    return QWidget::event(event);
}

bool ObjectWindowFrame::eventFilter(QObject *watched, QEvent *event)
{
    // Every key reaches the window before its controls: Esc unloads it from wherever it is typed
    // in the window, but not in a box of its own, which Esc closes.
    if (event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape && watched->isWidgetType()
        && static_cast<QWidget *>(watched)->window() == this) {
        // Returning true stops the key here, so the control that had the keyboard does not see it.
        Unload();
        return true;
    }
    if (event->type() == QEvent::ChildAdded) {
        QObject *child = static_cast<QChildEvent *>(event)->child();
        if (child->isWidgetType())
            watchKeys(child);
    }
    return QWidget::eventFilter(watched, event);
}

void ObjectWindowFrame::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A spontaneous show comes from the window system, such as a restore, and does not change the
    // layout.
    if (!event->spontaneous())
        Form_Resize();
}

void ObjectWindowFrame::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_resizing)
        return;
    // A size the window manager or the user gave: the twips follow the pixels.
    const QSize now = event->size();
    // Twips are replaced only when the pixels really differ. A size set by the program may arrive
    // here late, at the first show, and converting it back would lose the fraction of a pixel it
    // was set with. The client size in pixels leaves out the frame, so the frame's twips are
    // added.
    if (now.width() != qMax(1, nearestPixel(ScaleWidth())))
        m_width = pixelsToTwips(now.width()) + ObjectFrameWidth;
    if (now.height() != qMax(1, nearestPixel(ScaleHeight())))
        m_height = pixelsToTwips(now.height()) + ObjectFrameHeight;
    Form_Resize();
}

void ObjectWindowFrame::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    if (m_resizing)
        return;
    if (event->pos().x() != nearestPixel(m_left))
        m_left = pixelsToTwips(event->pos().x());
    if (event->pos().y() != nearestPixel(m_top))
        m_top = pixelsToTwips(event->pos().y());
}

void ObjectWindowFrame::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Maximising or restoring changes the state without going through SetSize, and the full-screen
    // tool's check has to follow it.
    if (event->type() == QEvent::WindowStateChange)
        Form_Resize();
}

void ObjectWindowFrame::closeEvent(QCloseEvent *event)
{
    event->accept();
    Unload();
}

void ObjectWindowFrame::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        Unload();
        return;
    }
    QWidget::keyPressEvent(event);
}
