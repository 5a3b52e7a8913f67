/*
 * Shows the respondent's progress and the current question's points, either as one status bar line
 * or in the information window. The run's figures are first gathered into a plain set of values,
 * which both forms then format. The questionnaire's options choose the form and the items, and
 * nothing is touched when neither an item nor the points are wanted.
 */
#include "ProgressInfo.h"

#include "core/StatusBar.h"
#include "engine/services/InformationWindow.h"
#include "engine/services/StatusTools.h"

ProgressValues CurrentProgressValues(const RunState &run, int position)
{
    ProgressValues values;
    values.position = position;
    values.runQuestionCount = run.RunQuestionCount;
    // The partial score is that of scale 0 alone, the same scale the question's points are read
    // from below.
    values.partialScore = double(run.ScaleScores.value(0));
    values.resultCounts = run.ResultCounts;
    values.hintsLeft = run.RemainingHints;
    // Errors left: like the hints left, the wrong answers the run still allows.
    const int errorsLeft = run.errorsLeft();
    // A negative count means that the run sets no limit on errors, so a word takes the number's
    // place.
    values.errorsLeft = errorsLeft < 0 ? QStringLiteral("Illimitati") : QString::number(errorsLeft);
    return values;
}

void UpdateProgressInfo(const Questionnaire &questionnaire, const RunState &run,
                        const EngineServices &services, int position)
{
    const int q = run.questionAt(position);
    if (!questionnaire.Questions.contains(q) || q < 1)
        return;
    const QuestionRecord &question = questionnaire.Questions[q];
    const QuestionnaireOptions &options = questionnaire.QuestionnaireOptions;
    std::array<bool, ProgressItemCount> items {};
    bool anyItem = false;
    for (int k = 0; k < ProgressItemCount; ++k) {
        items[std::size_t(k)] = options.ProgressItems[std::size_t(k)] != 0;
        anyItem = anyItem || items[std::size_t(k)];
    }
    const bool showPoints = question.ShowPoints != 0;
    if (!anyItem && !showPoints)
        return;

    const ProgressValues values = CurrentProgressValues(run, position);
    const int decimals = questionnaire.ScoringOptions.ScoreDecimals;
    const std::array<double, 3> points
        = {double(question.ResultPoints.value(0, 0)), double(question.ResultPoints.value(1, 0)),
           double(question.ResultPoints.value(2, 0))};

    if (options.ProgressInStatusBar != 0) {
        const QString line = progressStatusLine(items, values, showPoints, points, decimals);
        // A line of one character or none is not sent, which leaves the bar's present message
        // standing.
        if (line.size() > 1)
            services.appStatusBar().Message(line);
        // The status bar form ends here even with an empty line, so the information window is
        // never filled as well.
        return;
    }

    InformationWindow *window = services.information;
    if (!window)
        return;
    QList<QPair<QString, QString>> rows;
    // Rows are added only for the chosen items, so a row's index in the window can differ from its
    // item number.
    for (int k = 0; k < ProgressItemCount; ++k) {
        if (items[std::size_t(k)])
            rows.append({progressWindowLabel(k),
                         QLatin1Char(' ') + progressValueText(k, values).trimmed()});
    }
    window->setProgressRows(rows);
    window->setTabVisible(0, anyItem);
    // The last argument is true when the question may be left unanswered.
    window->setPoints({formatPoints(points[0], decimals), formatPoints(points[1], decimals),
                       formatPoints(points[2], decimals)},
                      !question.AnswerRequired());
    // Each tab is switched on its own, so a question with points but no chosen items shows the
    // second tab alone.
    window->setTabVisible(1, showPoints);
    // Put away into the status band by the respondent: its contents change, it stays put away.
    const bool putAway = services.statusTools
        && services.statusTools->toolVisible(QStringLiteral("InformationWindow"));
    if (!putAway)
        window->showBesideQuestion(question.QuestionType == QuestionType::OpenAnswer);
}
