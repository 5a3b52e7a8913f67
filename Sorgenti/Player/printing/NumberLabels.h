#pragma once

#include <QString>

class PageDocument;
struct PrintSettings;

// Kinds of number label.
enum NumberLabelKind { QuestionBadge = 0, AnswerLabel = 1 };

// Draws the label of `number` with its left edge at `x` (twips; 0: the left margin) on the current
// line: a question badge (white bold Verdana 8 on a box filled with the line colour) or an answer
// label (black Verdana 5, two character cells). The style comes from the settings of the kind.
// The position, the text box, the font, the alignment and the text and fill colours are left as
// they were.
void PrintNumberLabel(PageDocument &printer, const PrintSettings &settings, int kind, qint16 number,
                      qint32 x);

// The number in a numbering style: 0 decimal, 1 and 2 upper- and lower-case Roman numerals, 3 and 4
// upper- and lower-case letters (1 A .. 26 Z). Other styles, a negative number and letters
// outside 1..26 give the empty text.
QString FormatNumberLabel(qint16 number, qint16 style);

// The Roman numeral of a value from 0 up (0: empty; 4000: MMMM). A negative value gives the empty
// text.
QString ToRomanNumeral(qint32 value);
