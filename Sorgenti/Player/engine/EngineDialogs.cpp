/*
 * Defines the dialogs interface's virtual destructor out of line, as the default.
 */
#include "EngineDialogs.h"

EngineDialogs::~EngineDialogs() = default;
