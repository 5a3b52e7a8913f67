/*
 * Draws what is added to pages outside the normal flow of text. While a document is laid out, the
 * print job records in PageCutY where a moved question began; after the document has ended,
 * ApplyPageOverlays opens the pages again, blanks those remains and prints headers and footers
 * through printBandText. That order matters, because the page count is final only then.
 * PrintSolutionsMarker does not reopen pages: it prints at once on the current page. Header and
 * footer texts pass through the shared scratch text control.
 */
#include "PageOverlays.h"

#include "AnswerMarks.h"
#include "Platform/PageDocument.h"
#include "Platform/RichTextDocument.h"
#include "PrintStyles.h"
#include "core/DrawingHelpers.h"
#include "core/Questionnaire.h"
#include "core/TextControlHelpers.h"
#include "core/TextFields.h"

QList<int> &PageCutY()
{
    // One list shared by layout and overlay, writable through the returned reference. Entry 0 is a
    // filler that lets page numbers serve as indexes.
    static QList<int> cuts {0};
    return cuts;
}

// To be called before each new layout; cuts left from an earlier document would blank parts of the
// new one.
void ResetPageCutY()
{
    PageCutY() = QList<int> {0};
}

int HeaderFooterLeftMargin(const Questionnaire &questionnaire)
{
    return questionnaire.PageSetup.PageValues[0];
}

int HeaderFooterRightMargin(const Questionnaire &questionnaire)
{
    return questionnaire.PageSetup.PageValues[1];
}

int HeaderDistance(const Questionnaire &questionnaire)
{
    return questionnaire.PageSetup.PageValues[2];
}

namespace {

int alignmentOf(qint16 code)
{
    // The page set-up codes: 0 left, 1 right, 2 centred.
    switch (code) {
    case 1:
        return PageDocument::AlignRight;
    case 2:
        return PageDocument::AlignCenter;
    default:
        return PageDocument::AlignLeft;
    }
}

// Prints one header or footer text with its fields for page p of n; answers the printed text's
// box (empty when nothing was printed).
QRect printBandText(PageDocument &printer, const Questionnaire &questionnaire, int textIndex,
                    int styleIndex, int page, int pages)
{
    const QString &source = questionnaire.PageSetup.HeaderFooterTexts[size_t(textIndex)];
    // An RTF text may hold nothing but formatting, so the plain text is tested as well. This call
    // also loads the control used below; nothing else may use the control in between.
    if (source.isEmpty() || RtfToPlainText(source).isEmpty())
        return {};
    RichTextDocument &control = MainScratchTextControl();
    // RtfToPlainText left the text in the control.
    UpdateTextFields(control, page, pages);
    const PrintSettings &settings = questionnaire.PrintSettings;
    ApplyTextStyle(printer, settings, styleIndex);
    printer.setTextAlign(alignmentOf(questionnaire.PageSetup.HeaderFooterAlign[size_t(textIndex)]));
    QString text;
    bool rtf = false;
    if (StyleIsPlain(settings, styleIndex)) {
        // Character 1 marks fields in the control's text and is not meant for print.
        text = control.Text().remove(QChar(1));
    } else {
        text = control.RTFText();
        ConvertRtfWithStyle(text, settings, styleIndex);
        rtf = true;
    }
    printer.setTextRtf(rtf);
    // The box is taken from the measurement, before printing, because the caller places the rule
    // by it. Text mode, style and alignment have to be set first, as they decide how the block is
    // laid out.
    printer.measureBlock(text);
    const QRect measured = printer.textBox();
    printer.printBlock(text);
    // Back to plain mode, so that text printed later is not read as RTF.
    printer.setTextRtf(false);
    return measured.isEmpty() ? QRect() : measured;
}

} // namespace

void ApplyPageOverlays(PageDocument &printer, const Questionnaire &questionnaire)
{
    const int pages = printer.pageCount();
    QList<int> &cuts = PageCutY();
    // Pages count from 1, so three pages need four entries. Layout may have stored fewer, and the
    // loops below index up to the last page.
    while (cuts.size() <= pages)
        cuts.append(0);
    bool anyText = false;
    for (const QString &text : questionnaire.PageSetup.HeaderFooterTexts)
        anyText = anyText || (!text.isEmpty() && !RtfToPlainText(text).isEmpty());
    bool anyCut = false;
    for (int p = 1; p <= pages; ++p)
        anyCut = anyCut || cuts[p] > 0;
    // Leaves before any state is changed, so there is nothing to restore on this path.
    if (!anyText && !anyCut)
        return;

    const int savedX = printer.currentX();
    const int savedY = printer.currentY();
    const int savedAlign = printer.textAlign();
    const int savedLeft = printer.marginLeft();
    const int savedTop = printer.marginTop();
    const int savedRight = printer.marginRight();
    const int savedBottom = printer.marginBottom();
    const int savedIndentLeft = printer.indentLeft();
    const int savedIndentRight = printer.indentRight();
    const int savedPenStyle = printer.penStyle();
    const int savedPenWidth = printer.penWidth();
    const QColor savedPen = printer.penColor();
    const QColor savedFill = printer.fillColor();
    const int savedFillStyle = printer.fillStyle();
    const PageFontSpec savedFont = printer.font();
    const QColor savedText = printer.textColor();
    // With indents left by the last block of the document, the bands would not begin at their own
    // margins.
    printer.setIndentLeft(0);
    printer.setIndentRight(0);
    printer.setPenStyle(0);
    printer.setPenWidth(10);

    const PrintSettings &settings = questionnaire.PrintSettings;
    for (int p = 1; p <= pages; ++p) {
        // A page that cannot be opened again is skipped and the others are still done.
        if (!printer.startOverlay(p))
            continue;
        // Comes before the header and footer, so that white is not laid over them. With a cut at
        // 6000 everything from y 6000 to the bottom margin is covered, between the document's left
        // and right margins.
        if (cuts[p] > 0) {
            // The document's own margins: the header band's margins must not leave a strip of
            // the moved question showing.
            printer.setFillColor(Qt::white);
            printer.setFillStyle(0);
            printer.setPenColor(Qt::white);
            printer.drawRectangle(savedLeft, cuts[p], printer.pageWidth() - savedRight,
                                  printer.pageHeight() - savedBottom);
        }
        // Only the bands depend on this setting; a cut on page 1 has already been blanked above.
        if (p > 1 || questionnaire.SkipFirstPageHeader == 0) {
            // Odd pages take texts 0 (header) and 1 (footer), even pages 2 and 3. Both kinds share
            // style 0 for the header and 11 for the footer.
            const bool odd = p % 2 == 1;
            const int left = HeaderFooterLeftMargin(questionnaire);
            const int right = HeaderFooterRightMargin(questionnaire);
            // Sets the band's margins and puts x on its left edge. It is applied again for the
            // footer, because x may have moved while the header was printed.
            const auto bandMargins = [&](int top) {
                printer.setMarginLeft(left);
                printer.setMarginTop(top);
                printer.setMarginRight(right);
                printer.setCurrentX(left);
            };
            bandMargins(HeaderDistance(questionnaire));
            printer.setCurrentY(HeaderDistance(questionnaire));
            const QRect header = printBandText(printer, questionnaire, odd ? 0 : 2, 0, p, pages);
            // No rule without a header: the empty box would give it no place to stand. It runs
            // over the whole band, 50 twips below the text, in the colour of the header style.
            if (!header.isEmpty() && questionnaire.NoHeaderRule == 0) {
                printer.setPenColor(ColourFromValue(settings.TextStyles[0].TextColor));
                const int y = header.top() + header.height() + 50;
                printer.drawLine(left, y, printer.pageWidth() - right, y);
            }
            bandMargins(HeaderDistance(questionnaire));
            // FooterDistance is measured from the bottom edge of the page to the top of the
            // footer.
            printer.setCurrentY(printer.pageHeight() - questionnaire.PageSetup.FooterDistance);
            // The footer stands in the bottom margin: the page's bottom edge is its limit.
            printer.setMarginBottom(0);
            const QRect footer = printBandText(printer, questionnaire, odd ? 1 : 3, 11, p, pages);
            // Restored at once, so that the header of the next page is not laid out with a bottom
            // margin of 0.
            printer.setMarginBottom(savedBottom);
            if (!footer.isEmpty() && questionnaire.NoHeaderRule == 0) {
                printer.setPenColor(ColourFromValue(settings.TextStyles[11].TextColor));
                // The mirror of the header rule: 50 twips above the footer's text.
                const int y = footer.top() - 50;
                printer.drawLine(left, y, printer.pageWidth() - right, y);
            }
            printer.setMarginLeft(savedLeft);
            printer.setMarginTop(savedTop);
            printer.setMarginRight(savedRight);
        }
        printer.endOverlay();
    }

    // Font, text colour and alignment are put back too, because printBandText applies a text style
    // and an alignment of its own.
    printer.setCurrentX(savedX);
    printer.setCurrentY(savedY);
    printer.setTextAlign(savedAlign);
    printer.setMarginLeft(savedLeft);
    printer.setMarginTop(savedTop);
    printer.setMarginRight(savedRight);
    printer.setMarginBottom(savedBottom);
    printer.setIndentLeft(savedIndentLeft);
    printer.setIndentRight(savedIndentRight);
    printer.setPenStyle(savedPenStyle);
    printer.setPenWidth(savedPenWidth);
    printer.setPenColor(savedPen);
    printer.setFillColor(savedFill);
    printer.setFillStyle(savedFillStyle);
    printer.setFont(savedFont);
    printer.setTextColor(savedText);
}

void PrintSolutionsMarker(PageDocument &printer)
{
    const int savedX = printer.currentX();
    const int savedY = printer.currentY();
    const int savedIndentLeft = printer.indentLeft();
    const int savedIndentRight = printer.indentRight();
    const PageFontSpec savedFont = printer.font();
    const int savedAlign = printer.textAlign();
    // The sign is placed from the page edge and margin alone; an indent of the running block must
    // not shift it.
    printer.setIndentLeft(0);
    printer.setIndentRight(0);
    PageFontSpec font;
    font.name = QStringLiteral("Wingdings");
    font.size = 14;
    printer.setFont(font);
    printer.setTextAlign(PageDocument::AlignLeft);
    const QString sign(QChar(180));
    const int w = printer.textWidth(sign);
    const int h = printer.textHeight(sign);
    printer.setCurrentX(printer.pageWidth() - printer.marginRight() - w);
    // The sign's lower edge stays 171 twips above the top margin: with a margin of 1418 and a sign
    // 300 high, y is 947.
    printer.setCurrentY(printer.marginTop() - h - 171);
    printer.print(sign);
    // A page begun inside a blank mark goes on at the mark's x. At other times CurrentAnswerX is 0
    // and the saved x is used.
    printer.setCurrentX(CurrentAnswerX() > 0 ? CurrentAnswerX() : savedX);
    printer.setCurrentY(savedY);
    printer.setIndentLeft(savedIndentLeft);
    printer.setIndentRight(savedIndentRight);
    printer.setFont(savedFont);
    printer.setTextAlign(savedAlign);
}
