#pragma once

#include "core/Questionnaire.h"
#include "engine/ProgressText.h"
#include "engine/RunState.h"
#include "engine/services/EngineServices.h"

// The progress information of the question at a run position: the chosen progress items and the
// question's points, as one line in the status band or in the information window, as the
// questionnaire asks. Nothing is written when no item is chosen and the question shows no
// points.
void UpdateProgressInfo(const Questionnaire &questionnaire, const RunState &run,
                        const EngineServices &services, int position);

// The run values of the progress items at a run position.
ProgressValues CurrentProgressValues(const RunState &run, int position);
