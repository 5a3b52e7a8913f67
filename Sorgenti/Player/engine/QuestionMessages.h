#pragma once

#include "core/Questionnaire.h"
#include "engine/RunState.h"
#include "engine/services/EngineServices.h"

#include <QPoint>

// Puts the answer stored for the question at a run position back into the freshly built
// controls of the question window, through the window's own toggles. Nothing happens while the
// stored answer is empty.
void RestoreAnswer(const Questionnaire &questionnaire, const RunState &run, QuestionWindow &window,
                   int position);

// Writes the true and false captions into the mark boxes of a statement row (which: 0 the true
// box only, 1 the false box only, any other value both) and gives them their tool tips.
void DrawTrueFalseButtons(const Questionnaire &questionnaire, const RunState &run,
                          QuestionWindow &window, int item, int which, int position);

// Where a caption of the given size (twips) is drawn in a mark box: each size rounded to whole
// twips, the free room rounded and halved with the fraction dropped.
QPoint TrueFalseCaptionOrigin(double boxWidth, double boxHeight, double textWidth,
                              double textHeight);

// Shows a questionnaire message (position negative: QuestionnaireTexts.Messages(number)) or
// message block `number` of the question at a run position, in the message window, when it has
// visible text.
void ShowQuestionnaireMessage(const Questionnaire &questionnaire, const RunState &run,
                              const EngineServices &services, int position, int number);

// Shows the introduction of the section of the question at a run position the first time a
// question of that section is shown in the run.
void ShowSectionIntro(const Questionnaire &questionnaire, RunState &run,
                      const EngineServices &services, int position);
