/*
 * Serves the engine's text requests from the questions of one questionnaire. Both block readers
 * check the index, then call LoadQuestionTextBlock on the shared scratch text control; they differ
 * in the text mode and one flag. Nothing is cached, so each call loads its block again.
 */
#include "QuestionTextBlocks.h"

#include "core/Questionnaire.h"
#include "core/TextBlockFiles.h"
#include "core/TextControlHelpers.h"

QuestionTextBlocks::QuestionTextBlocks(const Questionnaire &questionnaire)
    : m_questionnaire(questionnaire)
{ }

QString QuestionTextBlocks::answerBlockPlainText(int questionIndex, int block)
{
    if (questionIndex < 1 || !m_questionnaire.Questions.contains(questionIndex))
        return {};
    // The loader needs a position variable to work with; its value is dropped afterwards, so no
    // reading place carries over between calls.
    qint64 position = 0;
    return LoadQuestionTextBlock(QuestionScratchTextControl(),
                                 m_questionnaire.Questions[questionIndex], QuestionTextMode::Answer,
                                 block, -1, position, false, false);
}

// An index without a question gives an empty text, not an error.
QString QuestionTextBlocks::messageBlock(int questionIndex, int number)
{
    if (questionIndex < 1 || !m_questionnaire.Questions.contains(questionIndex))
        return {};
    qint64 position = 0;
    return LoadQuestionTextBlock(QuestionScratchTextControl(),
                                 m_questionnaire.Questions[questionIndex],
                                 QuestionTextMode::Further, number, -1, position, true, false);
}

bool QuestionTextBlocks::hasVisibleText(const QString &text)
{
    return HasVisibleText(text);
}
