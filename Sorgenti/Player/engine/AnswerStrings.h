#pragma once

#include "core/Questionnaire.h"
#include "engine/RunState.h"
#include "engine/services/QuestionWindow.h"

#include <QPoint>
#include <QString>

// Every answer of a running test lives as text, one format per question type (n answers,
// statements, items, gaps or areas):
//   1 multiple choice  n characters, "1" marked, "0" not
//   2 open answer      the typed text, unchanged
//   3 true/false       n characters, "1" true, "2" false, "0" neither
//   4 matching         two digits per item: the chosen list entry + 1 ("01" the empty entry)
//   5 cloze            the gap texts joined by tabs; an unanswered gap is ""
//   6 image areas      n characters, "1" when a visible marker's centre lies in that area
// Image questions also keep MarkerData, 17 characters per marker: number (4 digits), visible
// ("1"/"0"), area number + 1 (4 digits, 0 for none), left and top in twips (4 digits each).

QString TimedOutText(); // "## (Tempo scaduto) ##"

// The blank answer of a question: what it holds when nothing was answered.
QString BlankAnswer(const QuestionRecord &question);
// The timed-out marker of a question.
QString TimedOutAnswer(const QuestionRecord &question);
// True when the answer is its type's timed-out marker.
bool IsTimedOutAnswer(const QuestionRecord &question, const QString &answer);

// What the controls of a question give, in screen order.
struct CollectedAnswer
{
    QString DisplayAnswer;
    QString MarkerData;
    QList<MarkerPosition> Markers;
    bool NothingAnswered = false;
};
CollectedAnswer BuildAnswerString(const QuestionRecord &question, const AnswerSnapshot &snapshot);

// What a question keeps when a clock ran out (status None keeps the answer).
QString ApplyTimeoutForm(const QuestionRecord &question, const QString &answer,
                         bool nothingAnswered, TimeoutStatus status);

// The centre of a marker in pixels of the picture: whole(left + whole(width) \ 2) \ whole(tpp).
QPoint MarkerCentre(const MarkerPosition &marker, double twipsPerPixelX, double twipsPerPixelY);
// One 17-character group of MarkerData; numbers are held to 0..9999.
QString MarkerGroup(int number, bool visible, int areaNumber, double left, double top);
// The markers of a MarkerData string (visible flag, left and top; no size).
QList<MarkerPosition> ParseMarkerData(const QString &markerData);

// Reads the answer on the question window into the run state of the question at `position`:
// DisplayAnswer, MarkerData (and the exact markers), then Answer.
void CollectAnswer(const Questionnaire &questionnaire, RunState &run, const QuestionWindow &window,
                   int position, TimeoutStatus timeoutStatus);

// The answer of a question in the author's order, from its DisplayAnswer.
QString GetAnswerString(const Questionnaire &questionnaire, const RunState &run, int questionIndex);

// Whether a question's answers stand in a shuffled order on the screen.
bool HasShuffledAnswers(const QuestionRecord &question);
