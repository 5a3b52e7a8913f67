#pragma once

#include "core/QuestionnaireRecords.h"

#include "engine/RunState.h"

struct QuestionRecord;

// The result filter of the reports (AnswerFilterBits): which questions of a run get a row or a
// detail block. The bits combine; a question passes when any set bit admits it.

// A question is checked unless its check mode is 2.
bool IsCheckedQuestion(const QuestionRecord &question);

// The filter's bit for a question: 8 when it is not checked, else 1, 2 or 4 by the class the
// reports give it (RunState::reportedResultClass).
int AnswerFilterBitOf(const QuestionRecord &question, ResultClass resultClass);

// Whether the filter admits the question. 0 and 15 admit every question; a value with none of
// the four bits (16, for one) admits none.
bool AnswerFilterAdmits(int filter, const QuestionRecord &question, ResultClass resultClass);
