/*
 * Tests the answer just collected for a question against the limits set for it and, on the first
 * failure, tells the respondent why the question can't be left. Each rule is a pure function of
 * the question record and its state that gives back a message, empty for a pass, and
 * ValidateAnswer runs them in a fixed order and shows the box. Answer, Markers and the twips scale
 * in the state must therefore be up to date before ValidateAnswer is called. Nothing here changes
 * the run state.
 */
#include "AnswerValidation.h"

#include "Platform/MessageService.h"
#include "Platform/Pointer.h"
#include "engine/AnswerStrings.h"
#include "engine/HotspotAreas.h"
#include "engine/TextNumber.h"
#include "engine/services/QuestionWindow.h"

#include <QMap>

#include <cmath>

namespace {

int visibleMarkers(const QuestionState &state)
{
    int count = 0;
    // Hidden markers stay in the list, so its size is not the number placed.
    for (const MarkerPosition &marker : state.Markers)
        count += marker.Visible ? 1 : 0;
    return count;
}

// The standard text form of a single-precision number in the user's format: up to seven
// significant digits, the locale's decimal separator, no grouping.
QString singleText(float value, const QLocale &locale)
{
    QLocale plain = locale;
    plain.setNumberOptions(QLocale::OmitGroupSeparator);
    // Seven digits hide the tail a float gains when widened: 0.1f becomes 0.10000000149 as a
    // double but still prints as 0.1. From 10000000 upwards the 'g' format changes to an exponent.
    return plain.toString(double(value), 'g', 7);
}

QString countMessage(bool minimum, int limit)
{
    return (minimum ? QStringLiteral("Il numero minimo di risposte deve essere uguale a %1.")
                    : QStringLiteral("Il numero massimo di risposte deve essere uguale a %1."))
        .arg(limit);
}

QString targetMessage(const QString &name, bool minimum, int limit)
{
    const QString sentence = minimum
        ? (limit == 1
               ? QStringLiteral("L'associazione \"%1\" deve essere utilizzata almeno %2 volta.")
               : QStringLiteral("L'associazione \"%1\" deve essere utilizzata almeno %2 volte."))
        : (limit == 1
               ? QStringLiteral("L'associazione \"%1\" deve essere utilizzata al massimo %2 volta.")
               : QStringLiteral(
                   "L'associazione \"%1\" deve essere utilizzata al massimo %2 volte."));
    // Both values go in with one arg call, so a target name that itself contains "%2" is left as
    // it is.
    return sentence.arg(name, QString::number(limit));
}

} // namespace

// Limits how many answers are marked, or how often each matching target is used. A wholly blank
// answer passes here whatever the minimum, because ValidateAnswerGiven decides whether blank is
// allowed.
QString ValidateAnswerCounts(const QuestionRecord &question, const QuestionState &state)
{
    const QString &answer = state.Answer;
    switch (question.QuestionType) {
    case QuestionType::MultipleChoice:
    case QuestionType::ImageAreas: {
        // Image questions count markers, not the "1" characters: two markers in one area give a
        // single "1", and a marker outside every area gives none.
        const int c = question.QuestionType == QuestionType::MultipleChoice
            ? int(answer.count(u'1'))
            : visibleMarkers(state);
        if (c < 1)
            return {};
        if (c < question.MinAnswers)
            return countMessage(true, question.MinAnswers);
        if (c > question.MaxAnswers)
            return countMessage(false, question.MaxAnswers);
        return {};
    }
    case QuestionType::Matching: {
        const int n = qMax(0, int(question.AnswerCount));
        const int targets = qMax(0, int(question.TargetCount));
        QMap<int, int> uses;
        // Tallies the two-digit codes: "030301" gives two uses of code 3 and one of code 1.
        for (int i = 0; i < n; ++i)
            ++uses[textWholeNumber(answer.mid(2 * i, 2))];
        // Code 1 is the empty entry, so this is the blank answer; it also covers a question with
        // no items.
        if (uses.value(1) >= n)
            return {};
        const QStringList names = question.TypeData.split(u'\t');
        for (int t = 1; t <= targets; ++t) {
            // When the first target stands for "none", it may be chosen any number of times.
            if (t == 1 && question.FirstTargetIsNone != 0)
                continue;
            // Target t is stored as t + 1. With "030301", a minimum of 0 and a maximum of 1,
            // target 1 has no uses and passes, while target 2 has two and is refused under
            // names[1].
            const int used = uses.value(t + 1);
            if (used < question.MinAnswers)
                return targetMessage(names.value(t - 1), true, question.MinAnswers);
            if (used > question.MaxAnswers)
                return targetMessage(names.value(t - 1), false, question.MaxAnswers);
        }
        return {};
    }
    default:
        return {};
    }
}

// Decides per type what counts as blank, then refuses it only when the question requires an
// answer. Unlisted types are never blank.
QString ValidateAnswerGiven(const QuestionRecord &question, const QuestionState &state)
{
    const QString &answer = state.Answer;
    bool empty = false;
    switch (question.QuestionType) {
    case QuestionType::OpenAnswer:
        empty = answer.isEmpty();
        break;
    case QuestionType::Matching:
        // One pair other than "01" makes the answer given; an empty string stays blank.
        empty = true;
        for (qsizetype i = 0; i < answer.size(); i += 2)
            empty = empty && answer.mid(i, 2) == QLatin1String("01");
        break;
    case QuestionType::Cloze:
        // Only tabs means every gap is empty: three blank gaps give two tabs in two characters,
        // and one blank gap gives 0 == 0.
        empty = answer.count(u'\t') == answer.size();
        break;
    case QuestionType::ImageAreas:
        // A marker outside every area still counts as an answer here, though its string is all
        // "0"; ValidateHotspotSelection judges where it lies.
        empty = visibleMarkers(state) == 0;
        break;
    case QuestionType::MultipleChoice:
    case QuestionType::TrueFalse:
        empty = answer.count(u'0') == answer.size();
        break;
    default:
        break;
    }
    if (question.AnswerRequired() && empty)
        return QStringLiteral("Per continuare è necessario specificare una risposta.");
    return {};
}

QString ValidateTextAnswer(const QuestionRecord &question, const QuestionState &state,
                           const QLocale &locale)
{
    if (question.QuestionType != QuestionType::OpenAnswer || question.ValidateInput == 0)
        return {};
    // An optional answer left blank must pass before the limits are read, or a minimum length of 5
    // would make it compulsory.
    if (state.Answer.isEmpty() && !question.AnswerRequired())
        return {};
    const float min = question.InputLimits[0];
    const float max = question.InputLimits[1];
    switch (question.InputKind) {
    case 1:
    case 2: {
        // A typed number beyond every range is refused, not read as 0.
        bool inRange = true;
        const double typed = textNumber(state.Answer, &inRange);
        // Compared in single precision like the limits: 0.1f is slightly above the double 0.1, so
        // a typed 0.1 would otherwise fail a minimum of 0.1. A number such as 1e39 fits a double
        // but not a float, and isfinite refuses it.
        const float v = float(typed);
        if (inRange && std::isfinite(v) && min <= v && v <= max)
            return {};
        return QStringLiteral("La risposta specificata non è valida: è necessario inserire un "
                              "valore minimo di %1 e un valore massimo di %2.")
            .arg(singleText(min, locale), singleText(max, locale));
    }
    case 0:
    case 3: {
        const float length = float(state.Answer.size());
        if (min <= length && length <= max)
            return {};
        return QStringLiteral("La risposta specificata non è valida: è necessario inserire un "
                              "minimo di %1 e un massimo di %2 caratteri.")
            .arg(singleText(min, locale), singleText(max, locale));
    }
    default:
        return {};
    }
}

QString ValidateHotspotSelection(const QuestionRecord &question, const QuestionState &state)
{
    if (question.QuestionType != QuestionType::ImageAreas || question.AnyPointAccepted != 0)
        return {};
    const int visible = visibleMarkers(state);
    if (visible == 0 && !question.AnswerRequired())
        return {};
    const QString refusal = QStringLiteral("La selezione effettuata non è valida.");
    if (visible == 0)
        return refusal;
    // Areas beyond AnswerCount are ignored. The qMax matters because mid reads a negative length
    // as "all the rest".
    const QList<HotspotRegion> areas
        = ParseHotspotRegions(question.TypeData).mid(0, qMax(0, int(question.AnswerCount)));
    for (const MarkerPosition &marker : state.Markers) {
        if (!marker.Visible)
            continue;
        const QPoint centre = MarkerCentre(marker, state.TwipsPerPixelX, state.TwipsPerPixelY);
        // One visible marker outside every area refuses the whole selection, even if the others
        // are well placed.
        if (FirstRegionAt(areas, centre.x(), centre.y()) < 0)
            return refusal;
    }
    return {};
}

bool ValidateAnswer(const Questionnaire &questionnaire, const RunState &run,
                    const EngineServices &services, int position)
{
    const int q = run.questionAt(position);
    const QuestionState *state = run.questionState(q);
    // Without a state or a record there is nothing to test, so the respondent may go on.
    if (!state || !questionnaire.Questions.contains(q))
        return true;
    const QuestionRecord &question = questionnaire.Questions[q];
    // The inner braces end the normal-pointer scope before Busy is set, so the end of the scope
    // can't override it.
    auto refuse = [](const QString &message) {
        {
            NormalPointerScope normal;
            MsgBox(message);
        }
        setPointer(PointerShape::Busy);
        return false;
    };
    QString message = ValidateAnswerCounts(question, *state);
    if (message.isEmpty())
        message = ValidateAnswerGiven(question, *state);
    if (!message.isEmpty())
        return refuse(message);
    message = ValidateTextAnswer(question, *state);
    if (!message.isEmpty()) {
        // The result is dropped because the focus must still move, and only once the message box
        // has closed.
        refuse(message);
        if (services.window)
            services.window->focusAnswerBox();
        return false;
    }
    message = ValidateHotspotSelection(question, *state);
    if (!message.isEmpty())
        return refuse(message);
    return true;
}
