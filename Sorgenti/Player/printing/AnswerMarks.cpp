/*
 * Draws what stands in front of an answer: a choice mark, the two lettered circles of a true/false
 * statement, or the boxes of a matching item or cloze gap. The layout calls PrintAnswerMark first,
 * which prints only blanks for matching and cloze, and then PrintItemLetterBox, which draws in
 * that place and puts the printer's state back. With solutions on, AnswerKey is read as one
 * character per item for choices and true/false, and as two per item for the letter boxes.
 */
#include "AnswerMarks.h"

#include "Platform/PageDocument.h"
#include "core/NumericValue.h"
#include "core/Questionnaire.h"

// Holds the x of a matching or cloze mark only while its blanks are being printed, and is 0
// otherwise.
qint32 &CurrentAnswerX()
{
    static qint32 x = 0;
    return x;
}

namespace {

// The choice marks' size: the symbol face's default size of a new font.
constexpr double ChoiceMarkSize = 10.0;

PageFontSpec symbolFont(double size)
{
    PageFontSpec font;
    font.name = QStringLiteral("Wingdings");
    font.size = size;
    return font;
}

// Breaks the page when the text, measured at the current position, would pass the bottom margin.
// At the top margin it does not break, so a text too tall for a page cannot produce empty ones.
// The x is set again so that the item keeps its column.
bool pageBreakFor(PageDocument &printer, const QString &text)
{
    printer.measureText(text);
    if (printer.y2() > printer.pageHeight() - printer.marginBottom()
        && printer.currentY() > printer.marginTop()) {
        const int x = printer.currentX();
        printer.newPage();
        printer.setCurrentX(x);
        return true;
    }
    return false;
}

} // namespace

void PrintAnswerMark(PageDocument &printer, const Questionnaire &questionnaire, int question,
                     int itemNumber, bool listMode, bool solutions)
{
    if (!questionnaire.Questions.contains(question))
        return;
    const QuestionRecord &q = questionnaire.Questions[question];
    const double size = printer.font().size;
    // An item outside the key gives a null character, which equals none of the digits compared
    // below, so a short key leaves the mark unmarked.
    const auto keyAt = [&](int item) {
        return item >= 1 && item <= q.AnswerKey.size() ? q.AnswerKey[item - 1] : QChar();
    };
    switch (q.QuestionType) {
    case QuestionType::MultipleChoice: {
        pageBreakFor(printer, QStringLiteral("O"));
        printer.setFont(symbolFont(ChoiceMarkSize));
        const bool marked = solutions && keyAt(itemNumber) == u'1';
        // Questions that allow several answers use 254 for marked and 113 for unmarked; the others
        // use 164 and 109.
        const int code = q.MaxAnswers > 1 ? (marked ? 254 : 113) : (marked ? 164 : 109);
        printer.print(QString(QChar(code)));
        break;
    }
    case QuestionType::TrueFalse: {
        for (int a = 1; a <= 2; ++a) {
            // Reads the captions at indexes 1 and 3, of which only the first character is drawn.
            const QString caption = q.ChoiceLabels[size_t(2 * a - 1)];
            const QString letter = caption.left(1);
            printer.setFont(symbolFont(size));
            // With the key "12", item 2 marks its second circle.
            const bool marked = solutions && keyAt(itemNumber) == QChar(u'0' + a);
            const QString circle(QChar(marked ? 164 : 109));
            // The page check has to come before the measuring, because the letter is placed by the
            // circle's box on the page where it is printed.
            pageBreakFor(printer, circle);
            printer.measureText(circle);
            const QRect circleBox = printer.textBox();
            printer.print(circle);
            const int afterX = printer.currentX();
            const int afterY = printer.currentY();
            PageFontSpec letterFont;
            letterFont.name = QStringLiteral("Verdana");
            // Size 10 gives 5 and size 7 gives 2; at 6 the difference is no longer above 1, so 5
            // is used.
            letterFont.size = size - 5 > 1 ? size - 5 : 5;
            printer.setFont(letterFont);
            printer.setCurrentX(circleBox.left()
                                + qint16(circleBox.width() - printer.textWidth(letter)) / 2 - 5);
            printer.setCurrentY(circleBox.top()
                                + qint16(circleBox.height() - printer.textHeight(letter)) / 2 - 10);
            printer.print(letter);
            // Back to the end of the circle, so that the next circle or the answer does not start
            // from the small letter.
            printer.setCurrentX(afterX);
            printer.setCurrentY(afterY);
        }
        break;
    }
    case QuestionType::Matching:
    case QuestionType::Cloze:
        printer.setFont(symbolFont(size));
        CurrentAnswerX() = printer.currentX();
        printer.print(listMode ? QStringLiteral(" ") : QStringLiteral("  "));
        CurrentAnswerX() = 0;
        break;
    default:
        break;
    }
    // Only the size is restored; the face set last stays, so a caller printing plain text has to
    // apply its style again.
    printer.setFontSize(size);
}

// Returns true for a label of more than one character, which needs a wider gap after it. rightEdge
// may be null; otherwise it receives the right edge of the last box drawn.
bool PrintItemLetterBox(PageDocument &printer, const Questionnaire &questionnaire, int question,
                        int number, int x, bool listMode, bool solutions,
                        const QList<int> &targetOrder, int *rightEdge)
{
    // Outside list mode 3 becomes C, while 27 has no letter left and is printed in digits.
    const QString label = listMode
        ? QString::number(number)
        : (number >= 1 && number <= 26 ? QString(QChar(64 + number)) : QString::number(number));
    const QRect savedBox = printer.textBox();
    const int savedX = printer.currentX();
    int savedY = printer.currentY();
    const PageFontSpec savedFont = printer.font();
    const int savedAlign = printer.textAlign();
    const QColor savedPen = printer.penColor();
    const QColor savedText = printer.textColor();
    const QColor savedFill = printer.fillColor();

    PageFontSpec font;
    font.name = QStringLiteral("Verdana");
    font.size = std::max(1.0, savedFont.size - 2);
    font.bold = true;
    printer.setFont(font);
    printer.setTextAlign(PageDocument::AlignLeft);
    printer.setTextColor(listMode ? Qt::black : Qt::white);
    printer.setFillColor(listMode ? Qt::white : Qt::black);
    printer.setPenColor(Qt::black);

    // A box that would come within 57 twips of the bottom margin goes to the next page, once.
    bool moved = false;
    while (true) {
        printer.setCurrentX(x != 0 ? x : printer.marginLeft());
        printer.measureText(label);
        if (printer.y2() + 57 > printer.pageHeight() - printer.marginBottom() && !moved
            && printer.currentY() > printer.marginTop()) {
            printer.newPage();
            // The answer text has to follow its box to the new page, so the y restored at the end
            // is the new one. The next round measures the label again there.
            savedY = printer.currentY();
            moved = true;
            continue;
        }
        break;
    }
    const int width = printer.textWidth(label);
    const int height = printer.textHeight(label);
    const int x1 = printer.x1();
    const int y1 = printer.y1();
    int x2 = printer.x2();
    const int y2 = printer.y2();
    // A label narrower than it is high gets a square box: 100 by 240 gives a width of 240, with
    // the label (240 - 100) / 2 = 70 from the left.
    if (x2 - x1 < y2 - y1)
        x2 = x1 + (y2 - y1);
    else
        x2 += 80;
    printer.setCurrentX(x1 + ((x2 - x1) - width) / 2);
    printer.setCurrentY(y1 + ((y2 - y1) - height) / 2 + 30);
    // The rectangle comes before the label, which its fill would otherwise cover.
    printer.drawRectangle(x1, y1 + 30, x2, y2 + 30);
    printer.print(label);
    if (rightEdge)
        *rightEdge = x2;

    if (!listMode) {
        // The second box is as wide as the first for a one-character label and half as wide for a
        // longer one.
        const int r = label.size() == 1 ? x2 + (x2 - x1) : x2 + qint16((x2 - x1) / 2);
        printer.setFillColor(Qt::white);
        printer.drawRectangle(x2, y1 + 30, r, y2 + 30);
        if (rightEdge)
            *rightEdge = r;
        if (solutions && questionnaire.Questions.contains(question)) {
            const QuestionRecord &q = questionnaire.Questions[question];
            printer.setTextColor(Qt::black);
            printer.setFontBold(false);
            // Item 3 reads two characters from index 2 * 3 - 2 = 4 of the key as its target
            // number.
            const int k = int(LeadingNumericValue(q.AnswerKey.mid(2 * number - 2, 2)));
            int shown = 0;
            if (k > 0) {
                // The target is shown by its printed place: target 2 in the order 3, 1, 2 prints
                // 3. A target of 0, or one not in the order, leaves the box empty.
                for (int i = 0; i < targetOrder.size(); ++i) {
                    if (targetOrder[i] == k) {
                        shown = i + 1;
                        break;
                    }
                }
            }
            if (shown > 0) {
                const QString text = QString::number(shown);
                printer.setCurrentX(x2 + ((r - x2) - printer.textWidth(text)) / 2);
                printer.print(text);
            }
        }
    }

    // The text position goes back to where the mark ended, so the caller has to move past the
    // boxes itself, using rightEdge.
    printer.setTextBox(savedBox);
    printer.setCurrentX(savedX);
    printer.setCurrentY(savedY);
    printer.setFont(savedFont);
    printer.setTextAlign(savedAlign);
    printer.setPenColor(savedPen);
    printer.setTextColor(savedText);
    printer.setFillColor(savedFill);
    return label.size() > 1;
}
