#include "Units.h"

#include <QGuiApplication>
#include <QScreen>

#include <cfenv>
#include <cmath>
#include <limits>

namespace {
double g_fixedRatio = 0;
double g_fixedRatioY = 0;
} // namespace

double twipsPerPixel()
{
    if (g_fixedRatio > 0)
        return g_fixedRatio;
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        if (const QScreen *screen = QGuiApplication::primaryScreen()) {
            const double dpi = screen->logicalDotsPerInchY();
            if (dpi > 0)
                return 1440.0 / dpi;
        }
    }
    return 15.0;
}

void setTwipsPerPixel(double ratio)
{
    g_fixedRatio = ratio;
}

double twipsPerPixelY()
{
    return g_fixedRatioY > 0 ? g_fixedRatioY : twipsPerPixel();
}

void setTwipsPerPixelY(double ratio)
{
    g_fixedRatioY = ratio;
}

int twipsToPixels(int twips)
{
    return int(roundHalfEven(twips / twipsPerPixel()));
}

int pixelsToTwips(int pixels)
{
    return int(roundHalfEven(pixels * twipsPerPixel()));
}

std::int64_t roundHalfEven(double value)
{
    if (std::isnan(value))
        return 0;
    constexpr double limit = 9.2e18;
    if (value >= limit)
        return std::numeric_limits<std::int64_t>::max();
    if (value <= -limit)
        return std::numeric_limits<std::int64_t>::min();
    // nearbyint honours the current rounding mode, which is to-nearest-even unless changed.
    return static_cast<std::int64_t>(std::nearbyint(value));
}

bool keepsFirstDeviceLine(int pixels, double ratio)
{
    const double scaled = pixels * ratio;
    // A little below a half, so that a ratio without an exact binary form (1.1) that lands on a
    // half counts as the half it is.
    return scaled - std::floor(scaled) < 0.5 - 1e-6;
}

int nearestPositionKeepingFirstLine(int pixels, double ratio)
{
    // One pixel away at 1.25 and 1.5; a ratio just past a whole one (1.05) has longer runs of
    // positions that lose their line. Beyond the search the position stays as it is.
    for (int distance = 0; distance <= 16; ++distance) {
        if (keepsFirstDeviceLine(pixels + distance, ratio))
            return pixels + distance;
        if (keepsFirstDeviceLine(pixels - distance, ratio))
            return pixels - distance;
    }
    return pixels;
}
