#pragma once

#include <QAction>
#include <QDateTime>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class CommandBand;
class CommandBar;

// What a tool is. Buttons run a command when clicked; the other kinds only show something.
enum class ToolKind { Button, Separator, Label, Hosted };

// What a status tool shows: its caption, the current date or the current time.
enum class DisplayKind : int { Caption = 0, Date = 5, Time = 6 };

// One tool of a band. Its state (visible, enabled, caption, tool tip, picture) lives in a
// QAction, so the widget that draws the band shows every change at once.
class CommandTool
{
public:
    CommandTool(CommandBand *band, ToolKind kind, const QString &name, int id);

    CommandBand *band() const { return m_band; }
    ToolKind kind() const { return m_kind; }
    QString name() const { return m_action->objectName(); }
    // The identifier, equal to the identifier of the command the tool runs; 0 for separators.
    int id() const { return m_id; }
    QAction *action() const { return m_action.get(); }

    bool isVisible() const { return m_action->isVisible(); }
    void setVisible(bool visible) { m_action->setVisible(visible); }
    // The tool's own enabled state; a hidden tool keeps it (its action reads disabled meanwhile).
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled)
    {
        m_enabled = enabled;
        m_action->setEnabled(enabled);
    }
    // A free text the program keeps with the tool (the pause keeps the enabled state in it).
    QString tag() const { return m_tag; }
    void setTag(const QString &tag) { m_tag = tag; }
    QString caption() const { return m_action->text(); }
    void setCaption(const QString &caption);
    QString toolTip() const { return m_toolTip; }
    void setToolTip(const QString &toolTip);
    // The name of the picture in the icon theme; empty when the tool shows its caption only.
    QString iconName() const { return m_iconName; }
    void setIconName(const QString &iconName);

    DisplayKind displayKind() const { return m_displayKind; }
    void setDisplayKind(DisplayKind kind);
    // The text the tool shows at the given moment: the caption, "dd/mm/yyyy" or "hh:mm".
    QString displayText(const QDateTime &now) const;

    // The control placed into the tool (a progress bar, a label, an animation); the band's widget
    // owns its placement, the caller its lifetime.
    QObject *hosted() const { return m_hosted; }
    void setHosted(QObject *control);

    // Width requested for a hosted or status tool, in twips; 0 lets the tool take its natural size.
    int widthTwips() const { return m_widthTwips; }
    void setWidthTwips(int twips);

    // A tool shown pressed in (a view that is on, the option in force); clicking a checked tool
    // does not clear it by itself, its handler sets the state it wants.
    bool isChecked() const { return m_action->isChecked(); }
    void setChecked(bool checked);

    // A button that also drops down the tools of another band of its bar as a menu (the band is
    // never drawn as a row of its own); empty for an ordinary button.
    QString dropDownBand() const { return m_dropDownBand; }
    void setDropDownBand(const QString &band);

    // A label tool that takes the room left in its band, pushing the tools after it to the end.
    bool isExpanding() const { return m_expanding; }
    void setExpanding(bool expanding);

    // Place on the screen in twips (left, top, width, height), as the drawing widget reports it;
    // empty while the band is not shown.
    QRect geometryTwips() const;

private:
    CommandBand *m_band;
    ToolKind m_kind;
    int m_id;
    std::unique_ptr<QAction> m_action;
    QString m_toolTip;
    QString m_tag;
    QString m_iconName;
    DisplayKind m_displayKind = DisplayKind::Caption;
    QPointer<QObject> m_hosted;
    QString m_dropDownBand;
    int m_widthTwips = 0;
    bool m_expanding = false;
    bool m_enabled = true;
};

// A band: a named row of tools in their stored order. A tool name may occur in two bands.
class CommandBand
{
public:
    CommandBand(CommandBar *bar, const QString &name, const QString &caption);

    CommandBar *bar() const { return m_bar; }
    QString name() const { return m_name; }
    QString caption() const { return m_caption; }
    bool isVisible() const { return m_visible; }
    void setVisible(bool visible);

    CommandTool &addTool(ToolKind kind, const QString &name, int id = 0);
    // The first tool of that name in the band, or nullptr.
    CommandTool *tool(const QString &name) const;
    // The first tool with that identifier, or nullptr.
    CommandTool *toolById(int id) const;
    const std::vector<std::unique_ptr<CommandTool>> &tools() const { return m_tools; }

private:
    CommandBar *m_bar;
    QString m_name;
    QString m_caption;
    bool m_visible = true;
    std::vector<std::unique_ptr<CommandTool>> m_tools;
};

// The toolbar control: bands of tools with identifiers, a background picture and a layout that
// is recalculated on request. It holds no widget; a drawing widget observes it.
class CommandBar : public QObject
{
    Q_OBJECT

public:
    explicit CommandBar(QObject *parent = nullptr);
    ~CommandBar() override;

    CommandBand &addBand(const QString &name, const QString &caption = {});
    CommandBand *band(const QString &name) const;
    const std::vector<std::unique_ptr<CommandBand>> &bands() const { return m_bands; }

    QImage picture() const { return m_picture; }
    void setPicture(const QImage &picture);

    // Lays the bands out again after tools were shown, hidden or resized.
    void RecalcLayout();

    // The drawing widget tells where a tool is on the screen, in pixels.
    void setGeometryProvider(std::function<QRect(const CommandTool &)> provider);
    QRect toolGeometryPixels(const CommandTool &tool) const;

signals:
    void toolClicked(CommandTool *tool);
    void bandVisibilityChanged(CommandBand *band);
    // A change the QAction does not carry: hosted control, display kind, width or icon.
    void toolChanged(CommandTool *tool);
    void pictureChanged();
    void layoutRequested();

private:
    friend class CommandTool;
    friend class CommandBand;

    std::vector<std::unique_ptr<CommandBand>> m_bands;
    QImage m_picture;
    std::function<QRect(const CommandTool &)> m_geometry;
};
