/*
 * Turns numbers into label texts and draws them as small labels on a page. FormatNumberLabel picks
 * the text for a style and leaves the Roman styles to ToRomanNumeral. PrintNumberLabel sets its
 * own font and colours, measures the text, places it within the measured box and then puts the
 * printer's state back, so it can be called in the middle of a line.
 */
#include "NumberLabels.h"

#include "Platform/PageDocument.h"
#include "core/QuestionnaireRecords.h"

QString ToRomanNumeral(qint32 value)
{
    // Ordered from large to small with the subtractive pairs in between, which lets a plain greedy
    // subtraction give the usual form: 1994 becomes M, CM, XC, IV. Changing the order would break
    // this.
    static const struct
    {
        qint32 number;
        const char *letters;
    } table[]
        = {{1000, "M"}, {900, "CM"}, {500, "D"}, {400, "CD"}, {100, "C"}, {90, "XC"}, {50, "L"},
           {40, "XL"},  {10, "X"},   {9, "IX"},  {5, "V"},    {4, "IV"},  {1, "I"}};
    QString text;
    if (value < 0)
        return text;
    for (const auto &entry : table) {
        while (value >= entry.number) {
            value -= entry.number;
            text += QLatin1String(entry.letters);
        }
    }
    return text;
}

QString FormatNumberLabel(qint16 number, qint16 style)
{
    // A negative number has no label in any style: the numbering starts at 1.
    if (number < 0)
        return {};
    switch (style) {
    case 0:
        return QString::number(number);
    case 1:
        return ToRomanNumeral(number);
    case 2:
        return ToRomanNumeral(number).toLower();
    case 3:
    case 4:
        if (number < 1 || number > 26)
            return {};
        // Counts on from the first letter: 3 gives 'A' + 2, which is C.
        return QString(QChar(char16_t((style == 3 ? u'A' : u'a') + number - 1)));
    default:
        return {};
    }
}

void PrintNumberLabel(PageDocument &printer, const PrintSettings &settings, int kind, qint16 number,
                      qint32 x)
{
    const QRect box = printer.textBox();
    const int savedX = printer.currentX();
    const int savedY = printer.currentY();
    const PageFontSpec savedFont = printer.font();
    const int savedAlign = printer.textAlign();
    const QColor savedText = printer.textColor();
    const QColor savedFill = printer.fillColor();

    const bool badge = kind == QuestionBadge;
    PageFontSpec font;
    font.name = QStringLiteral("Verdana");
    font.size = badge ? 8 : 5;
    font.bold = badge;
    printer.setFont(font);
    printer.setTextAlign(PageDocument::AlignLeft);

    const qint16 style = badge ? settings.QuestionNumberStyle : settings.AnswerLabelStyle;
    QString text = FormatNumberLabel(number, style);
    // Fills the first of the two cells for letters and Roman numerals: "A" becomes " A". Decimal
    // labels are left for the leading zero below.
    if (!badge && text.size() < 2 && settings.AnswerLabelStyle > 0)
        text.prepend(u' ');

    if (badge) {
        printer.setTextColor(Qt::white);
        printer.setFillColor(printer.penColor());
    } else {
        printer.setTextColor(Qt::black);
        printer.setFillColor(Qt::white);
    }
    printer.setCurrentX(x != 0 ? x : printer.marginLeft());

    // An answer label takes two character cells: a one-digit number gets a leading zero.
    QString printed = text;
    if (!badge && printed.size() == 1 && printed.at(0).isDigit())
        printed.prepend(u'0');
    // Leaves the box of the text in x1 to y2, which are read at once, before another call can
    // change them.
    printer.measureText(printed);
    int x1 = printer.x1();
    int y1 = printer.y1();
    int x2 = printer.x2();
    int y2 = printer.y2();
    if (badge) {
        // A badge is at least as wide as it is high: 100 by 200 becomes 200 by 200, while a width
        // of 300 grows to 380.
        if (x2 - x1 < y2 - y1)
            x2 = x1 + (y2 - y1);
        else
            x2 += 80;
    }
    // Centres the text in the box, which for a badge may now be wider than the text.
    printer.setCurrentX(x1 + ((x2 - x1) - printer.textWidth(printed)) / 2);
    printer.setCurrentY(y1 + ((y2 - y1) - printer.textHeight(printed)) / 2);
    if (badge) {
        // The fill style is changed for the badge alone, so it is saved and restored here and not
        // with the rest.
        const int fillStyle = printer.fillStyle();
        printer.setFillStyle(0);
        printer.drawRectangle(x1, y1, x2, y2);
        printer.print(printed);
        printer.setFillStyle(fillStyle);
    } else {
        // An answer label gets no box and is set 15 twips lower than the centred position.
        printer.setCurrentY(printer.currentY() + 15);
        printer.print(printed);
    }

    printer.setTextBox(box);
    printer.setCurrentX(savedX);
    printer.setCurrentY(savedY);
    printer.setFont(savedFont);
    printer.setTextAlign(savedAlign);
    printer.setTextColor(savedText);
    printer.setFillColor(savedFill);
}
