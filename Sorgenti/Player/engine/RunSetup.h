#pragma once

#include "core/Questionnaire.h"
#include "engine/RunState.h"

// Sets a run up before its first question is shown: resets the run state, decides how many
// questions are presented and in which order, primes the clocks' counts and the hint allowance.
// numQuestions is the start wizard's choice (the number of questions, or the index of the
// chosen selection), numHints its hint allowance (-1 unlimited); both 0 without the wizard.
// numErrors is the wizard's errors budget (-1 unlimited), read only when the questionnaire
// leaves the budget to the wizard; a setting below -1 that is not the wizard's means no limit.
//
// The number of questions is held to 1..the questions available, selection entries that name
// no question are dropped; when nothing remains to present the begin is refused with a message
// and the answer is False (the run state is then left as it was).
bool InitTestSession(const Questionnaire &questionnaire, RunState &run, int numQuestions,
                     int numHints, int numErrors = -1);

// Builds QuestionOrder (RunQuestionCount already holds the number asked for, or the selection's
// index when useSequence) and AnswerOrder for the shuffled questions. False when no position
// could be filled.
bool BuildQuestionOrder(const Questionnaire &questionnaire, RunState &run, bool useSequence);

// Re-arms the once-per-run section introductions.
void ResetSectionIntroFlags(const Questionnaire &questionnaire, RunState &run);
