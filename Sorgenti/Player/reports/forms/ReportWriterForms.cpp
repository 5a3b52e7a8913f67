/*
 * Puts the report-writing functions of the program behind one object that an engine service can
 * call. The object keeps references to the questionnaire, the report model and the run, so all
 * three must outlive it, and each call works on what they hold at that moment. The printed report
 * goes through a preview window's document, and the archive writer comes back through the same
 * printing path to produce its document.
 */
#include "ReportWriterForms.h"

#include "reports/DelimitedReport.h"
#include "reports/HtmlDetailPage.h"
#include "reports/PrintedReport.h"
#include "reports/ReportArchive.h"
#include "reports/SharedHtmlReport.h"
#include "reports/TextReport.h"

#include "Platform/PageDocument.h"
#include "engine/EngineClock.h"
#include "engine/ReportOutputs.h"
#include "engine/RunState.h"
#include "printing/forms/PrintPreviewTestFrm.h"

#include <QFileInfo>

#include <memory>

// Without a run given, the program's own is used, the one AppRunState answers at construction.
ReportWriterForms::ReportWriterForms(const Questionnaire &questionnaire, const ReportModel &model)
    : ReportWriterForms(questionnaire, model, AppRunState())
{ }

ReportWriterForms::ReportWriterForms(const Questionnaire &questionnaire, const ReportModel &model,
                                     const RunState &run)
    : m_questionnaire(questionnaire)
    , m_model(model)
    , m_run(run)
{ }

QString ReportWriterForms::SaveReportArchive(const QString &path)
{
    // The archive always holds the detailed report of every shown question.
    return ::SaveReportArchive(path, [this](const QString &document) {
        // PrintGeneralReport takes these two by reference, so they must be variables and not
        // literals.
        int copies = 1;
        int filter = 15;
        PrintGeneralReport(PrintToFile, true, false, copies, filter, true, document);
        // QFileInfo gives size 0 for a file that does not exist, so a document that was not
        // written and an empty one both count as a failure.
        return QFileInfo(document).size() > 0;
    });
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

// The HTML pages read the respondent's values of the program's last test.
QString ReportWriterForms::UpdateSharedHtmlReport(const QString &path)
{
    QString name = path;
    return ::UpdateSharedHtmlReport(name,
                                    {m_questionnaire, m_run, AppReportOutputs().UserDataValues});
}

bool ReportWriterForms::WriteHtmlDetailFile(const QString &path)
{
    // The respondent's values are fetched at each call, not kept from construction, so the page
    // shows those in force now.
    return ::WriteHtmlDetailFile(path, {m_questionnaire, m_run, AppReportOutputs().UserDataValues},
                                 engineClock().now());
}

void ReportWriterForms::PrintGeneralReport(int action, bool withDetails, bool showDialog,
                                           int &copies, int &filter, bool pageSetting,
                                           const QString &fileName)
{
    PrintedReportRequest request;
    request.action = action;
    request.withDetails = withDetails;
    request.promptPrinter = showDialog;
    request.copies = copies;
    request.resultFilter = filter;
    request.printOption = pageSetting;
    request.fileName = fileName;
    // The preview window's document, also when it is not shown: its page events draw the part of
    // a question block's rule on a page that ends inside the block.
    const auto window = std::make_unique<PrintPreviewTestFrm>();
    ::PrintGeneralReport(*window->VSPrinter1, m_questionnaire, m_run, m_model, request,
                         [&window](PageDocument &) {
                             // The printing code decides whether to call this. The window then
                             // runs modally, and its answer is read after it has closed, while the
                             // object still exists: it is destroyed at the end of this method.
                             window->exec();
                             return window->ShowPrintWindow();
                         });
}
