#include "AnswerFilter.h"

#include "core/QuestionRecord.h"
#include "engine/RunState.h"

bool IsCheckedQuestion(const QuestionRecord &question)
{
    return question.CheckMode != 2;
}

int AnswerFilterBitOf(const QuestionRecord &question, const QuestionState &state)
{
    if (!IsCheckedQuestion(question))
        return FilterNotChecked;
    switch (state.ResultClass) {
    case ResultClass::Correct:
        return FilterRight;
    case ResultClass::Wrong:
        return FilterWrong;
    case ResultClass::Null:
        return FilterNull;
    }
    return 0;
}

bool AnswerFilterAdmits(int filter, const QuestionRecord &question, const QuestionState &state)
{
    if (filter == 0 || filter == 15)
        return true;
    return (filter & AnswerFilterBitOf(question, state)) != 0;
}
