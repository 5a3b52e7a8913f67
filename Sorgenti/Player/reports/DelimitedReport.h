#pragma once

#include <QByteArray>
#include <QString>

struct Questionnaire;
struct ReportModel;
struct ReportRecordShape;

// The delimited text report: one line of quoted fields per respondent, below a header line of
// field names that starts the file. Windows-1252, CR LF line ends.

// The byte that separates the fields: the Windows-1252 code of the separator's first character.
// One that cannot separate quoted fields (none, 0, a line end or the quote) gives the comma.
char DelimitedSeparatorByte(const QString &separator);

// The two lines of a test, each with its CR LF: the field names and the respondent's values.
// A field is the text between double quotes, a quote inside doubled and CR or LF written as a
// blank, so a value can neither end its field nor start a record.
struct DelimitedReportLines
{
    QByteArray header;
    QByteArray values;
};
DelimitedReportLines DelimitedReportOf(const ReportModel &model, const Questionnaire &questionnaire,
                                       bool withDetails, char separator);

// How a record is recognised in a shared file: one line of such fields.
ReportRecordShape DelimitedReportShape(char separator);

// Appends the test's line to path, below the header line when the report starts there: always
// without lockFile; under the lock when the file holds no line yet (missing, empty, reserved by
// a unique name or chosen after a time-out). Answers the name written, or "" when the user
// gave up after an error, which has been shown. Never throws.
QString WriteDelimitedReport(QString &path, bool withDetails, bool lockFile,
                             const QString &separator, const ReportModel &model,
                             const Questionnaire &questionnaire);
