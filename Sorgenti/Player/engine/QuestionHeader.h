#pragma once

#include "core/Questionnaire.h"
#include "engine/QuestionHeaderLayout.h"
#include "engine/RunState.h"

class QuestionHeaderView;

// The header of the question at a run position. DrawSectionHeader runs first (the object strip
// is placed below the section strip), then LayoutQuestionHeader. Call LayoutQuestionHeader for
// every question shown, also one without header objects: it then hides the object strip, so a
// question never keeps the strip of the one before.

// The header objects of a question, in object order: a file and the placement "with the
// question". None when the question suppresses its objects or its header objects.
QList<HeaderObject> QuestionHeaderObjects(const QuestionRecord &question);

void DrawSectionHeader(const Questionnaire &questionnaire, const RunState &run,
                       QuestionHeaderView &view, int position);
void LayoutQuestionHeader(const Questionnaire &questionnaire, const RunState &run,
                          QuestionHeaderView &view, int position);
