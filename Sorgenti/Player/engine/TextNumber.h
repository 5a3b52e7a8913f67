#pragma once

#include <QString>

// The engine's readings of numbers in texts (answer strings, keys, typed answers, area fields),
// all through the player's one leading-numeric-value rule.
// A number too large for a double gives 0 and clears *inRange (which may be null).
double textNumber(const QString &text, bool *inRange = nullptr);
// The same value at the nearest whole number (halves to even), held to the range of int.
int textWholeNumber(const QString &text);
