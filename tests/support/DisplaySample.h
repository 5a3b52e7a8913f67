#pragma once

#include "support/QuestionnaireBuilder.h"

// The builder's sample as a respondent would see it: its six questions, one of each type in type
// order with 4, 1, 3, 3, 2 and 2 answers and their texts, laid out plainly (one column, rows 500
// high, framed answers, no objects, sections or clocks), the choice and true/false answers
// shuffled. The image question shows `picture` (320 x 200 pixels are expected) with one area,
// "Mare", and two markers.
QuestionnaireBuilder displaySample(const QString &picture);
