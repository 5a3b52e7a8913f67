/*
 * Writes percentages, messages and colours to a band of two bars. Each StatusBar call goes through
 * target(), which picks the installed band or else a static in-memory one, so callers can write
 * before a window exists. Changing the target copies nothing from one band to the other.
 */
#include "StatusBar.h"

#include "Platform/Units.h"

#include <QGuiApplication>
#include <QPalette>

#include <limits>

StatusBandTarget::~StatusBandTarget() = default;

StatusBandModel::StatusBandModel()
{
    for (Bar &bar : m_bars) {
        bar.start = StatusBar::defaultStartColour();
        bar.end = StatusBar::defaultEndColour();
    }
}

void StatusBandModel::setValue(int bar, int value)
{
    // at() throws std::out_of_range for a bar other than 0 or 1.
    m_bars.at(bar).value = value;
}

int StatusBandModel::value(int bar) const
{
    return m_bars.at(bar).value;
}

void StatusBandModel::setCaption(int bar, const QString &caption)
{
    m_bars.at(bar).caption = caption;
}

QString StatusBandModel::caption(int bar) const
{
    return m_bars.at(bar).caption;
}

void StatusBandModel::setColours(int bar, const QColor &start, const QColor &end)
{
    m_bars.at(bar).start = start;
    m_bars.at(bar).end = end;
}

QColor StatusBandModel::startColour(int bar) const
{
    return m_bars.at(bar).start;
}

QColor StatusBandModel::endColour(int bar) const
{
    return m_bars.at(bar).end;
}

namespace {

int toBarValue(double percent)
{
    // Held in 64 bits so that a value beyond int is clamped below instead of being changed by the
    // cast; 2.5 gives 2, and 140 passes through as 140.
    const std::int64_t v = roundHalfEven(percent);
    if (v > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (v < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return int(v);
}

StatusBandModel &memoryBand()
{
    static StatusBandModel band;
    return band;
}

} // namespace

void StatusBar::FillPercent2(double percent)
{
    // No repaint is requested here, unlike in FillPercent.
    target().setValue(1, toBarValue(percent));
}

void StatusBar::FillPercent(double percent)
{
    target().setValue(0, toBarValue(percent));
    target().repaint();
}

void StatusBar::Message(const QString &message)
{
    target().setCaption(0, QLatin1Char(' ') + message);
}

QString StatusBar::Message() const
{
    // Drops the space that the setter puts in front; an empty caption gives an empty message.
    return target().caption(0).mid(1);
}

void StatusBar::Reset2()
{
    target().setValue(1, 0);
    target().setColours(1, defaultStartColour(), defaultEndColour());
}

void StatusBar::Reset()
{
    Message(defaultMessage());
    target().setValue(0, 0);
    target().setColours(0, defaultStartColour(), defaultEndColour());
}

StatusBandTarget &StatusBar::target() const
{
    return m_target ? *m_target : memoryBand();
}

void StatusBar::setTarget(StatusBandTarget *target)
{
    // Not owned: whoever installs a band must pass nullptr before destroying it, or the next write
    // uses a dangling pointer.
    m_target = target;
}

QString StatusBar::defaultMessage()
{
    return QStringLiteral("Quorilo Player 2000");
}

QColor StatusBar::defaultStartColour()
{
    // The palette needs a QGuiApplication; with a plain QCoreApplication, or no application yet,
    // the cast gives null and the fixed grey is used.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return QGuiApplication::palette().color(QPalette::Button);
    return QColor(240, 240, 240);
}

QColor StatusBar::defaultEndColour()
{
    return QColor(0, 255, 255);
}

StatusBar &AppStatusBar()
{
    static StatusBar bar;
    return bar;
}
