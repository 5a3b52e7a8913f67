#pragma once

#include <QString>
#include <QStringList>

struct QuestionRecord;
struct QuestionState;

// The given and the right answer of a question as lists of items, made from the run state and
// the plain texts of the question's answer blocks. Every list follows the author's answer order,
// never the shuffled order of the screen. The three places that show them differ a little:
enum class AnswerTextVariant {
    // The answers table of the report and final check windows: items joined by Tab. A cloze
    // answer ends in an empty item, so its cell is a list even for a single gap; a gap's right
    // answer is numbered ("2. A, B").
    Table,
    // The detail block of the printed report: items joined by ", ". A cloze gap is an item of
    // its own; a typed gap's accepted texts stand on lines of their own, without the number.
    PrintedDetail,
    // The question row of the HTML detail page: as the printed detail, except that a typed
    // gap's accepted texts are its block without line feeds.
    HtmlRow,
};

struct AnswerItems
{
    QStringList given;
    QStringList right;

    bool operator==(const AnswerItems &) const = default;
};

// answerTexts[f - 1] is the plain text of answer block f; a missing block reads as empty.
// Question types other than 1 to 6 give no items. Indices past the stored data never fail:
// a matching value past the targets reads "? - ", a choice gap's key past its lines gives the
// gap's empty item and a marker past the area names reads "(Area non definita)".
AnswerItems BuildAnswerItems(const QuestionRecord &question, const QuestionState &state,
                             const QStringList &answerTexts, AnswerTextVariant variant);

// The items as one text: joined by Tab for the table, by ", " otherwise.
QString JoinAnswerItems(const QStringList &items, AnswerTextVariant variant);

// The area names of an image question (from 0), as far as its type data holds them.
QStringList ImageAreaNames(const QString &typeData);
