/*
 * Decides whether a typed answer agrees with an accepted one. MatchTextAnswer prepares copies of
 * both texts by the question's options, then takes one of three routes: pattern, numeric tolerance
 * or plain equality. The pattern route compiles the pattern into tokens and carries a row of
 * reachable text lengths through them. Nothing is kept between calls.
 */
#include "TextMatching.h"

#include "core/TextHelpers.h"
#include "engine/TextNumber.h"

#include <QList>

#include <cmath>

namespace {

// One unit of a compiled pattern. The literal counts only for Literal, the negation and ranges
// only for Set. Every kind but AnyRun stands for exactly one character; WildcardMatch handles
// AnyRun itself and does not ask matches() about it.
struct PatternToken
{
    enum Kind { Literal, AnyOne, AnyRun, Digit, Set } kind = Literal;
    QChar literal;
    bool negated = false;
    QList<std::pair<QChar, QChar>> ranges; // inclusive

    bool matches(QChar c) const
    {
        switch (kind) {
        case Literal:
            return c == literal;
        case AnyOne:
            return true;
        case Digit:
            return c >= u'0' && c <= u'9';
        case Set: {
            bool in = false;
            for (const auto &[low, high] : ranges)
                in = in || (c >= low && c <= high);
            return in != negated;
        }
        case AnyRun:
            break;
        }
        return false;
    }
};

QList<PatternToken> compilePattern(const QString &pattern)
{
    QList<PatternToken> tokens;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        PatternToken token;
        if (c == u'?') {
            token.kind = PatternToken::AnyOne;
        } else if (c == u'*') {
            token.kind = PatternToken::AnyRun;
        } else if (c == u'#') {
            token.kind = PatternToken::Digit;
        } else if (c == u'[' && pattern.indexOf(u']', i + 1) > i) {
            // The search starts right behind the bracket, so "[]" is an empty set that matches no
            // character, and "[!]" matches any one character.
            const qsizetype close = pattern.indexOf(u']', i + 1);
            QString list = pattern.mid(i + 1, close - i - 1);
            token.kind = PatternToken::Set;
            if (list.startsWith(u'!')) {
                token.negated = true;
                list.remove(0, 1);
            }
            for (qsizetype k = 0; k < list.size(); ++k) {
                // A dash makes a range only with a character on both sides: "a-z" is one range,
                // while "a-" gives the two single characters a and dash.
                if (k + 2 < list.size() && list.at(k + 1) == u'-') {
                    token.ranges.append({list.at(k), list.at(k + 2)});
                    k += 2;
                } else {
                    token.ranges.append({list.at(k), list.at(k)});
                }
            }
            // Continues at the closing bracket, which the loop's own increment then steps over.
            i = close;
        } else {
            token.literal = c;
        }
        tokens.append(token);
    }
    return tokens;
}

bool isNumericComparison(const QuestionRecord &question)
{
    return question.InputLimits[2] != 0 && question.QuestionType == QuestionType::OpenAnswer
        && question.InputKind == 1 && question.ValidateInput != 0;
}

// Takes off spaces only; tabs and line breaks stay, unlike with QString::trimmed().
QString trimmedOfBlanks(const QString &text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && text.at(start) == u' ')
        ++start;
    while (end > start && text.at(end - 1) == u' ')
        --end;
    return text.mid(start, end - start);
}

} // namespace

bool WildcardMatch(const QString &text, const QString &pattern)
{
    // Matching by rows over the pattern: reached[i] is true when the first i characters of the
    // text can be matched by the tokens so far. Linear in text × pattern, never backtracking.
    const QList<PatternToken> tokens = compilePattern(pattern);
    const qsizetype n = text.size();
    // There is one entry more than characters, for the empty prefix, the only one reachable at
    // first. For "ab" against "a*" the row is true, false, false; after the a it is false, true,
    // false; after the star false, true, true. The last entry decides, so it matches.
    QList<bool> reached(n + 1, false);
    reached[0] = true;
    for (const PatternToken &token : tokens) {
        QList<bool> next(n + 1, false);
        if (token.kind == PatternToken::AnyRun) {
            // Once one length is reachable, the star makes every longer one reachable too, and
            // keeps that length itself for the empty run.
            bool any = false;
            for (qsizetype i = 0; i <= n; ++i) {
                any = any || reached.at(i);
                next[i] = any;
            }
        } else {
            // Entry 0 stays false, because a one-character token has to use up a character.
            for (qsizetype i = 0; i < n; ++i)
                next[i + 1] = reached.at(i) && token.matches(text.at(i));
        }
        reached = std::move(next);
    }
    return reached.at(n);
}

bool MatchTextAnswer(const QuestionRecord &question, const QString &text, const QString &accepted)
{
    QString typed = text;
    QString model = accepted;
    if (!question.MatchOptions[0]) {
        typed = typed.toUpper();
        model = model.toUpper();
    }
    if (!question.MatchOptions[1]) {
        typed = TrimAnswerText(typed);
        model = TrimAnswerText(model);
    }
    if (question.MatchOptions[2])
        return WildcardMatch(typed, model);
    if (isNumericComparison(question)) {
        // Trimming would take the point off ".5"; the numbers are read from the texts as typed.
        const double difference
            = std::fabs(textNumber(trimmedOfBlanks(text)) - textNumber(trimmedOfBlanks(accepted)));
        // The bound is included: with a tolerance of 1, 9 is accepted for 10.
        return difference <= double(question.InputLimits[2]);
    }
    return typed == model;
}

QStringList SplitAlternatives(const QString &block)
{
    // Splitting an empty text would give one empty piece, which would count as an alternative.
    if (block.isEmpty())
        return {};
    // Empty lines inside the block are kept: "a", an empty line and "b" give three pieces.
    QStringList pieces = block.split(u'\n');
    for (QString &piece : pieces) {
        if (piece.endsWith(u'\r'))
            piece.chop(1);
    }
    return pieces;
}
