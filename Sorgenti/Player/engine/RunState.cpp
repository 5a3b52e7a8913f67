#include "RunState.h"

int RunState::questionAt(int position) const
{
    if (!isValidPosition(position))
        return 0;
    return QuestionOrder.at(position);
}

int RunState::answerOrder(int questionIndex, int answerNumber) const
{
    if (questionIndex < 0 || questionIndex >= AnswerOrder.size())
        return 0;
    const QList<int> &row = AnswerOrder.at(questionIndex);
    if (answerNumber < 0 || answerNumber >= row.size())
        return 0;
    return row.at(answerNumber);
}

QuestionState *RunState::questionState(int questionIndex)
{
    if (questionIndex < 1 || questionIndex >= QuestionStates.size())
        return nullptr;
    return &QuestionStates[questionIndex];
}

const QuestionState *RunState::questionState(int questionIndex) const
{
    if (questionIndex < 1 || questionIndex >= QuestionStates.size())
        return nullptr;
    return &QuestionStates.at(questionIndex);
}

QuestionState *RunState::stateAt(int position)
{
    return questionState(questionAt(position));
}

const QuestionState *RunState::stateAt(int position) const
{
    return questionState(questionAt(position));
}

int RunState::shownQuestionCount() const
{
    int shown = 0;
    for (int p = 1; p <= RunQuestionCount; ++p) {
        const QuestionState *state = stateAt(p);
        if (state && state->Shown)
            ++shown;
    }
    return shown;
}

bool RunState::isValidPosition(int position) const
{
    return position >= 1 && position <= RunQuestionCount && position < QuestionOrder.size();
}

RunState &AppRunState()
{
    static RunState state;
    return state;
}
