#pragma once

#include "engine/services/ReportWriters.h"

struct Questionnaire;
struct ReportModel;

// The program's report writers: the text and delimited reports of the report model, through
// the shared-file wait. The writers of the report archive, the HTML reports and the printed
// report are not part of the program yet: they answer "" (false) and print nothing.
class ReportWriterForms final : public ReportWriters
{
public:
    ReportWriterForms(const Questionnaire &questionnaire, const ReportModel &model);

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
};
