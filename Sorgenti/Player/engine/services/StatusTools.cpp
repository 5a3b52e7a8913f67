/*
 * Keeps the captions and styles of two clock labels in memory, ignoring other label numbers.
 */
#include "engine/services/StatusTools.h"

void StatusToolsModel::setClockCaption(int label, const QString &caption)
{
    if (label == 0 || label == 1)
        captions[label] = caption;
}

void StatusToolsModel::setClockAlternateStyle(int label, bool on)
{
    if (label == 0 || label == 1)
        alternate[label] = on;
}
