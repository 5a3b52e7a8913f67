#pragma once

#include <QHash>
#include <QPointer>
#include <QWidget>

#include "Platform/CommandBar.h"

class QAction;
class QLabel;
class QMenu;
class QTimer;
class QToolBar;
class QVBoxLayout;

// Draws a CommandBar: one row per visible band, its tools in their order, the toolbar picture
// behind them at the right edge. A band's row is made when the band is first shown. Hosted controls
// are placed into their tools; a control hosted by tools of two bands sits in the tool of the band
// that is shown; the widget is its parent while it hosts it, so it goes with the widget unless it
// is taken back first.
class CommandBarWidget : public QWidget
{
    Q_OBJECT

public:
    explicit CommandBarWidget(CommandBar *bar, QWidget *parent = nullptr);
    ~CommandBarWidget() override;

    CommandBar *bar() const { return m_bar.data(); }
    // Icon size of the button tools, in pixels.
    void setIconSize(int pixels);
    // Buttons show their caption under the picture (true) or the picture only.
    void setCaptionsShown(bool shown);
    // Height of a band as laid out, in pixels (0 when the band is unknown or never shown).
    int bandHeight(const QString &band) const;

signals:
    // The height of the shown bands changed.
    void bandResized();

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct ToolView
    {
        QAction *action = nullptr; // the action placed in the tool bar
        QWidget *container = nullptr; // label and hosted tools
        QLabel *label = nullptr;
    };

    void buildBand(CommandBand &band);
    bool isDropDownBand(const CommandBand &band) const;
    void attachDropDown(CommandTool *tool);
    void syncTool(CommandTool *tool);
    void hostControls(CommandBand &band);
    void refreshClockTools();
    void relayout();
    QRect toolGeometry(const CommandTool &tool) const;

    QPointer<CommandBar> m_bar;
    QVBoxLayout *m_layout;
    QHash<const CommandBand *, QToolBar *> m_rows;
    QHash<const CommandTool *, ToolView> m_views;
    QHash<const CommandTool *, QMenu *> m_dropDowns;
    QTimer *m_clock;
    int m_iconSize = 32;
    Qt::ToolButtonStyle m_buttonStyle = Qt::ToolButtonTextUnderIcon;
};
