/*
 * Passes the engine's requests about status tools and clock labels on to the main window's
 * widgets. Tools are looked up by name on the band barStatus and clocks by their object name at
 * each call, so no tool or label pointer is kept between calls. When the window, band, tool or
 * label is not found, the setters do nothing and the getters return false, 0 or an empty string.
 * Clock text and tool width are linked: a visible clock whose new caption no longer fits has its
 * tool refitted.
 */
#include "MainStatusTools.h"

#include "Platform/CommandBar.h"
#include "Platform/Units.h"
#include "Platform/forms/ClockLabel.h"
#include "core/MainWindowSurface.h"

#include <QMainWindow>

namespace {

CommandTool *statusTool(const QString &name)
{
    MainWindowSurface *main = MainWindow();
    const CommandBand *band
        = main ? main->ActiveBar22().band(QStringLiteral("barStatus")) : nullptr;
    return band ? band->tool(name) : nullptr;
}

// Label 0 gives QuestionnaireTime; any other number, not just 1, gives QuestionTime.
QString clockTool(int label)
{
    return label == 0 ? QStringLiteral("QuestionnaireTime") : QStringLiteral("QuestionTime");
}

} // namespace

MainStatusTools::MainStatusTools(QMainWindow *main)
    : m_main(main)
{ }

void MainStatusTools::setToolVisible(const QString &tool, bool visible)
{
    if (CommandTool *t = statusTool(tool))
        t->setVisible(visible);
}

bool MainStatusTools::toolVisible(const QString &tool) const
{
    const CommandTool *t = statusTool(tool);
    return t && t->isVisible();
}

void MainStatusTools::setToolDisplayKind(const QString &tool, int kind)
{
    // Only the kinds 5 and 6 pass through; any other number, 3 for example, becomes 0 before the
    // cast.
    if (CommandTool *t = statusTool(tool))
        t->setDisplayKind(DisplayKind(kind == 5 || kind == 6 ? kind : 0));
}

int MainStatusTools::toolDisplayKind(const QString &tool) const
{
    const CommandTool *t = statusTool(tool);
    return t ? int(t->displayKind()) : 0;
}

void MainStatusTools::setToolCaption(const QString &tool, const QString &caption)
{
    if (CommandTool *t = statusTool(tool))
        t->setCaption(caption);
}

QString MainStatusTools::toolCaption(const QString &tool) const
{
    const CommandTool *t = statusTool(tool);
    return t ? t->caption() : QString();
}

void MainStatusTools::recalcLayout()
{
    if (MainWindowSurface *main = MainWindow())
        main->ActiveBar22().RecalcLayout();
}

void MainStatusTools::setClockCaption(int label, const QString &caption)
{
    if (ClockLabel *clock = m_main
            ? m_main->findChild<ClockLabel *>(QStringLiteral("LabelExt1(%1)").arg(label))
            : nullptr) {
        clock->setText(caption);
        // A caption that outgrows the fitted width (a count passing the hour) widens its tool;
        // a shorter one keeps the width, so the band does not shift as the clock ticks.
        if (clock->isVisible() && clock->width() < clock->sizeHint().width())
            fitClockTool(label);
    }
}

void MainStatusTools::setClockAlternateStyle(int label, bool alternate)
{
    if (ClockLabel *clock = m_main
            ? m_main->findChild<ClockLabel *>(QStringLiteral("LabelExt1(%1)").arg(label))
            : nullptr)
        clock->setAlternateStyle(alternate);
}

// The label's size hint is in pixels and the tool's width in twips, hence the conversion. A direct
// call can also narrow the tool, because the width is set to the current hint without comparing it
// with the old one.
void MainStatusTools::fitClockTool(int label)
{
    const ClockLabel *clock = m_main
        ? m_main->findChild<ClockLabel *>(QStringLiteral("LabelExt1(%1)").arg(label))
        : nullptr;
    if (CommandTool *t = clock ? statusTool(clockTool(label)) : nullptr)
        t->setWidthTwips(pixelsToTwips(clock->sizeHint().width()));
}

void MainStatusTools::relayoutMainWindow()
{
    if (MainWindowSurface *main = MainWindow()) {
        main->ActiveBar21().RecalcLayout();
        main->ActiveBar22().RecalcLayout();
    }
}
