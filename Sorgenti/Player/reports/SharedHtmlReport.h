#pragma once

#include "reports/HtmlReportText.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

// The shared HTML report: one page that gathers every respondent of one questionnaire, a row
// each with a link to the respondent's detail page beside it. Many players may share the file,
// so every update runs under the lock file "<report less its last three characters>~tm":
//
// 1. wait until the lock file is gone (the shared-file wait, with its time-out), then create it
//    (a SharedLockFile, with its holder already in it); a player that was quicker makes this
//    one wait again. The lock notes the temporary file and, once chosen, the detail page;
// 2. read the report and check its questionnaire; another questionnaire's report is left as it
//    is, the lock released, and only then does the user choose another file;
// 3. check the count, the update date and the end of the users table before changing anything;
// 4. claim the first free detail page name exclusively and write the page;
// 5. write the new report into a temporary file of a name of this attempt's own, check that
//    the lock is still this player's and rename the file over the old report, so that a report
//    is never missing or half-written for anyone who reads it. A lock taken over meanwhile (a
//    player that stood still past the stale age) is no failure: what this attempt made and is
//    still its own goes, and the update starts again from reading the report;
// 6. release the lock on every path; after a failure, also remove this update's page and
//    temporary file while they are still its own. No box is shown while the lock is held.
//
// An abandoned lock is taken over as SharedLockFile says: a lock of this machine as soon as its
// process has ended, any other once it has not been renewed for the setting StaleLockSeconds.
// A lock that holds a report (players that move the report into the lock leave it so) is
// renamed back when the report is missing and otherwise kept as the first free "<lock
// name><n>"; any other lock is removed with the temporary file and the unlinked detail page it
// names.

// The report's lock file. Only the file name is cut, never the folder; a name that would be
// its own lock gets "~tm" added instead.
QString ReportLockFile(const QString &path);

// Template A, the head of a new report created at now, down to "Ultimo aggiornamento: ".
QByteArray HtmlReportHeader(const Questionnaire &questionnaire, const QDateTime &now);
// Template B, the users table with its header row and no respondent yet.
QByteArray HtmlUsersTableHeader(const Questionnaire &questionnaire);
// The widths of the users table's columns for F user-data fields: the number column 5, each
// field's W and the link column's last (95 split over F + 1 columns).
struct HtmlColumnWidths
{
    int field = 95;
    int last = 95;
};
HtmlColumnWidths HtmlUsersColumnWidths(int fieldCount);

// The parts of a report the update finds by text; escaped texts never produce them.
enum class HtmlReportMarker { None, QuestionnaireId, Users, LastUpdate, TableEnd };
// The message for a missing marker ("... Tag <!--QopUsers= non trovato, ...").
QString HtmlMarkerMissingText(HtmlReportMarker marker);
// The first marker among the count, the update date and the end of the users table that the
// report lacks, or None.
HtmlReportMarker MissingHtmlReportMarker(const QByteArray &report);

// Raises the count, renews the update date and adds the respondent's row (detailPath's file
// name as its link) as the users table's last. A missing marker changes nothing and is
// answered. caret, when given, receives the index just after the new "</table>".
HtmlReportMarker InsertHtmlUserRow(QByteArray &report, const HtmlReportSource &source,
                                   const QString &detailPath, const QDateTime &now,
                                   qsizetype *caret = nullptr);

// The questionnaire's code after "<!--QopQuestionnaireID=", up to the marker's "-->" (12
// characters where that is missing), or nothing when the marker is missing.
std::optional<QString> ReadHtmlQuestionnaireId(const QByteArray &report);

// A whole new report holding its first respondent.
QByteArray NewHtmlReport(const HtmlReportSource &source, const QString &detailPath,
                         const QDateTime &now);

// Adds the respondent to the report at path, creating it when missing, and writes the
// respondent's detail page beside it. path may change to a file the user chose (after a
// time-out, or when the report belongs to another questionnaire). Answers the detail page's
// path, or "" when the page or the report could not be written and the user gave up (the save
// error with Retry and Cancel has been shown). Never throws.
QString UpdateSharedHtmlReport(QString &path, const HtmlReportSource &source);

// Recovers the lock file when it is abandoned; answers true when it is gone.
bool RecoverStaleLock(const QString &lock, const QString &report);

// The largest report an update reads; a larger one is refused as too large.
inline constexpr qint64 MaxHtmlReportBytes = qint64(256) << 20;

// The places in an update where the lock is held: the lock file just created, the lock taken
// (the report read and the detail page claimed), the temporary file written, the temporary
// renamed over the report. Tests stop a real writer there.
enum class HtmlUpdateStage { LockCreated, LockTaken, TemporaryWritten, Renamed };
using HtmlUpdateObserver = std::function<void(HtmlUpdateStage)>;
// Installs the observer (empty: none); answers the previous one.
HtmlUpdateObserver setHtmlUpdateObserver(HtmlUpdateObserver observer);
