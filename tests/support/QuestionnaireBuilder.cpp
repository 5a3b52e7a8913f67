/*
 * Serialises a questionnaire into the bytes of its data file. Writer appends the basic encodings,
 * the put functions string them together for one record each, and build() calls those in file
 * order, then adds the questions' text blocks and the closing words. Fields carry no tags or
 * padding, so their order and width are the format: one changed call shifts everything behind it.
 * The encode overloads run the same put functions on a single record, and the static text helpers
 * produce the blocks that build() appends.
 */
#include "QuestionnaireBuilder.h"

#include "Platform/CheckedSave.h"
#include "Platform/Cp1252.h"

#include <QFile>

#include <bit>
#include <cstring>

namespace {

// Little-endian writer with one method per encoding of the data file.
class Writer
{
public:
    QByteArray out;

    // Goes through the unsigned type so that the shift brings in no sign bits: -2 is written as FE
    // FF.
    Writer &i16(qint16 v)
    {
        const auto u = quint16(v);
        out.append(char(u & 0xFF)).append(char(u >> 8));
        return *this;
    }
    Writer &i32(qint32 v)
    {
        const auto u = quint32(v);
        for (int shift = 0; shift < 32; shift += 8)
            out.append(char((u >> shift) & 0xFF));
        return *this;
    }
    // Writes the bit pattern of the float and not a converted number: 1.0f is 0x3F800000 and comes
    // out as 00 00 80 3F.
    Writer &f32(float v) { return i32(qint32(std::bit_cast<quint32>(v))); }
    // A boolean takes two bytes, with true as -1 (FF FF) and false as 0.
    Writer &flag(bool v) { return i16(v ? -1 : 0); }
    Writer &u8(quint8 v)
    {
        out.append(char(v));
        return *this;
    }
    // Writes no length, because the size is fixed by the type; the same holds for the other array
    // overloads below.
    template<std::size_t N> Writer &raw(const std::array<quint8, N> &bytes)
    {
        out.append(reinterpret_cast<const char *>(bytes.data()), qsizetype(N));
        return *this;
    }
    Writer &raw(const QByteArray &bytes)
    {
        out.append(bytes);
        return *this;
    }
    // Counted string: an unsigned 16-bit length, then one Windows-1252 byte per character.
    Writer &cs(const QString &text)
    {
        QByteArray bytes = toCp1252(text);
        // Keeps the text within what the 16-bit count can state. Without the cut, 65536 bytes
        // would be counted as 0 while the text itself still followed.
        bytes.truncate(0xFFFF);
        const auto n = quint16(bytes.size());
        out.append(char(n & 0xFF)).append(char(n >> 8));
        out.append(bytes);
        return *this;
    }
    // Each text carries its own length, but the number of texts is not written.
    template<std::size_t N> Writer &cs(const std::array<QString, N> &texts)
    {
        for (const QString &t : texts)
            cs(t);
        return *this;
    }
    template<std::size_t N> Writer &i16(const std::array<qint16, N> &values)
    {
        for (qint16 v : values)
            i16(v);
        return *this;
    }
    template<std::size_t N> Writer &i32(const std::array<qint32, N> &values)
    {
        for (qint32 v : values)
            i32(v);
        return *this;
    }
    template<std::size_t N> Writer &flag(const std::array<bool, N> &values)
    {
        for (bool v : values)
            flag(v);
        return *this;
    }
};

// Bounded arrays always hold one element at least: an empty array is written as 0 To 0 with a
// default element.
template<typename T, typename Put> void bounded(Writer &w, const BoundedArray<T> &a, Put put)
{
    if (a.isEmpty()) {
        // These bytes equal those of an array from 0 to 0 holding one default element, so the two
        // cases cannot be told apart in the file.
        w.i16(0).i16(0);
        put(w, T());
        return;
    }
    // The bounds are written and the count follows from them: 1 and 3 announce three elements.
    // Both are narrowed to 16 bits.
    w.i16(qint16(a.lower())).i16(qint16(a.upper()));
    for (int i = a.lower(); i <= a.upper(); ++i)
        put(w, a[i]);
}

template<typename T, typename Put> void bounded2(Writer &w, const BoundedArray2D<T> &a, Put put)
{
    if (a.isEmpty()) {
        w.i16(0).i16(0).i16(0).i16(0);
        put(w, T());
        return;
    }
    // Both pairs of bounds come before the elements, and the second index runs fastest: 1 to 2 by
    // 1 to 3 gives (1,1), (1,2), (1,3), (2,1) and so on.
    w.i16(qint16(a.lower1())).i16(qint16(a.upper1()));
    w.i16(qint16(a.lower2())).i16(qint16(a.upper2()));
    for (int i = a.lower1(); i <= a.upper1(); ++i)
        for (int j = a.lower2(); j <= a.upper2(); ++j)
            put(w, a(i, j));
}

// Dynamic array inside a packed record: Int16 dimensions, then Int32 count and Int32 lower
// bound; no dimension for an empty array.
template<typename T, typename Put> void dynamic(Writer &w, const BoundedArray<T> &a, Put put)
{
    // Unlike the bounded arrays, an empty one ends here after two bytes, with no default element.
    if (a.isEmpty()) {
        w.i16(0);
        return;
    }
    // Three elements starting at 1 give 01 00, then 03 00 00 00, then 01 00 00 00, ten bytes
    // before the first element.
    w.i16(1).i32(a.size()).i32(a.lower());
    for (const T &item : a)
        put(w, item);
}

// --- field lists, one per record, in the order of the file ---

void putI16(Writer &w, qint16 v)
{
    // A free function, so that single numbers can be passed to the array templates just as records
    // are.
    w.i16(v);
}
void putF32(Writer &w, float v)
{
    w.f32(v);
}

void putPair(Writer &w, const NameValuePair &p)
{
    w.cs(p.Name).cs(p.Value);
}

// Shared by hints, question objects and evaluation ranges, so a change here moves the bytes of all
// three.
void putMedia(Writer &w, const MediaObject &o)
{
    w.i16(o.ObjectKind).cs(o.Caption).i16(o.Placement).cs(o.FileName).cs(o.Properties);
    w.i16(o.RelativePath);
}

// Serves the timer of a question as well as that of the whole questionnaire.
void putTimer(Writer &w, const TimerSettings &t)
{
    w.i16(t.UnitIsSeconds).i16(t.Limit).cs(t.AlertSound).i16(t.AlertEvery).i16(t.TimeOutMode);
    w.i16(t.Visible).i16(t.DisplayMode).i16(t.CountDown).i32(t.BarColor1).i32(t.BarColor2);
}

void putBand(Writer &w, const TimeBand &b)
{
    w.f32(b.FromTime).f32(b.ToTime).f32(b.Points).i16(b.ResultFilter).i16(b.BandCount);
}

// The length of a hint varies with its cost list and its texts, so hints in an array have no fixed
// stride.
void putHint(Writer &w, const HintRecord &h)
{
    w.cs(h.Title).cs(h.WarningText).i16(h.ConfirmWarning);
    dynamic(w, h.Cost, putF32);
    putMedia(w, h.Object);
}

void putPrompt(Writer &w, const ObjectPromptSettings &p)
{
    w.i16(p.PromptMode).cs(p.PromptText).i16(p.NoHeaderObjects).i16(p.ShowObjectIcon);
    w.i16(p.SuppressObjects);
}

// Writes the record without its texts, which build() appends after the last question. TextLength
// goes out as it stands in q, so the caller has to set it beforehand.
void putQuestion(Writer &w, const QuestionRecord &q)
{
    // rows 1 to 29
    w.i16(q.Reserved1).i16(q.ShuffleAnswers).i16(q.ShowPoints).flag(q.ShowScoreGained);
    w.i16(q.CaptionsOnButtons).i16(q.ShowAreaNames).i16(q.ShowCoordinates);
    w.i16(q.AnyPointAccepted).i16(q.FirstTargetIsNone).i16(q.Reserved10);
    w.i16(q.HighlightSelected).flag(q.AnswerScrollBars).flag(q.AnswerBorders);
    w.i16(q.ValidateInput).i16(qint16(q.QuestionType)).i16(q.AnswerCount).i16(q.TargetCount);
    w.i16(q.MaxAnswers).i16(q.MinAnswers).i16(q.CheckMode).i16(q.InputKind).i16(q.AnswerLines);
    w.i16(q.PrintValue23).i16(q.ColumnsMinusOne).i16(q.PrintValue25).i16(q.OtherAnswerIndex);
    w.i16(q.TextHeight).i16(q.RowHeight).i16(q.SectionIndex);
    // rows 30 to 32
    w.i32(q.TextLength).i32(q.HighlightColor).raw(q.Reserved32);
    // rows 33 to 41
    w.cs(q.AnswerKey).cs(q.TypeData).cs(q.TextFile).cs(q.ReservedText36).cs(q.Caption);
    w.cs(q.MarkerCursor).cs(q.MarkerIcon).cs(q.InitialText).cs(q.ClozeChoiceMask);
    // rows 42 to 44
    putPrompt(w, q.ObjectPrompt);
    putTimer(w, q.Timer);
    w.flag(q.Options);
    // row 45: three arrays interleaved by result class
    for (int k = 0; k < 3; ++k)
        w.flag(q.ShowResultText[k]).flag(q.ShowCorrectAnswer[k]).flag(q.MatchOptions[k]);
    // row 46
    for (float v : q.InputLimits)
        w.f32(v);
    // row 47: two arrays interleaved
    for (int k = 0; k < 4; ++k)
        w.cs(q.IconSpecs[k]).cs(q.ChoiceLabels[k]);
    // rows 48 to 54
    bounded(w, q.ReservedArray48, putI16);
    // From here to the end the arrays use the bounded form, so even a question without objects or
    // hints writes one default element for each.
    bounded(w, q.ReservedArray49, putI16);
    bounded2(w, q.ResultPoints, putF32);
    bounded2(w, q.AnswerPoints, putF32);
    bounded(w, q.Objects, putMedia);
    bounded2(w, q.TimeBands, putBand);
    bounded(w, q.Hints, putHint);
}

// The three lists use the dynamic form, so an empty list costs two bytes.
void putHeader(Writer &w, const QuestionnaireHeader &h)
{
    w.cs(h.Info);
    dynamic(w, h.Properties, putPair);
    dynamic(w, h.SpareList16, [](Writer &w, const SpareRecord16 &r) {
        w.cs(r.Text1).cs(r.Text2).i16(r.Number).cs(r.Text3);
    });
    dynamic(w, h.SpareList12,
            [](Writer &w, const SpareRecord12 &r) { w.cs(r.Text1).cs(r.Text2).i16(r.Number); });
}

void putPageSetup(Writer &w, const PageSetup &p)
{
    w.i16(p.Reserved1).raw(p.Reserved2).i32(p.PageValues).i32(p.FooterDistance);
    w.raw(p.Reserved3).cs(p.HeaderFooterTexts).i16(p.HeaderFooterAlign);
}

void putRange(Writer &w, const EvaluationRange &r)
{
    w.f32(r.MinScore).f32(r.MaxScore).cs(r.Name).cs(r.Text).i16(r.RangeCount);
    w.cs(r.ReservedTexts).raw(r.ReservedBytes);
    putMedia(w, r.Object);
}

void putProtection(Writer &w, const ProtectionRecord &p)
{
    w.cs(p.UserName).cs(p.Password).i16(p.Accesses).cs(p.StartDate).cs(p.StartTime);
    w.cs(p.EndDate).cs(p.EndTime);
}

// The separator takes a single byte and nothing pads it, so the fields after it may start at odd
// offsets.
void putKind(Writer &w, const ReportKindSettings &k)
{
    w.cs(k.FixedPath).flag(k.AllowSkip).flag(k.FolderEditable).flag(k.NameEditable);
    w.cs(k.DefaultFolder).cs(k.DefaultFileName).cs(k.ReservedText1).i16(k.UniqueFileName);
    w.i16(k.SendByMail).cs(k.Mail).u8(k.Separator).cs(k.ReservedText2);
}

// The settings per report kind follow one another without a count, so a reader must know how many
// there are.
void putReport(Writer &w, const ReportSettings &r)
{
    w.i16(r.ReportWindowMode).i16(r.PrintAtEnd).i16(r.ReportKindEnabled).cs(r.ReservedTexts);
    w.i16(r.AnswerFilter).i16(r.PrintFilter).i16(r.ReportPanelsAllowed).i16(r.PrintCopies);
    w.i16(r.PrintOrientation);
    for (const ReportKindSettings &k : r.KindSettings)
        putKind(w, k);
}

void putUserField(Writer &w, const UserDataField &f)
{
    w.cs(f.Name).cs(f.ReservedText).i16(f.FieldType).flag(f.Required).i16(f.MaxLength);
    w.f32(f.MinValue).f32(f.MaxValue).cs(f.MaskOrItems).cs(f.DefaultValue).flag(f.LimitsOn);
}

void putSpare20(Writer &w, const SpareRecord20 &r)
{
    w.cs(r.Text1).raw(r.Bytes).cs(r.Text2).cs(r.Text3);
}

void putSection(Writer &w, const Section &s)
{
    w.cs(s.Title).cs(s.ReservedText).cs(s.IntroText);
}

// Both scale lists carry their own count and lower bound; nothing here makes them agree in length.
void putScoring(Writer &w, const ScoringOptions &s)
{
    w.i16(s.ScoreDecimals).raw(s.ReservedBytes);
    dynamic(w, s.ScaleFloorOn, putI16);
    dynamic(w, s.ScaleFloor, putF32);
}

void putTexts(Writer &w, const QuestionnaireTexts &t)
{
    w.cs(t.Messages).cs(t.TypeInstructions);
}

void putOptions(Writer &w, const QuestionnaireOptions &o)
{
    w.i16(o.MaxErrors).i16(o.MaxHints).i16(o.QuestionsToPresent).i16(o.CheckingMode);
    w.i16(o.RandomOrder).i16(o.ProgressItems).i16(o.ShowNavigationButtons);
    w.i16(o.ProgressInStatusBar).i16(o.OptionsAllowed).i16(o.PrintAllowed).i16(o.Reserved);
    w.i16(o.InterruptAllowed).i16(o.LockSystem).i16(o.AutoBegin).cs(o.Passwords);
}

void putSelection(Writer &w, const Selection &s)
{
    w.cs(s.Name).cs(s.ReservedTexts).cs(s.Sequence).cs(s.Description).i16(s.Hidden);
}

void putInfo(Writer &w, const QuestionnaireInfo &i)
{
    w.cs(i.ReservedTexts1).i16(i.Reserved1).cs(i.ReservedTexts2).cs(i.InfoText);
    w.i16(i.Reserved2).cs(i.ReservedText3).raw(i.ReservedBytes);
}

void putSpare208(Writer &w, const SpareBlock208 &b)
{
    // 2 bytes; 7 cs; 4 bytes; 2 cs; 2 bytes; 2 cs; 6 bytes; 1 cs; 6 bytes; 11 cs; 4 bytes; 2 cs;
    // 4 bytes; 1 cs; 4 bytes; 2 cs; 22 bytes; 1 cs; 24 bytes; 1 cs
    static constexpr int runs[][2]
        = {{2, 7}, {4, 2}, {2, 2}, {6, 1}, {6, 11}, {4, 2}, {4, 1}, {4, 2}, {22, 1}, {24, 1}};
    // Two cursors move through Bytes and Texts together: the first run takes bytes 0 and 1 and
    // texts 0 to 6, the second bytes 2 to 5 and texts 7 and 8. The table adds up to 78 bytes and
    // 30 texts, and both arrays must hold at least that many, as the indexes are not checked.
    int byte = 0;
    int text = 0;
    for (const auto &run : runs) {
        w.raw(QByteArray(reinterpret_cast<const char *>(b.Bytes.data()) + byte, run[0]));
        byte += run[0];
        for (int i = 0; i < run[1]; ++i)
            w.cs(b.Texts[std::size_t(text++)]);
    }
}

// The frame settings sit between the text colour and the two format switches, mixing 32-bit and
// 16-bit values without padding.
void putStyle(Writer &w, const TextStyle &s)
{
    w.cs(s.Font.Name).f32(s.Font.Size).i16(s.Font.StyleFlags).i32(s.TextColor);
    const FrameSettings &f = s.FrameSettings;
    w.i32(f.Value1).i16(f.Value2).i32(f.Value3).i16(f.Value4).i32(f.Value5);
    w.flag(s.KeepOwnFormat).i16(s.PlainText);
}

void putPrint(Writer &w, const PrintSettings &p)
{
    // Neither the styles nor the captions are preceded by a count; their number is fixed by the
    // arrays.
    for (const TextStyle &s : p.TextStyles)
        putStyle(w, s);
    for (const CaptionEntry &c : p.BlockCaptions)
        w.cs(c.Caption).i16(c.Style);
    w.i16(p.BlockFrameStyle).i16(p.AnswerLabelOption).i16(p.QuestionNumberStyle);
    w.i16(p.AnswerLabelStyle).i16(p.PrintTitle).i16(p.PrintEvaluation).i32(p.PictureValues);
    w.i32(p.MaxPictureSize).i32(p.PictureValue4).i16(p.ScalePercent).i32(p.PictureFirst);
    w.i32(p.PictureBorderColor).i16(p.PictureValue5).cs(p.ReservedTexts).i16(p.Reserved);
    w.i16(p.KeepQuestionTogether).i16(p.ShuffleAllAnswers).i16(p.PrintValue);
}

// Runs one put function on a fresh Writer, which gives the bytes of a record without anything
// around them.
template<typename T, typename Put> QByteArray encoded(const T &record, Put put)
{
    Writer w;
    put(w, record);
    return w.out;
}

} // namespace

// QuestionCount decides how many questions are written, so Questions must be usable from index 1
// up to that number.
QByteArray QuestionnaireBuilder::build() const
{
    const Questionnaire &q = questionnaire;
    const int count = q.QuestionCount;

    // The blocks are made first because the question records, which come earlier in the file, hold
    // the lengths of these blocks.
    QList<QByteArray> blocks;
    for (int i = 1; i <= count; ++i) {
        // Questions count from 1 and textBlocks from 0, so question 1 uses textBlocks[0]. A
        // question without a given block gets a default text and no answers; blocks beyond the
        // count are ignored.
        if (i - 1 < textBlocks.size())
            blocks.append(textBlocks.at(i - 1));
        else
            blocks.append(questionBlock(QStringLiteral("Domanda %1").arg(i), {}));
    }

    Writer w;
    w.cs(magic).cs(version).i16(qint16(count));
    putHeader(w, q.QuestionnaireHeader);
    // The same word is written here and four times near the end, so setting reservedWord changes
    // all six places at once.
    w.i16(reservedWord).i16(reservedWord);
    putPageSetup(w, q.PageSetup);
    w.i16(q.SpareHeaderWords).i16(q.CurrentPosition);
    // From here on, bounded lists alternate with fixed records and single words. An empty list
    // still takes up its bounds and one default element.
    bounded(w, q.CustomFields, putPair);
    bounded(w, q.ScoreScales, putPair);
    w.i16(q.EvaluationOptions);
    bounded2(w, q.EvaluationRanges, putRange);
    bounded(w, q.FunctionProtection, putProtection);
    w.i16(q.SpareWord1);
    putReport(w, q.ReportSettings);
    bounded(w, q.UserDataFields, putUserField);
    w.i16(q.SpareWord2);
    bounded(w, q.SpareList20, putSpare20);
    bounded(w, q.Sections, putSection);
    putTimer(w, q.QuestionnaireTimer);
    bounded2(w, q.QuestionnaireTimeBands, putBand);
    putScoring(w, q.ScoringOptions);
    putTexts(w, q.QuestionnaireTexts);
    putOptions(w, q.QuestionnaireOptions);
    bounded(w, q.Selections, putSelection);
    putInfo(w, q.QuestionnaireInfo);
    w.cs(q.SpareBlock8.Texts);
    putSpare208(w, q.SpareBlock208);
    putPrint(w, q.PrintSettings);
    for (int i = 1; i <= count; ++i) {
        // Works on a copy, so the length filled in below does not reach the questionnaire held by
        // the builder.
        QuestionRecord record = q.Questions[i];
        // With keepTextLengths set, the length from the record is written even when it differs
        // from the block, which allows a file whose lengths do not match its texts.
        if (!keepTextLengths)
            record.TextLength = qint32(blocks.at(i - 1).size());
        putQuestion(w, record);
    }
    // The blocks follow in question order with nothing between them; just the TextLength values
    // tell where one ends and the next begins.
    for (const QByteArray &block : std::as_const(blocks))
        w.raw(block);
    w.i16(reservedWord).i16(reservedWord).i16(reservedWord).i16(reservedWord);
    w.i16(q.InterruptKeepsReport).i16(q.QuickPrint).i16(q.SkipFirstPageHeader);
    w.i16(q.NoHeaderRule).i16(q.VersionMarkerOption);
    return w.out;
}

// The whole file is built in memory before saving starts; a result of 0 from the save counts as
// success.
bool QuestionnaireBuilder::writeTo(const QString &path) const
{
    return SaveWholeFile(path, build()) == 0;
}

// Puts a small header before the RTF: ten bytes without a background (mark, zero word, length) and
// sixteen with one, since a second word and the colour value are added. The length counts the RTF
// alone.
QByteArray QuestionnaireBuilder::storedDocument(const QByteArray &rtf,
                                                std::optional<qint32> background)
{
    Writer w;
    w.raw(QByteArrayLiteral("QTB1"));
    if (background) {
        w.i16(1).i16(7).i32(*background);
    } else {
        w.i16(0);
    }
    w.i32(qint32(rtf.size())).raw(rtf);
    return w.out;
}

// Works on the Windows-1252 bytes, so one character gives at most one hex escape.
QByteArray QuestionnaireBuilder::rtfOf(const QString &text)
{
    QByteArray body;
    const QByteArray bytes = toCp1252(text);
    for (char c : bytes) {
        const auto u = quint8(c);
        if (c == '\\' || c == '{' || c == '}') {
            // These three characters are RTF syntax; unescaped, a brace in the text would open or
            // close a group.
            body.append('\\').append(c);
        } else if (c == '\n') {
            // The space ends the control word and is not shown; without it a following letter
            // would be read as part of the name.
            body.append("\\par ");
        } else if (c == '\r') {
            // Dropped because the line feed already makes the paragraph, so a CR LF pair gives one
            // break and not two.
            continue;
        } else if (u >= 0x80) {
            // Keeps the document pure ASCII: byte E9 (é) becomes \'e9.
            body.append(QByteArrayLiteral("\\'")
                        + QByteArray::number(u, 16).rightJustified(2, '0'));
        } else {
            body.append(c);
        }
    }
    // The space after \fs20 keeps the text apart from the number: a body starting with 5 would
    // otherwise read as \fs205. The size is in half points, so 20 means 10 points.
    return QByteArrayLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 ") + body
        + QByteArrayLiteral("\\par }");
}

// Joins the question, its answers and then exactly six further documents, so three answers give
// ten in all.
QByteArray QuestionnaireBuilder::questionBlock(const QString &questionText,
                                               const QStringList &answers,
                                               const QStringList &furtherTexts)
{
    QByteArray block = storedDocument(rtfOf(questionText));
    for (const QString &answer : answers)
        block += storedDocument(rtfOf(answer));
    // Missing further texts become documents with an empty body, so the number stays at six; texts
    // beyond the sixth are dropped.
    for (int j = 0; j < 6; ++j)
        block += storedDocument(rtfOf(j < furtherTexts.size() ? furtherTexts.at(j) : QString()));
    return block;
}

QByteArray QuestionnaireBuilder::encode(const MediaObject &object)
{
    return encoded(object, putMedia);
}
QByteArray QuestionnaireBuilder::encode(const HintRecord &hint)
{
    return encoded(hint, putHint);
}
QByteArray QuestionnaireBuilder::encode(const TimerSettings &timer)
{
    return encoded(timer, putTimer);
}
// TextLength is encoded as given here, since the calculation from a text block belongs to build().
QByteArray QuestionnaireBuilder::encode(const QuestionRecord &question)
{
    return encoded(question, putQuestion);
}
QByteArray QuestionnaireBuilder::encode(const QuestionnaireOptions &options)
{
    return encoded(options, putOptions);
}
QByteArray QuestionnaireBuilder::encode(const ReportKindSettings &settings)
{
    return encoded(settings, putKind);
}
QByteArray QuestionnaireBuilder::encode(const PrintSettings &settings)
{
    return encoded(settings, putPrint);
}
QByteArray QuestionnaireBuilder::encode(const SpareBlock208 &block)
{
    return encoded(block, putSpare208);
}
QByteArray QuestionnaireBuilder::encode(const QuestionnaireHeader &header)
{
    return encoded(header, putHeader);
}
