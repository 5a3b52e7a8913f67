/*
 * Keeps the program's one open questionnaire; loading and closing both pass through replace(),
 * which stores the new data before announcing it.
 */
#include "Questionnaire.h"

QuestionnaireDocument::QuestionnaireDocument(QObject *parent)
    : QObject(parent)
{ }

void QuestionnaireDocument::replace(Questionnaire loaded)
{
    m_data = std::move(loaded);
    emit replaced();
}

void QuestionnaireDocument::clear()
{
    replace(Questionnaire());
}

QuestionnaireDocument &AppQuestionnaire()
{
    static QuestionnaireDocument document;
    return document;
}
