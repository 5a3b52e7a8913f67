/*
 * Reads the packed print settings into plain values and paints decorated blocks of text or tables
 * with them. A block is measured first and, when it would cross the bottom margin, measured again
 * on a new page. Shadow, background, border, caption and number badge are then drawn, and the
 * content comes last because later drawing covers earlier. The printer carries the shared state:
 * font, colours, margins, indents and current position, which the functions here change and partly
 * put back.
 */
#include "PrintStyles.h"

#include "NumberLabels.h"
#include "Platform/PageDocument.h"
#include "Platform/RichTextDocument.h"
#include "core/DrawingHelpers.h"
#include "core/Questionnaire.h"
#include "core/TextControlHelpers.h"
#include "core/TextHelpers.h"

#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace {

constexpr qint32 White = 0xFFFFFF;

// The picture words hold two 16-bit elements each, element 0 in the low half.
qint16 lowHalf(qint32 value)
{
    // The cast to unsigned keeps the sign out of the masking, and the result is signed again:
    // 0x0001FFFF gives -1 here and 1 from highHalf, both of which count as switched on.
    return qint16(quint32(value) & 0xFFFF);
}

qint16 highHalf(qint32 value)
{
    return qint16((quint32(value) >> 16) & 0xFFFF);
}

qint16 halfOf(qint32 value, int element)
{
    return element == 0 ? lowHalf(value) : highHalf(value);
}

const TextStyle &styleAt(const PrintSettings &settings, int index)
{
    // An index outside 0 to 11 takes the nearest style, so -1 reads style 0 and 12 reads style 11,
    // and the array is not overrun.
    return settings.TextStyles[size_t(std::clamp(index, 0, 11))];
}

} // namespace

BlockDecoration BlockDecorationOf(const TextStyle &style)
{
    BlockDecoration d;
    d.backColor = style.FrameSettings.Value1;
    d.borderStyle = style.FrameSettings.Value2;
    d.borderColor = style.FrameSettings.Value3;
    d.shadow = style.FrameSettings.Value4;
    d.shadowColor = style.FrameSettings.Value5;
    return d;
}

PictureOptions PictureOptionsOf(const PrintSettings &settings, int element)
{
    element = element == 0 ? 0 : 1;
    PictureOptions o;
    o.printed = halfOf(settings.PictureValues[0], element) != 0;
    o.frame = halfOf(settings.PictureValues[1], element) != 0;
    o.shadow = halfOf(settings.PictureValues[2], element) != 0;
    o.maxWidth = settings.MaxPictureSize[size_t(element)];
    o.fitToMax = halfOf(settings.PictureValue4, element) != 0;
    o.scalePercent = settings.ScalePercent[size_t(element)];
    return o;
}

qint16 QuestionNumbering(const PrintSettings &settings)
{
    return settings.BlockFrameStyle;
}

qint32 AreaColor(const PrintSettings &settings)
{
    return settings.PictureBorderColor;
}

qint16 AreaFillStyle(const PrintSettings &settings)
{
    return settings.PictureValue5;
}

qint16 CellsForFreeFields(const PrintSettings &settings)
{
    return settings.PrintValue;
}

qint16 GridFrameStyle(const QuestionRecord &question)
{
    return question.PrintValue23;
}

qint16 PrintColumns(const QuestionRecord &question)
{
    return question.PrintValue25;
}

bool StyleItalic(const TextStyle &style)
{
    return style.Font.StyleFlags[0] != 0;
}

bool StyleBold(const TextStyle &style)
{
    return style.Font.StyleFlags[1] != 0;
}

bool StyleStrikethrough(const TextStyle &style)
{
    return style.Font.StyleFlags[2] != 0;
}

bool StyleUnderline(const TextStyle &style)
{
    return style.Font.StyleFlags[3] != 0;
}

bool StyleIsPlain(const PrintSettings &settings, int styleIndex)
{
    return styleAt(settings, styleIndex).PlainText == 1;
}

void ApplyTextStyle(PageDocument &printer, const PrintSettings &settings, int styleIndex)
{
    const TextStyle &style = styleAt(settings, styleIndex);
    // An empty name or a size of 0 or less leaves the printer's present value in force, so the
    // font of an earlier block carries on; the flags and the colour are set in either case.
    if (!style.Font.Name.isEmpty())
        printer.setFontName(style.Font.Name);
    if (style.Font.Size > 0)
        printer.setFontSize(style.Font.Size);
    printer.setFontBold(StyleBold(style));
    printer.setFontItalic(StyleItalic(style));
    printer.setFontUnderline(StyleUnderline(style));
    printer.setFontStrikethrough(StyleStrikethrough(style));
    printer.setTextColor(ColourFromValue(style.TextColor));
}

void ConvertRtfWithStyle(QString &text, const PrintSettings &settings, int styleIndex)
{
    const TextStyle &style = styleAt(settings, styleIndex);
    RichTextDocument &control = MainScratchTextControl();
    ClearTextControl(control, false);
    if (!control.SetRTFText(text))
        control.SetText(text);
    QTextCursor &cursor = control.textCursor();
    // The setters below work on the selection, so the whole text has to be selected after loading
    // and before the first of them.
    cursor.select(QTextCursor::Document);
    if (!style.KeepOwnFormat[0] && !style.Font.Name.isEmpty())
        control.SetFontName(style.Font.Name);
    if (!style.KeepOwnFormat[1] && style.Font.Size > 0)
        control.SetFontSize(style.Font.Size);
    if (!style.KeepOwnFormat[2])
        control.SetSelAttribute(RichTextDocument::CharacterAttribute::Bold, StyleBold(style));
    // The fourth flag covers italic, underline, strikeout and colour together; name, size and bold
    // have a flag of their own.
    if (!style.KeepOwnFormat[3]) {
        control.SetSelAttribute(RichTextDocument::CharacterAttribute::Italic, StyleItalic(style));
        control.SetSelAttribute(RichTextDocument::CharacterAttribute::Underline,
                                StyleUnderline(style));
        control.SetSelAttribute(RichTextDocument::CharacterAttribute::Strikeout,
                                StyleStrikethrough(style));
        control.SetForeColor(style.TextColor);
    }
    QString rtf = control.RTFText();
    if (rtf.isEmpty())
        rtf = control.Text();
    text = StripTrailingParagraph(rtf);
}

QString InsertBeforeRtfEnd(const QString &text, const QString &insert)
{
    // The match is exact and at the very end: "abc\par }" with "X" becomes "abcX\par }", which
    // keeps the insertion inside the last paragraph, while a line break after the brace leaves the
    // text unchanged.
    static const QString end = QStringLiteral("\\par }");
    if (!text.endsWith(end))
        return text;
    return text.left(text.size() - end.size()) + insert + end;
}

namespace {

struct Box
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// Shadow, background and border of a block's box; the bottom is cut at the page's printable
// bottom, so a block taller than the page does not paint past it.
void drawDecoration(PageDocument &printer, Box box, const BlockDecoration &d)
{
    box.bottom = std::min(box.bottom, printer.pageHeight() - printer.marginBottom());
    const int radius = d.borderStyle == 2 ? 135 : 0;
    if (d.shadow != 0) {
        printer.setFillColor(ColourFromValue(d.shadowColor));
        printer.setPenColor(ColourFromValue(d.shadowColor));
        printer.drawRectangle(box.left + 45, box.top + 45, box.right + 45, box.bottom + 45, radius);
    }
    // A border forces the fill even on white, as the fill is what hides the shadow behind the
    // text.
    if (d.backColor != White || d.borderStyle > 0) {
        printer.setFillColor(ColourFromValue(d.backColor));
        // Styles 1 and 2 outline the box in the border colour; otherwise the outline takes the
        // background's colour and disappears, and style 3 adds its two rules afterwards.
        printer.setPenColor(ColourFromValue(
            d.borderStyle == 1 || d.borderStyle == 2 ? d.borderColor : d.backColor));
        printer.drawRectangle(box.left, box.top, box.right, box.bottom, radius);
        if (d.borderStyle == 3) {
            const int width = printer.penWidth();
            printer.setPenWidth(10);
            printer.setPenColor(ColourFromValue(d.borderColor));
            printer.drawLine(box.left, box.top + 8, box.left, box.bottom);
            printer.drawLine(box.left, box.bottom, box.right, box.bottom);
            printer.setPenWidth(width);
        }
    }
}

Box boxOf(const PageDocument &printer)
{
    return {printer.x1(), printer.y1(), printer.x2(), printer.y2()};
}

// Moves to a new page when the measured bottom lies below the printable bottom, unless the page
// is fresh already: measuring again there would never fit.
bool breakBefore(PageDocument &printer, int bottom, int startPage, int &breaks)
{
    // With a page 16838 high and a bottom margin of 1134 the limit is 15704: a block ending there
    // stays, one ending at 15705 moves.
    if (bottom <= printer.pageHeight() - printer.marginBottom())
        return false;
    // One break at most per block, and none if measuring has itself changed the page or the block
    // already starts at the top margin; without these stops the loop in PrintStyledBlock would
    // turn pages without end for an oversized block.
    if (breaks > 0 || printer.currentPage() != startPage
        || printer.currentY() <= printer.marginTop())
        return false;
    ++breaks;
    printer.newPage();
    return true;
}

void printCaption(PageDocument &printer, const CaptionEntry &caption, const Box &box)
{
    // PrintBoxedText sets its own font, colour and alignment; the block's text is printed after
    // the label and needs the caller's back.
    const PageFontSpec font = printer.font();
    const QColor text = printer.textColor();
    const int align = printer.textAlign();
    PrintBoxedText(printer, caption.Caption, caption.Style, box.left, box.top);
    printer.setFont(font);
    printer.setTextColor(text);
    printer.setTextAlign(align);
}

} // namespace

void PrintStyledBlock(PageDocument &printer, const PrintSettings &settings, const QString &text,
                      const BlockDecoration &decoration, const CaptionEntry &caption,
                      qint16 questionNumber, qint16 printedNumber, bool rtfMode)
{
    const int extra = caption.Caption.isEmpty() ? 0 : 227;
    const bool numbered = questionNumber > 0 && QuestionNumbering(settings) > 0;
    const int startPage = printer.currentPage();
    int breaks = 0;
    Box box;
    while (true) {
        int indent = 189;
        // Width for the badge: numbers up to 99 indent by 400, from 100 on by 525.
        if (numbered)
            indent = QString::number(questionNumber).size() < 3 ? 400 : 525;
        printer.setIndentLeft(indent);
        printer.setIndentRight(189);
        printer.setCurrentX(printer.marginLeft() + indent);
        // Rich text mode is on only while the content is measured or printed, so the caption and
        // the badge are taken as plain text.
        printer.setTextRtf(rtfMode);
        printer.measureBlock(text);
        printer.setTextRtf(false);
        // The box is read before y moves: its top stays where it was measured, the text starts
        // `extra` lower and the bottom grows to match. A measured bottom of 1000 becomes 1257 with
        // a caption and 1030 without.
        box = boxOf(printer);
        printer.setCurrentY(printer.currentY() + extra);
        box.bottom += extra + 30;
        if (!breakBefore(printer, box.bottom, startPage, breaks))
            break;
    }
    drawDecoration(printer, box, decoration);
    // The caption label sits on the box's top edge, over the background and above the text.
    if (!caption.Caption.isEmpty())
        printCaption(printer, caption, box);
    if (questionNumber > 0 && printedNumber > 0 && QuestionNumbering(settings) > 0) {
        PrintNumberLabel(printer, settings, QuestionBadge,
                         QuestionNumbering(settings) == 1 ? printedNumber : questionNumber, 0);
    }
    printer.setTextRtf(rtfMode);
    printer.printBlock(text);
    printer.setTextRtf(false);
    printer.setIndentLeft(0);
    printer.setIndentRight(0);
}

void PrintStyledBlock(PageDocument &printer, const PrintSettings &settings, const PageTable &table,
                      const BlockDecoration &decoration, const CaptionEntry &caption, bool rtfMode)
{
    Q_UNUSED(settings);
    const int extra = caption.Caption.isEmpty() ? 0 : 227;
    const int startPage = printer.currentPage();
    int breaks = 0;
    Box box;
    PageTable shaded = table;
    shaded.headerShade = QColor(191, 191, 191);
    shaded.bodyShade = ColourFromValue(decoration.backColor);
    shaded.footer = false;
    while (true) {
        printer.setTextRtf(rtfMode);
        printer.measureTable(shaded);
        printer.setTextRtf(false);
        box = boxOf(printer);
        // Only top and bottom are taken from the measurement; the box spans the full margins and
        // so stands 189 twips out from the table on either side, with the same 189 added below.
        box.left = printer.marginLeft();
        box.right = printer.pageWidth() - printer.marginRight();
        box.bottom += 189;
        printer.setCurrentY(printer.currentY() + extra);
        box.bottom += extra + 30;
        if (!breakBefore(printer, box.bottom, startPage, breaks))
            break;
    }
    drawDecoration(printer, box, decoration);
    if (!caption.Caption.isEmpty())
        printCaption(printer, caption, box);
    printer.setMarginLeft(printer.marginLeft() + 189);
    printer.setMarginRight(printer.marginRight() + 189);
    printer.setTextRtf(rtfMode);
    printer.printTable(shaded);
    printer.setTextRtf(false);
    printer.setMarginLeft(printer.marginLeft() - 189);
    printer.setMarginRight(printer.marginRight() - 189);
}

void PrintBoxedText(PageDocument &printer, const QString &caption, qint16 captionStyle, int x,
                    int y)
{
    // Just the position is put back at the end; font, alignment and colours stay changed, which is
    // why printCaption saves them around its call.
    const int savedX = printer.currentX();
    const int savedY = printer.currentY();
    printer.setTextAlign(PageDocument::AlignLeft);
    printer.setFontSize(8);
    printer.setFontBold(true);
    if (captionStyle == 0) {
        printer.setTextColor(Qt::black);
        printer.setFillColor(Qt::white);
    } else {
        printer.setTextColor(Qt::white);
        printer.setFillColor(Qt::black);
    }
    const QString label = u' ' + caption + u' ';
    printer.setCurrentX(x + 189);
    printer.setCurrentY(y);
    printer.measureText(label);
    const QRect measured = printer.textBox();
    const int h = measured.height();
    // Half the height is taken off to centre the label on the line: a top of 1000 and a height of
    // 181 give a box from 910 to 1091, the odd twip going below.
    printer.setCurrentY(measured.top() - h / 2);
    printer.drawRectangle(measured.left(), measured.top() - h / 2,
                          measured.left() + measured.width(), measured.top() + h - h / 2, 135);
    printer.setCurrentX(x + 189);
    printer.print(label);
    printer.setCurrentX(savedX);
    printer.setCurrentY(savedY);
}

void PrintQuestionnaireTitle(PageDocument &printer, const Questionnaire &questionnaire)
{
    const QString title = GetQuestionnaireProperty(questionnaire, QStringLiteral("Titolo"));
    if (title.isEmpty())
        return;
    const PrintSettings &settings = questionnaire.PrintSettings;
    printer.setTextAlign(PageDocument::AlignCenter);
    ApplyTextStyle(printer, settings, 1);
    // Captions are indexed one below their styles: 0 for style 1 here, 4 for style 5 in
    // PrintQuestionText. The two zeros turn the number badge off.
    PrintStyledBlock(printer, settings, title, BlockDecorationOf(settings.TextStyles[1]),
                     settings.BlockCaptions[0], 0, 0, false);
    printer.setCurrentY(printer.currentY() + 567);
}
