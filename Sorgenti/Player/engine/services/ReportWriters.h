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
    // action 0 preview, 1 print, 2 save to fileName. copies and filter may be written back.
    virtual void PrintGeneralReport(int action, bool withDetails, bool showDialog, int &copies,
                                    int &filter, bool pageSetting, const QString &fileName)
        = 0;
};
