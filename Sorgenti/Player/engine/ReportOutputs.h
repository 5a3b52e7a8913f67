#pragma once

#include "core/BoundedArray.h"
#include "core/Questionnaire.h"

#include <QList>
#include <QString>

class ReportErrorDialog;

// One report file of a run.
struct ReportOutput
{
    qint16 Kind = 0; // a ReportKind
    bool DoNotCreate = false; // the respondent chose not to create it
    QString FileName; // a whole path when the author fixed one with a folder
    QString Folder; // empty when FileName holds the path
    bool ShowInWizard = false; // the start wizard offers a page for it (no fixed path)
    bool AllowSkip = false;
    bool FolderEditable = false;
    bool NameEditable = false;
    bool KeepOnInterrupt = false; // an interrupted test still writes it

    bool operator==(const ReportOutput &) const = default;
};

// The report files of a run and the respondent's data, both reset at every begin. Element 0 of
// Outputs is a blank record standing for "no output of that kind"; 1 to n are the enabled kinds
// in ascending kind order. The start wizard writes DoNotCreate, Folder and FileName of existing
// elements and fills UserDataValues, one string per user-data field at the same index.
struct ReportOutputList
{
    QList<ReportOutput> Outputs {ReportOutput()};
    BoundedArray<QString> UserDataValues;
};

ReportOutputList &AppReportOutputs();

// Rebuilds the list from the questionnaire's report settings and empties the user data. Drives
// and shares of the settings' map are replaced by their folders already here, so that the
// wizard shows the folder that will be written.
void BuildReportOutputList(const Questionnaire &questionnaire, ReportOutputList &list);

// The index of the first element of that kind; 0 when there is none.
int FindReportOutput(const ReportOutputList &list, int kind);

// What an interruption of the test does to its reports. A kind counts when it is enabled and its
// output is to be created; a counting kind survives when its output is kept on interruption and
// is lost otherwise. Every counting kind is examined, whatever the order of lost and surviving.
struct InterruptReportWalk
{
    bool reportLost = false; // some counting kind would not be written
    bool reportSurvives = false; // some counting kind is still written: the test ends normally
    QList<int> lostKinds; // in kind order
};

InterruptReportWalk WalkInterruptReports(const Questionnaire &questionnaire,
                                         const ReportOutputList &list);

// Before an interrupted test ends with its surviving reports: the lost kinds are not created,
// as the respondent was told.
void DropLostReports(ReportOutputList &list, const InterruptReportWalk &walk);

// Completes every report to be created (a drive or share of the settings' map replaced by its
// folder, folder separator, placeholder names, default extension) and tests that it can be
// written. A path that cannot be used goes through the report-file problems dialog until it can
// or the respondent cancels, which answers false. An existing report is used whatever its
// extension: the writers themselves refuse a file of another kind. Without a dialog a problem
// answers false.
bool CheckReportFiles(const Questionnaire &questionnaire, ReportOutputList &list,
                      ReportErrorDialog *dialog);

// The path a report of the list is written to: folder and file name joined.
QString ReportOutputPath(const ReportOutput &output);
