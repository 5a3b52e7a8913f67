#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>

// Everything the engine remembers about one run of a test: one respondent answering the open
// questionnaire, from the begin command to the end of the test. InitTestSession resets it at
// every begin; it stays readable after the end until the next begin replaces it.
//
// Two kinds of number index it: the question index q (1 to QuestionCount, into the
// questionnaire's Questions) and the run position p (1 to RunQuestionCount). QuestionOrder maps
// p to q; per-question data (QuestionStates, AnswerOrder) is indexed by q, never by p.

enum class ResultClass { Correct = 0, Wrong = 1, Null = 2 };

// Why a navigation step runs.
enum class TimeoutStatus { None = 0, QuestionTimeUp = 1, TestTimeUp = 2 };

// One marker of an image question as it stood on the picture when the answer was collected, in
// twips. The 17-character groups of MarkerData only hold 0..9999 twips; these are exact.
struct MarkerPosition
{
    bool Visible = false;
    double Left = 0;
    double Top = 0;
    double Width = 0;
    double Height = 0;

    bool operator==(const MarkerPosition &) const = default;
};

// The judgement of one run position (see CheckAnswer): what it added, so that judging the
// position again replaces it instead of counting it twice.
struct PositionJudgement
{
    bool Judged = false;
    ::ResultClass ResultClass = ::ResultClass::Correct;
    QList<float> ScalePoints; // per scale, indexed like RunState::ScaleScores
    float Gain = 0; // what it added to QuestionState::Score
};

struct QuestionState
{
    bool Shown = false;
    QString Comment;
    QString Answer; // the author's answer order
    QString MarkerData; // image questions: 17 characters per marker; "" otherwise
    QString DisplayAnswer; // the order of the answers on the screen
    ::ResultClass ResultClass = ::ResultClass::Correct;
    QString OtherText;
    qint32 TimeCount = 0; // seconds, left (counting down) or elapsed (counting up)
    qint64 StartTick = 0; // tenths of a second
    qint32 TimeSpent = 0; // tenths of a second, summed over the visits
    QStringList AcceptedTexts; // open answers: one plain text per accepted answer, from 0
    float Score = 0; // points on the main scale, hint costs included

    // Image questions: the markers exactly as collected (MarkerData keeps the report format),
    // and the screen's twips per pixel they were measured with.
    QList<MarkerPosition> Markers;
    double TwipsPerPixelX = 15;
    double TwipsPerPixelY = 15;
};

struct RunState
{
    // Indexed by question index, 0 to QuestionCount; element 0 stays empty.
    QList<QuestionState> QuestionStates;
    // QuestionOrder[p] for p = 1 to RunQuestionCount; element 0 is 0.
    QList<int> QuestionOrder;
    // AnswerOrder[q][j]: the 1-based screen position of the author's answer j of question q;
    // filled only for questions whose answers are shuffled, 0 everywhere else and for j = 0.
    QList<QList<int>> AnswerOrder;

    int RunQuestionCount = 0;
    int CurrentPosition = 0;
    std::array<int, 3> ResultCounts {}; // judgements per ResultClass
    QList<float> ScaleScores; // per scale, index 0 the main score
    qint32 QuestionnaireTimeCount = 0; // seconds
    QDateTime RunStart;
    QDateTime RunEnd;
    bool HasCheckedAnswers = false;
    QString QuestionnaireComment;
    // Hints the respondent may still request in this run: -1 unlimited, 0 none left. Kept apart
    // from the questionnaire's own setting so that every begin starts from that setting.
    int RemainingHints = 0;
    // Wrong answers the respondent may give in this run, -1 unlimited: the questionnaire's
    // setting or the start wizard's choice. The wrong answer that goes beyond it ends the test.
    int ErrorBudget = -1;
    std::array<bool, 6> TypeInstructionShown {}; // index: question type - 1
    QList<bool> SectionIntroShown; // indexed like the questionnaire's Sections
    QStringList EvaluationTexts; // one per scale
    // Indexed by run position, 1 to RunQuestionCount.
    QList<PositionJudgement> Judgements;

    // Checked look-ups: out of range answers 0 or nullptr, never a crash.
    int questionAt(int position) const;
    int answerOrder(int questionIndex, int answerNumber) const;
    QuestionState *questionState(int questionIndex);
    const QuestionState *questionState(int questionIndex) const;
    // The state of the question at a run position, nullptr when the position is outside the run.
    QuestionState *stateAt(int position);
    const QuestionState *stateAt(int position) const;
    bool isValidPosition(int position) const;
    // How many questions of the run have been shown so far.
    int shownQuestionCount() const;
    // Whether the question at a run position has been judged in this run, at this position or at
    // another one that shows the same question.
    bool isJudged(int position) const;
    // The result the reports and the result windows give the question at a run position: its
    // judgement's class, or Null for a question never judged (left on the screen by an early end,
    // say), whose ResultClass still holds its initial Correct. The counts are not affected.
    ::ResultClass reportedResultClass(int position) const;
    // The wrong answers still allowed: -1 unlimited, otherwise the budget less the wrong answers
    // judged so far, never below 0.
    int errorsLeft() const;
    // True once more answers have been judged wrong than the budget allows.
    bool errorBudgetExceeded() const;
};

// The whole seconds from start to end as the two times are shown, each cut to its second: the
// length of a run in every report and window, in the whole test's time bands and in the cap at
// the time limit, so that "Tempo totale" is always the difference of "Iniziato" and "Terminato".
// 0 when either time is missing or end comes first.
qint64 RunLengthSeconds(const QDateTime &start, const QDateTime &end);

// The run state the windows show: the one run of the program.
RunState &AppRunState();
