/*
 * Keeps the bands and tools of a toolbar and reports what happens to them as signals of the one
 * CommandBar at the top. The bar owns its bands and a band its tools, while raw pointers lead back
 * up, so a tool reaches the bar through its band. Setters store their value first and then emit,
 * so a slot reads the new state. Geometry comes the other way: a drawing widget installs a
 * provider function, and tools ask the bar for their place through it.
 */
#include "CommandBar.h"

#include "Platform/Units.h"

CommandTool::CommandTool(CommandBand *band, ToolKind kind, const QString &name, int id)
    : m_band(band)
    , m_kind(kind)
    , m_id(id)
    , m_action(std::make_unique<QAction>())
{
    // The action's object name is the only place the name is kept; name() and the band's search by
    // name read it from there.
    m_action->setObjectName(name);
    m_action->setSeparator(kind == ToolKind::Separator);
    m_action->setData(id);
    if (kind == ToolKind::Button) {
        // The bar is the receiver, and the lambda's use of this holds because the tool owns the
        // action: the connection ends with it.
        QObject::connect(m_action.get(), &QAction::triggered, band->bar(), [this] {
            // A checkable action flips itself on a click; it is put back, so that the state
            // stays what the tool's handler sets.
            if (m_action->isCheckable())
                m_action->setChecked(!m_action->isChecked());
            emit m_band->bar()->toolClicked(this);
        });
    }
}

void CommandTool::setCaption(const QString &caption)
{
    m_action->setText(caption);
    emit m_band->bar()->toolChanged(this);
}

void CommandTool::setToolTip(const QString &toolTip)
{
    // Kept apart from the action, since QAction::toolTip() answers a text made from the caption
    // when the tip is empty.
    m_toolTip = toolTip;
    m_action->setToolTip(toolTip);
}

void CommandTool::setIconName(const QString &iconName)
{
    m_iconName = iconName;
    emit m_band->bar()->toolChanged(this);
}

void CommandTool::setChecked(bool checked)
{
    // Must come first, as an action reads as checked only while it is checkable. It stays
    // checkable after setChecked(false), so the click handler still puts it back.
    m_action->setCheckable(true);
    m_action->setChecked(checked);
}

void CommandTool::setDropDownBand(const QString &band)
{
    m_dropDownBand = band;
    emit m_band->bar()->toolChanged(this);
}

void CommandTool::setDisplayKind(DisplayKind kind)
{
    m_displayKind = kind;
    emit m_band->bar()->toolChanged(this);
}

QString CommandTool::displayText(const QDateTime &now) const
{
    switch (m_displayKind) {
    case DisplayKind::Date:
        // Capital MM is the month, small mm below the minutes: 5 March 2024 at 14:07 gives
        // "05/03/2024" or "14:07".
        return now.date().toString(QStringLiteral("dd/MM/yyyy"));
    case DisplayKind::Time:
        return now.time().toString(QStringLiteral("hh:mm"));
    case DisplayKind::Caption:
        break;
    }
    return caption();
}

void CommandTool::setHosted(QObject *control)
{
    m_hosted = control;
    emit m_band->bar()->toolChanged(this);
}

void CommandTool::setWidthTwips(int twips)
{
    m_widthTwips = twips;
    emit m_band->bar()->toolChanged(this);
}

void CommandTool::setExpanding(bool expanding)
{
    m_expanding = expanding;
    emit m_band->bar()->toolChanged(this);
}

QRect CommandTool::geometryTwips() const
{
    const QRect px = m_band->bar()->toolGeometryPixels(*this);
    if (px.isEmpty())
        return {};
    return QRect(pixelsToTwips(px.x()), pixelsToTwips(px.y()), pixelsToTwips(px.width()),
                 pixelsToTwips(px.height()));
}

CommandBand::CommandBand(CommandBar *bar, const QString &name, const QString &caption)
    : m_bar(bar)
    , m_name(name)
    , m_caption(caption)
{ }

void CommandBand::setVisible(bool visible)
{
    if (m_visible == visible)
        return;
    m_visible = visible;
    emit m_bar->bandVisibilityChanged(this);
}

CommandTool &CommandBand::addTool(ToolKind kind, const QString &name, int id)
{
    // Tools sit behind unique_ptr, so the reference answered here stays valid when the vector
    // grows.
    m_tools.push_back(std::make_unique<CommandTool>(this, kind, name, id));
    return *m_tools.back();
}

CommandTool *CommandBand::tool(const QString &name) const
{
    for (const auto &t : m_tools) {
        if (t->name() == name)
            return t.get();
    }
    return nullptr;
}

CommandTool *CommandBand::toolById(int id) const
{
    for (const auto &t : m_tools) {
        if (t->id() == id)
            return t.get();
    }
    return nullptr;
}

CommandBar::CommandBar(QObject *parent)
    : QObject(parent)
{ }

CommandBar::~CommandBar() = default;

CommandBand &CommandBar::addBand(const QString &name, const QString &caption)
{
    m_bands.push_back(std::make_unique<CommandBand>(this, name, caption));
    return *m_bands.back();
}

CommandBand *CommandBar::band(const QString &name) const
{
    for (const auto &b : m_bands) {
        if (b->name() == name)
            return b.get();
    }
    return nullptr;
}

void CommandBar::setPicture(const QImage &picture)
{
    m_picture = picture;
    emit pictureChanged();
}

void CommandBar::RecalcLayout()
{
    emit layoutRequested();
}

void CommandBar::setGeometryProvider(std::function<QRect(const CommandTool &)> provider)
{
    m_geometry = std::move(provider);
}

QRect CommandBar::toolGeometryPixels(const CommandTool &tool) const
{
    // Without a provider the rectangle is null, and geometryTwips() then answers an empty one.
    return m_geometry ? m_geometry(tool) : QRect();
}
