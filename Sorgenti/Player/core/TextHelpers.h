#pragma once

#include "core/BoundedArray.h"

#include <QString>

#include <algorithm>
#include <utility>

struct Questionnaire;
struct UserDataField;

// Small operations on strings and numbers shared by the engine, the reports, the printing and
// the shell. None keeps state.

// Ascending exchange sort in place; equal neighbours are never exchanged (stable).
template<typename Container> void BubbleSortArray(Container &values)
{
    const auto count = std::ssize(values);
    for (auto last = count - 1; last >= 0; --last) {
        for (decltype(last) i = 1; i <= last; ++i) {
            if (values[i - 1] > values[i])
                std::swap(values[i - 1], values[i]);
        }
    }
}

// Overload for the arrays with bounds of the questionnaire records.
template<typename T> void BubbleSortArray(BoundedArray<T> &values)
{
    for (int last = values.upper(); last >= values.lower(); --last) {
        for (int i = values.lower() + 1; i <= last; ++i) {
            if (values[i - 1] > values[i])
                std::swap(values[i - 1], values[i]);
        }
    }
}

// text with its first "<SCORE>" (any letter case) replaced by score.
QString InsertScore(const QString &text, const QString &score);

// A typed answer without surrounding blanks and without the punctuation around it
// (Tab, LF, CR, " ' , . : ;); blanks uncovered by removing punctuation stay.
QString TrimAnswerText(const QString &text);

// A clock reading: "mm:ss", or "hh:mm:ss" once there is an hour (hours take as many digits as
// they need). Negative seconds read as 0.
QString FormatElapsedTime(qint64 seconds);

// text with every occurrence of find replaced by replacement (removed when it is empty).
QString ReplaceCharacter(const QString &find, const QString &text, const QString &replacement);

// The value of the questionnaire property name ("Titolo", "Argomento"), compared in capitals;
// the first match wins; empty when absent.
QString GetQuestionnaireProperty(const Questionnaire &questionnaire, const QString &name);
// The same for the open questionnaire.
QString GetQuestionnaireProperty(const QString &name);

// 0 when some position holds "1" in both flag strings, else 1.
int FlagStringsDisjoint(const QString &flagsA, const QString &flagsB);

// The value the user entered for the user-data field whose label, between two full stops, is
// the whole of text (compared in capitals); text unchanged when no field has that label.
QString ResolveUserFieldPlaceholder(const QString &text, const BoundedArray<UserDataField> &fields,
                                    const BoundedArray<QString> &values);
