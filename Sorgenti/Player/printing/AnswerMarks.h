#pragma once

#include <QList>

class PageDocument;
struct Questionnaire;

// The horizontal position (twips) of the blank mark of a matching or cloze entry while it is
// printed, 0 at all other times; a page begun inside the blank goes on from it.
qint32 &CurrentAnswerX();

// Prints the mark of answer `itemNumber` (the author's number) of a question at the current
// position and leaves x after it: choice answers a circle (a square when several may be marked),
// marked on the solutions copy when correct; true/false statements two lettered circles; matching
// and cloze entries the blank the letter box is drawn over.
void PrintAnswerMark(PageDocument &printer, const Questionnaire &questionnaire, int question,
                     int itemNumber, bool listMode, bool solutions);

// The label box at x (0: the left margin) on the current line: list mode a white box with
// `number`; otherwise a black box with the item's letter and, beside it, the answer box, which on
// the solutions copy shows the display position (in targetOrder, target numbers in printed order)
// of the item's correct target. Moves to a new page when the box comes within 57 twips of the
// bottom margin. Position, text box, font, alignment and colours are left as they were (y on the
// new page after a break). Answers whether the label has more than one character; `rightEdge`,
// when given, receives the right edge of the boxes drawn.
bool PrintItemLetterBox(PageDocument &printer, const Questionnaire &questionnaire, int question,
                        int number, int x, bool listMode, bool solutions,
                        const QList<int> &targetOrder, int *rightEdge = nullptr);
