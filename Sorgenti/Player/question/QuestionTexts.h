#pragma once

#include "core/QuestionRecord.h"

#include <QList>
#include <QStringList>

class RichTextDocument;

// Where the texts of a shown question go. Blocks are read one after the other from the
// question's text file, carrying the read position from block to block.
struct QuestionTextTargets
{
    RichTextDocument *question = nullptr; // the question text
    // Choice, true/false and matching: one per answer, by display position from 0.
    QList<RichTextDocument *> answers;
    // Open answer: the control each accepted answer passes through to become plain text.
    RichTextDocument *scratch = nullptr;
};

// Reads the question text and, for the list types, one block per answer in the author's order:
// a shuffled choice or true/false question puts the author's answer i at its display position
// (answerOrder[i], from 1; empty when the answers are not shuffled), matching items are never
// shuffled. An open answer's blocks become its accepted texts (one per answer, plain text).
// Every text gets its embedded pictures pointed at the working folder. A block that cannot be
// read has been reported by the block reader and leaves its control empty; the reading goes on.
// Answers the accepted texts (empty for the other types).
QStringList LoadQuestionTexts(const QuestionRecord &question, const QList<int> &answerOrder,
                              const QuestionTextTargets &targets);

// The display position (from 0) of the author's answer (from 0) under a shuffled order as
// above; the answer's own position when the order has no valid entry for it.
int DisplayedAnswer(int authorAnswer, int answerCount, const QList<int> &answerOrder);
