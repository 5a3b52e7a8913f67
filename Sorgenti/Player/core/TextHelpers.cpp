/*
 * Edits and compares short texts: scores, typed answers, times, flags, questionnaire properties
 * and user fields. Arguments are left as they were and results are returned as new values. The
 * name lookups compare in capitals and stop at the first match.
 */
#include "TextHelpers.h"

#include "core/Questionnaire.h"

QString InsertScore(const QString &text, const QString &score)
{
    static const QString placeholder = QStringLiteral("<SCORE>");
    // With score "7", "Punti: <score>/10" becomes "Punti: 7/10"; a second placeholder would stay.
    const qsizetype at = text.indexOf(placeholder, 0, Qt::CaseInsensitive);
    if (at < 0)
        return text;
    return text.left(at) + score + text.mid(at + placeholder.size());
}

QString TrimAnswerText(const QString &text)
{
    auto inSet = [](QChar c) {
        switch (c.unicode()) {
        case 9:
        case 10:
        case 13:
        case 34:
        case 39:
        case 44:
        case 46:
        case 58:
        case 59:
            return true;
        default:
            return false;
        }
    };
    // Blanks go first, punctuation second, and blanks are not tried again: from [ " Roma. ]
    // remains [ Roma] with its leading blank. When nothing is left, first is last + 1 and the
    // result is empty.
    qsizetype first = 0;
    qsizetype last = text.size() - 1;
    while (first <= last && text.at(first) == QLatin1Char(' '))
        ++first;
    while (last >= first && text.at(last) == QLatin1Char(' '))
        --last;
    while (first <= last && inSet(text.at(first)))
        ++first;
    while (last >= first && inSet(text.at(last)))
        --last;
    return text.mid(first, last - first + 1);
}

QString FormatElapsedTime(qint64 seconds)
{
    // 3725 seconds are 1 hour and 125 seconds, "01:02:05"; 125 seconds alone give "02:05".
    seconds = qMax<qint64>(0, seconds);
    const qint64 hours = seconds / 3600;
    const qint64 rest = seconds % 3600;
    auto twoDigits = [](qint64 value) {
        return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
    };
    QString result;
    if (hours != 0)
        result = twoDigits(hours) + QLatin1Char(':');
    return result + twoDigits(rest / 60) + QLatin1Char(':') + twoDigits(rest % 60);
}

QString ReplaceCharacter(const QString &find, const QString &text, const QString &replacement)
{
    // QString::replace with an empty search text would insert the replacement around every
    // character.
    if (find.isEmpty())
        return text;
    QString result = text;
    return result.replace(find, replacement);
}

QString GetQuestionnaireProperty(const Questionnaire &questionnaire, const QString &name)
{
    const QString wanted = name.toUpper();
    for (const NameValuePair &property : questionnaire.QuestionnaireHeader.Properties) {
        if (property.Name.toUpper() == wanted)
            return property.Value;
    }
    return {};
}

QString GetQuestionnaireProperty(const QString &name)
{
    return GetQuestionnaireProperty(AppQuestionnaire().data(), name);
}

int FlagStringsDisjoint(const QString &flagsA, const QString &flagsB)
{
    // Positions past the shorter string can't clash: "101" and "01" give 1, "101" and "001" give
    // 0, and an empty string gives 1.
    const qsizetype common = qMin(flagsA.size(), flagsB.size());
    for (qsizetype p = 0; p < common; ++p) {
        if (flagsA.at(p) == QLatin1Char('1') && flagsB.at(p) == QLatin1Char('1'))
            return 0;
    }
    return 1;
}

QString ResolveUserFieldPlaceholder(const QString &text, const BoundedArray<UserDataField> &fields,
                                    const BoundedArray<QString> &values)
{
    const QString wanted = text.toUpper();
    // fields and values are parallel: the value is taken at the index of the matching label. A
    // label "Nome" answers ".nome." but not "Sig. .nome.".
    for (int i = fields.lower(); i <= fields.upper(); ++i) {
        const QString placeholder = QLatin1Char('.') + fields[i].Name + QLatin1Char('.');
        if (placeholder.toUpper() == wanted)
            return values.value(i);
    }
    return text;
}
