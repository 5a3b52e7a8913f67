#pragma once

#include <QMap>
#include <QString>

// The tools of the main window's status band that the engine shows and hides, and the two clock
// labels they host (0 the questionnaire clock in "QuestionnaireTime", 1 the question clock in
// "QuestionTime"). The progress bars are written through the status band object (AppStatusBar).
class StatusTools
{
public:
    virtual ~StatusTools();

    virtual void setToolVisible(const QString &tool, bool visible) = 0;
    virtual bool toolVisible(const QString &tool) const = 0;
    // A DisplayKind (Platform/CommandBar.h): 0 a plain caption, 5 the current date, 6 the time.
    virtual void setToolDisplayKind(const QString &tool, int kind) = 0;
    virtual int toolDisplayKind(const QString &tool) const = 0;
    // The caption a tool shows while its display kind is 0.
    virtual void setToolCaption(const QString &tool, const QString &caption) = 0;
    virtual QString toolCaption(const QString &tool) const = 0;
    // Lays the band out again after tools were shown, hidden or resized, and redraws it.
    virtual void recalcLayout() = 0;

    virtual void setClockCaption(int label, const QString &caption) = 0;
    virtual void setClockAlternateStyle(int label, bool alternate) = 0;
    // Gives the label's tool the label's present width.
    virtual void fitClockTool(int label) = 0;
    // Lays the whole status band out again after the second progress bar appeared.
    virtual void relayoutMainWindow() = 0;
};

// The band in memory: what the engine writes while no main window has installed its own, and
// what tests read back.
class StatusToolsModel final : public StatusTools
{
public:
    void setToolVisible(const QString &tool, bool visible) override { m_visible[tool] = visible; }
    bool toolVisible(const QString &tool) const override { return m_visible.value(tool, false); }
    void setToolDisplayKind(const QString &tool, int kind) override { displayKinds[tool] = kind; }
    int toolDisplayKind(const QString &tool) const override { return displayKinds.value(tool); }
    void setToolCaption(const QString &tool, const QString &caption) override
    {
        toolCaptions[tool] = caption;
    }
    QString toolCaption(const QString &tool) const override { return toolCaptions.value(tool); }
    void recalcLayout() override { ++layouts; }
    void setClockCaption(int label, const QString &caption) override;
    void setClockAlternateStyle(int label, bool alternate) override;
    void fitClockTool(int) override { }
    void relayoutMainWindow() override { ++windowLayouts; }

    QString captions[2] = {QStringLiteral("00:00"), QStringLiteral("00:00")};
    bool alternate[2] = {false, false};
    QMap<QString, int> displayKinds;
    QMap<QString, QString> toolCaptions;
    int layouts = 0;
    int windowLayouts = 0;

private:
    QMap<QString, bool> m_visible;
};
