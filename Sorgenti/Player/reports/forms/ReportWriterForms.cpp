#include "ReportWriterForms.h"

#include "reports/DelimitedReport.h"
#include "reports/TextReport.h"

#include "engine/EngineClock.h"

ReportWriterForms::ReportWriterForms(const Questionnaire &questionnaire, const ReportModel &model)
    : m_questionnaire(questionnaire)
    , m_model(model)
{ }

QString ReportWriterForms::SaveReportArchive(const QString &)
{
    return {};
}

QString ReportWriterForms::WriteTextReport(const QString &path, bool withDetails, bool lockFile)
{
    QString name = path;
    return ::WriteTextReport(name, withDetails, lockFile, m_model, engineClock().now());
}

QString ReportWriterForms::WriteDelimitedReport(const QString &path, bool withDetails,
                                                bool lockFile, const QString &separator)
{
    QString name = path;
    return ::WriteDelimitedReport(name, withDetails, lockFile, separator, m_model, m_questionnaire);
}

QString ReportWriterForms::UpdateSharedHtmlReport(const QString &)
{
    return {};
}

bool ReportWriterForms::WriteHtmlDetailFile(const QString &)
{
    return false;
}

void ReportWriterForms::PrintGeneralReport(int, bool, bool, int &, int &, bool, const QString &)
{ }
