#pragma once

#include "engine/services/TextBlocks.h"

struct Questionnaire;

// The engine's text reader on the question text files: blocks are read through the question
// window's hidden text control, visible text is tested through the main window's.
class QuestionTextBlocks final : public TextBlocks
{
public:
    // Reads the questions 1 to QuestionCount of questionnaire, which must outlive the reader;
    // any other index reads nothing.
    explicit QuestionTextBlocks(const Questionnaire &questionnaire);

    QString answerBlockPlainText(int questionIndex, int block) override;
    QString messageBlock(int questionIndex, int number) override;
    bool hasVisibleText(const QString &text) override;

private:
    const Questionnaire &m_questionnaire;
};
