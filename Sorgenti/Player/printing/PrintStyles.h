#pragma once

#include <QString>
#include <QStringList>

class PageDocument;
struct PageTable;
struct CaptionEntry;
struct PrintSettings;
struct Questionnaire;
struct QuestionRecord;
struct TextStyle;

// The print settings as printing reads them. The data file keeps several of these values in
// fields that only printing interprets (a style's frame record, the picture words, the last
// print value); the accessors below give them their meaning in one place.

// The decoration of a styled block: the frame record of its text style, in record order.
struct BlockDecoration
{
    qint32 backColor = 0xFFFFFF; // white: no background
    qint16 borderStyle = 0; // 0 none, 1 rectangle, 2 rounded rectangle, 3 left and bottom rules
    qint32 borderColor = 0;
    qint16 shadow = 0; // non-zero: a shadow 45 twips right of and below the block
    qint32 shadowColor = 0;
};
BlockDecoration BlockDecorationOf(const TextStyle &style);

// The picture settings of one element: 0 the pictures attached to questions, 1 the picture of
// a picture question.
struct PictureOptions
{
    bool printed = false; // false: an empty framed box of the picture's size
    bool frame = false;
    bool shadow = false;
    qint32 maxWidth = 0; // twips; 0 or less: no limit
    bool fitToMax = false; // with a limit: every picture brought to exactly that width
    qint16 scalePercent = 100;
};
PictureOptions PictureOptionsOf(const PrintSettings &settings, int element);

// 0 no number badge, 1 the position in the printed copy, other values the question's number.
qint16 QuestionNumbering(const PrintSettings &settings);
qint32 AreaColor(const PrintSettings &settings); // the correct areas of a solutions copy
qint16 AreaFillStyle(const PrintSettings &settings); // 0, 1, 2: fill styles 1, 7 and 0
// Non-zero: long text, masked and list fields of the respondent table get 20 cells.
qint16 CellsForFreeFields(const PrintSettings &settings);
// Frame of an open question's answer grid: 1 side lines on every row, 2 a rectangle per page.
qint16 GridFrameStyle(const QuestionRecord &question);
// Printed answer columns, 0 automatic.
qint16 PrintColumns(const QuestionRecord &question);

// Font flags of a style's font spec (italic comes before bold in the record).
bool StyleItalic(const TextStyle &style);
bool StyleBold(const TextStyle &style);
bool StyleStrikethrough(const TextStyle &style);
bool StyleUnderline(const TextStyle &style);
bool StyleIsPlain(const PrintSettings &settings, int styleIndex);

// Makes style `styleIndex` (0 to 11) the document's font and text colour.
void ApplyTextStyle(PageDocument &printer, const PrintSettings &settings, int styleIndex);

// Rewrites a rich text restyled with the style: the attributes the style does not keep are set
// on the whole text, through the main scratch rich-text document. A text that is not RTF is
// taken as plain text. The closing paragraph mark is removed. Never fails.
void ConvertRtfWithStyle(QString &text, const PrintSettings &settings, int styleIndex);

// The text with `insert` before its closing "\par }"; any other text unchanged.
QString InsertBeforeRtfEnd(const QString &text, const QString &insert);

// Prints a styled block at the current y: measured first, moved to a new page when it does not
// fit below (once: a block taller than a fresh page is printed from its top and runs on, its
// decoration cut at the bottom margin), then shadow, background and border under the content and
// the caption label on its top edge. The caller has set the font and alignment. The number badge
// of a question text is printed when questionNumber and printedNumber are above 0 and numbering
// is on. Afterwards y lies below the content.
void PrintStyledBlock(PageDocument &printer, const PrintSettings &settings, const QString &text,
                      const BlockDecoration &decoration, const CaptionEntry &caption,
                      qint16 questionNumber, qint16 printedNumber, bool rtfMode);
// The table form: the table is printed between the margins moved 189 twips inwards, its header
// shaded light grey and its body in the background colour.
void PrintStyledBlock(PageDocument &printer, const PrintSettings &settings, const PageTable &table,
                      const BlockDecoration &decoration, const CaptionEntry &caption, bool rtfMode);

// A caption label centred on the line y, starting 189 twips right of x: black on white for
// style 0, white on black otherwise. The position is left as it was.
void PrintBoxedText(PageDocument &printer, const QString &caption, qint16 captionStyle, int x,
                    int y);

// The questionnaire's "Titolo" as a centred block in style 1, then 567 twips of space; nothing
// without a title.
void PrintQuestionnaireTitle(PageDocument &printer, const Questionnaire &questionnaire);
