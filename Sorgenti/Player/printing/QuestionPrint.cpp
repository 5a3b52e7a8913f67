/*
 * Prints the parts of one question: its text, the pictures attached to it, and either the answer
 * grid of an open question or the picture of a picture question, with the correct areas marked on
 * a solutions copy. Pictures pass through a holder with a single slot: HoldPrintPicture fills it,
 * the size is worked out from it and it is drawn before the next one replaces it. The data string
 * of a picture question is decoded by ReadPrintAreas, which judges head and areas separately, so
 * damaged areas still let the picture print.
 */
#include "QuestionPrint.h"

#include "ClozeBlanks.h"
#include "Platform/MessageService.h"
#include "Platform/PageDocument.h"
#include "Platform/Pictures.h"
#include "Platform/Units.h"
#include "PrintStyles.h"
#include "TextBlocks.h"
#include "core/DrawingHelpers.h"
#include "core/Questionnaire.h"
#include "core/TextBlockFiles.h"
#include "core/TextControlHelpers.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

int g_reads = 0;

constexpr int ErrorFileNotFound = 53;
constexpr int ErrorInvalidPicture = 481;

void reportPictureError(const QString &fileName, int number, const QString &description)
{
    MsgBox(QStringLiteral("Si è verificato un errore durante il caricamento dell'immagine ")
               + fileName + QStringLiteral(". ") + description + QStringLiteral(" (")
               + QString::number(number) + QStringLiteral(")."),
           MessageButtons::Ok, MessageIcon::Information);
}

// Picture pixels to twips at the screen's resolution, halves to even.
int pixelsToTwipsRounded(int pixels)
{
    return int(roundHalfEven(double(pixels) * twipsPerPixel()));
}

// The picture's size in twips under the settings: the percent first (remainders dropped), then
// the greatest width, the height following in proportion.
QSize printedSize(int widthPx, int heightPx, const PictureOptions &options, bool applyPercent)
{
    // 64-bit values keep the product with the percentage from overflowing. At 15 twips a pixel,
    // 101 pixels are 1515 twips and 50 percent of that is 757, the half dropped.
    qint64 w = pixelsToTwipsRounded(widthPx);
    qint64 h = pixelsToTwipsRounded(heightPx);
    if (applyPercent && options.scalePercent != 100) {
        w = w * options.scalePercent / 100;
        h = h * options.scalePercent / 100;
    }
    // No limit also switches fitToMax off, and a width of 0 is left out because the ratio would be
    // 0 and is divided by. A picture of 3000 by 2000 with a limit of 2000 has the ratio 1.5 and
    // becomes 2000 by 1333.
    if (options.maxWidth > 0 && (w > options.maxWidth || options.fitToMax) && w > 0) {
        const float ratio = float(w) / float(options.maxWidth);
        w = options.maxWidth;
        h = roundHalfEven(double(float(h) / ratio));
    }
    return QSize(int(std::clamp<qint64>(w, 0, 1 << 24)), int(std::clamp<qint64>(h, 0, 1 << 24)));
}

// Draws the picture into `box`, the part outside the printable area of the page cut off.
void drawClipped(PageDocument &printer, const QImage &picture, const QRect &box)
{
    const QRect printable(printer.marginLeft(), printer.marginTop(),
                          printer.pageWidth() - printer.marginLeft() - printer.marginRight(),
                          printer.pageHeight() - printer.marginTop() - printer.marginBottom());
    // An empty box gives an empty intersection, so the return below also keeps the divisions by
    // the box's width and height from meeting 0.
    const QRect shown = box.intersected(printable);
    if (shown.isEmpty() || picture.isNull())
        return;
    if (shown == box) {
        printer.setTextBox(box);
        printer.drawPicture(picture);
        return;
    }
    // Source pixels per twip: 1000 pixels across 8000 twips give 0.125, so a visible width of 6000
    // copies 750 pixels. The part starts as far into the picture as the box hangs over the left
    // and top margins, and a strip thinner than a pixel still copies one.
    const double sx = double(picture.width()) / box.width();
    const double sy = double(picture.height()) / box.height();
    const QRect part(int((shown.left() - box.left()) * sx), int((shown.top() - box.top()) * sy),
                     std::max(1, int(shown.width() * sx)), std::max(1, int(shown.height() * sy)));
    printer.setTextBox(shown);
    printer.drawPicture(picture.copy(part));
    printer.setTextBox(box);
}

} // namespace

HeldPicture &PrintPictureHolder()
{
    // One slot for the whole program, created on first use. The reference stays valid, but its
    // picture changes with the next HoldPrintPicture or ReleasePrintPicture.
    static HeldPicture held;
    return held;
}

void ReleasePrintPicture()
{
    PrintPictureHolder() = HeldPicture();
}

int PrintPictureReads()
{
    return g_reads;
}

bool HoldPrintPicture(const QString &fileName, int *errorNumber, QString *errorDescription)
{
    HeldPicture &held = PrintPictureHolder();
    // Matched by exact name, without looking at the file again, so a change on disk goes unseen
    // until the slot is released or refilled. The error outputs are written on failure alone and
    // keep the caller's values here.
    if (!held.fileName.isEmpty() && held.fileName == fileName && !held.picture.isNull())
        return true;
    // Emptied before the read, so after a failure the holder has no name and no picture, and an
    // old one cannot be drawn by mistake.
    held = HeldPicture();
    ++g_reads;
    int number = 0;
    QString description;
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (!QFileInfo(fileName).isFile()) {
        number = ErrorFileNotFound;
        description = QStringLiteral("File non trovato");
    } else if (suffix == u"wmf" || suffix == u"emf") {
        // Metafiles are drawing commands of another system; they have no reader here.
        number = ErrorInvalidPicture;
        description = QStringLiteral("Immagine non valida");
    } else {
        QImage picture = ReadPicture(fileName);
        if (picture.isNull()) {
            number = ErrorInvalidPicture;
            description = QStringLiteral("Immagine non valida");
        } else {
            held.fileName = fileName;
            held.picture = std::move(picture);
            return true;
        }
    }
    if (errorNumber)
        *errorNumber = number;
    if (errorDescription)
        *errorDescription = description;
    return false;
}

bool ConvertOleFileToPicture(const QString &fileName, qint16 scalePercent)
{
    Q_UNUSED(scalePercent);
    QFile file(fileName);
    // Opening serves to choose between the two messages; both ways return false, so
    // PrintQuestionPicture ends its loop at such an object.
    if (!file.open(QIODevice::ReadOnly)) {
        MsgBox(QStringLiteral("Si è verificato un errore durante la conversione dell'oggetto OLE ")
                   + fileName + QStringLiteral(". File non trovato (")
                   + QString::number(ErrorFileNotFound) + QStringLiteral(")."),
               MessageButtons::Ok, MessageIcon::Information);
        return false;
    }
    // The object's picture would come from the program that made it; no program is started.
    MsgBox(QStringLiteral("Impossibile convertire l'oggetto OLE ") + fileName
               + QStringLiteral(" poichè l'applicazione che lo ha creato non è presente. ")
               + QStringLiteral("Applicazione non disponibile."),
           MessageButtons::Ok, MessageIcon::Information);
    return false;
}

void PrintQuestionText(PageDocument &printer, const Questionnaire &questionnaire, int question,
                       int printedNumber, bool solutions)
{
    if (!questionnaire.Questions.contains(question))
        return;
    const QuestionRecord &q = questionnaire.Questions[question];
    const PrintSettings &settings = questionnaire.PrintSettings;
    // Style 5 decides the form of the text, and the same flag then picks how it is fetched,
    // tested, styled and printed; mixing them would print RTF codes as words.
    const bool plain = StyleIsPlain(settings, 5);
    QString plainText;
    QString text = PrintedQuestionBlock(q, QuestionTextMode::QuestionText, 0, !plain, &plainText);
    if (plain) {
        text.remove(QChar(1));
        if (text.isEmpty())
            return;
    } else if (!RichBlockHasText(plainText, text)) {
        return;
    }
    // Blanks are filled before ConvertRtfWithStyle runs, so what is put into them takes the style
    // as well.
    if (q.QuestionType == QuestionType::Cloze)
        text = FillClozeBlanks(text, questionnaire, question, solutions, !plain);
    printer.setTextAlign(PageDocument::AlignJustify);
    if (plain)
        ApplyTextStyle(printer, settings, 5);
    else
        ConvertRtfWithStyle(text, settings, 5);
    PrintStyledBlock(printer, settings, text, BlockDecorationOf(settings.TextStyles[5]),
                     settings.BlockCaptions[4], qint16(question), qint16(printedNumber), !plain);
    printer.setCurrentY(printer.currentY() + 283);
}

void PrintQuestionPicture(PageDocument &printer, const Questionnaire &questionnaire, int question,
                          int &nextLeft, int &nextTop, int &pictureBottom)
{
    // The results are set before the first return, so a question without pictures hands back the
    // left margin and the present y. The printer's own y is not moved past the pictures: the
    // caller places what follows from these three values.
    nextLeft = printer.marginLeft();
    nextTop = printer.currentY();
    pictureBottom = printer.currentY();
    if (!questionnaire.Questions.contains(question))
        return;
    const QuestionRecord &q = questionnaire.Questions[question];
    const PictureOptions options = PictureOptionsOf(questionnaire.PrintSettings, 0);
    const int rightLimit = printer.pageWidth() - printer.marginRight();
    int slotLeft = printer.marginLeft();
    int slotTop = printer.currentY();
    int rowBottom = pictureBottom;
    bool placed = false;
    QRect last;

    for (int i = q.Objects.lower(); i <= q.Objects.upper(); ++i) {
        const MediaObject &object = q.Objects[i];
        if (object.FileName.isEmpty() || object.Placement != 5
            || (object.ObjectKind != 0 && object.ObjectKind != 5))
            continue;
        QSize size;
        if (object.ObjectKind == 0) {
            int number = 0;
            QString description;
            // A failed load ends the loop: later objects are not tried, while those already placed
            // still count for the results.
            if (!HoldPrintPicture(object.FileName, &number, &description)) {
                reportPictureError(object.FileName, number, description);
                break;
            }
            const QImage &picture = PrintPictureHolder().picture;
            size = printedSize(picture.width(), picture.height(), options, true);
        } else {
            if (!ConvertOleFileToPicture(object.FileName, options.scalePercent))
                break;
            const QImage &picture = PrintPictureHolder().picture;
            size = printedSize(picture.width(), picture.height(), options, false);
        }
        const int w = size.width();
        const int h = size.height();
        // Placing: a new row when the picture does not fit beside the last one, a new page when
        // it does not fit below. A picture too large for an empty row or page is placed once at
        // the start of one and cut at the margins.
        bool newRow = false;
        bool newPage = false;
        QRect box;
        // Each flag allows one move, so the loop ends after three passes at most. With margins at
        // 1000 and 11000, a first picture 6000 wide puts the next slot at 7200; a second one 5000
        // wide would reach 12200 and starts a new row at 1000.
        while (true) {
            box = QRect(slotLeft, slotTop, w, h);
            if (slotLeft + w > rightLimit && slotLeft > printer.marginLeft() && !newRow) {
                slotLeft = printer.marginLeft();
                // rowBottom is used before it is cleared for the new row; the other order would
                // put the picture near the top of the page.
                slotTop = rowBottom + 200;
                rowBottom = 0;
                newRow = true;
                continue;
            }
            if (slotTop + h > printer.pageHeight() - printer.marginBottom()
                && slotTop > printer.marginTop() && !newPage) {
                printer.newPage();
                slotLeft = printer.marginLeft();
                slotTop = printer.marginTop();
                rowBottom = 0;
                newPage = true;
                continue;
            }
            break;
        }
        printer.setTextBox(box);
        const QColor pen = printer.penColor();
        printer.setPenColor(Qt::black);
        // Shadow, white frame, picture: each covers the middle of the one before. A picture that
        // is not to be printed still gets its frame, so its place on the page shows.
        if (options.shadow) {
            printer.setFillColor(Qt::black);
            printer.drawRectangle(box.left() + 45, box.top() + 45, box.left() + w + 45,
                                  box.top() + h + 45);
        }
        if (options.frame || !options.printed) {
            const int width = printer.penWidth();
            printer.setPenWidth(10);
            printer.setFillColor(Qt::white);
            printer.drawRectangle(box.left() - 15, box.top() - 15, box.left() + w + 15,
                                  box.top() + h + 15);
            printer.setPenWidth(width);
        }
        printer.setPenColor(pen);
        if (options.printed)
            drawClipped(printer, PrintPictureHolder().picture, box);
        printer.setTextBox(box);
        rowBottom = std::max(rowBottom, box.top() + h);
        slotLeft = box.left() + w + 200;
        placed = true;
        last = box;
    }
    if (!placed)
        return;
    pictureBottom = rowBottom + 283 + (options.shadow ? 45 : 0);
    nextLeft = last.left() + last.width() + 283;
    nextTop = last.top();
    // PictureFirst is the least width wanted beside the last picture. With the right limit at
    // 11000 and a picture from 1000 to 8000, nextLeft is 8283 and 2717 remain; a setting of 3000
    // sends what follows below the pictures.
    if (rightLimit - nextLeft < questionnaire.PrintSettings.PictureFirst) {
        nextLeft = printer.marginLeft();
        nextTop = pictureBottom;
    }
}

// ---- Answer grid and picture questions ----

int LimitTextLength(float value)
{
    // NaN does not get here from AnswerCellCount, which counts it as 0 itself. For infinity, 40 is
    // the length of the longest whole number a float can hold, 39 digits and a sign.
    if (std::isnan(value))
        return 1;
    if (std::isinf(value))
        return 40;
    // The shortest fixed notation that reads back as the same float: 12.5 counts 4, 100 counts 3,
    // 0.5 counts 2 as .5 and -0.25 counts 4 as -.25.
    char buffer[64];
    const auto result
        = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (result.ec != std::errc())
        return 40;
    std::string text(buffer, result.ptr);
    // No 0 before the point: 0.5 is written .5.
    if (text.rfind("0.", 0) == 0)
        text.erase(0, 1);
    else if (text.rfind("-0.", 0) == 0)
        text.erase(1, 1);
    return int(text.size());
}

int AnswerCellCount(const QuestionRecord &question, int roomTwips)
{
    const bool validated = question.ValidateInput != 0;
    const float low = question.InputLimits[0];
    const float high = question.InputLimits[1];
    qint64 n = 0;
    switch (question.InputKind) {
    // For kinds 1 and 2 the limits are values, so the longer one written out sets the count: -5
    // and 1000 need 2 and 4 characters, hence 4 cells. A limit that is NaN is absent and adds
    // nothing.
    case 1:
    case 2:
        if (validated) {
            if (std::isnan(low) && std::isnan(high))
                n = 0;
            else
                n = std::max(std::isnan(low) ? 0 : LimitTextLength(low),
                             std::isnan(high) ? 0 : LimitTextLength(high));
        } else {
            n = question.InputKind == 1 ? 10 : 6;
        }
        break;
    default:
        // For other kinds the upper limit is itself the number of characters; without validation
        // or limit n stays 0, which gives one undivided field.
        if (validated && !std::isnan(high))
            n = std::clamp<qint64>(roundHalfEven(double(high)), -1, 1 << 20);
        break;
    }
    if (n <= 0)
        return 0;
    // A count from the questionnaire never builds more cells than fit between the margins.
    const qint64 fit = std::max(1, roomTwips / 283);
    return int(std::min(n, fit));
}

void PrintAnswerCellGrid(PageDocument &printer, const Questionnaire &questionnaire, int question,
                         bool solutions)
{
    if (!questionnaire.Questions.contains(question))
        return;
    const QuestionRecord &q = questionnaire.Questions[question];
    // What is saved here is put back at the end, since the grid changes pen, fill, margins,
    // indents and table settings that the caller goes on using. A return added in between would
    // leave them changed.
    const int savedWidth = printer.penWidth();
    const QColor savedPen = printer.penColor();
    const QColor savedFill = printer.fillColor();
    const int savedLeft = qint16(printer.marginLeft());
    const int savedRight = qint16(printer.marginRight());
    const int savedIndentLeft = qint16(printer.indentLeft());
    const int savedIndentRight = qint16(printer.indentRight());
    const int savedBorder = printer.tableBorder();
    const int savedPadding = printer.tableCellPadding();

    // The indents become margins, doubled: with the caller's 189 the grid stands 378 twips in on
    // both sides. The room for the cells is worked out after this for that reason.
    printer.setMarginLeft(savedLeft + 2 * savedIndentLeft);
    printer.setMarginRight(savedRight + 2 * savedIndentRight);
    printer.setIndentLeft(0);
    printer.setIndentRight(0);

    QStringList answers;
    if (solutions) {
        for (int i = 1; i <= q.AnswerCount; ++i)
            answers << PrintedQuestionBlock(q, QuestionTextMode::Answer, i, false).remove(QChar(1));
    }
    const int room = printer.pageWidth() - printer.marginLeft() - printer.marginRight();
    const int n = AnswerCellCount(q, room);
    std::vector<PageTableColumn> columns;
    if (n == 0)
        columns.push_back({std::max(1, room), PageDocument::AlignLeft});
    else
        columns.assign(size_t(n), PageTableColumn {283, PageDocument::AlignCenter});
    const auto rowOf = [&](const QString &answer) {
        QStringList cells;
        if (n == 0) {
            cells << answer;
        } else {
            // Letters beyond the last cell are dropped and spare cells stay empty: with n 4,
            // "Torino" gives T, o, r, i and "Blu" gives B, l, u and a blank.
            for (int k = 0; k < n; ++k)
                cells << (k < answer.size() ? QString(answer[k]) : QString());
        }
        return cells;
    };

    int rows = q.AnswerLines;
    if (solutions)
        rows = std::max<int>(rows, q.AnswerCount);
    printer.setTableBorder(5);
    printer.setTableCellPadding(10);
    const int frame = GridFrameStyle(q);
    int groupTop = printer.currentY();
    QRect lastRow;
    for (int r = 1; r <= rows; ++r) {
        // A previous row leaves the pen width at 10 and, on a blank copy, white colours; the cells
        // need the original ones.
        printer.setPenWidth(savedWidth);
        printer.setPenColor(savedPen);
        printer.setFillColor(savedFill);
        PageTable table;
        table.columns = columns;
        table.body.push_back(rowOf(solutions && r <= answers.size() ? answers[r - 1] : QString()));
        printer.measureTable(table);
        QRect box = printer.textBox();
        const int bottomLimit = printer.pageHeight() - printer.marginBottom();
        if (box.top() + box.height() > bottomLimit && printer.currentY() > printer.marginTop()) {
            // The rectangle of the old page has to be drawn before newPage, down to the bottom
            // margin, and the next one begins at the top margin.
            if (frame == 2) {
                const int fillStyle = printer.fillStyle();
                printer.setFillStyle(1); // an outline only: the rows stay visible
                printer.drawRectangle(box.left(), groupTop, box.left() + box.width(), bottomLimit);
                printer.setFillStyle(fillStyle);
                groupTop = printer.marginTop();
            }
            printer.newPage();
            printer.measureTable(table);
            box = printer.textBox();
        }
        printer.printTable(table);
        box = printer.textBox();
        const int left = box.left();
        const int top = box.top();
        const int right
            = std::min(box.left() + box.width(), printer.pageWidth() - printer.marginRight());
        const int bottom = box.top() + box.height();
        printer.setPenWidth(10);
        printer.drawLine(left, bottom, right, bottom);
        if (frame == 1) {
            printer.drawLine(left, top, left, bottom);
            printer.drawLine(right, top, right, bottom);
        }
        // Left out on a solutions copy, where it would cover the answers. For a row from 1000 to
        // 1300 the white runs from 985 to 1150, leaving ticks about 150 high between the cells.
        if (!solutions) {
            // Paints over the upper part of the cell borders: the row shows as a writing comb.
            printer.setPenColor(Qt::white);
            printer.setFillColor(Qt::white);
            printer.drawRectangle(left + 50, top - 15, right - 50, bottom - 150);
        }
        // Built from two points so that right() and bottom() give back exactly these edges for the
        // last rectangle.
        lastRow = QRect(QPoint(left, top), QPoint(right, bottom));
        if (rows > 1 && r < rows)
            printer.setCurrentY(printer.currentY() + 100);
    }
    if (rows > 0 && frame == 2) {
        printer.setPenWidth(savedWidth);
        printer.setPenColor(savedPen);
        printer.setFillColor(savedFill);
        const int fillStyle = printer.fillStyle();
        printer.setFillStyle(1);
        printer.drawRectangle(lastRow.left(), groupTop, lastRow.right(), lastRow.bottom());
        printer.setFillStyle(fillStyle);
    }
    printer.setPenWidth(savedWidth);
    printer.setPenColor(savedPen);
    printer.setFillColor(savedFill);
    printer.setMarginLeft(savedLeft);
    printer.setMarginRight(savedRight);
    printer.setIndentLeft(savedIndentLeft);
    printer.setIndentRight(savedIndentRight);
    printer.setTableBorder(savedBorder);
    printer.setTableCellPadding(savedPadding);
}

namespace {

// Reads the four-character number fields of a picture question's data; every read is checked
// against the end of the text, and a field that is not a number fails the reader.
class AreaReader
{
public:
    explicit AreaReader(const QString &text)
        : m_text(text)
    { }
    // Once false it stays false and later reads return 0 or an empty text, so several fields can
    // be read and checked once.
    bool ok() const { return m_ok; }
    qsizetype left() const { return m_text.size() - m_pos; }
    int number()
    {
        // Fields are filled from the left with spaces or zeros: "  12" and "0012" both give 12,
        // while "12  ", "-  1" and four spaces fail. Results therefore lie between 0 and 9999.
        if (!m_ok || left() < 4)
            return fail();
        int value = 0;
        bool digits = false;
        for (int i = 0; i < 4; ++i) {
            const QChar c = m_text[m_pos + i];
            if (c == u' ' && !digits)
                continue;
            if (c < u'0' || c > u'9')
                return fail();
            digits = true;
            value = value * 10 + (c.unicode() - u'0');
        }
        m_pos += 4;
        return digits ? value : fail();
    }
    QString text(int length)
    {
        if (!m_ok || length < 0 || left() < length) {
            fail();
            return {};
        }
        const QString piece = m_text.mid(m_pos, length);
        m_pos += length;
        return piece;
    }

private:
    int fail()
    {
        m_ok = false;
        return 0;
    }
    const QString &m_text;
    qsizetype m_pos = 0;
    bool m_ok = true;
};

} // namespace

PrintAreaData ReadPrintAreas(const QString &typeData)
{
    PrintAreaData data;
    AreaReader reader(typeData);
    // The layout is path length, path, width, height, index of the last area, the area names, then
    // for each area its point count and its x and y pairs. "   5a.bmp 640 480" reads as the path
    // a.bmp and a size of 640 by 480.
    const int length = reader.number();
    data.path = reader.text(length);
    data.width = reader.number();
    data.height = reader.number();
    if (!reader.ok()) {
        data.path.clear();
        return data;
    }
    // Marked before the areas are read, so a fault further on costs the areas and not the picture.
    data.headValid = true;
    const int last = reader.number();
    // Each area needs at least 8 more characters (its name length and its point count).
    if (!reader.ok() || qint64(last + 1) * 8 > reader.left())
        return data;
    // Allocated after the length check: a last index of 2 means 3 areas and needs 24 more
    // characters.
    QList<QList<QPoint>> areas(last + 1);
    for (int a = 0; a <= last && reader.ok(); ++a)
        reader.text(reader.number());
    for (int a = 0; a <= last && reader.ok(); ++a) {
        const int points = reader.number();
        if (!reader.ok() || qint64(points) * 8 > reader.left())
            return data;
        for (int p = 0; p < points; ++p) {
            const int x = reader.number();
            const int y = reader.number();
            areas[a].append(QPoint(x, y));
        }
    }
    if (!reader.ok())
        return data;
    // Handed over complete or not at all, so a broken string yields no half-read areas.
    data.areas = std::move(areas);
    data.areasValid = true;
    return data;
}

void PrintCellOrPictureQuestion(PageDocument &printer, const Questionnaire &questionnaire,
                                int question, bool solutions)
{
    if (!questionnaire.Questions.contains(question))
        return;
    const QuestionRecord &q = questionnaire.Questions[question];
    const PrintSettings &settings = questionnaire.PrintSettings;
    if (q.QuestionType == QuestionType::OpenAnswer) {
        printer.setTextAlign(PageDocument::AlignLeft);
        ApplyTextStyle(printer, settings, 6);
        printer.setIndentLeft(189);
        printer.setIndentRight(189);
        printer.setCurrentX(printer.marginLeft() + 189);
        PrintAnswerCellGrid(printer, questionnaire, question, solutions);
        printer.setIndentLeft(0);
        printer.setIndentRight(0);
        printer.setCurrentY(printer.currentY() + 283);
        return;
    }

    const PrintAreaData data = ReadPrintAreas(q.TypeData);
    const PictureOptions options = PictureOptionsOf(settings, 1);
    bool missing = false;
    int widthPx = 0;
    int heightPx = 0;
    int number = 0;
    QString description;
    // The file is asked for only with a usable head; without one the error values are set by hand
    // below, since HoldPrintPicture was not called.
    if (data.headValid && HoldPrintPicture(data.path, &number, &description)) {
        widthPx = PrintPictureHolder().picture.width();
        heightPx = PrintPictureHolder().picture.height();
    } else {
        if (!data.headValid) {
            number = ErrorInvalidPicture;
            description = QStringLiteral("Immagine non valida");
        }
        reportPictureError(data.path, number, description);
        // The size recorded in the data stands in for the file's, so the empty box keeps the
        // picture's place.
        missing = true;
        widthPx = data.width;
        heightPx = data.height;
    }
    const int room = printer.pageWidth() - printer.marginLeft() - printer.marginRight();
    const QSize size = printedSize(widthPx, heightPx, options, true);
    const int w = size.width();
    const int h = size.height();
    if (printer.currentY() + h > printer.pageHeight() - printer.marginBottom()
        && printer.currentY() > printer.marginTop())
        printer.newPage();
    // Centred between the margins: a width of 6000 in a room of 9000 starts 1500 in. A picture
    // wider than the room hangs over equally on both sides and drawClipped cuts it.
    const int left = printer.marginLeft() + (room - w) / 2;
    const int top = printer.currentY();
    const QRect box(left, top, w, h);
    printer.setTextBox(box);
    if (options.shadow) {
        printer.setFillColor(Qt::black);
        printer.drawRectangle(left + 45, top + 45, left + w + 45, top + h + 45);
    }
    if (options.frame || !options.printed || missing) {
        printer.setFillColor(Qt::white);
        printer.drawRectangle(left - 15, top - 15, left + w + 15, top + h + 15);
    }
    if (options.printed && !missing)
        drawClipped(printer, PrintPictureHolder().picture, box);
    const int bottom = top + h;

    // The sizes are divisors below, hence the tests for 0. This comes after the picture because
    // the areas are drawn on top of it.
    if (solutions && data.areasValid && widthPx > 0 && heightPx > 0) {
        const int fillStyle = printer.fillStyle();
        const QColor pen = printer.penColor();
        const int penWidth = printer.penWidth();
        const QColor area = ColourFromValue(AreaColor(settings));
        printer.setPenColor(area);
        static const int modes[] = {1, 7, 0};
        const qint16 style = AreaFillStyle(settings);
        printer.setFillStyle(style >= 0 && style <= 2 ? modes[style] : 1);
        printer.setFillColor(area);
        printer.setPenWidth(23);
        // Area points are picture pixels: with 400 pixels shown 6000 wide the scale is 15, so x
        // 100 in a picture starting at 1500 lands on 3000.
        const double scaleX = double(w) / widthPx;
        const double scaleY = double(h) / heightPx;
        for (int a = 0; a < data.areas.size(); ++a) {
            // Character a of the key belongs to area a: 0100 marks the second area alone, and
            // areas past the end of the key are not marked.
            if (a >= q.AnswerKey.size() || q.AnswerKey[a] != u'1')
                continue;
            QString points;
            for (const QPoint &p : data.areas[a]) {
                points += QString::number(roundHalfEven(left + p.x() * scaleX)) + u' ';
                points += QString::number(roundHalfEven(top + p.y() * scaleY)) + u' ';
            }
            printer.drawPolygon(points);
        }
        printer.setFillStyle(fillStyle);
        printer.setPenColor(pen);
        printer.setPenWidth(penWidth);
    }
    // Leaves 283 twips below the picture, counted from the shadow when there is one.
    printer.setCurrentY(bottom + (options.shadow ? 45 : 0) + 283);
}
