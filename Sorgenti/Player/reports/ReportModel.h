#pragma once

#include "core/BoundedArray.h"
#include "engine/RunState.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

struct Questionnaire;
struct QuestionRecord;

// The results of one finished test as the report window shows them and the report writers
// read them: the information rows, the comments and the answer rows. It is filled once when
// the report window is loaded and stays as it is until the next test's load; writers take it
// by reference and never walk the run again.

// One row of the information grid. Its four columns: the heading, the label, the value and, on
// comment rows, the comment's number (from 1) in ReportModel::comments.
struct ReportInfoRow
{
    enum class Kind { Heading, Data, Spacer };

    Kind kind = Kind::Spacer;
    QString heading;
    QString label;
    QString value;
    int commentNumber = 0;
    // Spacer rows are low: 110 twips after the questionnaire rows, 105 elsewhere.
    int spacerHeight = 0;

    bool operator==(const ReportInfoRow &) const = default;
};

// A comment of the respondent: on the whole questionnaire (position -1) or on the question
// shown at a run position. The text is kept as typed, line breaks included.
struct ReportComment
{
    int position = -1;
    QString text;

    bool operator==(const ReportComment &) const = default;
};

// The window an answers table belongs to: the final check window shows a result picture and a
// right-answer button only where the question's own feedback would show them.
enum class AnswerTableKind { Report, FinalCheck };

// One row of an answers table: a question that was shown and passed the answer filter.
struct ReportAnswerRow
{
    int position = 0; // run position, from 1
    int questionIndex = 0; // into the questionnaire's Questions
    bool checked = false; // its check mode is not 2
    // The class the reports give it: Null for a question that was never judged.
    ::ResultClass resultClass = ::ResultClass::Correct;
    bool showsResultPicture = false; // column 1 shows the picture of resultClass
    bool hasRightAnswerButton = false; // column 2 is a button that shows the right answer
    QString questionText; // plain, whole
    QStringList answerTexts; // plain texts of the answer blocks 1 to AnswerCount
    // Columns 3 and 5: the items joined by Tab; a text holding a Tab is a list of them.
    QString given;
    QString right;

    static bool isList(const QString &cell) { return cell.contains(QLatin1Char('\t')); }
    static QStringList itemsOf(const QString &cell) { return cell.split(QLatin1Char('\t')); }

    bool operator==(const ReportAnswerRow &) const = default;
};

struct ReportModel
{
    QList<ReportInfoRow> infoRows;
    QList<ReportComment> comments;
    QList<ReportAnswerRow> answers;
    bool hasCheckedAnswers = false;
    int answerFilter = 0;

    void clear() { *this = ReportModel(); }
};

// The model of the program's last finished test.
ReportModel &AppReportModel();

// Fills the model from a finished run: the report answer filter, the respondent's values (one
// per user-data field, same index) and the texts of the questions, read from their text files.
void FillReportModel(const Questionnaire &questionnaire, const RunState &run,
                     const BoundedArray<QString> &userDataValues, ReportModel &model);

// --- the pieces, for the windows and writers that need one of them ---

// The question's text and answer blocks as plain text, through the question window's hidden
// text control. A file that cannot be read has said so once; its texts are then empty.
struct QuestionTexts
{
    QString question;
    QStringList answers; // one per answer block, AnswerCount of them

    bool operator==(const QuestionTexts &) const = default;
};
QuestionTexts ReadQuestionTexts(const QuestionRecord &question);

// The answers table's rows: every shown question in run order that the filter admits.
QList<ReportAnswerRow> BuildAnswerRows(const Questionnaire &questionnaire, const RunState &run,
                                       int filter, AnswerTableKind kind);

// The comment on the questionnaire first, then those on the shown questions in run order.
QList<ReportComment> CollectComments(const RunState &run);

// The information rows, in the order the report writers read them.
QList<ReportInfoRow> BuildInfoRows(const Questionnaire &questionnaire, const RunState &run,
                                   const BoundedArray<QString> &userDataValues,
                                   const QList<ReportComment> &comments);

// "giovedì, 1 febbraio 2024 @ 09:05:07", in Italian whatever the system's language; empty for no
// date.
QString ReportDateText(const QDateTime &when);
// The length of a run as hh:mm:ss, the hours with two digits or more.
QString RunLengthText(const QDateTime &start, const QDateTime &end);
// A score rounded to 5 decimals, in the user's number format without grouping ("7,5").
QString ReportScoreText(double score);

// The explanation above the report window's answers table.
QString ReportExplanation(bool hasCheckedAnswers, int filter);
// The explanation of the final check window: with "e risposte esatte" only when a row has a
// right-answer button.
QString FinalCheckExplanation(bool anyRightAnswerButton);
