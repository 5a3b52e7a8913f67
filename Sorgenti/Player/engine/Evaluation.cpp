#include "Evaluation.h"

#include "core/TextHelpers.h"

#include "engine/MaximumScores.h"
#include "engine/services/ObjectWindows.h"

#include "Platform/Units.h"

#include <cmath>

QString evaluationHitCode(const EvaluationHit &hit)
{
    const auto three = [](int v) {
        return QStringLiteral("%1").arg(v, 3, 10, QLatin1Char('0'));
    };
    return three(hit.scale) + three(hit.range);
}

QList<EvaluationHit> FindEvaluationRanges(const BoundedArray2D<EvaluationRange> &ranges,
                                          const QList<double> &scores)
{
    QList<EvaluationHit> hits;
    if (ranges.isEmpty())
        return hits;
    for (int s = ranges.lower1(); s <= ranges.upper1(); ++s) {
        if (s < 0 || s >= scores.size())
            continue;
        const double score = scores.at(s);
        // The number of ranges is kept in range 0; a count beyond the stored ranges is held to
        // them, so no phantom range with zero bounds can match.
        const int count = qMin<int>(ranges(s, ranges.lower2()).RangeCount,
                                    ranges.upper2() - ranges.lower2() + 1);
        for (int i = 0; i < count; ++i) {
            const EvaluationRange &range = ranges(s, ranges.lower2() + i);
            if (double(range.MinScore) <= score && score <= double(range.MaxScore)) {
                hits << EvaluationHit {s, i};
                break;
            }
        }
    }
    return hits;
}

QList<EvaluationTab> EvaluationTabs(const QList<EvaluationHit> &hits,
                                    const BoundedArray<NameValuePair> &scaleNames, bool oneTab)
{
    QList<EvaluationTab> tabs;
    for (const EvaluationHit &hit : hits) {
        if (tabs.isEmpty() || !oneTab)
            tabs << EvaluationTab();
        tabs.last().data += evaluationHitCode(hit);
        if (!oneTab)
            tabs.last().caption = scaleNames.value(hit.scale).Name;
    }
    return tabs;
}

double EvaluationScore(const Questionnaire &questionnaire, const RunState &run, int scale)
{
    if (questionnaire.EvaluationOptions[0] != 0)
        return double(GetCategoryScorePercent(questionnaire, run, scale));
    const double score = double(run.ScaleScores.value(scale));
    const double scaled = score * 1e5;
    return std::isfinite(scaled) ? double(roundHalfEven(scaled)) / 1e5 : score;
}

void ShowEvaluation(const Questionnaire &questionnaire, RunState &run,
                    const EngineServices &services)
{
    const BoundedArray2D<EvaluationRange> &ranges = questionnaire.EvaluationRanges;
    run.EvaluationTexts = QStringList();
    QList<double> scores;
    for (int s = 0; !ranges.isEmpty() && s <= ranges.upper1(); ++s) {
        run.EvaluationTexts << QString();
        scores << EvaluationScore(questionnaire, run, s);
    }
    const QList<EvaluationHit> hits = FindEvaluationRanges(ranges, scores);
    for (const EvaluationHit &hit : hits) {
        const QString &text = ranges(hit.scale, ranges.lower2() + hit.range).Text;
        // The reports show this text where the evaluation window showed the range's text: with
        // the score in place of "<SCORE>", written as the window writes it.
        const QString plain = services.results ? services.results->plainTextOf(text) : text;
        run.EvaluationTexts[hit.scale]
            = InsertScore(plain, QString::number(double(run.ScaleScores.value(hit.scale)), 'g', 7));
    }
    if (hits.isEmpty())
        return;
    if (questionnaire.EvaluationOptions[1] != 0 && services.results)
        services.results->showEvaluationWait();
    if (questionnaire.EvaluationOptions[2] != 0)
        return;
    for (const EvaluationHit &hit : hits) {
        const MediaObject &object = ranges(hit.scale, ranges.lower2() + hit.range).Object;
        // -9999 asks the object window for the object of evaluation range (scale, range).
        if (!object.FileName.isEmpty() && services.objects)
            services.objects->ShowObjectWindow(object, hit.scale, hit.range, -9999, true, true);
    }
    if (services.results)
        services.results->showEvaluation(EvaluationTabs(hits, questionnaire.ScoreScales,
                                                        questionnaire.EvaluationOptions[3] != 0));
}

void AddTimeScore(const Questionnaire &questionnaire, RunState &run, int which)
{
    const BoundedArray2D<TimeBand> *bands = nullptr;
    float factor = 1;
    double t = 0;
    int filterClass = -1; // -1: every result filter applies (the whole test)
    bool judged = true;
    if (which == -1) {
        bands = &questionnaire.QuestionnaireTimeBands;
        factor = questionnaire.QuestionnaireTimer.UnitIsSeconds == 0 ? 60 : 1;
        t = double(RunLengthSeconds(run.RunStart, run.RunEnd));
    } else {
        const QuestionState *state = run.stateAt(which);
        const int q = run.questionAt(which);
        if (!state || !state->Shown || !questionnaire.Questions.contains(q))
            return;
        bands = &questionnaire.Questions[q].TimeBands;
        factor = 10; // seconds to tenths
        t = double(state->TimeSpent);
        filterClass = int(state->ResultClass);
        judged = run.isJudged(which);
    }
    if (bands->isEmpty())
        return;
    for (int s = bands->lower1(); s <= bands->upper1(); ++s) {
        if (s < 0 || s >= run.ScaleScores.size())
            continue;
        const int count = qMin<int>((*bands)(s, bands->lower2()).BandCount,
                                    bands->upper2() - bands->lower2() + 1);
        for (int j = 0; j < count; ++j) {
            const TimeBand &band = (*bands)(s, bands->lower2() + j);
            // The working copy of the bands holds the bounds in the bands' own 32-bit type: the
            // product is rounded to a float before the comparison, so a band from 12.3 s to
            // 12.3 s holds a time of exactly 123 tenths.
            const float from = band.FromTime * factor;
            const float to = band.ToTime * factor;
            if (!(double(from) <= t && t <= double(to)))
                continue;
            const bool accepted = filterClass < 0 || band.ResultFilter == 0
                || (judged && band.ResultFilter == filterClass + 1);
            if (accepted)
                run.ScaleScores[s] += band.Points;
        }
    }
}
