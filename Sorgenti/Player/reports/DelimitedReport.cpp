#include "DelimitedReport.h"

#include "ReportFileAppend.h"
#include "ReportModel.h"

#include "Platform/Cp1252.h"
#include "core/Questionnaire.h"

namespace {

void addField(QByteArray &line, QString text, char separator)
{
    text.replace(QLatin1Char('"'), QLatin1String("\"\""));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    line += '"' + toCp1252(text) + '"' + separator;
}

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

DelimitedReportLines DelimitedReportOf(const ReportModel &model, const Questionnaire &questionnaire,
                                       bool withDetails, char separator)
{
    QByteArray header;
    QByteArray values;
    for (const ReportInfoRow &row : model.infoRows) {
        if (row.label.isEmpty())
            continue;
        addField(header, row.label.chopped(1), separator);
        addField(values, row.value, separator);
    }
    if (withDetails) {
        for (const ReportAnswerRow &row : model.answers) {
            const QString caption
                = row.questionIndex >= 1 && row.questionIndex <= questionnaire.Questions.upper()
                ? questionnaire.Questions[row.questionIndex].Caption.section(QLatin1Char('\t'), 0,
                                                                             0)
                : QString();
            addField(header, caption, separator);
            QString given = row.given;
            if (ReportAnswerRow::isList(given)) {
                given.remove(QLatin1Char('\t'));
                given.remove(QLatin1Char(')'));
            }
            addField(values, given, separator);
        }
    }
    return {finished(header), finished(values)};
}

QString WriteDelimitedReport(QString &path, bool withDetails, bool lockFile,
                             const QString &separator, const ReportModel &model,
                             const Questionnaire &questionnaire)
{
    const DelimitedReportLines lines
        = DelimitedReportOf(model, questionnaire, withDetails, DelimitedSeparatorByte(separator));
    return AppendReportBlock(path, lockFile, [&](bool reportStartsHere) {
        return reportStartsHere ? lines.header + lines.values : lines.values;
    });
}
