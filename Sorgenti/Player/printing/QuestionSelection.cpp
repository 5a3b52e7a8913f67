/*
 * Interval mode counts its numbers out directly; the other modes start from the full ascending
 * list, which random mode shuffles and then cuts to length.
 */
#include "QuestionSelection.h"

#include "Platform/MessageService.h"
#include "engine/RandomSource.h"

#include <algorithm>

namespace {

template<typename T> void shuffle(QList<T> &values, RandomSource &random)
{
    const int n = int(values.size()) - 1;
    if (n < 1)
        return;
    QList<T> work = values;
    // Places 0 to i of work hold the numbers still to be placed, so the last fills the gap a draw
    // leaves: from 1, 2, 3 with a = 0, 3 and 2 remain.
    for (int i = n; i >= 0; --i) {
        const int a = drawPosition(random, i + 1) - 1;
        values[n - i] = work[a];
        work[a] = work[i];
    }
}

} // namespace

void ShuffleIndexArray(QList<qint16> &values, RandomSource &random)
{
    shuffle(values, random);
}

void ShuffleIndexArray(QList<int> &values, RandomSource &random)
{
    shuffle(values, random);
}

bool BuildQuestionSelection(const QuestionChoice &choice, int questionCount,
                            QList<qint16> &selection, RandomSource &random)
{
    // Returning here also keeps the clamps' upper bound at 1 or more, as std::clamp requires.
    if (questionCount <= 0) {
        selection = {0};
        return true;
    }
    if (choice.mode == QuestionChoice::Interval) {
        if (choice.from > choice.to) {
            MsgBox(QStringLiteral("La domanda inferiore dell'intervallo specificato deve essere "
                                  "minore della domanda superiore."),
                   MessageButtons::Ok, MessageIcon::Information);
            return false;
        }
        // With 5 questions, 8 to 12 becomes 5 to 5.
        const int from = std::clamp(choice.from, 1, questionCount);
        const int to = std::clamp(choice.to, 1, questionCount);
        selection.clear();
        for (int q = from; q <= to; ++q)
            selection.append(qint16(q));
        return true;
    }
    QList<qint16> all;
    for (int q = 1; q <= questionCount; ++q)
        all.append(qint16(q));
    if (choice.mode == QuestionChoice::Random) {
        ShuffleIndexArray(all, random);
        // Cutting after the shuffle leaves distinct questions in drawn order.
        all.resize(std::clamp(choice.count, 1, questionCount));
    }
    selection = all;
    return true;
}
