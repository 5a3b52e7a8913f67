/*
 * Prepares the state of a new run from the questionnaire and the start wizard's choices.
 * InitTestSession fills a fresh RunState and has BuildQuestionOrder add the question and answer
 * orders; the caller's state is replaced only once that has succeeded. RunQuestionCount carries
 * the request into BuildQuestionOrder and the number really presented out of it.
 */
#include "RunSetup.h"

#include "Platform/MessageService.h"
#include "engine/AnswerStrings.h"
#include "engine/RandomSource.h"
#include "engine/TextNumber.h"

namespace {

// The questions the loaded tables really hold: 1 to this.
int availableQuestions(const Questionnaire &questionnaire)
{
    // The smaller of the declared count and the table's upper bound, so a declared 10 with a table
    // ending at 8 gives 8 and the loops below stay inside the table.
    return qMax(0, qMin(int(questionnaire.QuestionCount), questionnaire.Questions.upper()));
}

// Draws the numbers of `pool` into a random order, each next place uniformly from those left.
QList<int> drawOrder(QList<int> pool)
{
    QList<int> order;
    order.reserve(pool.size());
    for (qsizetype r = pool.size(); r >= 1; --r) {
        const int k = drawPosition(randomSource(), int(r));
        order.append(pool.at(k - 1));
        // The last number fills the gap, so the rest stays contiguous: from {1, 2, 3} with k = 2,
        // the 2 is taken and {1, 3} remains for the next draw.
        pool[k - 1] = pool.at(r - 1);
        pool.removeLast();
    }
    return order;
}

} // namespace

bool InitTestSession(const Questionnaire &questionnaire, RunState &run, int numQuestions,
                     int numHints, int numErrors)
{
    const QuestionnaireOptions &options = questionnaire.QuestionnaireOptions;
    RunState next;
    // These four values carry over from the caller's state; the rest starts afresh.
    next.CurrentPosition = run.CurrentPosition;
    next.RunStart = run.RunStart;
    next.RunEnd = run.RunEnd;
    next.EvaluationTexts = run.EvaluationTexts;

    const int count = availableQuestions(questionnaire);
    // For -3 this is the index of a selection, not a count, until BuildQuestionOrder replaces it.
    if (options.QuestionsToPresent == -3 || options.QuestionsToPresent == -2)
        next.RunQuestionCount = numQuestions;
    else if (options.QuestionsToPresent == -1)
        next.RunQuestionCount = count;
    else
        next.RunQuestionCount = options.QuestionsToPresent;

    const TimerSettings &clock = questionnaire.QuestionnaireTimer;
    // The count is in seconds: a limit of 45 with UnitIsSeconds at 0 gives 2700. Without a
    // countdown it stays 0.
    if (clock.CountDown != 0)
        next.QuestionnaireTimeCount = clock.UnitIsSeconds == 0 ? clock.Limit * 60 : clock.Limit;

    // Slot 0 is the main score, so one element exists even without scales.
    const int lastScale = qMax(0, questionnaire.ScoreScales.upper());
    next.ScaleScores = QList<float>(lastScale + 1, 0.0f);

    next.QuestionStates.resize(count + 1);
    for (int q = 1; q <= count; ++q) {
        const TimerSettings &timer = questionnaire.Questions[q].Timer;
        next.QuestionStates[q].TimeCount = timer.CountDown != 0 ? timer.Limit : 0;
    }

    // -2 takes the wizard's number and -1 stays unlimited. Lower values differ: here they mean no
    // hints, while for the errors below they mean no limit.
    if (options.MaxHints == -2)
        next.RemainingHints = numHints < -1 ? 0 : numHints;
    else
        next.RemainingHints = options.MaxHints < -1 ? 0 : options.MaxHints;
    if (options.MaxErrors == -2)
        next.ErrorBudget = numErrors < -1 ? -1 : numErrors;
    else
        next.ErrorBudget = options.MaxErrors < -1 ? -1 : options.MaxErrors;

    ResetSectionIntroFlags(questionnaire, next);
    if (!BuildQuestionOrder(questionnaire, next, options.QuestionsToPresent == -3)) {
        MsgBox(QStringLiteral("Impossibile continuare: il questionario non contiene domande da "
                              "presentare."));
        return false;
    }
    run = std::move(next);
    return true;
}

bool BuildQuestionOrder(const Questionnaire &questionnaire, RunState &run, bool useSequence)
{
    const int count = availableQuestions(questionnaire);
    QList<int> pool;
    if (useSequence) {
        const Selection &selection = questionnaire.Selections[run.RunQuestionCount];
        const QStringList pieces = selection.Sequence.split(u'\t');
        for (const QString &piece : pieces) {
            // An entry that names no question of the questionnaire is left out.
            if (piece.trimmed().isEmpty())
                continue;
            // With 10 questions, the entries 3, 99 and 5 leave 3 and 5. Repeated numbers are kept,
            // so a question can stand at two positions.
            const int q = textWholeNumber(piece);
            if (q >= 1 && q <= count)
                pool.append(q);
        }
        run.RunQuestionCount = int(pool.size());
    } else {
        for (int q = 1; q <= count; ++q)
            pool.append(q);
        // A request for 0 becomes 1, and one for 50 out of 10 becomes 10. The inner qMax keeps the
        // bounds in order when there are no questions, a case the empty pool then catches.
        run.RunQuestionCount = qBound(1, run.RunQuestionCount, qMax(1, count));
    }
    if (pool.isEmpty()) {
        run.RunQuestionCount = 0;
        run.QuestionOrder = {0};
        return false;
    }

    QList<int> order = questionnaire.QuestionnaireOptions.RandomOrder != 0 ? drawOrder(pool) : pool;
    // Cut after the shuffle, so 3 of 10 questions in random order are a random choice of three and
    // not the first three. A selection already has its full length here.
    order.resize(run.RunQuestionCount);
    run.QuestionOrder = QList<int> {0} + order;
    run.Judgements = QList<PositionJudgement>(run.RunQuestionCount + 1);

    // Rows left empty make RunState::answerOrder answer 0 for questions that are not shuffled.
    run.AnswerOrder = QList<QList<int>>(qMax(0, questionnaire.Questions.upper()) + 1);
    for (int p = 1; p <= run.RunQuestionCount; ++p) {
        const int q = run.QuestionOrder.at(p);
        const QuestionRecord &question = questionnaire.Questions[q];
        if (!HasShuffledAnswers(question))
            continue;
        const int a = qMax(0, int(question.AnswerCount));
        QList<int> remaining;
        for (int j = 1; j <= a; ++j)
            remaining.append(j);
        // A question that stands at two positions is shuffled again; the last shuffle is kept.
        run.AnswerOrder[q] = QList<int> {0} + drawOrder(remaining);
    }
    return true;
}

void ResetSectionIntroFlags(const Questionnaire &questionnaire, RunState &run)
{
    run.SectionIntroShown = QList<bool>(qMax(0, questionnaire.Sections.upper()) + 1, false);
}
