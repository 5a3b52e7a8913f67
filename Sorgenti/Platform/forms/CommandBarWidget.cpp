/*
 * Mirrors a command bar model as a column of tool bars. buildBand makes a band's row and records
 * each tool's placed action in m_views; syncTool then copies the tool's state into that view, and
 * runs again whenever the bar reports a change. Showing a band builds or reveals its row, moves
 * hosted controls into it and ends in relayout, which tells the owner through bandResized. A
 * one-second timer refreshes the labels whose text is not a plain caption. The bar is held by a
 * guarded pointer, because it may be destroyed before the widget.
 */
#include "CommandBarWidget.h"

#include "Platform/CommandBar.h"
#include "Platform/Units.h"
#include "ThemePictures.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A tool bar that leaves its background to the control, so the toolbar picture shows through.
class BandRow final : public QToolBar
{
public:
    using QToolBar::QToolBar;

protected:
    void paintEvent(QPaintEvent *) override { }
};

} // namespace

CommandBarWidget::CommandBarWidget(CommandBar *bar, QWidget *parent)
    : QWidget(parent)
    , m_bar(bar)
    , m_layout(new QVBoxLayout(this))
    , m_clock(new QTimer(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    setAutoFillBackground(false);
    // A hidden band (the test band, until a test runs) gets its row when first shown.
    for (const auto &band : bar->bands()) {
        // A band that some tool drops down appears as that tool's menu, so it gets no row of its
        // own.
        if (band->isVisible() && !isDropDownBand(*band))
            buildBand(*band);
    }
    // Rows are inserted at places counted among the rows alone, so this stretch stays last and
    // keeps them at the top.
    m_layout->addStretch();

    connect(bar, &CommandBar::toolChanged, this, &CommandBarWidget::syncTool);
    connect(bar, &CommandBar::bandVisibilityChanged, this, [this](CommandBand *band) {
        if (isDropDownBand(*band))
            return;
        if (QToolBar *row = m_rows.value(band))
            row->setVisible(band->isVisible());
        else if (band->isVisible())
            buildBand(*band);
        // Done on each showing, because a control shared by two bands may meanwhile sit in the
        // other one.
        if (band->isVisible())
            hostControls(*band);
        relayout();
    });
    connect(bar, &CommandBar::pictureChanged, this, qOverload<>(&QWidget::update));
    connect(bar, &CommandBar::layoutRequested, this, &CommandBarWidget::relayout);
    // The provider captures this widget, which is why the destructor has to take it back from a
    // bar that is still alive.
    bar->setGeometryProvider([this](const CommandTool &tool) { return toolGeometry(tool); });

    connect(m_clock, &QTimer::timeout, this, &CommandBarWidget::refreshClockTools);
    m_clock->start(1000);
    refreshClockTools();
}

CommandBarWidget::~CommandBarWidget()
{
    // The bar may go first when both belong to one window.
    if (m_bar)
        m_bar->setGeometryProvider({});
}

void CommandBarWidget::setIconSize(int pixels)
{
    m_iconSize = pixels;
    // Rows built later take the size from m_iconSize in buildBand.
    for (QToolBar *row : std::as_const(m_rows))
        row->setIconSize(QSize(pixels, pixels));
    relayout();
}

void CommandBarWidget::setCaptionsShown(bool shown)
{
    m_buttonStyle = shown ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly;
    for (QToolBar *row : std::as_const(m_rows))
        row->setToolButtonStyle(m_buttonStyle);
    relayout();
}

bool CommandBarWidget::isDropDownBand(const CommandBand &band) const
{
    for (const auto &other : m_bar->bands()) {
        for (const auto &tool : other->tools()) {
            if (tool->dropDownBand() == band.name())
                return true;
        }
    }
    return false;
}

void CommandBarWidget::attachDropDown(CommandTool *tool)
{
    // Needs the tool's view and row to be registered already; without a button in a row there is
    // nothing to attach to.
    const ToolView view = m_views.value(tool);
    const QToolBar *row = m_rows.value(tool->band());
    auto *button = row ? qobject_cast<QToolButton *>(row->widgetForAction(view.action)) : nullptr;
    const CommandBand *band = m_bar->band(tool->dropDownBand());
    if (!button)
        return;
    QMenu *menu = m_dropDowns.value(tool);
    // The menu is detached but stays in m_dropDowns, to be reused if the tool is given a band
    // again.
    if (!band) {
        button->setMenu(nullptr);
        button->setPopupMode(QToolButton::DelayedPopup);
        return;
    }
    if (!menu) {
        menu = new QMenu(this);
        m_dropDowns.insert(tool, menu);
    }
    // The menu is refilled on each sync, so emptying it first avoids double entries. Adding an
    // existing action does not pass its ownership to the menu, so the tools keep theirs.
    menu->clear();
    menu->setObjectName(band->name());
    for (const auto &item : band->tools())
        menu->addAction(item->action());
    button->setMenu(menu);
    // The button keeps its own command; the arrow beside it drops the band down.
    button->setPopupMode(QToolButton::MenuButtonPopup);
}

int CommandBarWidget::bandHeight(const QString &band) const
{
    const CommandBand *b = m_bar ? m_bar->band(band) : nullptr;
    const QToolBar *row = b ? m_rows.value(b) : nullptr;
    // The row's size hint is used, so a band that was shown once still has a height while it is
    // hidden.
    return row ? row->sizeHint().height() : 0;
}

// The band must not have a row yet; the constructor and the visibility handler both see to that.
void CommandBarWidget::buildBand(CommandBand &band)
{
    auto *row = new BandRow(this);
    row->setObjectName(band.name());
    row->setWindowTitle(band.caption());
    row->setMovable(false);
    row->setFloatable(false);
    row->setIconSize(QSize(m_iconSize, m_iconSize));
    row->setToolButtonStyle(m_buttonStyle);
    row->setContextMenuPolicy(Qt::PreventContextMenu);
    // In the bar's order among the rows already made.
    int place = 0;
    // Counts the rows of the bands that come earlier. With bands A, B and C and rows for A and C,
    // B gets place 1, between them.
    for (const auto &other : m_bar->bands()) {
        if (other.get() == &band)
            break;
        if (m_rows.contains(other.get()))
            ++place;
    }
    // Registered before the tools are added, since syncTool may reach attachDropDown, which finds
    // the button through m_rows.
    m_rows.insert(&band, row);
    m_layout->insertWidget(place, row);

    for (const auto &tool : band.tools()) {
        ToolView view;
        switch (tool->kind()) {
        case ToolKind::Button:
        case ToolKind::Separator:
            row->addAction(tool->action());
            view.action = tool->action();
            // Tab reaches the tools and Space or Enter presses them, for whoever works without
            // a mouse; a click leaves the focus where it was, as tool buttons do.
            if (QWidget *button = row->widgetForAction(tool->action());
                button && tool->kind() == ToolKind::Button) {
                button->setFocusPolicy(Qt::TabFocus);
                button->installEventFilter(this);
            }
            break;
        case ToolKind::Label:
        case ToolKind::Hosted: {
            view.container = new QWidget(row);
            view.container->setObjectName(tool->name());
            auto *box = new QHBoxLayout(view.container);
            // A hosted control fills its tool: the tool's width is the control's own (a clock
            // sized to its text), and padding here would cut that much off the control.
            if (tool->kind() == ToolKind::Hosted)
                box->setContentsMargins(0, 0, 0, 0);
            else
                box->setContentsMargins(2, 0, 2, 0);
            if (tool->kind() == ToolKind::Label) {
                view.label = new QLabel(view.container);
                view.label->setTextFormat(Qt::PlainText);
                box->addWidget(view.label);
            }
            // The row makes a separate action for the container. Visibility has to be set on that
            // action, as a tool bar does not follow a widget that is shown or hidden directly.
            view.action = row->addWidget(view.container);
            QAction *model = tool->action();
            QAction *placed = view.action;
            CommandTool *t = tool.get();
            auto follow = [model, placed, t] {
                placed->setVisible(model->isVisible());
                placed->setEnabled(t->isEnabled());
            };
            // With the placed action as context, the connection ends when that action is deleted.
            // The call after it copies the present state, which no signal announces.
            connect(model, &QAction::changed, placed, follow);
            follow();
            break;
        }
        }
        // The view goes in first, because syncTool ignores tools it does not find in m_views.
        m_views.insert(tool.get(), view);
        syncTool(tool.get());
    }
    // A row shows with the widget; showing it now would lay out every tool once more.
    if (!band.isVisible())
        row->hide();
    else if (isVisible())
        row->show();
}

void CommandBarWidget::syncTool(CommandTool *tool)
{
    // A tool whose band has no row yet is skipped here; buildBand syncs it when the row is made.
    const auto it = m_views.constFind(tool);
    if (it == m_views.cend())
        return;
    const ToolView &view = *it;
    if (tool->kind() == ToolKind::Button) {
        const QIcon icon = tool->iconName().isEmpty() ? QIcon() : ThemePicture(tool->iconName());
        tool->action()->setIcon(icon);
        // A tool that lost its drop-down band but still has a menu goes through here too, so that
        // the menu is detached.
        if (!tool->dropDownBand().isEmpty() || m_dropDowns.contains(tool))
            attachDropDown(tool);
        return;
    }
    if (view.label) {
        view.label->setText(tool->displayText(QDateTime::currentDateTime()));
        view.label->setToolTip(tool->toolTip());
    }
    if (view.container) {
        if (tool->widthTwips() > 0)
            view.container->setFixedWidth(twipsToPixels(tool->widthTwips()));
        view.container->setSizePolicy(tool->isExpanding() ? QSizePolicy::Expanding
                                                          : QSizePolicy::Preferred,
                                      QSizePolicy::Preferred);
        // Only a visible band claims its controls. Syncing a tool of a hidden band would otherwise
        // pull a shared control out of the band on screen.
        if (tool->kind() == ToolKind::Hosted && tool->band()->isVisible())
            hostControls(*tool->band());
    }
}

void CommandBarWidget::hostControls(CommandBand &band)
{
    for (const auto &tool : band.tools()) {
        auto *w = qobject_cast<QWidget *>(tool->hosted());
        const ToolView view = m_views.value(tool.get());
        // A control already in its container is left alone, so repeated calls do no harm.
        if (!w || !view.container || w->parent() == view.container)
            continue;
        // Changing the parent hides a widget, hence the show() below.
        w->setParent(view.container);
        view.container->layout()->addWidget(w);
        w->show();
    }
}

void CommandBarWidget::refreshClockTools()
{
    if (!m_bar)
        return;
    const QDateTime now = QDateTime::currentDateTime();
    for (auto it = m_views.cbegin(); it != m_views.cend(); ++it) {
        // Caption labels do not depend on the time; syncTool sets their text.
        if (it->label && it.key()->displayKind() != DisplayKind::Caption)
            it->label->setText(it.key()->displayText(now));
    }
}

void CommandBarWidget::relayout()
{
    if (!m_bar)
        return;
    // Cached size hints are dropped from the rows upwards, and the signal comes last, so a
    // listener that asks for bandHeight gets the new value.
    for (QToolBar *row : std::as_const(m_rows)) {
        if (QLayout *l = row->layout())
            l->invalidate();
        row->updateGeometry();
    }
    m_layout->invalidate();
    updateGeometry();
    update();
    emit bandResized();
}

// The result is in screen coordinates. It is empty for a tool without a view and for one that is
// not visible at the moment, for instance because its row is hidden.
QRect CommandBarWidget::toolGeometry(const CommandTool &tool) const
{
    const auto it = m_views.constFind(&tool);
    if (it == m_views.cend() || !it->action)
        return {};
    const QToolBar *row = m_rows.value(tool.band());
    QWidget *w = row ? row->widgetForAction(it->action) : nullptr;
    if (!w || !w->isVisible())
        return {};
    return QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
}

void CommandBarWidget::paintEvent(QPaintEvent *)
{
    if (!m_bar)
        return;
    const QImage picture = m_bar->picture();
    if (picture.isNull())
        return;
    QPainter p(this);
    // Aligned to the right edge: a picture 300 wide in a widget 800 wide starts at 500. A wider
    // picture starts at a negative position and loses its left part.
    p.drawImage(QPoint(width() - picture.width(), 0), picture);
}

bool CommandBarWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    auto *button = qobject_cast<QToolButton *>(watched);
    // Tool buttons answer Space by themselves but not Enter. Enter on the keypad carries the
    // keypad modifier, so that one is allowed; with Ctrl, Shift or Alt the key goes on as usual.
    if (!button || (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        || (key->modifiers() & ~Qt::KeypadModifier))
        return QWidget::eventFilter(watched, event);
    // Held down, Enter presses the tool once.
    if (!key->isAutoRepeat() && button->isEnabled())
        button->click();
    // The key is consumed even when a repeat or a disabled button ignored it, so it does not
    // travel on to the window.
    return true;
}
