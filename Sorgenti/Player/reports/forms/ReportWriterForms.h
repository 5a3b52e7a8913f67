#pragma once

#include "engine/services/ReportWriters.h"

struct Questionnaire;
struct ReportModel;
struct RunState;

// The program's report writers: the text and delimited reports of the report model, through
// the shared-file wait; the printed report on the preview window's document (shown, printed or
// saved as a PDF), the report archive of saved reports, and the shared HTML report with its
// detail pages.
class ReportWriterForms final : public ReportWriters
{
public:
    ReportWriterForms(const Questionnaire &questionnaire, const ReportModel &model);
    ReportWriterForms(const Questionnaire &questionnaire, const ReportModel &model,
                      const RunState &run);

    QString SaveReportArchive(const QString &path) override;
    QString WriteTextReport(const QString &path, bool withDetails, bool lockFile) override;
    QString WriteDelimitedReport(const QString &path, bool withDetails, bool lockFile,
                                 const QString &separator) override;
    QString UpdateSharedHtmlReport(const QString &path) override;
    bool WriteHtmlDetailFile(const QString &path) override;
    void PrintGeneralReport(int action, bool withDetails, bool showDialog, int &copies, int &filter,
                            bool pageSetting, const QString &fileName) override;

private:
    const Questionnaire &m_questionnaire;
    const ReportModel &m_model;
    const RunState &m_run;
};
