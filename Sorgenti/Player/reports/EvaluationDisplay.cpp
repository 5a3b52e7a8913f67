/*
 * Decodes a tab's fixed-width codes, looks up the text and score of each one and inserts the
 * result into a rich text control. Two small functions hold the tick arithmetic of the wait
 * window.
 */
#include "EvaluationDisplay.h"

#include "Platform/RichTextDocument.h"
#include "core/Questionnaire.h"
#include "core/TextControlHelpers.h"
#include "core/TextHelpers.h"
#include "engine/RunState.h"
#include "engine/TextNumber.h"

QList<EvaluationCode> EvaluationCodes(const QString &tabData)
{
    QList<EvaluationCode> codes;
    // "001002003" gives scale 1 with range 2; the three characters left over do not make a code.
    for (qsizetype i = 0; i + 6 <= tabData.size(); i += 6)
        codes << EvaluationCode {textWholeNumber(tabData.mid(i, 3)),
                                 textWholeNumber(tabData.mid(i + 3, 3))};
    return codes;
}

QString EvaluationScoreText(double score)
{
    return QString::number(score, 'g', 7);
}

bool ShowEvaluationTexts(RichTextDocument &control, const QString &tabData,
                         const Questionnaire &questionnaire, const RunState &run)
{
    ClearTextControl(control, false);
    const BoundedArray2D<EvaluationRange> &ranges = questionnaire.EvaluationRanges;
    const QList<EvaluationCode> codes = EvaluationCodes(tabData);
    for (qsizetype i = 0; i < codes.size(); ++i) {
        const EvaluationCode &code = codes.at(i);
        if (i > 0)
            control.SetSelText(QStringLiteral("\r\n"));
        // The array's second index has its own lower bound, so range 0 of the code must be moved
        // onto it.
        const QString &stored = ranges.value(code.scale, ranges.lower2() + code.range).Text;
        const QString text
            = InsertScore(stored, EvaluationScoreText(double(run.ScaleScores.value(code.scale))));
        if (control.SetRTFSelText(text))
            continue;
        if (control.LastError() != RichTextDocument::ErrorNotRtf)
            return false;
        // A plain range text takes its place like a rich one: at the caret, with its score.
        control.SetSelText(text);
    }
    return true;
}

int EvaluationWaitBarPixels(int tick, int barWidthTwips, int twipsPerPixel)
{
    if (twipsPerPixel <= 0)
        return 0;
    // Both divisions drop fractions before the tick multiplies: 3100 twips at 15 per pixel are 206
    // pixels, so the bar grows by 20 and stands at 200 on tick 10.
    return tick * (barWidthTwips / twipsPerPixel / 10);
}

bool EvaluationWaitCloses(int tick)
{
    return tick >= 11;
}
