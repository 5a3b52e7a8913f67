#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class PageDocument;
class RandomSource;
struct Questionnaire;
struct QuestionRecord;

// The printed order of shuffled answers, one entry per question number (1 to QuestionCount):
// item numbers in display order separated by single blanks; a matching question's entry holds
// its target order. Remembering is on while the list has entries past index 0, so every copy of
// a print run and its solutions copy show the order the first copy drew.
QStringList &RememberedAnswerOrder();
void StartRememberingAnswerOrder(int questionCount);
void StopRememberingAnswerOrder();

// Lays out the answers of a choice, true/false or matching question (listMode false) or the
// choice list of a cloze question (listMode true): marks, letter boxes, labels, the answers in
// columns and rows. targetOrder (target numbers in printed order) is built by a matching
// question's items and read by its target list. Leaves y 283 twips below the last row and both
// indents 0.
void PrintQuestionAnswers(PageDocument &printer, const Questionnaire &questionnaire, int question,
                          bool listMode, bool solutions, QList<int> &targetOrder,
                          RandomSource &random);

// The widest line of the text with a mark's room appended, twips; 0 for an empty text.
int MeasureAnswerWidth(PageDocument &printer, const QString &text, const QuestionRecord &question,
                       bool listMode, bool rtfMode);

// Removes entry `position` (1-based) from the list; a list of one entry keeps it.
void RemoveArrayItem(int position, QStringList &items);

// The column count for items of widest width `widest` in a room of `room` twips: the largest of
// 10 down to 1 whose column is strictly wider; 1 when none is.
int AutomaticColumnCount(int widest, int room);
