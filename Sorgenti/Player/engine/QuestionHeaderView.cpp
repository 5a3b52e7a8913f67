/*
 * Holds the out-of-line definition of the defaulted QuestionHeaderView destructor.
 */
#include "QuestionHeaderView.h"

QuestionHeaderView::~QuestionHeaderView() = default;
