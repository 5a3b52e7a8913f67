/*
 * Turns progress item numbers, run values and question points into the texts of the progress
 * display. progressStatusLine is the entry that joins everything: it takes a label and a value for
 * each chosen item, then appends the three points. Scores and points pass through roundToDecimals
 * before numberLocale writes them, so the rounding rule is set here and not by the locale's
 * formatter. No state is kept between calls.
 */
#include "ProgressText.h"

#include "Platform/ProgramLocale.h"
#include "Platform/Units.h"

#include <QLocale>

#include <cmath>

namespace {

// The order is the item number: progressValueText must switch on the same numbers, or labels and
// values drift apart.
const std::array<const char16_t *, ProgressItemCount> kLabels = {
    u"Domanda corrente", u"Domande totali", u"Punteggio parziale",   u"Risposte esatte",
    u"Risposte errate",  u"Risposte nulle", u"Suggerimenti rimasti", u"Errori rimasti",
};

QLocale numberLocale()
{
    QLocale locale = NumberLocale();
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale;
}

double roundToDecimals(double value, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    const double scaled = value * scale;
    // Multiplying a huge value can overflow to infinity, and NaN stays NaN; neither can be rounded
    // to a whole number, so the value goes back unrounded.
    if (!std::isfinite(scaled))
        return value;
    return double(roundHalfEven(scaled)) / scale;
}

} // namespace

// Built on the window label, so both forms share one table; an item out of range leaves just the
// colon.
QString progressStatusLabel(int item)
{
    return progressWindowLabel(item) + QLatin1Char(':');
}

QString progressWindowLabel(int item)
{
    if (item < 0 || item >= ProgressItemCount)
        return {};
    return QString::fromUtf16(kLabels[std::size_t(item)]);
}

QString formatPartialScore(double score)
{
    const double rounded = roundToDecimals(score, 5);
    // The comparison also catches negative zero, which would otherwise be written with a minus
    // sign.
    QString text = numberLocale().toString(rounded == 0 ? 0.0 : rounded, 'f', 5);
    const QString point = numberLocale().decimalPoint();
    // 2.50000 loses four zeros and becomes 2.5; 10.00000 loses its zeros and then the bare
    // separator, giving 10. The zeros before the separator are kept because the loop stops at it.
    // Infinity and NaN have no separator and are left as they are.
    if (text.contains(point)) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(point))
            text.chop(point.size());
    }
    return text;
}

QString formatHintsLeft(int maxHints)
{
    if (maxHints == -1)
        return QStringLiteral("Illimitati");
    return QString::number(maxHints);
}

QString formatPoints(double points, int decimals)
{
    const int d = decimals > 0 ? decimals : 0;
    // The sign is chosen from the rounded value, not from points: -0.004 with 2 decimals rounds to
    // 0 and is written 0.00, without a minus.
    const double rounded = roundToDecimals(points, d);
    const QString magnitude = numberLocale().toString(std::fabs(rounded), 'f', d);
    if (rounded > 0)
        return QLatin1Char('+') + magnitude;
    if (rounded < 0)
        return QLatin1Char('-') + magnitude;
    return magnitude;
}

QString progressValueText(int item, const ProgressValues &values)
{
    switch (item) {
    case 0:
        return QString::number(values.position);
    case 1:
        return QString::number(values.runQuestionCount);
    case 2:
        return formatPartialScore(values.partialScore);
    // Items 3, 4 and 5 are the exact, wrong and null answers, held at indexes 0, 1 and 2 of
    // resultCounts.
    case 3:
    case 4:
    case 5:
        return QString::number(values.resultCounts[std::size_t(item - 3)]);
    case 6:
        return formatHintsLeft(values.hintsLeft);
    case 7:
        return values.errorsLeft;
    default:
        return {};
    }
}

QString progressStatusLine(const std::array<bool, ProgressItemCount> &items,
                           const ProgressValues &values, bool showPoints,
                           const std::array<double, 3> &points, int decimals)
{
    QStringList parts;
    for (int k = 0; k < ProgressItemCount; ++k) {
        if (items[std::size_t(k)])
            parts << progressStatusLabel(k) + QLatin1Char(' ') + progressValueText(k, values);
    }
    // The points array has a fixed order: exact, wrong, null answer.
    if (showPoints) {
        parts << QStringLiteral("Risposta esatta: %1").arg(formatPoints(points[0], decimals))
              << QStringLiteral("Risposta errata: %1").arg(formatPoints(points[1], decimals))
              << QStringLiteral("Risposta nulla: %1").arg(formatPoints(points[2], decimals));
    }
    return parts.join(QStringLiteral(", "));
}
