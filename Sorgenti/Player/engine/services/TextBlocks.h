#pragma once

#include <QString>

// The further blocks of a question after its answer blocks, by their number (messageBlock).
enum QuestionMessageBlock : int {
    BeforeAnswerBlock = 1, // shown before the question is answered
    RightAnswerBlock = 2,
    NullAnswerBlock = 3,
    WrongAnswerBlock = 4,
    AfterCheckBlock = 5, // after every check
};

// The texts of a question that the engine reads from the question's text file, and the test for
// visible text. Questions are given by their question index.
class TextBlocks
{
public:
    virtual ~TextBlocks();

    // The plain text of answer block `block` (from 1) of the question: an answer, a statement,
    // an accepted text or the alternatives of a cloze gap. Empty when it cannot be read.
    virtual QString answerBlockPlainText(int questionIndex, int block) = 0;
    // The rich text of message block `number` of the question, the number-th block after its
    // answer blocks. Empty when it cannot be read.
    virtual QString messageBlock(int questionIndex, int number) = 0;
    // True when a rich (or plain) text holds at least one visible character.
    virtual bool hasVisibleText(const QString &text) = 0;
};
