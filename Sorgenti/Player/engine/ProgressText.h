#pragma once

#include <QList>
#include <QString>

#include <array>

// The texts of the progress information, without any window: the item values, the points of a
// question and the one-line form of the status band. Numbers follow the current locale.

// The eight progress items in display order.
constexpr int ProgressItemCount = 8;

// "Domanda corrente:" ... "Errori rimasti:", as the status band writes them.
QString progressStatusLabel(int item);
// The same without the colon, as the information window's grid writes them.
QString progressWindowLabel(int item);

// A partial score: rounded to 5 decimals (halves to even), written with as many decimals as it
// needs and the locale's decimal separator, without digit grouping.
QString formatPartialScore(double score);

// A count of hints left: "Illimitati" for -1, otherwise the number.
QString formatHintsLeft(int maxHints);

// The points of a question for one result, signed: with 2 decimals 2 gives +2.00, -1.5 gives
// -1.50 and 0 gives 0.00 (the locale's decimal separator). decimals of 0 or less give whole
// numbers. A value that rounds to zero is written as zero, without a sign.
QString formatPoints(double points, int decimals);

struct ProgressValues
{
    int position = 0;
    int runQuestionCount = 0;
    double partialScore = 0;
    std::array<int, 3> resultCounts {};
    int hintsLeft = -1;
    QString errorsLeft; // the text of item 7
};

// Value k of the progress items as text.
QString progressValueText(int item, const ProgressValues &values);

// The status-band line: each chosen item as "label value", then the three points when asked,
// all joined by ", ". Empty when nothing is to be written.
QString progressStatusLine(const std::array<bool, ProgressItemCount> &items,
                           const ProgressValues &values, bool showPoints,
                           const std::array<double, 3> &points, int decimals);
