/*
 * Keeps the logging of out-of-range writes out of the array templates, so it is compiled once and
 * not for each element type.
 */
#include "BoundedArray.h"

#include <QDebug>

namespace BoundedArrayDetail {

void warnOutOfRange(const char *what, int index, int lower, int upper)
{
    qWarning("BoundedArray: %s at %d outside %d To %d", what, index, lower, upper);
}

void warnOutOfRange2(int first, int second, int lower1, int upper1, int lower2, int upper2)
{
    qWarning("BoundedArray2D: write at (%d, %d) outside (%d To %d, %d To %d)", first, second,
             lower1, upper1, lower2, upper2);
}

} // namespace BoundedArrayDetail
