#pragma once

#include <QString>
#include <QStringList>

class PageDocument;
struct Questionnaire;

// The text of cloze question `questionIndex` with its gaps filled for printing. Every gap stands
// in the text as "__", its number with two digits, "__". The questionnaire copy shows a writing
// line (" __________"), a choice gap with its number (" [n]__________"); the solutions copy
// shows the solution (a typed gap's text, a choice gap's correct line), or the writing line when
// there is none. A choice gap's key past the last line of its block counts as no key.
// Plain mode: the character before a placeholder is replaced with it when it is a blank or a
// field mark (character 1). RTF mode: the text is filled on the rich-text document, the gap
// field that holds a placeholder replaced as a whole, and written back as RTF.
QString FillClozeBlanks(const QString &text, const Questionnaire &questionnaire, int questionIndex,
                        bool solutions, bool rtfMode);

// The same on given solution blocks (one per gap, as read from the question's text file), for
// callers that hold them already.
QString FillClozeBlanks(const QString &text, const Questionnaire &questionnaire, int questionIndex,
                        bool solutions, bool rtfMode, const QStringList &answerBlocks);

// The evaluation ranges of scale `scale` as a table block in style 10, titled by caption 7
// (with " - " and the scale's name when there are several scales); y is left 567 twips below.
void PrintEvaluationTable(PageDocument &printer, const Questionnaire &questionnaire, int scale);

// The shortest decimal text of a single-precision value, with the locale's decimal separator.
QString ShortestScoreText(float value);
