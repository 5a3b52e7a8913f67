#pragma once

#include "support/QuestionnaireBuilder.h"

#include <QString>

// The bundled sample questionnaire, as records; a test may change them before writing a variant.
QuestionnaireBuilder sampleQuestionnaire();

// Writes the questionnaire file with the sample's picture and sound beside its data.
bool writeSampleQuestionnaire(const QString &path, const QuestionnaireBuilder &content);
