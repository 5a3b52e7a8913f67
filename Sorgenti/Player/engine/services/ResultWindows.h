#pragma once

#include <QList>
#include <QString>

// One tab of the evaluation window: its caption (kept as the window has it when empty) and its
// data, six characters per range found: the scale and the range number, three digits each.
struct EvaluationTab
{
    QString caption;
    QString data;

    bool operator==(const EvaluationTab &) const = default;
};

// The windows of the results that the end of a test opens, in the order it opens them.
class ResultWindows
{
public:
    virtual ~ResultWindows();

    // "Verifica...", every answer of the run with its result; returns when the respondent
    // closes it.
    virtual void showFinalCheck() = 0;
    // The evaluation wait window; returns when it closed itself.
    virtual void showEvaluationWait() = 0;
    // The evaluation window with its tabs, modal; each tab shows the text of its ranges with
    // "<SCORE>" replaced.
    virtual void showEvaluation(const QList<EvaluationTab> &tabs) = 0;
    // The plain text of an evaluation's rich text, for the reports.
    virtual QString plainTextOf(const QString &richText) = 0;

    // The report window loaded without showing it: its grids are the data of the text,
    // delimited and printed reports.
    virtual void loadReportWindow() = 0;
    virtual void showReportWindow() = 0;
    virtual void unloadReportWindow() = 0;
    // The modeless wait window shown while report files are written.
    virtual void showReportWait() = 0;
    virtual void unloadReportWait() = 0;
};
