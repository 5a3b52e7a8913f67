/*
 * Reads numbers from texts through the shared leading-value functions, narrowing whole numbers to
 * int.
 */
#include "TextNumber.h"

#include "core/NumericValue.h"

#include <algorithm>
#include <limits>

double textNumber(const QString &text, bool *inRange)
{
    return LeadingNumericValue(text, inRange);
}

int textWholeNumber(const QString &text)
{
    const std::int64_t whole = LeadingWholeValue(text);
    // Clamping before the cast turns 3000000000 into 2147483647.
    return int(std::clamp<std::int64_t>(whole, std::numeric_limits<int>::min(),
                                        std::numeric_limits<int>::max()));
}
