#include "TextBlocks.h"

#include "Platform/PageDocument.h"
#include "Platform/RichTextDocument.h"
#include "PrintStyles.h"
#include "core/DrawingHelpers.h"
#include "core/Questionnaire.h"
#include "core/TextBlockFiles.h"
#include "core/TextControlHelpers.h"

#include <QFile>

#include <vector>

namespace {

QString withoutFieldMarks(QString text)
{
    return text.remove(QChar(1));
}

struct KeptBlock
{
    QString plain;
    QString rtf;
};

struct KeptFile
{
    int keepers = 0; // KeptQuestionBlocks alive
    QString path;
    // The file's contents, read once; empty when they could not be read (every block is then
    // loaded from the file).
    QByteArray bytes;
    qint64 position = 0; // after the last block kept
    std::vector<KeptBlock> blocks; // in file order: the wording, the answers, the further blocks
};

KeptFile &keptFile()
{
    static KeptFile kept;
    return kept;
}

// The place of a block in the file, as LoadQuestionTextBlock walks it; -1 where its walk is not
// simply "up to that block" (a number outside the answers or the six further blocks).
int blockPlace(const QuestionRecord &question, QuestionTextMode mode, int blockNumber)
{
    switch (mode) {
    case QuestionTextMode::QuestionText:
        return 0;
    case QuestionTextMode::Answer:
        return blockNumber >= 1 && blockNumber <= question.AnswerCount ? blockNumber : -1;
    case QuestionTextMode::Further:
        return question.AnswerCount >= 0 && blockNumber >= 1 && blockNumber <= 6
            ? question.AnswerCount + blockNumber
            : -1;
    }
    return -1;
}

} // namespace

QString PrintedQuestionBlock(const QuestionRecord &question, QuestionTextMode mode, int blockNumber,
                             bool returnRtf, QString *plainText)
{
    const auto direct = [&] {
        qint64 position = 0;
        RichTextDocument &control = MainScratchTextControl();
        QString text = LoadQuestionTextBlock(control, question, mode, blockNumber, -1, position,
                                             returnRtf, false);
        // The block stays in the control (emptied when it could not be read).
        if (plainText)
            *plainText = returnRtf ? control.Text() : text;
        return text;
    };
    const int place = blockPlace(question, mode, blockNumber);
    KeptFile &kept = keptFile();
    if (place < 0 || question.TextFile.isEmpty() || kept.keepers == 0)
        return direct();
    if (kept.path != question.TextFile) {
        kept.path = question.TextFile;
        kept.position = 0;
        kept.blocks.clear();
        kept.bytes.clear();
        QFile file(kept.path);
        if (TextControlFormatForPath(kept.path) == TextControlFormat::Stored
            && file.open(QIODevice::ReadOnly))
            kept.bytes = file.readAll();
    }
    RichTextDocument &control = MainScratchTextControl();
    while (int(kept.blocks.size()) <= place) {
        qint64 position = kept.position;
        // A block the kept contents do not give as it stands is loaded from the file, which
        // reads it as it must be read or reports why it cannot.
        if (!LoadStoredTextControl(control, kept.bytes, position)
            && !LoadOrSaveTextControl(control, kept.path, position, false, false)) {
            // Reported by the load, as a direct reading reports it; not kept, so that the next
            // request reads it (and reports it) again.
            EmptyTextControl(control);
            if (plainText)
                plainText->clear();
            return {};
        }
        KeptBlock block;
        block.plain = control.Text();
        block.rtf = GetRtfWithImages(control);
        kept.blocks.push_back(std::move(block));
        kept.position = position;
    }
    const KeptBlock &block = kept.blocks[size_t(place)];
    if (plainText)
        *plainText = block.plain;
    return returnRtf ? block.rtf : block.plain;
}

bool RichBlockHasText(const QString &plain, const QString &rtf)
{
    // An empty plain text is a single paragraph of nothing but pictures and empty fields, which
    // read again are pictures and empty fields.
    if (rtf.isEmpty() || plain.isEmpty())
        return false;
    for (const QChar c : plain) {
        if (c.isLetterOrNumber() || c.isPunct() || c.isSymbol())
            return true;
    }
    return !RtfToPlainText(rtf).isEmpty();
}

KeptQuestionBlocks::KeptQuestionBlocks()
{
    ++keptFile().keepers;
}

KeptQuestionBlocks::~KeptQuestionBlocks()
{
    KeptFile &kept = keptFile();
    if (--kept.keepers == 0)
        kept = KeptFile();
}

void PrintTextBlock(PageDocument &printer, const Questionnaire &questionnaire,
                    QList<bool> &sectionIntroShown, int source, int blockIndex)
{
    const PrintSettings &settings = questionnaire.PrintSettings;
    QString text;
    int style = 0;
    CaptionEntry caption;
    if (source == SectionIntroduction) {
        if (!questionnaire.Sections.contains(blockIndex))
            return;
        const QString &intro = questionnaire.Sections[blockIndex].IntroText;
        const int flag = blockIndex; // the flags are indexed like the sections
        if (intro.isEmpty()
            || (flag >= 0 && flag < sectionIntroShown.size() && sectionIntroShown[flag]))
            return;
        const QString plain = RtfToPlainText(intro);
        if (plain.isEmpty())
            return;
        style = 4;
        text = StyleIsPlain(settings, style) ? withoutFieldMarks(plain) : intro;
        while (sectionIntroShown.size() <= flag)
            sectionIntroShown.append(false);
        if (flag >= 0)
            sectionIntroShown[flag] = true;
    } else if (source == QuestionnaireMessageText) {
        if (blockIndex < 3 || blockIndex > 5)
            return;
        const QString &message = questionnaire.QuestionnaireTexts.Messages[size_t(blockIndex)];
        if (message.isEmpty())
            return;
        const QString plain = RtfToPlainText(message);
        if (plain.isEmpty())
            return;
        style = 2;
        text = StyleIsPlain(settings, style) ? withoutFieldMarks(plain) : message;
        static const int captionOf[] = {1, 3, 6};
        caption = settings.BlockCaptions[size_t(captionOf[blockIndex - 3])];
    } else {
        if (!questionnaire.Questions.contains(source))
            return;
        style = 7;
        const bool plainStyle = StyleIsPlain(settings, style);
        QString plain;
        text = PrintedQuestionBlock(questionnaire.Questions[source], QuestionTextMode::Further,
                                    blockIndex, !plainStyle, &plain);
        if (plainStyle) {
            text = withoutFieldMarks(text);
            if (text.isEmpty())
                return;
        } else if (!RichBlockHasText(plain, text)) {
            return;
        }
    }
    const bool plainStyle = StyleIsPlain(settings, style);
    printer.setTextAlign(PageDocument::AlignJustify);
    if (plainStyle)
        ApplyTextStyle(printer, settings, style);
    else
        ConvertRtfWithStyle(text, settings, style);
    PrintStyledBlock(printer, settings, text, BlockDecorationOf(settings.TextStyles[size_t(style)]),
                     caption, 0, 0, !plainStyle);
    printer.setCurrentY(printer.currentY() + 283);
}

int RespondentFieldCells(qint16 fieldType, qint16 maxLength, bool cellsForFreeFields)
{
    switch (fieldType) {
    case 0:
        return 5;
    case 1:
        return 10;
    case 2:
        return maxLength > 0 ? maxLength : -1;
    case 5:
        return 10;
    case 6:
        return 5;
    default: // long text, masked, list: no fixed number of characters
        return cellsForFreeFields ? 20 : -1;
    }
}

void PrintRespondentDataTable(PageDocument &printer, const Questionnaire &questionnaire)
{
    const PrintSettings &settings = questionnaire.PrintSettings;
    const TextStyle &style = settings.TextStyles[3];
    const BlockDecoration deco = BlockDecorationOf(style);
    const CaptionEntry &caption = settings.BlockCaptions[2];
    const auto &fields = questionnaire.UserDataFields;

    const int savedLeft = qint16(printer.marginLeft());
    const int savedRight = qint16(printer.marginRight());
    const int savedIndentLeft = printer.indentLeft();
    const int savedIndentRight = printer.indentRight();
    const QColor savedPen = printer.penColor();
    const QColor savedFill = printer.fillColor();
    const int savedBorder = printer.tableBorder();
    printer.setIndentLeft(0);
    printer.setIndentRight(0);
    printer.setTableBorder(5);
    ApplyTextStyle(printer, settings, 3);
    int top = printer.currentY();

    const int pageWidth = printer.pageWidth();
    const int labelRight = (pageWidth / 3) * 2; // the label column is the left third
    const bool freeCells = CellsForFreeFields(settings) != 0;

    for (int pass = 1; pass <= 2; ++pass) {
        printer.setPenWidth(10);
        if (pass == 2 && (deco.backColor != 0xFFFFFF || deco.borderStyle > 0)) {
            const int radius = deco.borderStyle == 2 ? 135 : 0;
            const int right = pageWidth - savedRight;
            const int bottom = printer.currentY();
            if (deco.shadow != 0) {
                printer.setFillColor(ColourFromValue(deco.shadowColor));
                printer.setPenColor(ColourFromValue(deco.shadowColor));
                printer.drawRectangle(savedLeft + 45, top - 55, right + 45, bottom + 45, radius);
            }
            printer.setPenColor(ColourFromValue(deco.borderStyle == 1 || deco.borderStyle == 2
                                                    ? deco.borderColor
                                                    : deco.backColor));
            printer.setFillColor(ColourFromValue(deco.backColor));
            printer.drawRectangle(savedLeft, top - 100, right, bottom, radius);
            if (deco.borderStyle == 3) {
                printer.setPenColor(ColourFromValue(deco.borderColor));
                printer.drawLine(savedLeft, top - 100, savedLeft, bottom);
                printer.drawLine(savedLeft, bottom, right, bottom);
            }
        }
        if (pass == 2 && !caption.Caption.isEmpty()) {
            PrintBoxedText(printer, caption.Caption, caption.Style, savedLeft, top - 85);
            ApplyTextStyle(printer, settings, 3);
            top += 150;
        }
        printer.setPenWidth(0);
        printer.setCurrentY(top);
        for (int i = 1; i <= fields.upper(); ++i) {
            if (!fields.contains(i))
                continue;
            const UserDataField &field = fields[i];
            QString label = field.Name;
            if (!label.endsWith(u':'))
                label += u':';
            printer.setTextAlign(PageDocument::AlignRight);
            printer.setMarginLeft(savedLeft + 189);
            printer.setMarginRight(labelRight);
            printer.setCurrentX(printer.marginLeft());

            // The value cells, a table of one row.
            const int cellsLeft = pageWidth - labelRight + 189;
            // A length from the questionnaire never builds more cells than fit: they end, as
            // the text of a block does, 189 twips inside the right margin, where the labels
            // begin 189 inside the left one.
            const int fit = std::max(1, (pageWidth - savedRight - 189 - cellsLeft) / 300);
            const int n
                = std::min(RespondentFieldCells(field.FieldType, field.MaxLength, freeCells), fit);
            PageTable table;
            QStringList cells;
            if (n < 1) {
                table.columns.push_back({labelRight - cellsLeft + 1418, PageDocument::AlignCenter});
                cells << QStringLiteral(" ");
            } else {
                for (int k = 1; k <= n; ++k) {
                    table.columns.push_back({300, PageDocument::AlignCenter});
                    QString mark = QStringLiteral(" ");
                    if (field.FieldType == 5 && (k == 3 || k == 6))
                        mark = QStringLiteral("/");
                    else if (field.FieldType == 6 && k == 3)
                        mark = QStringLiteral(":");
                    cells << mark;
                }
            }
            table.body.push_back(cells);

            if (pass == 1) {
                printer.measureText(label);
                int bottom = printer.y2();
                // The cells stand beside the label and are usually taller: the background
                // measured here has to reach below them.
                printer.setMarginLeft(cellsLeft);
                printer.setMarginRight(savedRight);
                const double size = printer.font().size;
                printer.setFontSize(std::max(1.0, size - 1));
                printer.measureTable(table);
                printer.setFontSize(size);
                bottom = std::max(bottom, printer.y2());
                printer.setCurrentY(bottom);
            } else {
                printer.print(label);
                printer.setTextAlign(PageDocument::AlignLeft);
                printer.setMarginLeft(cellsLeft);
                printer.setMarginRight(savedRight);
                printer.setPenColor(printer.textColor());
                const double size = printer.font().size;
                printer.setFontSize(std::max(1.0, size - 1));
                printer.measureTable(table);
                printer.printTable(table);
                printer.setFontSize(size);
                const QRect box = printer.textBox();
                const int l = box.left();
                const int t = box.top();
                const int r = box.left() + box.width();
                const int b = box.top() + box.height();
                printer.setPenWidth(10);
                printer.drawLine(l, b, r, b);
                printer.drawLine(l, t, l, b);
                printer.drawLine(r, t, r, b);
                // Paints over the upper part of the cell borders: each cell shows as a writing
                // comb, the frame's sides and bottom and the lowest 175 twips of the separators.
                printer.setPenWidth(0);
                printer.setPenColor(ColourFromValue(deco.backColor));
                printer.setFillColor(ColourFromValue(deco.backColor));
                printer.drawRectangle(l + 50, t - 15, r - 50, b - 175);
            }
            printer.setCurrentY(printer.currentY() + 50);
        }
        if (pass == 1 && !caption.Caption.isEmpty())
            printer.setCurrentY(printer.currentY() + 189);
    }
    printer.setCurrentY(printer.currentY() + 567);
    printer.setMarginLeft(savedLeft);
    printer.setMarginRight(savedRight);
    printer.setIndentLeft(savedIndentLeft);
    printer.setIndentRight(savedIndentRight);
    printer.setPenColor(savedPen);
    printer.setFillColor(savedFill);
    printer.setTableBorder(savedBorder);
    printer.setTextAlign(PageDocument::AlignLeft);
}
