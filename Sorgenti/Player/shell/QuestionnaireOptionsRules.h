#pragma once

#include <QtGlobal>

// The three restrictions of the questionnaire options and how their lists encode them. Each has
// a list whose entry 1 means "a count" (shown in the count field), the other entries standing
// for fixed values: questions 0 all (-1), 2 asked at the start (-2), 3 a selection chosen at the
// start (-3); errors and hints 0 unlimited (-1), 2 asked at the start (-2).
enum class Restriction : int { Questions = 0, Errors = 1, Hints = 2 };

// The counts the fields take: the stored counts are 16-bit.
constexpr int MaxRestrictionCount = 32767;

// The list entry that shows a stored value. A value without an entry of its own (questions below
// -3, errors and hints below -2) shows the first entry.
int RestrictionEntry(Restriction kind, qint16 stored);
// The value an entry stores; `count` is the field's count, used by entry 1 only and held to
// 0..MaxRestrictionCount.
qint16 RestrictionValue(Restriction kind, int entry, int count);

// A flag as the options store it: the old value when it already says the same, else -1 or 0.
qint16 StoredFlag(qint16 old, bool on);
