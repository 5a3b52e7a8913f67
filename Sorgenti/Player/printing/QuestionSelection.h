#pragma once

#include <QList>

class RandomSource;

// The question choice of the print dialog.
struct QuestionChoice
{
    enum Mode { All = 0, Random = 1, Interval = 2 };
    int mode = All;
    int count = 1; // random questions
    int from = 1; // interval, both ends included
    int to = 1;
};

// The questions to print, in print order. A questionnaire without questions gives the single
// number 0. A reversed interval shows its message and answers false, the selection unchanged.
bool BuildQuestionSelection(const QuestionChoice &choice, int questionCount,
                            QList<qint16> &selection, RandomSource &random);

// Puts the numbers in a random order, every order equally likely: positions are filled from the
// first, each with a number drawn from those not yet placed.
void ShuffleIndexArray(QList<qint16> &values, RandomSource &random);
void ShuffleIndexArray(QList<int> &values, RandomSource &random);
