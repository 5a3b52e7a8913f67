/*
 * Maps a question to one filter bit and tests that bit against the report's filter.
 */
#include "AnswerFilter.h"

#include "core/QuestionRecord.h"
#include "engine/RunState.h"

bool IsCheckedQuestion(const QuestionRecord &question)
{
    return question.CheckMode != NeverChecked;
}

int AnswerFilterBitOf(const QuestionRecord &question, ResultClass resultClass)
{
    // Tested before the class, so an unchecked question gets its own bit whatever result it
    // carries.
    if (!IsCheckedQuestion(question))
        return UncheckedAnswers;
    switch (resultClass) {
    case ResultClass::Correct:
        return RightAnswers;
    case ResultClass::Wrong:
        return WrongAnswers;
    case ResultClass::Null:
        return NullAnswers;
    }
    // A class outside the three has no bit, so only filters 0 and 15 admit it.
    return 0;
}

bool AnswerFilterAdmits(int filter, const QuestionRecord &question, ResultClass resultClass)
{
    if (filter == 0 || filter == AllAnswers)
        return true;
    return (filter & AnswerFilterBitOf(question, resultClass)) != 0;
}
