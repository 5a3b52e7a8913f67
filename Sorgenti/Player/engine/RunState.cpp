/*
 * Implements the look-ups and derived results of a run. Most go from a run position through
 * questionAt to a question index and from there to its state, with an invalid step answered by 0
 * or nullptr. The results combine those states with the judgements and counts recorded elsewhere
 * in the same RunState.
 */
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
    // The pointer leads into the list itself, so it must not be kept across a resize or a new run.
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
    // A position outside the run gives question 0, which questionState answers with nullptr.
    return questionState(questionAt(position));
}

const QuestionState *RunState::stateAt(int position) const
{
    return questionState(questionAt(position));
}

int RunState::shownQuestionCount() const
{
    int shown = 0;
    // Counts positions: a question listed twice counts twice once shown, as both share one state.
    for (int p = 1; p <= RunQuestionCount; ++p) {
        const QuestionState *state = stateAt(p);
        if (state && state->Shown)
            ++shown;
    }
    return shown;
}

bool RunState::isJudged(int position) const
{
    const int q = questionAt(position);
    if (q < 1)
        return false;
    // A question listed at two positions shares one state: a judgement at either is its result.
    for (int p = 1; p <= RunQuestionCount && p < Judgements.size(); ++p) {
        if (Judgements.at(p).Judged && questionAt(p) == q)
            return true;
    }
    return false;
}

::ResultClass RunState::reportedResultClass(int position) const
{
    const QuestionState *state = stateAt(position);
    if (!state || !isJudged(position))
        return ::ResultClass::Null;
    return state->ResultClass;
}

int RunState::errorsLeft() const
{
    if (ErrorBudget < 0)
        return -1;
    // A budget of 2 with one wrong answer leaves 1; with three it leaves 0.
    return qMax(0, ErrorBudget - ResultCounts[std::size_t(ResultClass::Wrong)]);
}

bool RunState::errorBudgetExceeded() const
{
    // Using the budget up is still allowed: with 2, the third wrong answer exceeds it, and with 0
    // the first does.
    return ErrorBudget >= 0 && ResultCounts[std::size_t(ResultClass::Wrong)] > ErrorBudget;
}

bool RunState::isValidPosition(int position) const
{
    // The list's size is tested too, because RunQuestionCount can hold a request before the order
    // is built.
    return position >= 1 && position <= RunQuestionCount && position < QuestionOrder.size();
}

qint64 RunLengthSeconds(const QDateTime &start, const QDateTime &end)
{
    if (!start.isValid() || !end.isValid())
        return 0;
    // Each time cut down to its second, as it is shown.
    auto shownSeconds = [](const QDateTime &when) {
        const qint64 ms = when.toMSecsSinceEpoch();
        // Division rounds toward zero, so times before the epoch need one less: -1500 ms gives -2.
        return ms / 1000 - (ms % 1000 < 0 ? 1 : 0);
    };
    // From 10.900 s to 12.100 s the answer is 2, though only 1.2 s passed.
    return qMax<qint64>(0, shownSeconds(end) - shownSeconds(start));
}

RunState &AppRunState()
{
    static RunState state;
    return state;
}
