/*
 * Holds the out-of-line definition of the defaulted QuestionWindow destructor.
 */
#include "QuestionWindow.h"

QuestionWindow::~QuestionWindow() = default;
