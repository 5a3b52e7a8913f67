/*
 * Defines the information window interface's virtual destructor out of line, as the default.
 */
#include "InformationWindow.h"

InformationWindow::~InformationWindow() = default;
