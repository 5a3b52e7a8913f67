#include "QuestionTexts.h"

#include "Platform/RichTextDocument.h"
#include "core/TextBlockFiles.h"
#include "core/TextControlHelpers.h"

int DisplayedAnswer(int authorAnswer, int answerCount, const QList<int> &answerOrder)
{
    if (authorAnswer < 0 || authorAnswer >= answerOrder.size())
        return authorAnswer;
    const int shown = answerOrder.at(authorAnswer) - 1;
    return shown >= 0 && shown < answerCount ? shown : authorAnswer;
}

QStringList LoadQuestionTexts(const QuestionRecord &question, const QList<int> &answerOrder,
                              const QuestionTextTargets &targets)
{
    QStringList accepted;
    qint64 position = 0;
    // A block that fails leaves its control empty (never the previous block's text) and the
    // position where it was: the next block cannot be found after it.
    const auto readInto = [&](RichTextDocument &control) {
        control.SetText(QString());
        if (!LoadOrSaveTextControl(control, question.TextFile, position, false, false))
            return false;
        FixTextImagePaths(control);
        return true;
    };
    if (!targets.question)
        return accepted;
    if (!readInto(*targets.question))
        return accepted;

    const QuestionType type = question.QuestionType;
    const int count = qMax(0, int(question.AnswerCount));
    if (type == QuestionType::OpenAnswer) {
        if (!targets.scratch)
            return accepted;
        for (int i = 0; i < count; ++i) {
            const bool read = readInto(*targets.scratch);
            accepted << (read ? targets.scratch->Text() : QString());
            if (!read)
                break;
        }
        while (accepted.size() < count)
            accepted << QString();
        return accepted;
    }
    if (type != QuestionType::MultipleChoice && type != QuestionType::TrueFalse
        && type != QuestionType::Matching)
        return accepted;
    const bool shuffled = question.ShuffleAnswers != 0 && type != QuestionType::Matching;
    for (int i = 0; i < count; ++i) {
        const int shown = shuffled ? DisplayedAnswer(i, count, answerOrder) : i;
        // An answer without a control is still read past, so the next one stays in step.
        RichTextDocument spare;
        RichTextDocument *control = targets.answers.value(shown);
        if (!readInto(control ? *control : spare))
            break;
    }
    return accepted;
}
