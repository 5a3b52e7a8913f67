/*
 * Opens the result windows of a finished test. The check and evaluation windows live on the stack
 * for one modal call, while the report window and its wait notice are kept between calls. The
 * report window must be loaded before it is shown, and showing it also unloads it.
 */
#include "ResultForms.h"

#include "reports/ReportModel.h"
#include "reports/forms/EvalWaitFrm.h"
#include "reports/forms/EvaluationFrm.h"
#include "reports/forms/FinalCheckFrm.h"
#include "reports/forms/ReportFrm.h"
#include "reports/forms/ReportWaitFrm.h"

#include "Platform/Pointer.h"
#include "core/TextControlHelpers.h"
#include "engine/ReportOutputs.h"

ResultForms::ResultForms(const Questionnaire &questionnaire, const RunState &run,
                         const ReportOutputList &outputs, ReportModel &model)
    : m_questionnaire(questionnaire)
    , m_run(run)
    , m_outputs(outputs)
    , m_model(model)
{ }

ResultForms::~ResultForms() = default;

void ResultForms::showFinalCheck()
{
    FinalCheckFrm window(m_questionnaire, m_run);
    window.exec();
}

void ResultForms::showEvaluationWait()
{
    EvalWaitFrm window;
    window.exec();
}

void ResultForms::showEvaluation(const QList<EvaluationTab> &tabs)
{
    EvaluationFrm window(m_questionnaire, m_run);
    window.setTabs(tabs);
    window.exec();
}

QString ResultForms::plainTextOf(const QString &richText)
{
    return RtfToPlainText(richText);
}

void ResultForms::loadReportWindow()
{
    // The old window goes before the model it was given is refilled, and the new one is built on
    // the filled model.
    m_report.reset();
    FillReportModel(m_questionnaire, m_run, m_outputs.UserDataValues, m_model);
    m_report = std::make_unique<ReportFrm>(m_questionnaire, m_model);
}

void ResultForms::showReportWindow()
{
    // With no window loaded nothing is shown, and the unloading below does nothing either.
    if (m_report)
        m_report->exec();
    unloadReportWindow();
}

void ResultForms::unloadReportWindow()
{
    if (m_report)
        setPointer(PointerShape::Busy);
    m_report.reset();
}

void ResultForms::showReportWait()
{
    m_wait = std::make_unique<ReportWaitFrm>();
    m_wait->show();
    m_wait->repaint();
}

void ResultForms::unloadReportWait()
{
    if (m_wait)
        setPointer(PointerShape::Busy);
    m_wait.reset();
}
