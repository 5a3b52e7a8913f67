/*
 * Composes and shows the message that follows a checked answer. BuildFeedback fills only the parts
 * the question asks for, using BuildCorrectAnswerText for the solution and FormatFeedbackScore for
 * the score. ShowFeedback then chooses between the feedback box and the standard message box. The
 * score line reads QuestionState::Score, so scoring has to be finished before the parts are built.
 */
#include "AnswerFeedback.h"

#include "Platform/MessageService.h"
#include "Platform/Pointer.h"
#include "Platform/Units.h"
#include "engine/TextMatching.h"
#include "engine/TextNumber.h"
#include "engine/services/EngineDialogs.h"
#include "engine/services/TextBlocks.h"

#include <cmath>

namespace {

const QString CrLf = QStringLiteral("\r\n");

// A text of exactly 50 characters stays whole; a longer one becomes 53 characters with its dots.
QString cut(const QString &text)
{
    return text.size() > 50 ? text.left(50) + QStringLiteral("...") : text;
}

QString builtInSentence(ResultClass resultClass)
{
    switch (resultClass) {
    case ResultClass::Correct:
        return QStringLiteral("Complimenti, la risposta data è esatta.");
    case ResultClass::Wrong:
        return QStringLiteral("Mi dispiace, la risposta data non è esatta.");
    case ResultClass::Null:
        break;
    }
    return QStringLiteral("La risposta data è considerata nulla.");
}

} // namespace

QString FormatFeedbackScore(double score, const QLocale &locale)
{
    // Infinity and not-a-number cannot be rounded to an integer, so they are written as 0.
    if (!std::isfinite(score))
        return QStringLiteral("0");
    const double scaled = score * 100000.0;
    // Above about 9e15 a double no longer holds every whole number, so rounding at the fifth
    // decimal would gain nothing. Such scores are written without decimals.
    if (std::fabs(scaled) > 9e15)
        return QString::number(score, 'f', 0);
    const double rounded = double(roundHalfEven(scaled)) / 100000.0;
    // A tiny negative score such as -0.000001 rounds to zero here and must not appear with a minus
    // sign.
    if (rounded == 0)
        return QStringLiteral("0");
    QLocale plain = locale;
    plain.setNumberOptions(QLocale::OmitGroupSeparator);
    QString text = plain.toString(rounded, 'f', 5);
    const QString point = plain.decimalPoint();
    // Zeros are cut only behind a decimal separator, so those of a whole number like 100 are not
    // at risk. With a comma locale, 2.5 goes from "2,50000" to "2,5", and 7 from "7,00000" through
    // "7," to "7".
    if (text.contains(point)) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(point))
            text.chop(point.size());
    }
    return text;
}

QString BuildCorrectAnswerText(const Questionnaire &questionnaire, const RunState &run,
                               TextBlocks *texts, int position)
{
    const int q = run.questionAt(position);
    // Index 0 gives no text even if the array contains it.
    if (!questionnaire.Questions.contains(q) || q == 0)
        return {};
    const QuestionRecord &question = questionnaire.Questions[q];
    const QString &key = question.AnswerKey;
    const int n = qMax(0, int(question.AnswerCount));
    const bool shuffledStatements
        = question.QuestionType == QuestionType::TrueFalse && question.ShuffleAnswers != 0;
    QString result;
    for (int b = 1; b <= n; ++b) {
        int r = b;
        // The lines follow the order on the screen: b is the place shown and r the statement
        // standing there. If statements 1, 2, 3 are shown at places 2, 3, 1, the first line finds
        // j = 3 and takes text and key of statement 3. Without a match r stays b.
        if (shuffledStatements) {
            for (int j = 1; j <= n; ++j) {
                if (run.answerOrder(q, j) == b) {
                    r = j;
                    break;
                }
            }
        }
        const QString text = texts ? texts->answerBlockPlainText(q, r) : QString();
        QString line;
        bool hasLine = true;
        switch (question.QuestionType) {
        case QuestionType::MultipleChoice:
        case QuestionType::ImageAreas:
            // Items the key does not flag with 1 produce no line at all, not an empty one.
            hasLine = key.mid(b - 1, 1) == QLatin1String("1");
            line = cut(text);
            break;
        case QuestionType::OpenAnswer:
            line = text;
            break;
        case QuestionType::TrueFalse: {
            // The key is read at r, like the text, so that mark and statement belong together. A
            // value other than 1 or 2 leaves two spaces in place of the label.
            const QString value = key.mid(r - 1, 1);
            QString mark = QStringLiteral("  ");
            if (value == QLatin1String("1"))
                mark = question.ChoiceLabels[1] + u')';
            else if (value == QLatin1String("2"))
                mark = question.ChoiceLabels[3] + u')';
            line = mark + u' ' + text;
            break;
        }
        case QuestionType::Matching: {
            // The key's number counts from 1 in the tab-separated list of TypeData, so 2 picks the
            // entry at index 1. Below 1 there is no entry to name, and a question mark stands in.
            const int k = textWholeNumber(key.mid(2 * (b - 1), 2));
            if (k < 1)
                line = QStringLiteral("? - ") + cut(text);
            else
                line = question.TypeData.split(u'\t').value(k - 1) + QStringLiteral(" - ")
                    + cut(text);
            break;
        }
        case QuestionType::Cloze: {
            const QStringList alternatives = SplitAlternatives(text);
            const QString number = QString::number(b) + QStringLiteral(". ");
            // A typed gap lists its accepted alternatives, while a choice gap shows only the one
            // the key names.
            if (question.ClozeChoiceMask.mid(b - 1, 1) != QLatin1String("1")) {
                line = number + alternatives.join(QStringLiteral(", "));
            } else {
                const int k = textWholeNumber(key.mid(2 * (b - 1), 2));
                line = k < 1 ? number + u' ' : number + alternatives.value(k - 1);
            }
            break;
        }
        default:
            hasLine = false;
            break;
        }
        if (hasLine)
            result += line + CrLf;
    }
    if (result.endsWith(CrLf))
        result.chop(2);
    return result;
}

FeedbackParts BuildFeedback(const Questionnaire &questionnaire, const RunState &run,
                            TextBlocks *texts, int position, ResultClass resultClass, bool expired,
                            const QLocale &locale)
{
    FeedbackParts parts;
    const int q = run.questionAt(position);
    const QuestionState *state = run.questionState(q);
    // Without a state the parts stay empty, and ShowFeedback then shows nothing.
    if (!state)
        return parts;
    const QuestionRecord &question = questionnaire.Questions[q];
    // The class indexes the question's display switches as well as the questionnaire's messages,
    // so the order of ResultClass must match those arrays.
    const std::size_t cls = std::size_t(resultClass);
    if (expired)
        parts.TimeOut = QStringLiteral("Il tempo massimo è scaduto.") + CrLf;
    if (question.ShowScoreGained)
        parts.ScoreLine = QStringLiteral("Il punteggio ottenuto è %1.")
                              .arg(FormatFeedbackScore(double(state->Score), locale));
    if (question.ShowCorrectAnswer[cls])
        parts.CorrectAnswer = CrLf + QStringLiteral("La risposta esatta era:") + CrLf + CrLf
            + BuildCorrectAnswerText(questionnaire, run, texts, position);
    if (question.ShowResultText[cls]) {
        const QString &own = questionnaire.QuestionnaireTexts.Messages[cls];
        // The questionnaire's sentence is used only if it has visible text; otherwise the built-in
        // one takes its place.
        if (texts && texts->hasVisibleText(own)) {
            parts.Sentence = own;
            parts.CustomSentence = true;
        } else {
            parts.Sentence = builtInSentence(resultClass);
        }
    }
    // The blank line is added only when something precedes the score, so a score on its own starts
    // on the first line.
    if (!parts.ScoreLine.isEmpty()
        && !(parts.Sentence.isEmpty() && parts.TimeOut.isEmpty() && parts.CorrectAnswer.isEmpty()))
        parts.Separator = CrLf + CrLf;
    return parts;
}

void ShowFeedback(const FeedbackParts &parts, const EngineServices &services)
{
    if (parts.isEmpty())
        return;
    // Without a dialog service a custom sentence goes to the standard box below, together with the
    // other parts.
    if (parts.CustomSentence && services.dialogs) {
        services.dialogs->showFeedbackBox(parts.TimeOut, parts.Sentence,
                                          parts.CorrectAnswer + parts.Separator + parts.ScoreLine);
        return;
    }
    {
        // The inner block ends the pointer scope before the busy pointer is set, so the scope's
        // end cannot undo it.
        NormalPointerScope normal;
        MsgBox(parts.text());
    }
    setPointer(PointerShape::Busy);
}
