/*
 * Supplies fixed Italian for words and, for numbers, the pinned locale or else the system's.
 */
#include "ProgramLocale.h"

#include <optional>

namespace {

std::optional<QLocale> &pinnedNumberLocale()
{
    static std::optional<QLocale> locale;
    return locale;
}

} // namespace

QLocale ItalianLocale()
{
    return QLocale(QLocale::Italian, QLocale::Italy);
}

QLocale NumberLocale()
{
    const std::optional<QLocale> &pinned = pinnedNumberLocale();
    // Asks for the system locale explicitly, so QLocale::setDefault does not change number
    // formats.
    return pinned ? *pinned : QLocale::system();
}

void setNumberLocale(const QLocale &locale)
{
    pinnedNumberLocale() = locale;
}

void UseItalianLocale()
{
    QLocale::setDefault(ItalianLocale());
}
