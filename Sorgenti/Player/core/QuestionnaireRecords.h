#pragma once

#include "core/BoundedArray.h"
#include "core/QuestionRecord.h"

#include <QString>

#include <array>

// The questionnaire-level records of the data file's header section, members in file order.
// Encodings and conventions as in QuestionRecord.h.

// Properties ("Titolo", "Argomento"), custom fields and scale names.
struct NameValuePair
{
    QString Name;
    QString Value;

    bool operator==(const NameValuePair &) const = default;
};

// Elements of QuestionnaireHeader.SpareList16.
struct SpareRecord16
{
    QString Text1;
    QString Text2;
    qint16 Number = 0;
    QString Text3;

    bool operator==(const SpareRecord16 &) const = default;
};

// Elements of QuestionnaireHeader.SpareList12.
struct SpareRecord12
{
    QString Text1;
    QString Text2;
    qint16 Number = 0;

    bool operator==(const SpareRecord12 &) const = default;
};

struct QuestionnaireHeader
{
    // (11) the author; the others are reserved
    std::array<QString, 16> Info;
    BoundedArray<NameValuePair> Properties; // dynamic array
    BoundedArray<SpareRecord16> SpareList16; // dynamic array
    BoundedArray<SpareRecord12> SpareList12; // dynamic array

    bool operator==(const QuestionnaireHeader &) const = default;
};

struct PageSetup
{
    qint16 Reserved1 = 0;
    std::array<quint8, 24> Reserved2 {};
    std::array<qint32, 3> PageValues {}; // handed to the printer whenever a page starts
    qint32 FooterDistance = 0; // the footer starts this far above the bottom of the page
    std::array<quint8, 4> Reserved3 {};
    // header of odd pages, footer of odd pages, header of even pages, footer of even pages
    std::array<QString, 4> HeaderFooterTexts;
    std::array<qint16, 4> HeaderFooterAlign {}; // 0 left, 1 centred, 2 right

    bool operator==(const PageSetup &) const = default;
};

struct EvaluationRange
{
    float MinScore = 0; // inclusive
    float MaxScore = 0; // inclusive
    QString Name;
    QString Text; // rich or plain text, with the placeholder "<SCORE>"
    qint16 RangeCount = 0; // ranges of the scale; kept in range 0 of each scale
    std::array<QString, 4> ReservedTexts;
    std::array<quint8, 4> ReservedBytes {};
    MediaObject Object; // opened when the range is reached

    bool operator==(const EvaluationRange &) const = default;
};

// A user of the questionnaire, or one of its protected commands (FunctionProtection -1 begin,
// -2 finish, -3 print, -4 questionnaire options).
struct ProtectionRecord
{
    QString UserName; // empty: none
    QString Password; // empty: none
    qint16 Accesses = 0; // remaining uses, -1 unlimited
    QString StartDate;
    QString StartTime;
    QString EndDate;
    QString EndTime;

    bool operator==(const ProtectionRecord &) const = default;
};

// The report kinds, by their index in ReportSettings::ReportKindEnabled and KindSettings and the
// value of ReportOutput::Kind.
enum class ReportKind { Archive = 0, Text = 1, DelimitedText = 2, Html = 3 };
inline constexpr int ReportKindCount = 4;

// What is printed when a test ends (ReportSettings::PrintAtEnd).
enum PrintAtEndMode : qint16 {
    PrintNothingAtEnd = 0,
    PrintGeneralAtEnd = 1,
    PrintDetailsAtEnd = 2
};

// The answers a report lists (ReportSettings::AnswerFilter, PrintFilter): bits, where 0 and
// AllAnswers both list every answer.
enum AnswerFilterBits : int {
    RightAnswers = 1,
    WrongAnswers = 2,
    NullAnswers = 4,
    UncheckedAnswers = 8,
    AllAnswers = 15,
};

struct ReportKindSettings
{
    QString FixedPath;
    bool AllowSkip = false;
    bool FolderEditable = false;
    bool NameEditable = false;
    QString DefaultFolder;
    QString DefaultFileName;
    QString ReservedText1;
    qint16 UniqueFileName = 0;
    qint16 SendByMail = 0;
    std::array<QString, 3> Mail; // recipient, subject, text
    quint8 Separator = 0; // character code of the delimited report's field separator
    QString ReservedText2;

    bool operator==(const ReportKindSettings &) const = default;
};

struct ReportSettings
{
    qint16 ReportWindowMode = 0;
    qint16 PrintAtEnd = 0; // a PrintAtEndMode
    std::array<qint16, ReportKindCount> ReportKindEnabled {}; // by ReportKind
    std::array<QString, 2> ReservedTexts;
    qint16 AnswerFilter = 0; // bits: 1 right, 2 wrong, 4 null, 8 not checked; 0 and 15 all
    qint16 PrintFilter = 0;
    std::array<qint16, 3> ReportPanelsAllowed {}; // save, export, print
    qint16 PrintCopies = 0;
    qint16 PrintOrientation = 0;
    std::array<ReportKindSettings, ReportKindCount> KindSettings; // by ReportKind

    bool operator==(const ReportSettings &) const = default;
};

struct UserDataField
{
    QString Name;
    QString ReservedText;
    // 0 whole number, 1 decimal, 2 text, 3 long text, 4 masked input, 5 date, 6 time, 7 list
    qint16 FieldType = 0;
    bool Required = false;
    qint16 MaxLength = 0;
    float MinValue = 0;
    float MaxValue = 0;
    QString MaskOrItems; // type 4 the mask, type 7 the items separated by ";"
    QString DefaultValue;
    bool LimitsOn = false;

    bool operator==(const UserDataField &) const = default;
};

// Elements of SpareList20.
struct SpareRecord20
{
    QString Text1;
    std::array<quint8, 6> Bytes {};
    QString Text2;
    QString Text3;

    bool operator==(const SpareRecord20 &) const = default;
};

struct Section
{
    QString Title;
    QString ReservedText;
    QString IntroText;

    bool operator==(const Section &) const = default;
};

struct ScoringOptions
{
    qint16 ScoreDecimals = 0;
    std::array<quint8, 14> ReservedBytes {};
    BoundedArray<qint16> ScaleFloorOn; // per scale; dynamic array
    BoundedArray<float> ScaleFloor; // per scale; dynamic array

    bool operator==(const ScoringOptions &) const = default;
};

// The questionnaire's own messages, by their index in QuestionnaireTexts::Messages.
enum QuestionnaireMessage : int {
    RightResultMessage = 0,
    WrongResultMessage = 1,
    NullResultMessage = 2,
    PrintedIntroMessage = 3, // printed before the questions
    StartMessageIndex = 4,
    FinalMessage = 5,
};

struct QuestionnaireTexts
{
    // (0) right, (1) wrong, (2) null result sentences; (3) printed before the questions;
    // (4) the start message; (5) the final message
    std::array<QString, 6> Messages;
    std::array<QString, 6> TypeInstructions; // one per question type, type 1 first

    const QString &StartMessage() const { return Messages[StartMessageIndex]; }

    bool operator==(const QuestionnaireTexts &) const = default;
};

// When the answers of a test are checked (QuestionnaireOptions::CheckingMode).
enum AnswerCheckingMode : qint16 { CheckEachAnswer = 0, CheckAtTheEnd = 1, CheckNoAnswer = 2 };

struct QuestionnaireOptions
{
    // -1 unlimited (also for a questionnaire built in memory), n, -2 asked in the start wizard
    qint16 MaxErrors = -1;
    qint16 MaxHints = 0; // -1 unlimited, n, -2 asked in the start wizard
    qint16 QuestionsToPresent = 0; // -1 all, n, -2 asked, -3 a selection chosen
    qint16 CheckingMode = 0; // an AnswerCheckingMode
    qint16 RandomOrder = 0;
    // current question, total, partial score, right, wrong, null, hints left, errors left
    std::array<qint16, 8> ProgressItems {};
    qint16 ShowNavigationButtons = 0;
    qint16 ProgressInStatusBar = 0;
    qint16 OptionsAllowed = 0;
    qint16 PrintAllowed = 0;
    qint16 Reserved = 0;
    qint16 InterruptAllowed = 0;
    qint16 LockSystem = 0;
    qint16 AutoBegin = 0;
    // (0) ExitPassword, (1) ClosePassword, (2) reserved
    std::array<QString, 3> Passwords;

    const QString &ExitPassword() const { return Passwords[0]; }
    const QString &ClosePassword() const { return Passwords[1]; }

    bool operator==(const QuestionnaireOptions &) const = default;
};

struct Selection
{
    QString Name;
    std::array<QString, 2> ReservedTexts;
    QString Sequence; // question indexes separated by tabs
    QString Description;
    qint16 Hidden = 0;

    bool operator==(const Selection &) const = default;
};

struct QuestionnaireInfo
{
    std::array<QString, 4> ReservedTexts1;
    qint16 Reserved1 = 0;
    std::array<QString, 2> ReservedTexts2;
    QString InfoText; // rich text of the about box's second tab
    qint16 Reserved2 = 0;
    QString ReservedText3;
    std::array<quint8, 4> ReservedBytes {};

    bool operator==(const QuestionnaireInfo &) const = default;
};

struct SpareBlock8
{
    std::array<QString, 2> Texts;

    bool operator==(const SpareBlock8 &) const = default;
};

// Reserved: 78 bytes of numbers and 30 counted strings, interleaved as SpareBlock208Layout says.
struct SpareBlock208
{
    std::array<quint8, 78> Bytes {};
    std::array<QString, 30> Texts;

    bool operator==(const SpareBlock208 &) const = default;
};

// The file order of SpareBlock208: runs of bytes, each followed by a number of counted strings.
struct SpareBlockRun
{
    int bytes;
    int texts;
};
inline constexpr std::array<SpareBlockRun, 10> SpareBlock208Layout {
    {{2, 7}, {4, 2}, {2, 2}, {6, 1}, {6, 11}, {4, 2}, {4, 1}, {4, 2}, {22, 1}, {24, 1}}};

struct FontSpec
{
    QString Name;
    float Size = 0;
    std::array<qint16, 4> StyleFlags {}; // the third is Strikethrough

    qint16 Strikethrough() const { return StyleFlags[2]; }

    bool operator==(const FontSpec &) const = default;
};

// The frame of a printed block; its values belong to printing.
struct FrameSettings
{
    qint32 Value1 = 0;
    qint16 Value2 = 0;
    qint32 Value3 = 0;
    qint16 Value4 = 0;
    qint32 Value5 = 0;

    bool operator==(const FrameSettings &) const = default;
};

struct TextStyle
{
    FontSpec Font;
    qint32 TextColor = 0;
    ::FrameSettings FrameSettings;
    // keep the rich text's own font name, size, bold and italic, underline and colour
    std::array<bool, 4> KeepOwnFormat {};
    qint16 PlainText = 0; // 1: the style is applied to the plain text

    bool operator==(const TextStyle &) const = default;
};

struct CaptionEntry
{
    QString Caption;
    qint16 Style = 0;

    bool operator==(const CaptionEntry &) const = default;
};

struct PrintSettings
{
    // 0 page header, 1 title, 2 questionnaire texts, 3 user data, 4 section text, 5 question
    // text, 6 answer cell grid, 7 comment, 8 and 9 answers, 10 evaluation table, 11 page footer
    std::array<TextStyle, 12> TextStyles;
    std::array<CaptionEntry, 8> BlockCaptions;
    qint16 BlockFrameStyle = 0;
    qint16 AnswerLabelOption = 0;
    // 0 arabic, 1 upper-case roman, 2 lower-case roman, 3 upper-case letters, 4 lower-case
    // letters, above 4 none
    qint16 QuestionNumberStyle = 0;
    qint16 AnswerLabelStyle = 0;
    qint16 PrintTitle = 0;
    qint16 PrintEvaluation = 0;
    std::array<qint32, 3> PictureValues {};
    std::array<qint32, 2> MaxPictureSize {}; // width, height
    qint32 PictureValue4 = 0;
    std::array<qint16, 2> ScalePercent {}; // 100 = none
    qint32 PictureFirst = 0; // below 1: the text before the picture
    qint32 PictureBorderColor = 0;
    qint16 PictureValue5 = 0;
    std::array<QString, 2> ReservedTexts;
    qint16 Reserved = 0;
    qint16 KeepQuestionTogether = 0;
    qint16 ShuffleAllAnswers = 0;
    qint16 PrintValue = 0;

    bool operator==(const PrintSettings &) const = default;
};
