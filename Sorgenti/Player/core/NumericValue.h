#pragma once

#include <QStringView>

#include <cstdint>

// The one rule by which the player reads a number from a text (answer strings, keys, typed
// answers, ini values, two-digit groups), whatever the user's locale:
// - blanks, tabs and line feeds are skipped wherever they occur ("1 000" is 1000);
// - then an optional sign, digits, optionally "." and further digits, optionally an exponent
//   (E or D, optional sign, digits); reading stops at the first character that cannot continue
//   the number ("3.5 kg" is 3.5, "3,5" is 3);
// - a text that starts with &H or &O is a hexadecimal or octal whole number ("&H1F" is 31);
// - no number at the start gives 0 ("abc", "&Hzz").
// A number too large for a double ("1e400") gives 0 and clears *inRange, so that a caller that
// validates a typed value can refuse it instead of using a wrong one; a value too small to be
// told from 0 ("1e-400") is 0 and in range. inRange may be null.
double LeadingNumericValue(QStringView text, bool *inRange = nullptr);

// The leading numeric value taken to the nearest whole number, halves to even. A value beyond
// the 64-bit range saturates; an out-of-range text gives 0 and clears *inRange as above.
std::int64_t LeadingWholeValue(QStringView text, bool *inRange = nullptr);
