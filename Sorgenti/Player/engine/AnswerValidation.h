#pragma once

#include "core/Questionnaire.h"
#include "engine/RunState.h"
#include "engine/services/EngineServices.h"

#include "Platform/ProgramLocale.h"

#include <QLocale>
#include <QString>

// The author's rules for leaving a question, tested on the answer just collected. Each rule
// answers the message that refuses the answer, or an empty text when the answer may be left.
// The locale writes the limits of the open-answer messages.

QString ValidateAnswerCounts(const QuestionRecord &question, const QuestionState &state);
QString ValidateAnswerGiven(const QuestionRecord &question, const QuestionState &state);
QString ValidateTextAnswer(const QuestionRecord &question, const QuestionState &state,
                           const QLocale &locale = NumberLocale());
QString ValidateHotspotSelection(const QuestionRecord &question, const QuestionState &state);

// The four rules in their order for the question at a run position; the first refusal is shown
// (information box, the normal pointer while it waits) and answers False. After a refused open
// answer the keyboard focus goes back to its box.
bool ValidateAnswer(const Questionnaire &questionnaire, const RunState &run,
                    const EngineServices &services, int position);
