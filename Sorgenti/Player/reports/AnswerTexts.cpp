/*
 * Turns the stored answer and key of a question into readable lists of given and right items.
 * BuildAnswerItems walks the answer blocks from 1 and reads both strings by position: one
 * character per block for choices, image areas and true/false, two per block for matching and
 * choice gaps. Where the given answer is not stored per block (open, cloze and image questions),
 * it is filled in after the loop. The helpers count positions from 1 and answer a read past the
 * end with empty text or a placeholder, so short data still gives items.
 */
#include "AnswerTexts.h"

#include "core/QuestionRecord.h"
#include "engine/HotspotAreas.h"
#include "engine/RunState.h"
#include "engine/TextNumber.h"

namespace {

const QString unknownTarget = QStringLiteral("? - ");

// Mid(text, n, length) with n from 1: empty where the text has no such characters.
QString mid(const QString &text, qsizetype n, qsizetype length)
{
    if (n < 1 || n > text.size())
        return QString();
    return text.mid(n - 1, length);
}

// The number in a fixed-width field. The field may be missing, so callers check the range of the
// result before using it as an index.
int wholeAt(const QString &text, qsizetype n, qsizetype length)
{
    return textWholeNumber(mid(text, n, length));
}

// A text split into lines at its line feeds; a carriage return left at the end of a line is
// not part of it.
QStringList linesOf(const QString &text)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString &line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
    return lines;
}

// Digit 1 takes label 1 and digit 2 takes label 3. Anything else, such as a block without an
// answer, gives two blanks where the mark would stand.
QString trueFalseMark(const QuestionRecord &question, const QString &digit)
{
    if (digit == QLatin1String("1"))
        return question.ChoiceLabels[1] + QLatin1Char(')');
    if (digit == QLatin1String("2"))
        return question.ChoiceLabels[3] + QLatin1Char(')');
    return QStringLiteral("  ");
}

// target(index) of the matching question's Tab-separated targets, from 0; "?" past them.
QString matchedItem(const QStringList &targets, int index, const QString &text)
{
    if (index < 0 || index >= targets.size())
        return unknownTarget + text;
    return targets.at(index) + QStringLiteral(" - ") + text;
}

// A "1" at the gap's place in ClozeChoiceMask makes it a choice gap; otherwise it is a typed one.
// A typed gap shows all its accepted lines, a choice gap only the line its key names. For gap 3
// the key is read at characters 5 and 6: with "02" there and the lines A, B, C, the table shows
// "3. B" and the other variants "B".
QString clozeRightItem(const QuestionRecord &question, int gap, const QString &text,
                       AnswerTextVariant variant)
{
    const QStringList lines = linesOf(text);
    const bool choiceGap = mid(question.ClozeChoiceMask, gap, 1) == QLatin1String("1");
    const QString number = QString::number(gap) + QStringLiteral(". ");
    if (!choiceGap) {
        switch (variant) {
        case AnswerTextVariant::Table:
            return number + lines.join(QStringLiteral(", "));
        case AnswerTextVariant::PrintedDetail:
            // Each accepted text on a line of its own, so that they stay apart on the page.
            return lines.join(QStringLiteral("\r\n"));
        case AnswerTextVariant::HtmlRow:
            return QString(text).remove(QLatin1Char('\n'));
        }
    }
    const int k = wholeAt(question.AnswerKey, 2 * qsizetype(gap) - 1, 2);
    const bool named = k >= 1 && k <= lines.size();
    // When the key names no line, the table keeps the gap's number and the other variants give an
    // empty item, so every gap still has its place in the list.
    if (variant == AnswerTextVariant::Table)
        return number + (named ? lines.at(k - 1) : QStringLiteral(" "));
    return named ? lines.at(k - 1) : QString();
}

// Each marker is a record of 17 characters: the fifth must be "1" for the marker to count, and the
// sixth to ninth hold the area number from 1. For i = 2 these are positions 22 and 23 to 26. The
// division drops an incomplete last record.
QStringList placedAreaNames(const QuestionRecord &question, const QString &markers)
{
    const QStringList names = ImageAreaNames(question.TypeData);
    QStringList items;
    const qsizetype count = markers.size() / 17;
    for (qsizetype i = 1; i <= count; ++i) {
        if (mid(markers, 17 * i - 12, 1) != QLatin1String("1"))
            continue;
        const int area = wholeAt(markers, 17 * i - 11, 4);
        if (area < 1 || area > names.size())
            items << QStringLiteral("(Area non definita)");
        else
            items << names.at(area - 1);
    }
    return items;
}

} // namespace

QStringList ImageAreaNames(const QString &typeData)
{
    QStringList names;
    for (const HotspotRegion &region : ParseHotspotRegions(typeData))
        names << region.AreaName;
    return names;
}

AnswerItems BuildAnswerItems(const QuestionRecord &question, const QuestionState &state,
                             const QStringList &answerTexts, AnswerTextVariant variant)
{
    AnswerItems items;
    const QString &answer = state.Answer;
    const QString &key = question.AnswerKey;
    // Only Matching reads these as targets. Empty type data still gives one empty target, because
    // split keeps empty parts.
    const QStringList targets = question.TypeData.split(QLatin1Char('\t'));
    for (int f = 1; f <= question.AnswerCount; ++f) {
        const QString text = answerTexts.value(f - 1);
        switch (question.QuestionType) {
        case QuestionType::MultipleChoice:
        // The two types share the reading of the key; what was given for an image question comes
        // from the markers, after the loop.
        case QuestionType::ImageAreas:
            if (question.QuestionType == QuestionType::MultipleChoice
                && mid(answer, f, 1) == QLatin1String("1"))
                items.given << text;
            if (mid(key, f, 1) == QLatin1String("1"))
                items.right << text;
            break;
        case QuestionType::OpenAnswer:
            items.right << text;
            break;
        case QuestionType::TrueFalse:
            items.given << trueFalseMark(question, mid(answer, f, 1)) + QLatin1Char(' ') + text;
            items.right << trueFalseMark(question, mid(key, f, 1)) + QLatin1Char(' ') + text;
            break;
        case QuestionType::Matching: {
            // Answer and key count differently. In the answer 2 means the first target, while 1 or
            // less and 99 mean none; in the key 1 means the first target. With the targets A and
            // B, answer "03" and key "02" both give "B - " and the text.
            const int v = wholeAt(answer, 2 * qsizetype(f) - 1, 2);
            items.given << (v <= 1 || v == 99 ? unknownTarget + text
                                              : matchedItem(targets, v - 2, text));
            const int k = wholeAt(key, 2 * qsizetype(f) - 1, 2);
            items.right << (k <= 0 ? unknownTarget + text : matchedItem(targets, k - 1, text));
            break;
        }
        case QuestionType::Cloze:
            items.right << clozeRightItem(question, f, text, variant);
            break;
        }
    }
    // A question without answer blocks gets no items at all, not even its open answer.
    if (question.AnswerCount >= 1) {
        switch (question.QuestionType) {
        case QuestionType::OpenAnswer:
            items.given.prepend(answer);
            break;
        case QuestionType::Cloze:
            items.given = answer.split(QLatin1Char('\t'));
            // A single gap "Roma" is thus joined as "Roma" and a Tab.
            if (variant == AnswerTextVariant::Table)
                items.given << QString();
            break;
        case QuestionType::ImageAreas:
            items.given = placedAreaNames(question, state.MarkerData);
            break;
        default:
            break;
        }
    }
    return items;
}

QString JoinAnswerItems(const QStringList &items, AnswerTextVariant variant)
{
    return items.join(variant == AnswerTextVariant::Table ? QStringLiteral("\t")
                                                          : QStringLiteral(", "));
}
