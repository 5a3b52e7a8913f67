/*
 * Turns a finished run into the rows and sentences that a report displays. FillReportModel drives
 * it: it collects the comments, builds the information rows from them and then the answer rows,
 * whose texts are read from the question's text blocks. The remaining functions format dates,
 * durations and scores or choose an explanatory sentence, and keep no state. Question positions,
 * answers and comment numbers count from 1, while score scales count from 0.
 */
#include "ReportModel.h"

#include "reports/AnswerFilter.h"
#include "reports/AnswerTexts.h"

#include "Platform/ProgramLocale.h"
#include "Platform/Units.h"
#include "core/Questionnaire.h"
#include "core/TextBlockFiles.h"
#include "core/TextControlHelpers.h"
#include "core/TextHelpers.h"

#include <QLocale>

#include <cmath>

ReportModel &AppReportModel()
{
    static ReportModel model;
    return model;
}

QuestionTexts ReadQuestionTexts(const QuestionRecord &question)
{
    QuestionTexts texts;
    RichTextDocument &control = QuestionScratchTextControl();
    // One position and one ok flag pass through all the calls, so the question is loaded first and
    // the answers follow in ascending order.
    qint64 position = 0;
    bool ok = true;
    texts.question = LoadQuestionTextBlock(control, question, QuestionTextMode::QuestionText, 0, -1,
                                           position, false, false, &ok);
    for (int f = 1; f <= question.AnswerCount; ++f) {
        // After a block that could not be read the file position means nothing: the remaining
        // texts stay empty rather than repeat the message for every block.
        if (ok)
            texts.answers << LoadQuestionTextBlock(control, question, QuestionTextMode::Answer, f,
                                                   -1, position, false, false, &ok);
        else
            texts.answers << QString();
    }
    // One unreadable block blanks the answers already read too, so no question shows half its
    // answers. The list keeps its AnswerCount entries, and the question text stays as it was
    // returned.
    if (!ok)
        texts.answers.fill(QString());
    return texts;
}

QList<ReportAnswerRow> BuildAnswerRows(const Questionnaire &questionnaire, const RunState &run,
                                       int filter, AnswerTableKind kind)
{
    QList<ReportAnswerRow> rows;
    for (int p = 1; p <= run.RunQuestionCount; ++p) {
        const QuestionState *state = run.stateAt(p);
        if (!state || !state->Shown)
            continue;
        const int q = run.questionAt(p);
        const QuestionRecord &question = questionnaire.Questions[q];
        const ResultClass resultClass = run.reportedResultClass(p);
        if (!AnswerFilterAdmits(filter, question, resultClass))
            continue;
        ReportAnswerRow row;
        row.position = p;
        row.questionIndex = q;
        row.checked = IsCheckedQuestion(question);
        row.resultClass = resultClass;
        // The class is forced into 0 to 2 before it serves as an index; a value of -1, for
        // example, would use entry 0.
        const std::size_t resultIndex = std::size_t(qBound(0, int(resultClass), 2));
        const bool finalCheck = kind == AnswerTableKind::FinalCheck;
        // In a report, being checked is enough for the picture and the button. The final check
        // also needs the question's own setting for the result class reached.
        row.showsResultPicture
            = row.checked && (!finalCheck || question.ShowResultText[resultIndex]);
        row.hasRightAnswerButton
            = row.checked && (!finalCheck || question.ShowCorrectAnswer[resultIndex]);
        const QuestionTexts texts = ReadQuestionTexts(question);
        row.questionText = texts.question;
        row.answerTexts = texts.answers;
        const AnswerItems items
            = BuildAnswerItems(question, *state, texts.answers, AnswerTextVariant::Table);
        row.given = JoinAnswerItems(items.given, AnswerTextVariant::Table);
        row.right = JoinAnswerItems(items.right, AnswerTextVariant::Table);
        rows << row;
    }
    return rows;
}

QList<ReportComment> CollectComments(const RunState &run)
{
    QList<ReportComment> comments;
    // The comment on the whole questionnaire comes first and carries position -1, which
    // BuildInfoRows tests to choose its label. The order of this list also fixes the comment
    // numbers.
    if (!run.QuestionnaireComment.isEmpty())
        comments << ReportComment {-1, run.QuestionnaireComment};
    for (int p = 1; p <= run.RunQuestionCount; ++p) {
        const QuestionState *state = run.stateAt(p);
        if (state && !state->Comment.isEmpty())
            comments << ReportComment {p, state->Comment};
    }
    return comments;
}

namespace {

ReportInfoRow heading(const QString &text)
{
    ReportInfoRow row;
    row.kind = ReportInfoRow::Kind::Heading;
    row.heading = text;
    return row;
}

ReportInfoRow data(const QString &label, const QString &value, int commentNumber = 0)
{
    ReportInfoRow row;
    row.kind = ReportInfoRow::Kind::Data;
    row.label = label;
    row.value = value;
    row.commentNumber = commentNumber;
    return row;
}

ReportInfoRow spacer(int height = 105)
{
    // kind is left at the default of ReportInfoRow, so that default must remain the one that
    // stands for a spacer.
    ReportInfoRow row;
    row.spacerHeight = height;
    return row;
}

bool scaleHasRanges(const Questionnaire &questionnaire, int scale)
{
    // Only the scale's first entry in the second dimension is looked at. The contains test comes
    // first so that a scale outside the array is answered with false and not indexed.
    const BoundedArray2D<EvaluationRange> &ranges = questionnaire.EvaluationRanges;
    return ranges.contains(scale, ranges.lower2()) && ranges(scale, ranges.lower2()).RangeCount > 0;
}

} // namespace

QList<ReportInfoRow> BuildInfoRows(const Questionnaire &questionnaire, const RunState &run,
                                   const BoundedArray<QString> &userDataValues,
                                   const QList<ReportComment> &comments)
{
    QList<ReportInfoRow> rows;
    rows << heading(QStringLiteral("Informazioni sul questionario"))
         << data(QStringLiteral("Nome file:"), questionnaire.QuestionnairePath)
         << data(QStringLiteral("Titolo:"),
                 GetQuestionnaireProperty(questionnaire, QStringLiteral("Titolo")))
         << data(QStringLiteral("Argomento:"),
                 GetQuestionnaireProperty(questionnaire, QStringLiteral("Argomento")))
         << data(QStringLiteral("Autore:"), questionnaire.QuestionnaireHeader.Info[11])
         << spacer(110) << heading(QStringLiteral("Informazioni generali"))
         << data(QStringLiteral("Iniziato:"), ReportDateText(run.RunStart))
         << data(QStringLiteral("Terminato:"), ReportDateText(run.RunEnd))
         << data(QStringLiteral("Tempo totale:"), RunLengthText(run.RunStart, run.RunEnd))
         << spacer();

    // Ranges on scale 0 or scale 1 open the section, which then lists every scale, including those
    // without ranges.
    const BoundedArray<NameValuePair> &scales = questionnaire.ScoreScales;
    if (scaleHasRanges(questionnaire, 0)
        || (scales.contains(1) && scaleHasRanges(questionnaire, 1))) {
        rows << heading(QStringLiteral("Punteggio"));
        for (int s = 0; s <= scales.upper(); ++s)
            rows << data(scales[s].Name + QLatin1Char(':'),
                         ReportScoreText(double(run.ScaleScores.value(s))));
        rows << spacer();
    }

    const int shown = run.shownQuestionCount();
    rows << heading(QStringLiteral("Domande"))
         << data(QStringLiteral("Domande totali:"), QString::number(run.RunQuestionCount));
    // The second count appears only when it differs: 20 questions with 15 shown give both rows, 20
    // with 20 shown give one.
    if (shown != run.RunQuestionCount)
        rows << data(QStringLiteral("Domande mostrate:"), QString::number(shown));
    if (run.HasCheckedAnswers) {
        const QString labels[3]
            = {QStringLiteral("Risposte esatte:"), QStringLiteral("Risposte errate:"),
               QStringLiteral("Risposte nulle:")};
        for (std::size_t c = 0; c < 3; ++c) {
            // A class with no answers gets no row. The labels follow the index order of
            // ResultCounts: right, wrong, null.
            if (run.ResultCounts[c] > 0)
                rows << data(labels[c], QString::number(run.ResultCounts[c]));
        }
    }
    rows << spacer();

    const BoundedArray<UserDataField> &fields = questionnaire.UserDataFields;
    if (fields.upper() >= 1) {
        rows << heading(QStringLiteral("Dati dell'utente"));
        for (int i = 1; i <= fields.upper(); ++i) {
            QString label = fields[i].Name;
            // A field named "Nome" becomes "Nome:", while "Nome:" is left alone and does not get a
            // second colon.
            if (!label.endsWith(QLatin1Char(':')))
                label += QLatin1Char(':');
            rows << data(label, userDataValues.value(i));
        }
        rows << spacer() << spacer();
    }

    if (!comments.isEmpty()) {
        rows << heading(QStringLiteral("Commenti dell'utente"));
        for (int k = 1; k <= comments.size(); ++k) {
            const ReportComment &comment = comments.at(k - 1);
            const QString label = comment.position == -1
                ? QStringLiteral("Questionario:")
                : QStringLiteral("Domanda %1:").arg(comment.position);
            // The line breaks are replaced in a copy, so the comment in the list keeps them. A CR
            // LF pair becomes two spaces.
            QString value = comment.text;
            value.replace(QLatin1Char('\r'), QLatin1Char(' '));
            value.replace(QLatin1Char('\n'), QLatin1Char(' '));
            // k is the comment's place in the list counted from 1, and rows that are not comments
            // carry 0. A reader gets back to the full text with comments.at(k - 1), so the list
            // must not be reordered afterwards.
            rows << data(label, value, k);
        }
        rows << spacer();
        if (comments.size() >= 2)
            rows << spacer();
    }
    return rows;
}

void FillReportModel(const Questionnaire &questionnaire, const RunState &run,
                     const BoundedArray<QString> &userDataValues, ReportModel &model)
{
    model.clear();
    model.hasCheckedAnswers = run.HasCheckedAnswers;
    model.answerFilter = questionnaire.ReportSettings.AnswerFilter;
    // The comments are stored before the information rows are built, because those rows number
    // them by their place in this very list.
    model.comments = CollectComments(run);
    model.infoRows = BuildInfoRows(questionnaire, run, userDataValues, model.comments);
    model.answers
        = BuildAnswerRows(questionnaire, run, model.answerFilter, AnswerTableKind::Report);
}

QString ReportDateText(const QDateTime &when)
{
    if (!when.isValid())
        return QString();
    return ItalianLocale().toString(when, QStringLiteral("dddd, d MMMM yyyy '@' HH:mm:ss"));
}

QString RunLengthText(const QDateTime &start, const QDateTime &end)
{
    const qint64 seconds = RunLengthSeconds(start, end);
    // Hours are not carried into days and two digits are only the minimum width: 90061 seconds
    // give "25:01:01" and 360000 give "100:00:00".
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QString ReportScoreText(double score)
{
    // Infinity and NaN have no decimals to round or trim, so they leave before the arithmetic.
    if (!std::isfinite(score))
        return QString::number(score);
    const double scaled = score * 1e5;
    // Scaling can overflow for a huge score: 1e305 times 1e5 is infinite, and the score is then
    // used unrounded.
    const double rounded = std::isfinite(scaled) ? double(roundHalfEven(scaled)) / 1e5 : score;
    QString text = QString::number(rounded, 'f', 5);
    // Five decimals are always written, so the trimming stops at the point at the latest and
    // whole-number zeros survive: "2.50000" gives "2.5", and "100.00000" gives "100." and then
    // "100".
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    // A negative zero is written "-0.00000" and trimmed to "-0", so its sign is dropped here.
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    // The locale's decimal sign goes in last, since the trimming above looks for a plain point.
    return text.replace(QLatin1Char('.'), NumberLocale().decimalPoint());
}

QString ReportExplanation(bool hasCheckedAnswers, int filter)
{
    if (!hasCheckedAnswers)
        return QStringLiteral(
            "Nella tabella sono elencate tutte le risposte date. Premi il pulsante a fianco di "
            "ogni risposta per visualizzare la relativa domanda.");
    // A filter of 0 gets the same sentence as one with all the classes.
    if (filter == 0 || filter == AllAnswers)
        return QStringLiteral(
            "Nella tabella sono elencate tutte le risposte. Premi i pulsanti a fianco di ogni "
            "risposta per visualizzare le domande e le risposte esatte.");
    // The names are joined in this fixed order: a filter with the right and null bits gives "le
    // risposte esatte, nulle."
    QStringList classes;
    if (filter & RightAnswers)
        classes << QStringLiteral("esatte");
    if (filter & WrongAnswers)
        classes << QStringLiteral("errate");
    if (filter & NullAnswers)
        classes << QStringLiteral("nulle");
    if (filter & UncheckedAnswers)
        classes << QStringLiteral("senza verifica");
    // A filter without any of the four bits lists no rows and names no class.
    const QString list
        = classes.isEmpty() ? QString() : QLatin1Char(' ') + classes.join(QStringLiteral(", "));
    return QStringLiteral("Nella tabella sono elencate le risposte%1. Premi i pulsanti per "
                          "visualizzare le domande e le risposte esatte.")
        .arg(list);
}

QString FinalCheckExplanation(bool anyRightAnswerButton)
{
    return anyRightAnswerButton
        ? QStringLiteral("Nella tabella sono elencate tutte le risposte date. Premi i pulsanti a "
                         "fianco di ogni risposta per visualizzare le relative domande e risposte "
                         "esatte.")
        : QStringLiteral("Nella tabella sono elencate tutte le risposte date. Premi i pulsanti a "
                         "fianco di ogni risposta per visualizzare le relative domande.");
}
