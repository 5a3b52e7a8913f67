/*
 * Judges a stored answer, turns the judgement into points and keeps the run's class counts and
 * scale scores in step. CheckAnswer drives it: it takes the class from JudgeAnswer or the manual
 * dialog, withdraws what the position counted before, and lets ScoreQuestion add the points that
 * QuestionPoints works out. Judging and scoring both read QuestionState::Answer, so the answer
 * must have been collected first. Cloze questions go through JudgeClozeGaps in both, which keeps
 * class and points in agreement on what a right gap is.
 */
#include "AnswerChecking.h"

#include "core/TextHelpers.h"
#include "engine/AnswerFeedback.h"
#include "engine/AnswerStrings.h"
#include "engine/HotspotAreas.h"
#include "engine/QuestionMessages.h"
#include "engine/TextMatching.h"
#include "engine/TextNumber.h"
#include "engine/services/EngineDialogs.h"
#include "engine/services/ObjectWindows.h"
#include "engine/services/TextBlocks.h"

namespace {

// A negative AnswerCount counts as no items, so the loops over items do not run.
int itemCount(const QuestionRecord &question)
{
    return qMax(0, int(question.AnswerCount));
}

// The numeric value of the two characters of a key or answer for item b (from 1).
int pairValue(const QString &text, int b)
{
    // Item 3, for example, is read from the characters at indexes 4 and 5.
    return textWholeNumber(text.mid(2 * (b - 1), 2));
}

// When exactly one answer may be given and the lengths agree, the test is FlagStringsDisjoint
// returning 0 instead of equality. Otherwise the strings must be identical: with two answers
// allowed, the key 1100 accepts 1100 but not 1000.
bool singleAnswerRight(const QuestionRecord &question, const QString &answer, const QString &key)
{
    if (answer.size() == key.size() && question.MinAnswers == 1 && question.MaxAnswers == 1)
        return FlagStringsDisjoint(answer, key) == 0;
    return answer == key;
}

// The markers of a question as collected: the exact ones, else those of the stored groups.
QList<MarkerPosition> storedMarkers(const QuestionState &state)
{
    // The groups in MarkerData carry whole-number positions and no size, so the collected markers
    // are preferred for finding centres.
    return state.Markers.isEmpty() ? ParseMarkerData(state.MarkerData) : state.Markers;
}

bool placementFits(int placement, ResultClass resultClass)
{
    // Placement 3 takes both Wrong and Null, and a value outside 0 to 4 opens nothing for any
    // class.
    switch (placement) {
    case 0:
        return resultClass == ResultClass::Correct;
    case 1:
        return resultClass == ResultClass::Wrong;
    case 2:
        return resultClass == ResultClass::Null;
    case 3:
        return resultClass != ResultClass::Correct;
    case 4:
        return true;
    default:
        return false;
    }
}

void openResultObjects(const QuestionRecord &question, int questionIndex, ResultClass resultClass,
                       ObjectWindows *objects)
{
    if (!objects || question.ObjectPrompt.SuppressObjects != 0)
        return;
    // The array's own bounds are used because its first index need not be 0; i is also passed on
    // as the object's number.
    for (int i = question.Objects.lower(); i <= question.Objects.upper(); ++i) {
        const MediaObject &object = question.Objects[i];
        if (!object.FileName.isEmpty() && placementFits(object.Placement, resultClass))
            objects->ShowObjectWindow(object, questionIndex, i, -1, true, true);
    }
}

int scaleCount(const RunState &run)
{
    return int(run.ScaleScores.size());
}

} // namespace

QList<GapResult> JudgeClozeGaps(const QuestionRecord &question, int questionIndex,
                                const QString &answer, TextBlocks *texts)
{
    QList<GapResult> results;
    const QStringList gaps = answer.split(u'\t');
    for (int c = 1; c <= itemCount(question); ++c) {
        const QString text = gaps.value(c - 1);
        if (text.isEmpty()) {
            results.append(GapResult::Empty);
            continue;
        }
        // Without a text source the list is empty, and a typed gap then counts as right by the
        // rule for gaps that have no alternatives.
        const QStringList alternatives
            = SplitAlternatives(texts ? texts->answerBlockPlainText(questionIndex, c) : QString());
        bool right = false;
        // A choice gap compares numbers, not texts: with the alternatives "red" and "blue", the
        // answer "blue" has index 1 and so number 2, which must equal the gap's pair in the key. A
        // text that is not in the list gives 0.
        if (question.ClozeChoiceMask.mid(c - 1, 1) == QLatin1String("1")) {
            const int chosen = int(alternatives.indexOf(text)) + 1;
            right = chosen == pairValue(question.AnswerKey, c);
        } else {
            // A typed gap with no alternatives accepts any text that is not empty; otherwise one
            // matching alternative is enough.
            right = alternatives.isEmpty();
            for (const QString &alternative : alternatives)
                right = right || MatchTextAnswer(question, text, alternative);
        }
        results.append(right ? GapResult::Right : GapResult::Wrong);
    }
    return results;
}

ResultClass JudgeAnswer(const Questionnaire &questionnaire, const RunState &run, TextBlocks *texts,
                        int position)
{
    const int q = run.questionAt(position);
    const QuestionState *state = run.questionState(q);
    if (!state)
        return ResultClass::Null;
    const QuestionRecord &question = questionnaire.Questions[q];
    const QString &answer = state->Answer;
    const QString &key = question.AnswerKey;
    // Before any "answered at all" test: a run-out clock leaves an image question's markers as
    // they were, so its marker data may say nothing was placed while the answer is the marker.
    if (IsTimedOutAnswer(question, answer))
        return ResultClass::Wrong;
    switch (question.QuestionType) {
    case QuestionType::MultipleChoice:
        // An empty string also passes this test, since both counts are 0, so an answer that was
        // never collected is Null as well.
        if (answer.count(u'0') == answer.size())
            return ResultClass::Null;
        return singleAnswerRight(question, answer, key) ? ResultClass::Correct : ResultClass::Wrong;
    case QuestionType::OpenAnswer:
        if (answer.isEmpty())
            return ResultClass::Null;
        for (int i = 0; i < itemCount(question); ++i) {
            // The first accepted text that matches settles the class; QuestionPoints goes through
            // the whole list instead.
            if (MatchTextAnswer(question, answer, state->AcceptedTexts.value(i)))
                return ResultClass::Correct;
        }
        return ResultClass::Wrong;
    case QuestionType::TrueFalse:
        if (answer.count(u'0') == answer.size())
            return ResultClass::Null;
        return answer == key ? ResultClass::Correct : ResultClass::Wrong;
    // Answer pairs lie one above key pairs, because "01" in the answer means that nothing was
    // chosen for the item. The key 0201 is therefore met by the answer 0302: 2 + 1 = 3 and 1 + 1 =
    // 2. One pair that differs makes the whole answer Wrong.
    case QuestionType::Matching: {
        const int groups = int(answer.size() / 2);
        bool answered = false;
        for (int b = 1; b <= groups; ++b)
            answered = answered || answer.mid(2 * (b - 1), 2) != QLatin1String("01");
        if (!answered)
            return ResultClass::Null;
        for (int b = 1; b <= groups; ++b) {
            if (pairValue(key, b) + 1 != pairValue(answer, b))
                return ResultClass::Wrong;
        }
        return ResultClass::Correct;
    }
    // One wrong gap outweighs the rest. With no wrong gap, an answer without a right one is Null,
    // and right gaps beside an empty one are still Wrong, so Correct needs all gaps filled and
    // right.
    case QuestionType::Cloze: {
        bool empty = false;
        bool wrong = false;
        bool right = false;
        for (GapResult gap : JudgeClozeGaps(question, q, answer, texts)) {
            empty = empty || gap == GapResult::Empty;
            wrong = wrong || gap == GapResult::Wrong;
            right = right || gap == GapResult::Right;
        }
        if (wrong)
            return ResultClass::Wrong;
        if (!right)
            return ResultClass::Null;
        return empty ? ResultClass::Wrong : ResultClass::Correct;
    }
    case QuestionType::ImageAreas: {
        // Whether the question was answered depends on visible markers, not on areas hit: a marker
        // placed outside the areas is an answer and goes on to the comparison with the key.
        bool answered = false;
        const QList<MarkerPosition> markers = ParseMarkerData(state->MarkerData);
        for (int m = 0; m < question.MaxAnswers; ++m)
            answered = answered || markers.value(m).Visible;
        if (!answered)
            return ResultClass::Null;
        return singleAnswerRight(question, answer, key) ? ResultClass::Correct : ResultClass::Wrong;
    }
    default:
        return ResultClass::Null;
    }
}

QList<float> QuestionPoints(const Questionnaire &questionnaire, const RunState &run,
                            TextBlocks *texts, int position, ResultClass resultClass)
{
    // At least one entry is returned even when the run has no scales, so the main scale at index 0
    // can be read.
    const int scales = qMax(1, scaleCount(run));
    QList<float> points(scales, 0.0f);
    const int q = run.questionAt(position);
    const QuestionState *state = run.questionState(q);
    if (!state)
        return points;
    const QuestionRecord &question = questionnaire.Questions[q];
    const int cls = int(resultClass);
    // Scales below the lower bound of ScoreScales keep 0 points, and a negative bound is raised to
    // 0 so that it can index the list.
    const int lowest = qMax(0, questionnaire.ScoreScales.lower());
    auto addItem = [&](int item) {
        for (int s = lowest; s < scales; ++s)
            points[s] += question.AnswerPoints(item, s);
    };
    // Result points are added before the timed-out test below, so a timed-out answer still earns
    // those of its class.
    for (int s = lowest; s < scales; ++s)
        points[s] += question.ResultPoints(cls, s);

    const QString &answer = state->Answer;
    if (IsTimedOutAnswer(question, answer))
        return points;
    const QString &key = question.AnswerKey;
    const int n = itemCount(question);
    switch (question.QuestionType) {
    // Chosen items earn their points without a look at the key, so a choice the key does not mark
    // still brings whatever its table cells hold.
    case QuestionType::MultipleChoice:
        for (int i = 0; i < n; ++i) {
            if (answer.mid(i, 1) == QLatin1String("1"))
                addItem(i);
        }
        break;
    // Each accepted text that matches adds its own points, so an answer that fits two of them
    // earns both.
    case QuestionType::OpenAnswer:
        for (int i = 0; i < n; ++i) {
            if (MatchTextAnswer(question, answer, state->AcceptedTexts.value(i)))
                addItem(i);
        }
        break;
    // Statements are credited one by one: with the key 11, the answer 12 is Wrong as a whole but
    // still earns the points of item 0.
    case QuestionType::TrueFalse:
        for (int i = 0; i < n; ++i) {
            if (i < answer.size() && i < key.size() && answer.at(i) == key.at(i))
                addItem(i);
        }
        break;
    // The same shift by one as in JudgeAnswer applies here, but each pair that fits earns its
    // points even when another is wrong.
    case QuestionType::Matching:
        for (int i = 0; i < int(answer.size() / 2); ++i) {
            if (pairValue(answer, i + 1) == pairValue(key, i + 1) + 1)
                addItem(i);
        }
        break;
    case QuestionType::Cloze: {
        const QList<GapResult> gaps = JudgeClozeGaps(question, q, answer, texts);
        for (int i = 0; i < gaps.size(); ++i) {
            if (gaps.at(i) == GapResult::Right)
                addItem(i);
        }
        break;
    }
    case QuestionType::ImageAreas: {
        // The question's own markers and areas, whatever picture is on the screen now.
        const QList<HotspotRegion> areas = ParseHotspotRegions(question.TypeData).mid(0, n);
        for (const MarkerPosition &marker : storedMarkers(*state)) {
            if (!marker.Visible)
                continue;
            // The scale stored when the answer was collected is used, so the centre comes out as
            // it did then.
            const QPoint centre
                = MarkerCentre(marker, state->TwipsPerPixelX, state->TwipsPerPixelY);
            // The loop does not stop at the first area: a marker inside two overlapping areas
            // earns both, and two markers in one area earn it twice.
            for (int j = 0; j < areas.size(); ++j) {
                if (IsPointInRegion(areas.at(j), centre.x(), centre.y()))
                    addItem(j);
            }
        }
        break;
    }
    default:
        break;
    }
    return points;
}

float ScoreQuestion(const Questionnaire &questionnaire, RunState &run, TextBlocks *texts,
                    int position)
{
    const QuestionState *state = run.stateAt(position);
    if (!state || run.ScaleScores.isEmpty())
        return 0;
    // The gain is measured as a difference on scale 0. Calling this twice adds the points twice;
    // CheckAnswer avoids that by taking the old ones back beforehand.
    const float before = run.ScaleScores.at(0);
    const QList<float> points
        = QuestionPoints(questionnaire, run, texts, position, state->ResultClass);
    for (int s = 0; s < run.ScaleScores.size() && s < points.size(); ++s)
        run.ScaleScores[s] += points.at(s);
    return run.ScaleScores.at(0) - before;
}

bool CheckAnswer(const Questionnaire &questionnaire, RunState &run, const EngineServices &services,
                 int position, bool expired, bool silent)
{
    const int q = run.questionAt(position);
    QuestionState *state = run.questionState(q);
    if (!state)
        return true;
    const QuestionRecord &question = questionnaire.Questions[q];

    ResultClass resultClass = ResultClass::Null;
    if (question.CheckMode == ManualCheck) {
        if (!services.dialogs)
            return true;
        // The dialog's number is held to 0 to 2 because the class is used as an index into
        // ResultCounts.
        resultClass = ResultClass(qBound(0, services.dialogs->manualCheck(position), 2));
    } else if (question.CheckMode == AutomaticCheck) {
        resultClass = JudgeAnswer(questionnaire, run, services.texts, position);
    } else {
        // Other check modes leave before anything is counted, so a judgement already recorded
        // stays as it is.
        return true;
    }

    // The list grows on demand: with 2 entries, judging position 4 makes it 5 long, and the
    // positions between stay unjudged.
    if (run.Judgements.size() <= position)
        run.Judgements.resize(position + 1);
    PositionJudgement &judgement = run.Judgements[position];
    if (judgement.Judged) {
        // Leaving the question again replaces this position's judgement.
        run.ResultCounts[std::size_t(judgement.ResultClass)] -= 1;
        for (int s = 0; s < run.ScaleScores.size() && s < judgement.ScalePoints.size(); ++s)
            run.ScaleScores[s] -= judgement.ScalePoints.at(s);
        // The score belongs to the question while the judgement belongs to the position. If the
        // first check gained 1 and this one gains 3, the score goes from 1 to 0 and then to 3.
        state->Score -= judgement.Gain;
    }

    // The class must be stored before ScoreQuestion runs, since that reads it from the state.
    state->ResultClass = resultClass;
    run.ResultCounts[std::size_t(resultClass)] += 1;
    const QList<float> before = run.ScaleScores;
    const float gain = ScoreQuestion(questionnaire, run, services.texts, position);
    state->Score += gain;

    judgement.Judged = true;
    judgement.ResultClass = resultClass;
    judgement.Gain = gain;
    judgement.ScalePoints.clear();
    // The changes really made to the scales are recorded, so a later check can subtract the same
    // amounts.
    for (int s = 0; s < run.ScaleScores.size(); ++s)
        judgement.ScalePoints.append(run.ScaleScores.at(s) - before.at(s));

    // Counts and scores are complete by now, so a silent check differs only in what is shown.
    if (silent)
        return true;
    const FeedbackParts feedback
        = BuildFeedback(questionnaire, run, services.texts, position, resultClass, expired);
    openResultObjects(question, q, resultClass, services.objects);
    ShowFeedback(feedback, services);
    ShowQuestionnaireMessage(questionnaire, run, services, position, AfterCheckBlock);
    const int classBlock = resultClass == ResultClass::Correct ? RightAnswerBlock
        : resultClass == ResultClass::Wrong                    ? WrongAnswerBlock
                                                               : NullAnswerBlock;
    ShowQuestionnaireMessage(questionnaire, run, services, position, classBlock);
    return true;
}
