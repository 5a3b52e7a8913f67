/*
 * Converts a restriction's stored value to its list entry and back, and a bool to a stored flag.
 */
#include "QuestionnaireOptionsRules.h"

int RestrictionEntry(Restriction kind, qint16 stored)
{
    if (stored >= 0)
        return 1;
    switch (stored) {
    case -2:
        return 2;
    case -3:
        return kind == Restriction::Questions ? 3 : 0;
    default:
        return 0;
    }
}

qint16 RestrictionValue(Restriction kind, int entry, int count)
{
    switch (entry) {
    case 1:
        // A count of 40000 stores 32767 and -5 stores 0, so the cast cannot overflow.
        return qint16(qBound(0, count, MaxRestrictionCount));
    case 2:
        return -2;
    case 3:
        if (kind == Restriction::Questions)
            return -3;
        break;
    default:
        break;
    }
    return -1;
}

qint16 StoredFlag(qint16 old, bool on)
{
    if ((old != 0) == on)
        return old;
    return on ? -1 : 0;
}
