#pragma once

#include "engine/services/ResultWindows.h"

#include <memory>

class ReportFrm;
class ReportWaitFrm;
struct Questionnaire;
struct ReportModel;
struct ReportOutputList;
struct RunState;

// The result windows of the end of a test: the final check, the evaluation windows, the report
// window and its wait notice. Loading the report window fills the report model first, so every
// report writer that runs after it reads the finished test.
class ResultForms final : public ResultWindows
{
public:
    // All four must outlive the windows; the program passes its own.
    ResultForms(const Questionnaire &questionnaire, const RunState &run,
                const ReportOutputList &outputs, ReportModel &model);
    ~ResultForms() override;

    void showFinalCheck() override;
    void showEvaluationWait() override;
    void showEvaluation(const QList<EvaluationTab> &tabs) override;
    QString plainTextOf(const QString &richText) override;

    void loadReportWindow() override;
    void showReportWindow() override;
    void unloadReportWindow() override;
    void showReportWait() override;
    void unloadReportWait() override;

    // The report window while it is loaded, else nullptr.
    ReportFrm *reportWindow() const { return m_report.get(); }
    ReportWaitFrm *reportWait() const { return m_wait.get(); }

private:
    const Questionnaire &m_questionnaire;
    const RunState &m_run;
    const ReportOutputList &m_outputs;
    ReportModel &m_model;
    std::unique_ptr<ReportFrm> m_report;
    std::unique_ptr<ReportWaitFrm> m_wait;
};
