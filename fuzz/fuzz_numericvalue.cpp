// The leading numeric value of any text: never a crash, never an infinity or NaN, and 0
// whenever the text was out of range.
#include "core/NumericValue.h"

#include <QString>

#include <cmath>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    bool inRange = false;
    const double value = LeadingNumericValue(text, &inRange);
    if (!std::isfinite(value) || (!inRange && value != 0))
        std::abort();
    LeadingWholeValue(text);
    return 0;
}
