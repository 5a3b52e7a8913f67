#pragma once

#include "core/CommandEnabling.h"

struct Questionnaire;
struct RunState;

// The facts of the test toolbar, read from a questionnaire and a run set up on it.
TestToolbarFacts TestToolbarFactsOf(const Questionnaire &questionnaire, const RunState &run,
                                    bool hideLogo);

// On the program's questionnaire and run: the confirm tool at a run position, and the test
// toolbar of the installed main window for the question at that position.
TestEndAction GetTestEndAction(int position);
void UpdateTestToolbar(int position);
