/*
 * Builds the header and the values of one test as Windows-1252 lines and hands them to
 * AppendReportBlock, with a shape that describes such a record. Both lines walk the model in the
 * same order and skip the same rows, so each name stands over its value; a change to one loop
 * needs the same change in the other. The separator is reduced to one byte first, and that byte
 * goes into the fields as well as the shape.
 */
#include "DelimitedReport.h"

#include "ReportFileAppend.h"
#include "ReportModel.h"
#include "SharedReportFile.h"

#include "Platform/Cp1252.h"
#include "core/Questionnaire.h"

namespace {

// Grows the line to the most a field can need, writes through a pointer and cuts off the rest. For
// a"b that is 9 bytes reserved and 7 used: two outer quotes, a, the doubled quote, b and the
// separator.
void addField(QByteArray &line, QStringView text, char separator)
{
    const QByteArray bytes = toCp1252(text);
    const qsizetype start = line.size();
    line.resize(start + 2 * bytes.size() + 3); // every byte doubled at most, two quotes, separator
    // Taken after the resize, which may move the buffer.
    char *out = line.data() + start;
    *out++ = '"';
    for (const char c : bytes) {
        if (c == '"') {
            *out++ = '"';
            *out++ = '"';
        } else {
            *out++ = (c == '\r' || c == '\n') ? ' ' : c;
        }
    }
    *out++ = '"';
    *out++ = separator;
    line.truncate(out - line.constData());
}

// A line without fields has no separator to drop and becomes a bare CR LF.
QByteArray finished(QByteArray line)
{
    if (!line.isEmpty())
        line.chop(1); // the separator after the last field
    return line + "\r\n";
}

} // namespace

char DelimitedSeparatorByte(const QString &separator)
{
    const QByteArray code = toCp1252(QStringView(separator).left(1));
    const char byte = code.isEmpty() ? '\0' : code.at(0);
    // Only bytes that would break a quoted record are replaced; a Tab, for one, passes as it is.
    switch (byte) {
    case '\0':
    case '\n':
    case '\r':
    case '"':
        return ',';
    default:
        return byte;
    }
}

ReportRecordShape DelimitedReportShape(char separator)
{
    ReportRecordShape shape;
    shape.kind = ReportRecordShape::Kind::DelimitedRecords;
    shape.separator = separator;
    return shape;
}

namespace {

QByteArray headerLine(const ReportModel &model, const Questionnaire &questionnaire,
                      bool withDetails, char separator)
{
    QByteArray line;
    line.reserve(4096);
    for (const ReportInfoRow &row : model.infoRows) {
        // The same test as in valuesLine, to keep the columns aligned. The label loses its last
        // character, so "Nome:" gives the field name Nome.
        if (!row.label.isEmpty())
            addField(line, QStringView(row.label).chopped(1), separator);
    }
    if (withDetails) {
        for (const ReportAnswerRow &row : model.answers) {
            QStringView caption;
            // A row whose index lies outside Questions still gets a field, with an empty name, so
            // the names after it stay over their values.
            if (row.questionIndex >= 1 && row.questionIndex <= questionnaire.Questions.upper()) {
                caption = questionnaire.Questions[row.questionIndex].Caption;
                // The name ends before the caption's first Tab. Without a Tab indexOf gives -1,
                // and left then returns the whole caption.
                caption = caption.left(caption.indexOf(QLatin1Char('\t')));
            }
            addField(line, caption, separator);
        }
    }
    return finished(std::move(line));
}

QByteArray valuesLine(const ReportModel &model, bool withDetails, char separator)
{
    QByteArray line;
    line.reserve(4096);
    for (const ReportInfoRow &row : model.infoRows) {
        if (!row.label.isEmpty())
            addField(line, row.value, separator);
    }
    if (withDetails) {
        for (const ReportAnswerRow &row : model.answers) {
            // The items of a list are run together without Tabs and closing parentheses: "A)",
            // Tab, "C)" becomes "AC".
            if (ReportAnswerRow::isList(row.given)) {
                QString given = row.given;
                given.remove(QLatin1Char('\t'));
                given.remove(QLatin1Char(')'));
                addField(line, given, separator);
            } else {
                addField(line, row.given, separator);
            }
        }
    }
    return finished(std::move(line));
}

} // namespace

DelimitedReportLines DelimitedReportOf(const ReportModel &model, const Questionnaire &questionnaire,
                                       bool withDetails, char separator)
{
    return {headerLine(model, questionnaire, withDetails, separator),
            valuesLine(model, withDetails, separator)};
}

QString WriteDelimitedReport(QString &path, bool withDetails, bool lockFile,
                             const QString &separator, const ReportModel &model,
                             const Questionnaire &questionnaire)
{
    const char byte = DelimitedSeparatorByte(separator);
    const DelimitedReportLines lines = DelimitedReportOf(model, questionnaire, withDetails, byte);
    // The field names go only where the report starts.
    return AppendReportBlock(
        path, lockFile, DelimitedReportShape(byte), [&](bool reportStartsHere) {
            return reportStartsHere ? lines.header + lines.values : lines.values;
        });
}
