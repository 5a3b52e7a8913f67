/*
 * Declares the StatusTools implementation through which the engine shows, captions and lays out
 * the main window's status tools and clocks without handling the widgets itself.
 */
#pragma once

#include "engine/services/StatusTools.h"

#include <QPointer>

class QMainWindow;

// The engine's status tools on the main window's band barStatus and its clock labels
// "LabelExt1(0)" and "LabelExt1(1)".
class MainStatusTools final : public StatusTools
{
public:
    explicit MainStatusTools(QMainWindow *main);

    void setToolVisible(const QString &tool, bool visible) override;
    bool toolVisible(const QString &tool) const override;
    void setToolDisplayKind(const QString &tool, int kind) override;
    int toolDisplayKind(const QString &tool) const override;
    void setToolCaption(const QString &tool, const QString &caption) override;
    QString toolCaption(const QString &tool) const override;
    void recalcLayout() override;
    void setClockCaption(int label, const QString &caption) override;
    void setClockAlternateStyle(int label, bool alternate) override;
    void fitClockTool(int label) override;
    void relayoutMainWindow() override;

private:
    // Not owned: the pointer turns null when the window is destroyed, and the clock methods test
    // it before they search for a label. The tool methods go through MainWindow() instead.
    QPointer<QMainWindow> m_main;
};
