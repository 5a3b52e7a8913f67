/*
 * Works out the best total a run could reach on one scale and expresses the actual score as a
 * percentage of it. For each run position the extremes of the result points and of the answer
 * items are added up separately, then the larger of the two sums serves as the maximum.
 */
#include "MaximumScores.h"

#include "core/TextHelpers.h"

#include <QList>

#include <algorithm>

namespace {

struct Bounds
{
    float max = 0;
    float min = 0;
};

// The largest and the smallest value: the first, replaced only by a strictly larger (smaller).
Bounds extremes(const QList<float> &values)
{
    Bounds b;
    if (values.isEmpty())
        return b;
    b.max = b.min = values.first();
    for (float v : values) {
        if (v > b.max)
            b.max = v;
        if (v < b.min)
            b.min = v;
    }
    return b;
}

// Sums over the whole run of the best and the worst a question can bring on the scale.
Bounds runBounds(const Questionnaire &questionnaire, const RunState &run, int scale)
{
    Bounds total;
    // Run positions count from 1; a position without a question adds nothing.
    for (int p = 1; p <= run.RunQuestionCount; ++p) {
        const int q = run.questionAt(p);
        if (q == 0)
            continue;
        const QuestionRecord &question = questionnaire.Questions[q];
        const Bounds result
            = extremes({question.ResultPoints(0, scale), question.ResultPoints(1, scale),
                        question.ResultPoints(2, scale)});
        total.max += result.max;
        total.min += result.min;

        QList<float> items;
        for (int i = 0; i < question.AnswerCount; ++i)
            items.append(question.AnswerPoints(i, scale));
        Bounds answer;
        switch (question.QuestionType) {
        case QuestionType::TrueFalse:
        case QuestionType::Matching:
        case QuestionType::Cloze:
            // Only the best sum grows here: these types leave the worst at 0, even with negative
            // items.
            for (float v : items)
                answer.max += v;
            break;
        case QuestionType::MultipleChoice:
            if (question.MaxAnswers > 1) {
                // The picks below rely on ascending order. Items worth 3, 1 and -2 become -2, 1,
                // 3; with MaxAnswers 2 the best is 3 + 1 = 4, and a required answer with
                // MinAnswers 1 has -2 as its worst.
                BubbleSortArray(items);
                const qsizetype best = qMin<qsizetype>(question.MaxAnswers, items.size());
                for (qsizetype k = 0; k < best; ++k)
                    answer.max += items.at(items.size() - 1 - k);
                if (question.AnswerRequired()) {
                    const qsizetype worst
                        = std::clamp<qsizetype>(question.MinAnswers, 0, items.size());
                    for (qsizetype k = 0; k < worst; ++k)
                        answer.min += items.at(k);
                }
                break;
            }
            answer = extremes(items);
            break;
        case QuestionType::OpenAnswer:
        case QuestionType::ImageAreas:
            answer = extremes(items);
            break;
        default:
            break;
        }
        total.max += answer.max;
        total.min += answer.min;
    }
    return total;
}

} // namespace

float MaximumScaleScore(const Questionnaire &questionnaire, const RunState &run, int scale)
{
    const Bounds b = runBounds(questionnaire, run, scale);
    // The worst sum can be the higher one: an optional multiple choice with MaxAnswers 2 and items
    // worth -1 and -2 gives a best of -3 and a worst of 0, so 0 is returned.
    return b.min > b.max ? b.min : b.max;
}

float GetCategoryScorePercent(const Questionnaire &questionnaire, const RunState &run, int scale)
{
    const float maximum = MaximumScaleScore(questionnaire, run, scale);
    // A scale that no answer can raise is full whatever its score.
    if (maximum <= 0)
        return 100;
    const float score = run.ScaleScores.value(scale);
    // The division is reached only with a positive maximum: 7 points of 20 give 35, while -3
    // points give -15, held to 0 below.
    const float percent = score * 100 / maximum;
    if (percent > 100)
        return 100;
    if (percent < 0)
        return 0;
    return percent;
}
