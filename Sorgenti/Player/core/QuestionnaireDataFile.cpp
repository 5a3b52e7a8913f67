/*
 * Loads a questionnaire data file front to back: magic text, version, question count, header
 * section, question records, text blocks and trailer, with each text block copied into a file of
 * its own. The small read functions of the unnamed namespace consume fields strictly in file
 * order, so their statements cannot be reordered and reserved values must be read too. A read
 * failure stays in the DataFileReader, which lets the readers run on without testing each field;
 * runStep looks at it after a whole step and offers a retry. All records are collected in a fresh
 * Questionnaire that replaces the caller's only after the trailer has been read.
 */
#include "QuestionnaireDataFile.h"

#include "Platform/MessageService.h"
#include "Platform/Pointer.h"
#include "core/AppFolders.h"
#include "core/DataFileReader.h"
#include "core/Files.h"
#include "core/NumericValue.h"
#include "core/Questionnaire.h"
#include "core/StatusBar.h"
#include "core/WebAddresses.h"

#include <QFile>
#include <QFileInfo>

namespace {

const QString &magicText()
{
    static const QString text = QStringLiteral("Quorilo Editor Questionnaire");
    return text;
}
// A double because LeadingNumericValue's result is compared with it; 350 is exactly representable,
// so testing with != is sound.
constexpr double FormatVersion = 350;

// The least bytes each element takes in the file; a count is checked against them before the
// array is allocated.
constexpr qint64 PairSize = 4;
constexpr qint64 Spare16Size = 8;
constexpr qint64 Spare12Size = 6;
constexpr qint64 MediaSize = 12;
// In field order: two scores, name, text, range count, four reserved texts, four reserved bytes
// and the media object. An empty counted string still takes its 2-byte length, which gives 4 + 4 +
// 2 + 2 + 2 + 8 + 4 + 12 = 38.
constexpr qint64 RangeSize = 4 + 4 + 2 + 2 + 2 + 4 * 2 + 4 + MediaSize;
constexpr qint64 ProtectionSize = 7 * 2;
// Eight 2-byte items (four empty strings, two int16 and two flags) and two 4-byte singles: 16 + 8
// = 24.
constexpr qint64 UserFieldSize = 24;
constexpr qint64 Spare20Size = 12;
constexpr qint64 SectionSize = 6;
constexpr qint64 BandSize = 16;
constexpr qint64 SelectionSize = 12;
// Title, warning text and confirm word, then 2 bytes for the descriptor of an empty Cost array,
// then the media object: 20 in all. Adding a field to readHint means adding its least size here.
constexpr qint64 HintSize = 2 + 2 + 2 + 2 + MediaSize;
constexpr qint64 TrailerSize = 12 * 2;

// --- generic arrays ---

template<typename T, typename Read>
void readBounded(DataFileReader &r, BoundedArray<T> &a, qint64 minSize, Read read)
{
    // These start as an empty range, and the array is cleared before the bounds are read, so a
    // refused pair of bounds leaves no elements from an earlier attempt. Bounds are inclusive and
    // may be negative: -4 to -1 gives four elements, indexed by those same numbers.
    int lower = 0;
    int upper = -1;
    a.clear();
    if (!r.bounds(lower, upper, minSize))
        return;
    a.reset(lower, upper);
    for (int i = lower; i <= upper && r.ok(); ++i)
        read(r, a[i]);
}

template<typename T, typename Read>
void readBounded2(DataFileReader &r, BoundedArray2D<T> &a, qint64 minSize, Read read)
{
    int l1 = 0, u1 = -1, l2 = 0, u2 = -1;
    a.clear();
    if (!r.bounds2(l1, u1, l2, u2, minSize))
        return;
    a.reset(l1, u1, l2, u2);
    // Both loop conditions test the reader, so a failure inside a row ends the outer loop as well
    // instead of starting the next row.
    for (int i = l1; i <= u1 && r.ok(); ++i)
        for (int j = l2; j <= u2 && r.ok(); ++j)
            read(r, a(i, j));
}

// For arrays stored with a descriptor (lower bound and element count) instead of a pair of bounds.
// A count of 0 is valid and leaves the array empty without a failure.
template<typename T, typename Read>
void readDynamic(DataFileReader &r, BoundedArray<T> &a, qint64 minSize, Read read)
{
    int lower = 0;
    int count = 0;
    a.clear();
    if (!r.descriptor(lower, count, minSize) || count == 0)
        return;
    // Turns the count into an inclusive upper bound: lower 0 with count 3 becomes 0..2.
    a.reset(lower, lower + count - 1);
    for (T &item : a) {
        if (!r.ok())
            break;
        read(r, item);
    }
}

// The fixed-size helpers store no count in the file; the length N of the member array decides how
// much is consumed. Changing the size of such an array in a record therefore shifts everything
// read after it.
template<std::size_t N> void readTexts(DataFileReader &r, std::array<QString, N> &texts)
{
    for (QString &t : texts)
        t = r.countedString();
}

template<std::size_t N> void readInt16s(DataFileReader &r, std::array<qint16, N> &values)
{
    for (qint16 &v : values)
        v = r.int16();
}

template<std::size_t N> void readInt32s(DataFileReader &r, std::array<qint32, N> &values)
{
    for (qint32 &v : values)
        v = r.int32();
}

template<std::size_t N> void readFlags(DataFileReader &r, std::array<bool, N> &values)
{
    for (bool &v : values)
        v = r.flag();
}

// Together with readSingle, adapts a reader method that returns its value to the (reader, element)
// form the array templates call.
void readInt16(DataFileReader &r, qint16 &v)
{
    v = r.int16();
}
void readSingle(DataFileReader &r, float &v)
{
    v = r.single();
}

// --- records ---

void readPair(DataFileReader &r, NameValuePair &p)
{
    p.Name = r.countedString();
    p.Value = r.countedString();
}

void readMedia(DataFileReader &r, MediaObject &o)
{
    o.ObjectKind = r.int16();
    o.Caption = r.countedString();
    o.Placement = r.int16();
    o.FileName = r.countedString();
    o.Properties = r.countedString();
    o.RelativePath = r.int16();
}

void readTimer(DataFileReader &r, TimerSettings &t)
{
    t.UnitIsSeconds = r.int16();
    t.Limit = r.int16();
    t.AlertSound = r.countedString();
    t.AlertEvery = r.int16();
    t.TimeOutMode = r.int16();
    t.Visible = r.int16();
    t.DisplayMode = r.int16();
    t.CountDown = r.int16();
    t.BarColor1 = r.int32();
    t.BarColor2 = r.int32();
}

void readBand(DataFileReader &r, TimeBand &b)
{
    b.FromTime = r.single();
    b.ToTime = r.single();
    b.Points = r.single();
    b.ResultFilter = r.int16();
    b.BandCount = r.int16();
}

void readHint(DataFileReader &r, HintRecord &h)
{
    h.Title = r.countedString();
    h.WarningText = r.countedString();
    h.ConfirmWarning = r.int16();
    // A dynamic array nested in the element of a bounded one: its length differs from hint to
    // hint, so HintSize can only be a lower limit.
    readDynamic(r, h.Cost, 4, readSingle);
    readMedia(r, h.Object);
}

void readHeaderRecord(DataFileReader &r, QuestionnaireHeader &h)
{
    readTexts(r, h.Info);
    readDynamic(r, h.Properties, PairSize, readPair);
    readDynamic(r, h.SpareList16, Spare16Size, [](DataFileReader &r, SpareRecord16 &s) {
        s.Text1 = r.countedString();
        s.Text2 = r.countedString();
        s.Number = r.int16();
        s.Text3 = r.countedString();
    });
    readDynamic(r, h.SpareList12, Spare12Size, [](DataFileReader &r, SpareRecord12 &s) {
        s.Text1 = r.countedString();
        s.Text2 = r.countedString();
        s.Number = r.int16();
    });
}

void readPageSetup(DataFileReader &r, PageSetup &p)
{
    p.Reserved1 = r.int16();
    // The reserved byte blocks are kept as raw bytes; consuming exactly the array's size is what
    // puts the next field at its right position.
    r.bytes(p.Reserved2);
    readInt32s(r, p.PageValues);
    p.FooterDistance = r.int32();
    r.bytes(p.Reserved3);
    readTexts(r, p.HeaderFooterTexts);
    readInt16s(r, p.HeaderFooterAlign);
}

void readRange(DataFileReader &r, EvaluationRange &e)
{
    e.MinScore = r.single();
    e.MaxScore = r.single();
    e.Name = r.countedString();
    e.Text = r.countedString();
    e.RangeCount = r.int16();
    readTexts(r, e.ReservedTexts);
    r.bytes(e.ReservedBytes);
    readMedia(r, e.Object);
}

void readProtection(DataFileReader &r, ProtectionRecord &p)
{
    p.UserName = r.countedString();
    p.Password = r.countedString();
    p.Accesses = r.int16();
    p.StartDate = r.countedString();
    p.StartTime = r.countedString();
    p.EndDate = r.countedString();
    p.EndTime = r.countedString();
}

void readKindSettings(DataFileReader &r, ReportKindSettings &k)
{
    k.FixedPath = r.countedString();
    k.AllowSkip = r.flag();
    k.FolderEditable = r.flag();
    k.NameEditable = r.flag();
    k.DefaultFolder = r.countedString();
    k.DefaultFileName = r.countedString();
    k.ReservedText1 = r.countedString();
    k.UniqueFileName = r.int16();
    k.SendByMail = r.int16();
    readTexts(r, k.Mail);
    k.Separator = r.byte();
    k.ReservedText2 = r.countedString();
}

void readReportSettings(DataFileReader &r, ReportSettings &s)
{
    s.ReportWindowMode = r.int16();
    s.PrintAtEnd = r.int16();
    readInt16s(r, s.ReportKindEnabled);
    readTexts(r, s.ReservedTexts);
    s.AnswerFilter = r.int16();
    s.PrintFilter = r.int16();
    readInt16s(r, s.ReportPanelsAllowed);
    s.PrintCopies = r.int16();
    s.PrintOrientation = r.int16();
    // The four blocks follow one another in the order of ReportKind: archive, text, delimited
    // text, HTML.
    for (ReportKindSettings &k : s.KindSettings)
        readKindSettings(r, k);
}

void readUserField(DataFileReader &r, UserDataField &f)
{
    f.Name = r.countedString();
    f.ReservedText = r.countedString();
    f.FieldType = r.int16();
    f.Required = r.flag();
    f.MaxLength = r.int16();
    f.MinValue = r.single();
    f.MaxValue = r.single();
    f.MaskOrItems = r.countedString();
    f.DefaultValue = r.countedString();
    f.LimitsOn = r.flag();
}

void readSpare20(DataFileReader &r, SpareRecord20 &s)
{
    s.Text1 = r.countedString();
    r.bytes(s.Bytes);
    s.Text2 = r.countedString();
    s.Text3 = r.countedString();
}

void readSection(DataFileReader &r, Section &s)
{
    s.Title = r.countedString();
    s.ReservedText = r.countedString();
    s.IntroText = r.countedString();
}

void readScoring(DataFileReader &r, ScoringOptions &s)
{
    s.ScoreDecimals = r.int16();
    r.bytes(s.ReservedBytes);
    readDynamic(r, s.ScaleFloorOn, 2, readInt16);
    readDynamic(r, s.ScaleFloor, 4, readSingle);
}

void readOptions(DataFileReader &r, QuestionnaireOptions &o)
{
    o.MaxErrors = r.int16();
    o.MaxHints = r.int16();
    o.QuestionsToPresent = r.int16();
    o.CheckingMode = r.int16();
    o.RandomOrder = r.int16();
    readInt16s(r, o.ProgressItems);
    o.ShowNavigationButtons = r.int16();
    o.ProgressInStatusBar = r.int16();
    o.OptionsAllowed = r.int16();
    o.PrintAllowed = r.int16();
    o.Reserved = r.int16();
    o.InterruptAllowed = r.int16();
    o.LockSystem = r.int16();
    o.AutoBegin = r.int16();
    readTexts(r, o.Passwords);
}

void readSelection(DataFileReader &r, Selection &s)
{
    s.Name = r.countedString();
    readTexts(r, s.ReservedTexts);
    s.Sequence = r.countedString();
    s.Description = r.countedString();
    s.Hidden = r.int16();
}

void readInfo(DataFileReader &r, QuestionnaireInfo &i)
{
    readTexts(r, i.ReservedTexts1);
    i.Reserved1 = r.int16();
    readTexts(r, i.ReservedTexts2);
    i.InfoText = r.countedString();
    i.Reserved2 = r.int16();
    i.ReservedText3 = r.countedString();
    r.bytes(i.ReservedBytes);
}

void readSpare208(DataFileReader &r, SpareBlock208 &b)
{
    // The two counters run on across the runs, because the file alternates between bytes and texts
    // while the record keeps each in one array. The first run {2, 7} fills Bytes 0..1 and Texts
    // 0..6, the second {4, 2} fills Bytes 2..5 and Texts 7..8. The layout's runs add up to exactly
    // 78 bytes and 30 texts, and must go on doing so, since nothing here checks the array ends.
    std::size_t byte = 0;
    std::size_t text = 0;
    for (const SpareBlockRun &run : SpareBlock208Layout) {
        r.bytes(b.Bytes.data() + byte, run.bytes);
        byte += std::size_t(run.bytes);
        for (int i = 0; i < run.texts; ++i)
            b.Texts[text++] = r.countedString();
    }
}

void readTextStyle(DataFileReader &r, TextStyle &s)
{
    s.Font.Name = r.countedString();
    s.Font.Size = r.single();
    readInt16s(r, s.Font.StyleFlags);
    s.TextColor = r.int32();
    s.FrameSettings.Value1 = r.int32();
    s.FrameSettings.Value2 = r.int16();
    s.FrameSettings.Value3 = r.int32();
    s.FrameSettings.Value4 = r.int16();
    s.FrameSettings.Value5 = r.int32();
    readFlags(r, s.KeepOwnFormat);
    s.PlainText = r.int16();
}

void readPrintSettings(DataFileReader &r, PrintSettings &p)
{
    for (TextStyle &s : p.TextStyles)
        readTextStyle(r, s);
    for (CaptionEntry &c : p.BlockCaptions) {
        c.Caption = r.countedString();
        c.Style = r.int16();
    }
    p.BlockFrameStyle = r.int16();
    p.AnswerLabelOption = r.int16();
    p.QuestionNumberStyle = r.int16();
    p.AnswerLabelStyle = r.int16();
    p.PrintTitle = r.int16();
    p.PrintEvaluation = r.int16();
    readInt32s(r, p.PictureValues);
    readInt32s(r, p.MaxPictureSize);
    p.PictureValue4 = r.int32();
    readInt16s(r, p.ScalePercent);
    p.PictureFirst = r.int32();
    p.PictureBorderColor = r.int32();
    p.PictureValue5 = r.int16();
    readTexts(r, p.ReservedTexts);
    p.Reserved = r.int16();
    p.KeepQuestionTogether = r.int16();
    p.ShuffleAllAnswers = r.int16();
    p.PrintValue = r.int16();
}

void readTrailer(DataFileReader &r, Questionnaire &q)
{
    // Four words with no member in Questionnaire; they are read only to reach the ones that
    // follow.
    for (int i = 0; i < 4; ++i)
        r.int16();
    readInt16s(r, q.InterruptKeepsReport);
    q.QuickPrint = r.int16();
    q.SkipFirstPageHeader = r.int16();
    q.NoHeaderRule = r.int16();
    q.VersionMarkerOption = r.int16();
}

// One step of the load. A failure shows its message; Retry (offered only where it can help)
// runs the step again from the position it started at, so a retried step never reads from the
// middle of a record.
template<typename Step> bool runStep(DataFileReader &reader, const QString &path, Step step)
{
    for (;;) {
        const qint64 start = reader.pos();
        // The step may run several times, so it has to overwrite or reset whatever it filled
        // before. This is why the callers assign {} to records or build them in a local variable
        // first.
        step();
        if (reader.ok())
            return true;
        if (!PromptRetryOnFileError(reader.failure(), path))
            return false;
        // The next turn depends on the reader accepting reads again after this, since a failure
        // otherwise sticks to it.
        reader.rewind(start);
    }
}

void showFormatMessage(const QString &text)
{
    // Needs its name: an unnamed temporary would be destroyed at the end of this statement, before
    // the message box opens.
    NormalPointerScope pointer;
    MsgBox(text, MessageButtons::Ok, MessageIcon::Information);
}

} // namespace

QString ReadCountedString(DataFileReader &file)
{
    return file.countedString();
}

void ReadQuestionnaireHeader(DataFileReader &r, Questionnaire &q)
{
    // Two leading words that are not kept.
    r.int16();
    r.int16();
    q.PageSetup = {};
    readPageSetup(r, q.PageSetup);
    readInt16s(r, q.SpareHeaderWords);
    q.CurrentPosition = r.int16();
    readBounded(r, q.CustomFields, PairSize, readPair);
    readBounded(r, q.ScoreScales, PairSize, readPair);
    readInt16s(r, q.EvaluationOptions);
    readBounded2(r, q.EvaluationRanges, RangeSize, readRange);

    readBounded(r, q.FunctionProtection, ProtectionSize, readProtection);
    // The loop below indexes -4 to -1 directly. The array is one unbroken range, so holding both
    // ends proves that the two commands in between are there too.
    if (r.ok() && !(q.FunctionProtection.contains(-4) && q.FunctionProtection.contains(-1)))
        r.fail();
    q.SpareWord1 = r.int16();
    // The remaining uses of the protected commands are the ini file's, not the data file's.
    if (r.ok()) {
        // Overwrites the counts just read from the file. FunctionUseCounts must therefore be
        // filled before the load starts; LoadQuestionnaireData carries it into the fresh record
        // for this purpose.
        for (int k = -4; k <= -1; ++k)
            q.FunctionProtection[k].Accesses = q.FunctionUseCounts.value(k).Accesses;
    }

    q.ReportSettings = {};
    readReportSettings(r, q.ReportSettings);
    readBounded(r, q.UserDataFields, UserFieldSize, readUserField);
    q.SpareWord2 = r.int16();
    readBounded(r, q.SpareList20, Spare20Size, readSpare20);
    readBounded(r, q.Sections, SectionSize, readSection);
    q.QuestionnaireTimer = {};
    readTimer(r, q.QuestionnaireTimer);
    readBounded2(r, q.QuestionnaireTimeBands, BandSize, readBand);
    q.ScoringOptions = {};
    readScoring(r, q.ScoringOptions);
    q.QuestionnaireTexts = {};
    readTexts(r, q.QuestionnaireTexts.Messages);
    readTexts(r, q.QuestionnaireTexts.TypeInstructions);
    q.QuestionnaireOptions = {};
    readOptions(r, q.QuestionnaireOptions);
    readBounded(r, q.Selections, SelectionSize, readSelection);
    q.QuestionnaireInfo = {};
    readInfo(r, q.QuestionnaireInfo);
    q.SpareBlock8 = {};
    readTexts(r, q.SpareBlock8.Texts);
    q.SpareBlock208 = {};
    readSpare208(r, q.SpareBlock208);
    q.PrintSettings = {};
    readPrintSettings(r, q.PrintSettings);
}

void ReadQuestionRecord(DataFileReader &r, Questionnaire &questionnaire, int index)
{
    // Built locally and moved into the table at the end, so a retried step starts from default
    // values and not from a half-read record.
    QuestionRecord q;
    q.Reserved1 = r.int16();
    q.ShuffleAnswers = r.int16();
    q.ShowPoints = r.int16();
    q.ShowScoreGained = r.flag();
    q.CaptionsOnButtons = r.int16();
    q.ShowAreaNames = r.int16();
    q.ShowCoordinates = r.int16();
    q.AnyPointAccepted = r.int16();
    q.FirstTargetIsNone = r.int16();
    q.Reserved10 = r.int16();
    q.HighlightSelected = r.int16();
    q.AnswerScrollBars = r.flag();
    q.AnswerBorders = r.flag();
    q.ValidateInput = r.int16();
    q.QuestionType = QuestionType(r.int16());
    q.AnswerCount = r.int16();
    q.TargetCount = r.int16();
    q.MaxAnswers = r.int16();
    q.MinAnswers = r.int16();
    q.CheckMode = r.int16();
    q.InputKind = r.int16();
    q.AnswerLines = r.int16();
    q.PrintValue23 = r.int16();
    q.ColumnsMinusOne = r.int16();
    q.PrintValue25 = r.int16();
    q.OtherAnswerIndex = r.int16();
    q.TextHeight = r.int16();
    q.RowHeight = r.int16();
    q.SectionIndex = r.int16();
    q.TextLength = r.int32();
    // The length is added up with the others and later used as a copy size; a negative one would
    // make the total in LoadQuestionnaireData too small and defeat its check.
    if (q.TextLength < 0)
        r.fail();
    q.HighlightColor = r.int32();
    r.bytes(q.Reserved32);

    q.AnswerKey = r.countedString();
    q.TypeData = r.countedString();
    // The name stored in the file does not last: ExtractQuestionBlock replaces it with the path of
    // the file it creates.
    q.TextFile = r.countedString();
    q.ReservedText36 = r.countedString();
    q.Caption = r.countedString();
    q.MarkerCursor = r.countedString();
    q.MarkerIcon = r.countedString();
    q.InitialText = r.countedString();
    q.ClozeChoiceMask = r.countedString();

    q.ObjectPrompt.PromptMode = r.int16();
    q.ObjectPrompt.PromptText = r.countedString();
    q.ObjectPrompt.NoHeaderObjects = r.int16();
    q.ObjectPrompt.ShowObjectIcon = r.int16();
    q.ObjectPrompt.SuppressObjects = r.int16();
    readTimer(r, q.Timer);
    readFlags(r, q.Options);
    // The file interleaves the three arrays by result class.
    for (std::size_t k = 0; k < 3; ++k) {
        q.ShowResultText[k] = r.flag();
        q.ShowCorrectAnswer[k] = r.flag();
        q.MatchOptions[k] = r.flag();
    }
    for (float &v : q.InputLimits)
        v = r.single();
    // Interleaved as well: icon 0, label 0, icon 1, label 1 and so on.
    for (std::size_t k = 0; k < 4; ++k) {
        q.IconSpecs[k] = r.countedString();
        q.ChoiceLabels[k] = r.countedString();
    }
    readBounded(r, q.ReservedArray48, 2, readInt16);
    readBounded(r, q.ReservedArray49, 2, readInt16);
    readBounded2(r, q.ResultPoints, 4, readSingle);
    readBounded2(r, q.AnswerPoints, 4, readSingle);
    readBounded(r, q.Objects, MediaSize, readMedia);
    readBounded2(r, q.TimeBands, BandSize, readBand);
    readBounded(r, q.Hints, HintSize, readHint);
    questionnaire.Questions[index] = std::move(q);
}

// Four digits are a minimum width, not a limit: 7 gives test0007.qst and 12345 gives
// test12345.qst. ExtractQuestionBlock takes the number back out of this form, so the two must
// change together.
QString QuestionTextFileName(int number)
{
    return JoinPath(TempFolder(),
                    QStringLiteral("test%1.qst").arg(number, 4, 10, QLatin1Char('0')));
}

QString GetTempQuestionFileName(int number, bool deleteCurrent)
{
    int n = number;
    // If the file cannot be deleted, it still exists when the search below starts, and the next
    // free number is taken instead.
    if (deleteCurrent)
        DeleteFiles(QuestionTextFileName(n), false);
    // Bounded so that a folder full of leftovers cannot keep the load spinning.
    for (const int last = number + 100000; n < last; ++n) {
        const QString name = QuestionTextFileName(n);
        if (!FileExists(name))
            return name;
    }
    return {};
}

void ExtractQuestionBlock(DataFileReader &r, Questionnaire &questionnaire, int index)
{
    // The record must already have been read, since its TextLength says how much to copy.
    // Questions have to be extracted in ascending order, because the name chosen for the previous
    // one is looked at here.
    QuestionRecord &q = questionnaire.Questions[index];
    // Names only grow from question to question. When an earlier question had to move up to
    // this question's number or beyond, the file of this number may be that question's text:
    // deleting it would leave the earlier question pointing at this one's text.
    bool deleteCurrent = true;
    if (index > 1) {
        const QString previous = QFileInfo(questionnaire.Questions[index - 1].TextFile).fileName();
        // Cuts off "test" (4 characters) and ".qst" (4 more): "test0007.qst" has 12 characters, so
        // mid(4, 4) yields 0007. If question 8 had to move up to test0009.qst, then for question 9
        // the test 9 < 9 is false, nothing is deleted and the search goes on to test0010.qst.
        deleteCurrent = previous.mid(4, previous.size() - 8).toInt() < index;
    }
    const QString name = GetTempQuestionFileName(index, deleteCurrent);
    if (name.isEmpty()) {
        r.failWith(FileError::PathFileAccess);
        return;
    }
    q.TextFile = name;
    QFile out(name);
    // NewOnly: the name was free a moment ago; never write through whatever took its place.
    // The texts are the questionnaire's own: readable by this user only.
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                  QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        // A folder that refuses new files is a permission problem the user can mend and retry.
        const QFileInfo folder(QFileInfo(name).absolutePath());
        const bool refused
            = out.error() == QFileDevice::OpenError && folder.isDir() && !folder.isWritable();
        r.failWith(refused ? int(FileError::PermissionDenied) : FileErrorOf(out));
        return;
    }
    // Opening has already created the file, so a question with TextLength 0 has one too.
    const bool copied = r.copyTo(out, q.TextLength);
    // QFile buffers its writes, so a full disk may show up only here; flushing before the close
    // lets the error reach the reader and the retry prompt.
    if (copied && !out.flush())
        r.failWith(FileErrorOf(out));
    out.close();
    // A partial file has to go at once: the caller lists only files of successful steps, so its
    // cleanup would miss this one, and a retry could find the name taken.
    if (!r.ok())
        out.remove();
}

bool LoadQuestionnaireData(const QString &path)
{
    QuestionnaireDocument &document = AppQuestionnaire();
    // The open document is left alone until replace. The three members copied below do not come
    // from the data file and would otherwise be lost in the replacement.
    Questionnaire loaded;
    loaded.QuestionnairePath = document.data().QuestionnairePath;
    loaded.FunctionUseCounts = document.data().FunctionUseCounts;
    loaded.CompilationCode = document.data().CompilationCode;
    if (!LoadQuestionnaireData(path, loaded))
        return false;
    document.replace(std::move(loaded));
    return true;
}

bool LoadQuestionnaireData(const QString &path, Questionnaire &questionnaire)
{
    Questionnaire fresh;
    fresh.QuestionnairePath = questionnaire.QuestionnairePath;
    fresh.FunctionUseCounts = questionnaire.FunctionUseCounts;
    fresh.CompilationCode = questionnaire.CompilationCode;

    QFile file(path);
    // Has its own retry loop because runStep needs a reader on an open file.
    while (!file.open(QIODevice::ReadOnly)) {
        if (!PromptRetryOnFileError(FileErrorOf(file), path)) {
            AppStatusBar().Reset();
            return false;
        }
    }
    DataFileReader reader(file);
    QStringList written;
    // Common exit for failures whose message has already been shown. It removes the question text
    // files this load has completed, and returns false so that callers can write return failed().
    const auto failed = [&] {
        file.close();
        for (const QString &name : std::as_const(written))
            QFile::remove(name);
        AppStatusBar().Reset();
        return false;
    };

    // A file too short to hold the magic text is not a questionnaire either.
    QString magic;
    for (;;) {
        magic = reader.countedString();
        // A wrong format is let through to the "not a questionnaire" message below, as reading
        // again would not change it; other failures get the retry prompt.
        if (reader.ok() || reader.failure() == FileError::InvalidFileFormat)
            break;
        if (!PromptRetryOnFileError(reader.failure(), path))
            return failed();
        reader.rewind(0);
    }
    if (!reader.ok() || magic != magicText()) {
        file.close();
        // Both values go into a single arg call, which replaces the markers in one pass; with
        // chained calls a "%2" inside the path would itself be replaced.
        showFormatMessage(QStringLiteral("Il file %1 non è un questionario di %2.")
                              .arg(path, ApplicationTitle()));
        return false;
    }

    QString versionText;
    if (!runStep(reader, path, [&] { versionText = reader.countedString(); }))
        return failed();
    const double version = LeadingNumericValue(versionText);
    if (version != FormatVersion) {
        file.close();
        // Only the wording depends on the direction: 340 is reported as an earlier version, 360 as
        // a later one.
        if (version < FormatVersion) {
            showFormatMessage(QStringLiteral("Impossibile continuare: il file %1 è stato creato "
                                             "con una versione precedente di Quorilo Editor. "
                                             "Convertirlo nel nuovo formato e riprovare.")
                                  .arg(path));
        } else {
            showFormatMessage(
                QStringLiteral("Impossibile continuare: il file %1 è stato creato con una versione "
                               "successiva di Quorilo Editor. Consultare il sito %2 per "
                               "verificare la disponibilità di un aggiornamento.")
                    .arg(path, ProductSiteAddress()));
        }
        return false;
    }

    // The count is checked against the least size of that many records before the table is
    // allocated.
    if (!runStep(reader, path, [&] {
            fresh.QuestionCount = reader.int16();
            if (fresh.QuestionCount < 0)
                reader.fail();
            else
                reader.require(qint64(fresh.QuestionCount) * MinQuestionRecordSize);
        }))
        return failed();
    const int count = fresh.QuestionCount;
    // Index 0 exists but is not filled here; questions are numbered from 1. With a count of 0 the
    // loops below do not run, so their divisions by count are not reached.
    fresh.Questions.reset(0, count);

    if (!runStep(reader, path, [&] {
            fresh.QuestionnaireHeader = {};
            readHeaderRecord(reader, fresh.QuestionnaireHeader);
        }))
        return failed();
    if (!runStep(reader, path, [&] { ReadQuestionnaireHeader(reader, fresh); }))
        return failed();

    for (int i = 1; i <= count; ++i) {
        if (!runStep(reader, path, [&] {
                // Counts this record and those after it: at question 4 of 10, seven records or
                // 1960 bytes must remain.
                reader.require(qint64(count - i + 1) * MinQuestionRecordSize);
                ReadQuestionRecord(reader, fresh, i);
            }))
            return failed();
        // Records take the first half of the band and text blocks the second: with three questions
        // it goes 16, 33, 50, then 66, 83, 100.
        AppStatusBar().FillPercent(i * 50 / count);
    }

    // Every block and the trailer must be there before the first question text file is written.
    if (!runStep(reader, path, [&] {
            // 64 bits wide because each length may approach the 32-bit limit and the sum could
            // pass it. It starts at 0 inside the step, so a retry does not add the lengths twice.
            qint64 blocks = 0;
            for (int i = 1; i <= count; ++i)
                blocks += fresh.Questions[i].TextLength;
            reader.require(blocks + TrailerSize);
        }))
        return failed();

    for (int i = 1; i <= count; ++i) {
        if (!runStep(reader, path, [&] { ExtractQuestionBlock(reader, fresh, i); }))
            return failed();
        // Listed only once the step has succeeded; from here on a later failure deletes this file.
        written.append(fresh.Questions[i].TextFile);
        AppStatusBar().FillPercent(50 + i * 50 / count);
    }

    if (!runStep(reader, path, [&] { readTrailer(reader, fresh); }))
        return failed();
    file.close();
    // From this point the question text files belong to the caller's questionnaire, whose TextFile
    // members name them, and this function no longer removes them.
    questionnaire = std::move(fresh);
    return true;
}
