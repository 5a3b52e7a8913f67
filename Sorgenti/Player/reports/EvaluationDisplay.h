#pragma once

#include <QList>
#include <QString>

class RichTextDocument;
struct Questionnaire;
struct RunState;

// What the evaluation windows show, apart from the windows themselves.

// One evaluation code of a tab: the scale and the range of the scale (counted from its first).
struct EvaluationCode
{
    int scale = 0;
    int range = 0;

    bool operator==(const EvaluationCode &) const = default;
};

// The codes of a tab's data: six characters each, three for the scale and three for the range;
// a last incomplete code is not read.
QList<EvaluationCode> EvaluationCodes(const QString &tabData);

// A scale's score as the evaluation texts show it: at most seven significant digits, a point as
// the decimal separator, no blank ("7.5", "3", "0.3333333").
QString EvaluationScoreText(double score);

// Empties the control and shows the range texts of the tab's codes one after the other, each
// after a line break but the first, each with its first "<SCORE>" replaced by its scale's score.
// A text that is not rich text is inserted as plain text in the same way. Answers false when
// the control refused a text for another reason; what was shown until then stays.
bool ShowEvaluationTexts(RichTextDocument &control, const QString &tabData,
                         const Questionnaire &questionnaire, const RunState &run);

// The evaluation wait window: its bar grows by a tenth of its width in whole pixels every
// tick, and the window closes at the eleventh.
int EvaluationWaitBarPixels(int tick, int barWidthTwips, int twipsPerPixel);
bool EvaluationWaitCloses(int tick);
