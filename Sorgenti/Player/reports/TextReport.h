#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

struct ReportModel;
struct ReportRecordShape;

// The plain-text report: one block per finished test, appended to a file that may collect the
// reports of many respondents. Windows-1252, CR LF line ends.

// The block of one test, created at `created` (the wall clock of the engine).
QByteArray TextReportBlock(const ReportModel &model, bool withDetails, const QDateTime &created);

// How a block is recognised in a shared file: it begins with the rule and the "Rapporto di"
// line at a line start and ends with two empty lines, which it holds nowhere else (a text's
// own line breaks go on after four blanks).
ReportRecordShape TextReportShape();

// Appends the block to path; with lockFile the file is shared and held under its lock. Answers
// the name written (path, which a time-out may change to the user's choice) or "" when the
// user gave up after an error, which has been shown. Never throws.
QString WriteTextReport(QString &path, bool withDetails, bool lockFile, const ReportModel &model,
                        const QDateTime &created);
