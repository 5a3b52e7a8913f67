#pragma once

#include <QString>

// The report writers. Each writes its report of the test that just ended and answers the file
// name it used, or an empty name when it failed (it has told the respondent already).
class ReportWriters
{
public:
    virtual ~ReportWriters();

    virtual QString SaveReportArchive(const QString &path) = 0;
    // lockFile: the file is shared by every respondent and is held under its lock meanwhile.
    virtual QString WriteTextReport(const QString &path, bool withDetails, bool lockFile) = 0;
    virtual QString WriteDelimitedReport(const QString &path, bool withDetails, bool lockFile,
                                         const QString &separator)
        = 0;
    virtual QString UpdateSharedHtmlReport(const QString &path) = 0;
    // The HTML detail page of the test, built in a buffer of the writer's own and saved at path:
    // true when it was written; a failure has been told in the writer's file-error box.
    virtual bool WriteHtmlDetailFile(const QString &path) = 0;
    // What PrintGeneralReport does with the report.
    enum PrintAction : int { PrintPreview = 0, PrintToPrinter = 1, PrintToFile = 2 };
    // action a PrintAction (PrintToFile saves to fileName). copies and filter are read, never
    // written back; pageSetting is the questionnaire's print setting.
    virtual void PrintGeneralReport(int action, bool withDetails, bool showDialog, int &copies,
                                    int &filter, bool pageSetting, const QString &fileName)
        = 0;
};
