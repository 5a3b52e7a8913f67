#pragma once

#include "core/Questionnaire.h"
#include "engine/RunState.h"
#include "engine/services/EngineServices.h"

#include "Platform/ProgramLocale.h"

#include <QLocale>
#include <QString>

// The parts of the feedback after an answer is checked, shown in the order T, R, C, P, S.
struct FeedbackParts
{
    QString TimeOut; // T: the time-out line, when the time ran out
    QString Sentence; // R: the result sentence (rich text when CustomSentence)
    QString CorrectAnswer; // C: the heading and the correct answer
    QString Separator; // P: a blank line between the rest and the score line
    QString ScoreLine; // S
    bool CustomSentence = false; // R is the questionnaire's own sentence

    bool isEmpty() const
    {
        return TimeOut.isEmpty() && Sentence.isEmpty() && CorrectAnswer.isEmpty()
            && ScoreLine.isEmpty();
    }
    // The whole plain message of the standard box.
    QString text() const { return TimeOut + Sentence + CorrectAnswer + Separator + ScoreLine; }
};

// A score as the feedback writes it: at 5 decimals (halves to even), the locale's decimal
// separator, no grouping, no trailing zeros.
QString FormatFeedbackScore(double score, const QLocale &locale = NumberLocale());

// The correct answer of the question at a run position as lines separated by CRLF, without a
// final CRLF; empty when no line applies.
QString BuildCorrectAnswerText(const Questionnaire &questionnaire, const RunState &run,
                               TextBlocks *texts, int position);

FeedbackParts BuildFeedback(const Questionnaire &questionnaire, const RunState &run,
                            TextBlocks *texts, int position, ResultClass resultClass, bool expired,
                            const QLocale &locale = NumberLocale());

// Shows the feedback: nothing when every part is empty; the feedback box when the sentence is
// the questionnaire's own, else an information box with the normal pointer while it waits.
void ShowFeedback(const FeedbackParts &parts, const EngineServices &services);
