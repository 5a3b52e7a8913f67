/*
 * Defines the destructor of ResultWindows out of line, as defaulted.
 */
#include "ResultWindows.h"

ResultWindows::~ResultWindows() = default;
