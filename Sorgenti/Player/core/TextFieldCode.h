#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <utility>

// The data string of a text field, as the questionnaire editor writes it: a three-letter kind
// ("CLZ" cloze gap, "WWW" link, "QOE" built-in value, "CST" custom field, compared in capitals)
// followed by data of that kind.
enum class TextFieldKind { Unknown, Cloze, Link, BuiltIn, Custom };

class TextFieldCode
{
public:
    static TextFieldCode parse(const QString &data);

    TextFieldKind kind = TextFieldKind::Unknown;
    // The data string as it was written.
    QString data;
    // Built-in values: the name from the first "." to the second, both dots kept (".DATE.");
    // custom fields: the characters strictly between them. Empty and hasName false when the data
    // holds fewer than two dots: such a field has no value.
    QString name;
    bool hasName = false;
    // Cloze gaps: the gap number, the leading numeric value of characters 6 and 7, and the text
    // an unanswered gap shows (the data after the kind, "__07__").
    int clozeNumber = 0;
    QString clozeBlankText;
};

// What a field's value depends on besides its data.
struct TextFieldContext
{
    // The page being printed and the page count; negative outside printing.
    int curPage = -1;
    int totalPages = -1;
    // The questionnaire's custom fields, name and value, in the file's order.
    QList<std::pair<QString, QString>> customFields;
    QString userName;
    QString machineName;
    QDateTime now;
};

struct TextFieldValue
{
    enum class Status {
        Found, // the value is known (it may be empty: ".AUTHOR.")
        NotDefined, // a page number outside printing
        NotFound, // a name no table holds, or data without a name
        NoValue, // cloze gaps, links and unknown kinds: nothing to compute
    };
    Status status = Status::NoValue;
    QString value;
};

// The value of a built-in or custom field; links, cloze gaps and unknown kinds have none.
TextFieldValue ComputeTextFieldValue(const TextFieldCode &code, const TextFieldContext &context);
