#pragma once

#include "support/QuestionnaireBuilder.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <utility>

// The bundled sample questionnaire, as records; a test may change them before writing a variant.
QuestionnaireBuilder sampleQuestionnaire();

// A file a variant carries besides the sample's own: its name and its bytes.
using SampleFile = std::pair<QString, QByteArray>;

// Writes the questionnaire file with the sample's picture and sound beside its data, and the
// further files a variant names.
bool writeSampleQuestionnaire(const QString &path, const QuestionnaireBuilder &content,
                              const QList<SampleFile> &files = {});
