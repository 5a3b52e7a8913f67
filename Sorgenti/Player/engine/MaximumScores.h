#pragma once

#include "core/Questionnaire.h"
#include "engine/RunState.h"

// The highest score the questions of the run could bring on a scale: per question its best
// result points plus its best items (all items of true/false, matching and cloze; the best one
// of open answers, image questions and single choice; the MaxAnswers best of multiple choice),
// raised to the lowest possible sum when that is higher. Every question of the run counts,
// shown or not; hint costs, time bands and floors are left out.
float MaximumScaleScore(const Questionnaire &questionnaire, const RunState &run, int scale);

// The scale's score as a percentage of that maximum, held to 0..100. A maximum of 0 or below
// gives 100.
float GetCategoryScorePercent(const Questionnaire &questionnaire, const RunState &run, int scale);
