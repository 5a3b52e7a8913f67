/*
 * Builds a known questionnaire with a finished run in memory, and checks the bytes of a shared
 * HTML report against a strict layout. HtmlFixture::load writes a questionnaire file, reads it
 * back, then overwrites chosen fields and fills in the run; setFields can be called again
 * afterwards to change the number of user-data fields. The checker works on its own, from the
 * bytes and the expected field count alone. It goes through the text from head to footer and stops
 * at the first mismatch, so later parts may rely on earlier ones having matched.
 */
#pragma once

#include "reports/HtmlReportText.h"

#include "core/Questionnaire.h"
#include "core/QuestionnaireDataFile.h"
#include "engine/RunState.h"
#include "support/QuestionnaireBuilder.h"

#include <QByteArray>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

// A questionnaire of six questions, one of each type, with texts chosen so that every item of
// the pages is known, and its finished run. F user-data fields are named "Nome", "Città" and
// "Classe:"; the respondent's values follow them.
struct HtmlFixture
{
    Questionnaire questionnaire;
    RunState run;
    BoundedArray<QString> values;

    // Returns false if the file cannot be written or read back; run and values are then left as
    // they were.
    bool load(const QString &folder, int fields = 1)
    {
        QuestionnaireBuilder builder;
        builder.questionnaire = QuestionnaireBuilder::sampleQuestionnaire();
        const QList<std::pair<QString, QStringList>> texts = {
            {QStringLiteral("Quali colori?"),
             {QStringLiteral("Rosso"), QStringLiteral("Verde"), QStringLiteral("Blu"),
              QStringLiteral("Giallo")}},
            {QStringLiteral("Descrivi la casa"), {QStringLiteral("libera")}},
            {QStringLiteral("Vero o falso?"),
             {QStringLiteral("Il sole"), QStringLiteral("La luna"), QStringLiteral("Marte")}},
            {QStringLiteral("Abbina"),
             {QStringLiteral("uno"), QStringLiteral("due"), QStringLiteral("tre")}},
            {QStringLiteral("Completa la frase"),
             {QStringLiteral("casa\nCasa"), QStringLiteral("rosso\nverde\nblu")}},
            {QStringLiteral("Dove?"), {QStringLiteral("Qui"), QStringLiteral("Là")}},
        };
        for (const auto &[question, answers] : texts)
            builder.textBlocks << QuestionnaireBuilder::questionBlock(question, answers);
        const QString path = folder + QStringLiteral("/fixture.qop");
        if (!builder.writeTo(path) || !LoadQuestionnaireData(path, questionnaire))
            return false;

        // From here on only the loaded copy changes; the file on disk keeps the sample's own
        // settings.
        Questionnaire &q = questionnaire;
        q.CompilationCode = QStringLiteral("ABCDEF123456");
        // Angle brackets, like the ampersand and quotes in answer 2 below, are characters that
        // HTML text has to escape.
        q.QuestionnaireHeader.Info[11] = QStringLiteral("Autrice <prova>");
        setFields(fields);
        for (int i = 1; i <= 6; ++i)
            q.Questions[i].CheckMode = 0;
        // Against the run's answer "1100" this key gives all four pairings: 1 with 1, 0 with 1, 1
        // with 0 and 0 with 0.
        q.Questions[1].AnswerKey = QStringLiteral("1010");
        q.Questions[2].CheckMode = 2;
        q.Questions[3].AnswerKey = QStringLiteral("121");
        q.Questions[3].ChoiceLabels
            = {QStringLiteral("x"), QStringLiteral("V"), QStringLiteral("y"), QStringLiteral("F")};
        q.Questions[4].TypeData = QStringLiteral("alfa\tbeta\tgamma");
        // Taken two digits at a time, the run's "020399" differs from this key in all three
        // places.
        q.Questions[4].AnswerKey = QStringLiteral("010203");
        q.Questions[5].ClozeChoiceMask = QStringLiteral("01");
        q.Questions[5].AnswerKey = QStringLiteral("0002");
        q.Questions[6].AnswerKey = QStringLiteral("10");
        // A picture path, its size, the last area's index 0, the area's name and no points.
        q.Questions[6].TypeData
            = QStringLiteral("0005a.bmp010001000000") + QStringLiteral("0005Area10000");

        // Starts from a fresh state so that a second load keeps nothing of an earlier run.
        run = RunState();
        run.RunQuestionCount = 6;
        // Element 0 is filler. Position and question number are equal here, so one index i serves
        // both QuestionStates, kept by question, and Judgements, kept by position.
        run.QuestionOrder = {0, 1, 2, 3, 4, 5, 6};
        run.QuestionStates.resize(7);
        run.Judgements.resize(7);
        const QString answers[]
            = {QStringLiteral("1100"),        QStringLiteral("una casa & un \"giardino\""),
               QStringLiteral("120"),         QStringLiteral("020399"),
               QStringLiteral("casa\tverde"), QString()};
        const ResultClass classes[]
            = {ResultClass::Correct, ResultClass::Correct, ResultClass::Wrong,
               ResultClass::Null,    ResultClass::Correct, ResultClass::Wrong};
        for (int i = 1; i <= 6; ++i) {
            QuestionState &state = run.QuestionStates[i];
            state.Shown = true;
            state.Answer = answers[i - 1];
            state.ResultClass = classes[i - 1];
            // Quarters from 0.25 to 1.5 are exact in a float, so no rounding creeps into the
            // expected scores.
            state.Score = float(i) / 4;
            run.Judgements[i].Judged = true;
        }
        run.QuestionStates[6].MarkerData = QStringLiteral("00011000100100010");
        run.HasCheckedAnswers = true;
        // These add up to five, not six: question 2, with CheckMode 2, is left out, which leaves
        // two correct (1 and 5), two wrong (3 and 6) and one null (4).
        run.ResultCounts = {2, 2, 1};
        run.ScaleScores = {7.5f, 1.25f, -2.0f};
        run.EvaluationTexts = {QStringLiteral("Buono"), QStringLiteral("Ottimo"), QString()};
        // Start and end are exactly 50 minutes apart.
        run.RunStart = QDateTime(QDate(2026, 3, 2), QTime(10, 30, 0));
        run.RunEnd = QDateTime(QDate(2026, 3, 2), QTime(11, 20, 0));
        return true;
    }

    // Takes 0 to 3, as there are three names. Both arrays run from 1 with the same bounds, so
    // values[i] belongs to field i; three fields give "Anna", "valore 2" and "valore 3".
    void setFields(int fields)
    {
        const QString names[]
            = {QStringLiteral("Nome"), QStringLiteral("Città"), QStringLiteral("Classe:")};
        if (fields == 0) {
            questionnaire.UserDataFields = BoundedArray<UserDataField>();
            values = BoundedArray<QString>();
            return;
        }
        questionnaire.UserDataFields.reset(1, fields);
        values.reset(1, fields);
        for (int i = 1; i <= fields; ++i) {
            questionnaire.UserDataFields[i].Name = names[i - 1];
            values[i] = i == 1 ? QStringLiteral("Anna") : QStringLiteral("valore %1").arg(i);
        }
    }

    HtmlReportSource source() const { return {questionnaire, run, values}; }
};

// What a whole-file check of a shared report found: the respondents' cells and links, or the
// first thing that is wrong.
struct HtmlReportCheck
{
    // Empty when the whole report passed. After a failure, values and links still hold the rows
    // accepted before it.
    QString error;
    QList<QStringList> values; // per row, the value cells' texts as written
    QStringList links;
};

// Checks a shared report from its first byte to its last: the head with its two markers and
// dates, a users table whose rows are numbered 1 to the count in alternating colours with one
// value per field and a link each, the footer on the table's last line and "</html>\r\n".
inline HtmlReportCheck checkHtmlReport(const QByteArray &bytes, int fields)
{
    HtmlReportCheck check;
    // Latin-1 turns each byte into one character, so nothing is lost or merged before the layout
    // is compared.
    const QString text = QString::fromLatin1(bytes);
    const auto fail = [&](const QString &why) {
        check.error = why;
        return check;
    };
    // Without the multiline option ^ matches only at the very first character. The count has at
    // least five digits, so 12 users read as "00012"; the ID may be empty.
    const QRegularExpression head(QStringLiteral("^<html>\r\n\r\n<!--QopUsers=(\\d{5,})-->\r\n<!--"
                                                 "QopQuestionnaireID=([^\\r\\n]{0,12})-->\r\n\r\n"
                                                 "<head>\r\n"));
    const QRegularExpressionMatch start = head.match(text);
    if (!start.hasMatch())
        return fail(QStringLiteral("head"));
    const int count = start.captured(1).toInt();
    const QRegularExpression dates(QStringLiteral(
        "Rapporto creato il: (\\d\\d/\\d\\d/\\d{4}, \\d\\d:\\d\\d:\\d\\d)<br>\r\n"
        "Ultimo aggiornamento: (\\d\\d/\\d\\d/\\d{4}, \\d\\d:\\d\\d:\\d\\d)</font></small></p>\r\n"
        "<table border=\"0\" width=\"100%\" cellpadding=\"0\">\r\n<tr>\r\n"));
    if (!dates.match(text).hasMatch())
        return fail(QStringLiteral("dates"));
    // The dates pattern ended in a table tag, so one is present. The first row closed after it is
    // the heading row.
    const qsizetype tableAt = text.indexOf(QLatin1String("<table border"));
    const qsizetype headerEnd = text.indexOf(QLatin1String("</tr>\r\n"), tableAt);
    const qsizetype end = text.indexOf(QLatin1String("</table>"));
    if (headerEnd < 0 || end < headerEnd)
        return fail(QStringLiteral("table"));
    // The 7 is the length of "</tr>" plus its line break, so rows starts at the first user's row
    // and stops before "</table>".
    const QString rows = text.mid(headerEnd + 7, end - headerEnd - 7);
    QString cell = QStringLiteral("<td width=\"\\d+\" bgcolor=\"%1\"><small><small><font "
                                  "face=\"Verdana\">([^\r\n]*?)</font></small></small></td>\r\n");
    // Group 1 is the colour and group 2 the number; the values follow from group 3, then the link.
    // With two fields the link is group 5.
    QString pattern = QStringLiteral(
        "<tr>\r\n<td width=\"5\" bgcolor=\"(#E6E6FF|#F4F4FF)\" align=\"center\"><small><small>"
        "<font face=\"Verdana\">(\\d+)</font></small></small></td>\r\n");
    // The back-reference makes each value cell repeat the colour of its row's number cell.
    for (int f = 0; f < fields; ++f)
        pattern += cell.arg(QStringLiteral("\\1"));
    pattern += QStringLiteral(
        "<td width=\"\\d+\" bgcolor=\"\\1\" align=\"center\"><small><small><font "
        "face=\"Verdana\"><a href=\"([^\"\r\n]*)\">Dettagli...</a></font></small></small></td>"
        "\r\n</tr>\r\n");
    // \G ties each match to the offset given, so stray text between two rows fails instead of
    // being skipped.
    const QRegularExpression row(QStringLiteral("\\G") + pattern);
    qsizetype at = 0;
    int n = 0;
    while (at < rows.size()) {
        const QRegularExpressionMatch match = row.match(rows, at);
        if (!match.hasMatch())
            return fail(QStringLiteral("row %1").arg(n + 1));
        ++n;
        if (match.captured(2).toInt() != n)
            return fail(QStringLiteral("number of row %1").arg(n));
        // Odd rows, the first included, take #E6E6FF.
        if (match.captured(1) != (n % 2 ? QLatin1String("#E6E6FF") : QLatin1String("#F4F4FF")))
            return fail(QStringLiteral("colour of row %1").arg(n));
        QStringList cells;
        for (int f = 0; f < fields; ++f)
            cells << match.captured(3 + f);
        check.values << cells;
        check.links << match.captured(3 + fields);
        at = match.capturedEnd();
    }
    // With no rows the loop never runs, and the head must then say 0.
    if (n != count)
        return fail(QStringLiteral("count %1 for %2 rows").arg(count).arg(n));
    // The required ending already contains three line breaks, so a count of exactly three keeps
    // the footer on the line of "</table>".
    const QString tail = text.mid(end);
    if (!tail.startsWith(QLatin1String("</table><p align=\"center\"><small><small><small>"))
        || !tail.endsWith(QLatin1String("</p>\r\n</body>\r\n</html>\r\n"))
        || tail.count(QLatin1String("\r\n")) != 3)
        return fail(QStringLiteral("footer"));
    return check;
}
