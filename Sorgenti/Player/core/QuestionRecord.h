#pragma once

#include "core/BoundedArray.h"

#include <QString>

#include <array>

// The record of one question and its sub-records, as the questionnaire data file holds them.
// Widths follow the file: qint16 for its 16-bit integers, qint32 for 32-bit ones, float for its
// single-precision numbers. Fields the file stores as flags (-1 true, 0 false, any non-zero
// value true) are bool. Fields named Reserved... are kept only so that the file position stays
// right and a record survives a round trip; nothing in the player reads them.

// How a question's answer is judged (QuestionRecord::CheckMode).
enum QuestionCheckMode : qint16 { AutomaticCheck = 0, ManualCheck = 1, NeverChecked = 2 };

enum class QuestionType : qint16 {
    MultipleChoice = 1,
    OpenAnswer = 2,
    TrueFalse = 3,
    Matching = 4,
    Cloze = 5,
    ImageAreas = 6,
};

// A clock: the question's own, or the whole test's (QuestionnaireTimer).
struct TimerSettings
{
    qint16 UnitIsSeconds = 0; // whole-test clock only: 0 Limit and AlertEvery in minutes
    qint16 Limit = 0; // 0: no clock
    QString AlertSound; // empty: no alert
    qint16 AlertEvery = 0; // 0: once, on the first tick
    qint16 TimeOutMode = 0; // 2 the answer given, 1 marker if required else blank, other marker
    qint16 Visible = 0;
    qint16 DisplayMode = 0; // 0 or 1 time label, 2 progress bar
    qint16 CountDown = 0;
    qint32 BarColor1 = 0;
    qint32 BarColor2 = 0;

    bool operator==(const TimerSettings &) const = default;
};

// Points by time: 16 bytes in the file, no strings.
struct TimeBand
{
    float FromTime = 0;
    float ToTime = 0;
    float Points = 0; // added to the scale's score
    qint16 ResultFilter = 0; // 0 any result, otherwise result class + 1
    qint16 BandCount = 0; // bands of the scale, kept in band 0 of the scale

    bool operator==(const TimeBand &) const = default;
};

// An object attached to a question, a hint or an evaluation range.
struct MediaObject
{
    // 0 picture, 1 sound file, 2 audio-CD track, 3 video, 4 document, 5 embedded object file,
    // 6 link opened by the desktop, 7 and 8 file started by the desktop, 9 message
    qint16 ObjectKind = 0;
    QString Caption;
    // 0 after checking when right, 1 when wrong, 2 when null, 3 when wrong or null, 4 after
    // checking, 5 with the question, 6 in the question area, 7 and above a thumbnail beside
    // answer Placement - 7
    qint16 Placement = 0;
    QString FileName; // the media file; for kind 6 the link text
    QString Properties; // handed to the object window unchanged
    qint16 RelativePath = 0; // non-zero: beside the questionnaire file, not in the archive

    bool operator==(const MediaObject &) const = default;
};

struct ObjectPromptSettings
{
    qint16 PromptMode = 0; // 0 no prompt, 1 the objects open by themselves, 2 ask first
    QString PromptText; // empty: the built-in question
    qint16 NoHeaderObjects = 0;
    qint16 ShowObjectIcon = 0;
    qint16 SuppressObjects = 0;

    bool operator==(const ObjectPromptSettings &) const = default;
};

struct HintRecord
{
    QString Title;
    QString WarningText;
    qint16 ConfirmWarning = 0; // non-zero: the warning asks OK/Cancel
    // Element 0 is added to the question's score, element k to scale k. A dynamic array in the
    // file; empty when the file gives no dimension.
    BoundedArray<float> Cost;
    MediaObject Object;

    bool operator==(const HintRecord &) const = default;
};

// One question. The members are listed in the order of the data file.
struct QuestionRecord
{
    qint16 Reserved1 = 0;
    qint16 ShuffleAnswers = 0;
    qint16 ShowPoints = 0;
    bool ShowScoreGained = false;
    qint16 CaptionsOnButtons = 0;
    qint16 ShowAreaNames = 0;
    qint16 ShowCoordinates = 0;
    qint16 AnyPointAccepted = 0;
    qint16 FirstTargetIsNone = 0;
    qint16 Reserved10 = 0;
    qint16 HighlightSelected = 0;
    bool AnswerScrollBars = false;
    bool AnswerBorders = false;
    qint16 ValidateInput = 0;
    // 1 to 6 in a well-formed file; other values are kept as they were read.
    ::QuestionType QuestionType = ::QuestionType(0);
    qint16 AnswerCount = 0;
    qint16 TargetCount = 0;
    qint16 MaxAnswers = 0;
    qint16 MinAnswers = 0;
    qint16 CheckMode = 0; // a QuestionCheckMode; other values are kept as read
    qint16 InputKind = 0; // 0 free text, 1 decimal, 2 whole number, 3 letters and punctuation
    qint16 AnswerLines = 0;
    qint16 PrintValue23 = 0; // read only by printing (typed-answer questions)
    qint16 ColumnsMinusOne = 0;
    qint16 PrintValue25 = 0; // read only by printing (answers)
    qint16 OtherAnswerIndex = 0; // 1-based; 0 none
    qint16 TextHeight = 0; // twips; 0 means 1245, at most 2500
    qint16 RowHeight = 0; // twips
    qint16 SectionIndex = 0; // index into Sections; 0 none
    qint32 TextLength = 0; // bytes of the question's text block in the data file
    qint32 HighlightColor = 0;
    std::array<quint8, 8> Reserved32 {};

    QString AnswerKey;
    QString TypeData;
    QString TextFile; // after loading: the path of the question text file
    QString ReservedText36;
    QString Caption; // parts separated by tabs; part 0 is the caption
    QString MarkerCursor;
    QString MarkerIcon;
    QString InitialText;
    QString ClozeChoiceMask;

    ObjectPromptSettings ObjectPrompt;
    TimerSettings Timer;

    // (0) AnswerRequired, (1) SaveAllowed, (2) CommentAllowed, (3) PauseAllowed
    std::array<bool, 4> Options {};
    // Indexed by result class: 0 right, 1 wrong, 2 null. The file interleaves these three.
    std::array<bool, 3> ShowResultText {};
    std::array<bool, 3> ShowCorrectAnswer {};
    // (0) case-sensitive, (1) exact text, (2) wildcards allowed
    std::array<bool, 3> MatchOptions {};
    // (0) least characters or smallest value, (1) most or largest, (2) numeric tolerance
    std::array<float, 3> InputLimits {};
    // The file interleaves IconSpecs(k) and ChoiceLabels(k).
    std::array<QString, 4> IconSpecs;
    // True/false questions: (0) tool tip of the true box, (1) its caption, (2) tool tip of the
    // false box, (3) its caption
    std::array<QString, 4> ChoiceLabels;

    BoundedArray<qint16> ReservedArray48;
    BoundedArray<qint16> ReservedArray49;
    BoundedArray2D<float> ResultPoints; // (result class, scale)
    BoundedArray2D<float> AnswerPoints; // (item, scale); item 0 is the first answer
    BoundedArray<MediaObject> Objects; // element 0 is a real object
    BoundedArray2D<TimeBand> TimeBands; // (scale, band)
    BoundedArray<HintRecord> Hints; // element 0 unused; hints are 1 To upper()

    bool AnswerRequired() const { return Options[0]; }
    bool SaveAllowed() const { return Options[1]; }
    bool CommentAllowed() const { return Options[2]; }
    bool PauseAllowed() const { return Options[3]; }

    bool operator==(const QuestionRecord &) const = default;
};
