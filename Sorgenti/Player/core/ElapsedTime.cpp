/*
 * Splits a count of seconds into hours, minutes and seconds by division and remainder, and joins
 * them with colons.
 */
#include "ElapsedTime.h"

QString FormatElapsedTime(std::int32_t seconds)
{
    if (seconds < 0)
        seconds = 0;
    const std::int32_t hours = seconds / 3600;
    const std::int32_t rest = seconds % 3600;
    // Two is only the least width: 360000 seconds give 100:00:00.
    const auto two = [](std::int32_t v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
    QString text;
    if (hours != 0)
        text = two(hours) + QLatin1Char(':');
    return text + two(rest / 60) + QLatin1Char(':') + two(rest % 60);
}
