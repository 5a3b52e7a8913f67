#pragma once

struct QuestionRecord;
struct QuestionState;

// The result filter of the reports: which questions of a run get a row or a detail block.
// The bits combine; a question passes when any set bit admits it.
enum AnswerFilterBit : int {
    FilterRight = 1, // checked, result class right
    FilterWrong = 2, // checked, result class wrong
    FilterNull = 4, // checked, result class null
    FilterNotChecked = 8, // never checked (check mode 2), whatever its result class
};

// A question is checked unless its check mode is 2.
bool IsCheckedQuestion(const QuestionRecord &question);

// The filter's bit for a question: 8 when it is not checked, else 1, 2 or 4 by its class.
int AnswerFilterBitOf(const QuestionRecord &question, const QuestionState &state);

// Whether the filter admits the question. 0 and 15 admit every question; a value with none of
// the four bits (16, for one) admits none.
bool AnswerFilterAdmits(int filter, const QuestionRecord &question, const QuestionState &state);
