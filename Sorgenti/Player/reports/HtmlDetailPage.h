#pragma once

#include "reports/HtmlReportText.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

// The detail page: one respondent's whole result as a web page (the questionnaire, the times,
// the respondent's data, the counts, the scores and evaluations, and one row per shown question
// with the answer given and, for checked questions, the right one, coloured by the result).

// The row of the question at a run position (from 1), each line with its CR LF.
QByteArray HtmlDetailRow(const HtmlReportSource &source, int position);

// The whole page, created at now. It ends in "</html>" without a line break.
QByteArray HtmlDetailPage(const HtmlReportSource &source, const QDateTime &now);

// The page name for the number n of the report at path: its folder, its file name up to the
// last "." (all of it without one), n in at least four digits and ".htm".
QString DetailFileName(const QString &path, int n);
// The first number from `from` on whose name no entry takes; an entry of any kind (a folder, a
// dangling link) takes a name.
int FirstFreeDetailNumber(const QString &path, int from = 0);

// Writes the page to path, replacing a file of that name; a failed write leaves the path as it
// was (a page there before stays whole) and shows the save error with Retry (tries again) and
// Cancel. Answers whether it was written. Never throws.
bool WriteHtmlDetailFile(const QString &path, const HtmlReportSource &source, const QDateTime &now);

// Makes a write beyond the file-size limit fail with EFBIG instead of ending the program (the
// signal SIGXFSZ is ignored from then on).
void IgnoreFileSizeLimitSignal();

// Writes bytes to the file at path, never through a link (ELOOP), a folder (EISDIR) or another
// entry that is not a regular file (EINVAL). Where no entry of that name exists a new file is
// created (0666 less the umask) and written. Otherwise an existing file that may be written is
// filled in place when it is empty, and one with content is replaced whole by SaveWholeFile:
// the bytes go into a new file beside it, which takes the old one's mode and is then renamed
// over it. Answers 0 or the errno of the failure, after which no file of ours is left there and
// a file that was there is as it was.
int WriteWholeFile(const QString &path, const QByteArray &bytes);
