/*
 * Turns a report model into one block of text and hands it to the shared append routine.
 * TextReportBlock collects the lines in a list, joins them with CR LF and converts the whole to
 * Windows-1252 in one step; WriteTextReport passes the finished bytes on together with the shape
 * that marks where a block begins and ends. Text and shape depend on each other: the rule of 80
 * asterisks, the title and the closing empty lines must stay the same in both.
 */
#include "TextReport.h"

#include "ReportFileAppend.h"
#include "ReportModel.h"
#include "SharedReportFile.h"

#include "Platform/Cp1252.h"
#include "Platform/ProgramLocale.h"

#include <QLocale>
#include <QStringList>

namespace {

const QString &crLf()
{
    static const QString text = QStringLiteral("\r\n");
    return text;
}

// A line break inside a text goes on after four blanks, so no respondent's text can start a
// line at the first column, where the asterisk rules and the "*** " headings stand.
QString continued(QString text)
{
    // CR LF goes first, so that it counts as one break: "a\r\nb" becomes "a\nb" and then a, CR LF,
    // four blanks, b. Replacing the lone CR first would leave two breaks there and add an empty
    // line.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    text.replace(QLatin1Char('\n'), crLf() + QLatin1String("    "));
    return text;
}

QChar resultMark(const ReportAnswerRow &row)
{
    // An unchecked answer gets the asterisk whatever its class, so its line starts with "***"; a
    // checked one can give "*O*" or "*X*".
    if (!row.checked)
        return QLatin1Char('*');
    switch (row.resultClass) {
    case ResultClass::Correct:
        return QLatin1Char('O');
    case ResultClass::Wrong:
        return QLatin1Char('X');
    case ResultClass::Null:
        break;
    }
    return QLatin1Char('*');
}

// The lines of an answer cell: a list cell gives one line per item, the first after the tag.
void addAnswerLines(QStringList &lines, const QString &cell, const QString &tag)
{
    // The tags in use have two characters, which makes this four wide, as in " RD ": further items
    // and continued lines, set in by four blanks, stand under the first item's text.
    const QString first = QLatin1Char(' ') + tag + QLatin1Char(' ');
    if (!ReportAnswerRow::isList(cell)) {
        lines << first + continued(cell);
        return;
    }
    const QStringList items = ReportAnswerRow::itemsOf(cell);
    for (qsizetype i = 0; i < items.size(); ++i)
        lines << (i == 0 ? first : QStringLiteral("    ")) + continued(items.at(i));
}

const QString &blockTitle()
{
    static const QString title = QStringLiteral("Rapporto di Quorilo Player 2000 (creato ");
    return title;
}

} // namespace

ReportRecordShape TextReportShape()
{
    ReportRecordShape shape;
    shape.kind = ReportRecordShape::Kind::TextBlocks;
    shape.blockStart = QByteArray(80, '*') + "\r\n" + toCp1252(blockTitle());
    shape.blockEnd = QByteArrayLiteral("\r\n\r\n\r\n");
    return shape;
}

QByteArray TextReportBlock(const ReportModel &model, bool withDetails, const QDateTime &created)
{
    const QString rule(80, QLatin1Char('*'));
    QStringList lines;
    lines << rule
          << blockTitle()
            + ItalianLocale().toString(created, QStringLiteral("dddd, dd/MM/yyyy '@' HH:mm:ss"))
            + QLatin1Char(')')
          << rule;
    if (withDetails && model.hasCheckedAnswers)
        lines << QStringLiteral(
            "O = Esatta   X = Errata   RD = Risposta data   RE = Risposta esatta")
              << rule;

    for (const ReportInfoRow &row : model.infoRows) {
        if (!row.heading.isEmpty())
            lines << QString() << QStringLiteral("*** ") + continued(row.heading);
        if (!row.label.isEmpty())
            lines << QStringLiteral("    ") + row.label + QLatin1Char(' ') + continued(row.value);
    }

    if (withDetails) {
        for (const ReportAnswerRow &row : model.answers) {
            lines << QString()
                  << QLatin1Char('*') + resultMark(row) + QStringLiteral("* ")
                    + continued(row.questionText);
            addAnswerLines(lines, row.given,
                           row.checked ? QStringLiteral("RD") : QStringLiteral("  "));
            if (row.checked)
                addAnswerLines(lines, row.right, QStringLiteral("RE"));
        }
    }
    // Two empty strings plus the final break end the block in three CR LF in a row, the blockEnd
    // of TextReportShape; with one string fewer the end would not match.
    lines << QString() << QString();
    return toCp1252(lines.join(crLf()) + crLf());
}

QString WriteTextReport(QString &path, bool withDetails, bool lockFile, const ReportModel &model,
                        const QDateTime &created)
{
    const QByteArray block = TextReportBlock(model, withDetails, created);
    return AppendReportBlock(path, lockFile, TextReportShape(), [&](bool) { return block; });
}
