#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

struct ReportRecordShape;

// The shared steps of the text and delimited writers: open the report (waiting for its lock when
// it is shared), append one block in one write, close. Every failed step shows
// "Si è verificato un errore durante il salvataggio del rapporto. <description>." with Retry,
// which repeats the step, and Cancel, which closes the file and gives up; a failed append has
// left the file as it was.
//
// shape tells the writer's records from other programs' lines (SharedReportFile). build is
// called with the file's state once it is open: true when the report starts there (an unlocked
// open, or a locked file that holds no whole record yet). Answers the name written (path, which
// a time-out may have changed to the user's choice) or "" after Cancel.
QString AppendReportBlock(QString &path, bool lockFile, const ReportRecordShape &shape,
                          const std::function<QByteArray(bool reportStartsHere)> &build);

// The text of a failed step's box.
QString ReportSaveErrorText(int error);
