/*
 * Defines the object windows interface's virtual destructor out of line, as the default.
 */
#include "ObjectWindows.h"

ObjectWindows::~ObjectWindows() = default;
