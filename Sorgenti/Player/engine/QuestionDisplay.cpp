/*
 * Holds the out-of-line definition of the defaulted QuestionDisplay destructor.
 */
#include "QuestionDisplay.h"

QuestionDisplay::~QuestionDisplay() = default;
