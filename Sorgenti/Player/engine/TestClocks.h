#pragma once

#include "core/Questionnaire.h"
#include "engine/ClockModel.h"
#include "engine/RunState.h"
#include "engine/services/EngineServices.h"

// The questionnaire clock (which = -1) and the clock of the question at a run position.

// The clock model of the questionnaire clock or of a question's clock.
ClockSpec QuestionnaireClockSpec(const Questionnaire &questionnaire);
ClockSpec QuestionClockSpec(const QuestionRecord &question);

// Sets a clock's display up and starts its timer when it has time left. For -1 it also begins
// the run's control (no expiry pending, the end not yet run) and notes the run's start, on the
// wall clock for the reports and on the monotonic clock for its length; for a question it
// notes when the question was shown.
void StartTestTimer(const Questionnaire &questionnaire, RunState &run,
                    const EngineServices &services, int which);

// One second of a clock: the count, its display, the alert. On expiry the clock's timer stops
// and the test moves on through the navigation step; when an engine step is running, the
// expiry is remembered and carried out once that step has returned.
void TickTestTimer(const Questionnaire &questionnaire, RunState &run,
                   const EngineServices &services, int which);
