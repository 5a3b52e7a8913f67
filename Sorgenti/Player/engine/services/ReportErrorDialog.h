#pragma once

#include <QString>

// The report-file problems dialog "Rapporto...". For error type 0 it names a path that cannot
// be written and offers to create its folder; it answers true when the respondent chose to go
// on (creating the folder is the caller's step), false when the respondent cancelled.
class ReportErrorDialog
{
public:
    virtual ~ReportErrorDialog();

    virtual bool askToContinue(int errorType, const QString &fileName) = 0;
};
