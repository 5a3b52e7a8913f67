#pragma once

#include "support/QrlBuilder.h"
#include "support/QuestionnaireBuilder.h"

#include <QString>

// Questionnaire files for the tests of the commands: a plain questionnaire of multiple choice
// questions that loads, runs and needs no media, written as a .qrl with the archive password.

// `questions` questions of three answers each, the second one right; the property "Titolo" is
// `title` (none when null). Every protected command is unlimited, no report kind is enabled.
QuestionnaireBuilder plainQuestionnaire(int questions, const QString &title = QString());

// The builder's data file inside an archive made by `archive` (by default one user with no
// password and unlimited openings).
bool writeQuestionnaireFile(const QString &path, const QuestionnaireBuilder &questionnaire,
                            QrlBuilder archive = QrlBuilder().addUser({}));
