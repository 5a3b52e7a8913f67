#pragma once

#include "core/Questionnaire.h"
#include "engine/RunState.h"
#include "engine/services/EngineServices.h"
#include "engine/services/ResultWindows.h"

#include <QList>
#include <QString>

// The evaluation at the end of a test and the points that depend on time.

// A range found for a scale's final score.
struct EvaluationHit
{
    int scale = 0;
    int range = 0;

    bool operator==(const EvaluationHit &) const = default;
};

// The six-character code of a hit: scale and range in three digits each (002001).
QString evaluationHitCode(const EvaluationHit &hit);

// For every scale of the evaluation ranges, the first range (in stored order) whose bounds,
// both inclusive, hold the scale's score. scores[s] is the score compared for scale s; a scale
// without a score or without a matching range has no hit.
QList<EvaluationHit> FindEvaluationRanges(const BoundedArray2D<EvaluationRange> &ranges,
                                          const QList<double> &scores);

// The tabs the hits fill: one per hit captioned with its scale's name, or every hit on one tab
// whose caption is left alone.
QList<EvaluationTab> EvaluationTabs(const QList<EvaluationHit> &hits,
                                    const BoundedArray<NameValuePair> &scaleNames, bool oneTab);

// The score a scale is evaluated on: its percentage of the maximum when the questionnaire asks
// for it, else its score rounded to 5 decimals.
double EvaluationScore(const Questionnaire &questionnaire, const RunState &run, int scale);

// Finds every scale's range, keeps each one's plain text in EvaluationTexts for the reports,
// opens the ranges' objects and shows the evaluation window, as the evaluation options say.
void ShowEvaluation(const Questionnaire &questionnaire, RunState &run,
                    const EngineServices &services);

// Adds the time-band points of the question at a run position (bands in seconds, compared with
// its time spent in tenths) or, for -1, of the whole test (bands in the questionnaire clock's
// unit, compared with the run's whole seconds). A position whose question was never shown earns
// nothing; a question never judged earns only the bands that accept any result.
void AddTimeScore(const Questionnaire &questionnaire, RunState &run, int which);
