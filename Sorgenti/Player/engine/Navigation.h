#pragma once

#include "core/Questionnaire.h"
#include "engine/RunState.h"
#include "engine/services/EngineServices.h"

// The one step by which a running test moves from the question on the screen to another run
// position or to its end. timeoutStatus is a TimeoutStatus (0 the respondent moved, 1 the
// question's clock ran out, 2 the questionnaire's); forceEnd ends the test when the navigation
// buttons are shown. A target outside the run is held to the first or last position, so a
// question clock running out on the last position with the navigation buttons shown shows that
// question again, now run out, instead of a position beyond the run. Called while another
// engine step runs (from inside one of its boxes) it does nothing. An answer judged at once that
// goes beyond the run's errors budget ends the test, after a box that says so.
void NavigateToQuestion(const Questionnaire &questionnaire, RunState &run,
                        const EngineServices &services, int target, int timeoutStatus,
                        bool forceEnd);

// Closes the question at a run position: its clock stops, its status tools go, the visit's
// time (capped at the question's limit) is added, its information and object windows close and
// its header buttons are removed.
void LeaveQuestion(const Questionnaire &questionnaire, RunState &run,
                   const EngineServices &services, int position);

// Notes that a question that is judged was left.
void NoteQuestionChecked(const Questionnaire &questionnaire, RunState &run, int position);

// Shows the question at a run position as one engine step: an expiry that arrives meanwhile
// (inside a section introduction, say) waits until the question is on the screen.
void ShowQuestionAt(const Questionnaire &questionnaire, RunState &run,
                    const EngineServices &services, int position);
