/*
 * Records pages as lists of drawing operations in twips and replays them through QPainter into
 * images and PDF. beginDoc opens a document; the print and draw methods append operations to the
 * current page at m_x and m_y or at given places, and text and tables start new pages as they need
 * them. Each page ends with its signal, then header and footer. Saving, printing and overlays need
 * endDoc first. Measuring and printing share one layout code, and both leave their area in
 * m_textBox, which drawPicture fills.
 */
#include "PageDocument.h"

#include <QAbstractTextDocumentLayout>
#include <QClipboard>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

#include "PrinterSystem.h"
#include "RichTextDocument.h"
#include "RichTextFormat.h"
#include "Units.h"

namespace {

// A twip is 1/1440 inch: 210 mm / 25.4 * 1440 is 11905.5 and 297 mm gives 16837.8, both rounded
// up.
constexpr QSize A4Twips(11906, 16838);

// The pair "\r\n" is replaced before a lone "\r", or it would count as two line ends: "a\r\nb\rc"
// gives three lines. An empty text gives one empty line, so callers get at least one entry.
QStringList splitLines(const QString &text)
{
    QString unified = text;
    unified.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    unified.replace(u'\r', u'\n');
    return unified.split(u'\n');
}

// The small subtraction keeps floating-point noise from costing a twip: 240.0000001 stays 240,
// while 240.2 becomes 241.
int ceilTwips(double value)
{
    return int(std::ceil(value - 1e-6));
}

// Numbers outside 1 to 5 draw a solid line. Style 5 draws no outline, which tableLayout uses for
// the shading behind its rows.
Qt::PenStyle penStyleOf(int style)
{
    switch (style) {
    case 1:
        return Qt::DashLine;
    case 2:
        return Qt::DotLine;
    case 3:
        return Qt::DashDotLine;
    case 4:
        return Qt::DashDotDotLine;
    case 5:
        return Qt::NoPen;
    default:
        return Qt::SolidLine;
    }
}

// Unlike the pen styles, a number not listed here, 1 among them, leaves the shape unfilled. The
// hatches 2 to 7 are enlarged in renderPage.
Qt::BrushStyle brushStyleOf(int style)
{
    switch (style) {
    case 0:
        return Qt::SolidPattern;
    case 2:
        return Qt::HorPattern;
    case 3:
        return Qt::VerPattern;
    case 4:
        return Qt::FDiagPattern;
    case 5:
        return Qt::BDiagPattern;
    case 6:
        return Qt::CrossPattern;
    case 7:
        return Qt::DiagCrossPattern;
    default:
        return Qt::NoBrush;
    }
}

// Lines of a rich text laid out to its width, in document units from its top.
struct RichLine
{
    double top = 0;
    double bottom = 0;
    double right = 0;
};

// Line positions count from their block, so the block's place is added to each. The sort matters
// to printRich, which takes the first line at or below an offset as the next one to print; blocks
// that stand side by side do not come in order of height.
std::vector<RichLine> richLines(const QTextDocument &document)
{
    std::vector<RichLine> lines;
    QAbstractTextDocumentLayout *layout = document.documentLayout();
    for (QTextBlock b = document.begin(); b.isValid(); b = b.next()) {
        const QRectF rect = layout->blockBoundingRect(b);
        const QTextLayout *tl = b.layout();
        for (int i = 0; tl && i < tl->lineCount(); ++i) {
            const QTextLine line = tl->lineAt(i);
            lines.push_back({rect.top() + line.y(), rect.top() + line.y() + line.height(),
                             rect.left() + line.x() + line.naturalTextWidth()});
        }
    }
    std::sort(lines.begin(), lines.end(),
              [](const RichLine &a, const RichLine &b) { return a.top < b.top; });
    return lines;
}

} // namespace

// Each part is an optional alignment sign, an optional "+" and a width in twips:
// "<2000|^1500|>+900" split at "|" gives 2000 left, 1500 centred and 900 right. A width that is
// negative or not a number becomes 0, but the column stays, so the cells after it keep their
// columns.
std::vector<PageTableColumn> PageTable::columnsFromFormat(const QString &format, QChar separator)
{
    std::vector<PageTableColumn> columns;
    for (QString part : format.split(separator)) {
        PageTableColumn column;
        part = part.trimmed();
        if (part.startsWith(u'<')) {
            column.align = PageDocument::AlignLeft;
            part.remove(0, 1);
        } else if (part.startsWith(u'^')) {
            column.align = PageDocument::AlignCenter;
            part.remove(0, 1);
        } else if (part.startsWith(u'>')) {
            column.align = PageDocument::AlignRight;
            part.remove(0, 1);
        } else if (part.startsWith(u'=')) {
            column.align = PageDocument::AlignJustify;
            part.remove(0, 1);
        }
        if (part.startsWith(u'+'))
            part.remove(0, 1);
        bool ok = false;
        column.width = std::max(0, part.toInt(&ok));
        columns.push_back(column);
    }
    return columns;
}

std::vector<QStringList> PageTable::rowsFromText(const QString &text, QChar cellSeparator,
                                                 QChar rowSeparator)
{
    std::vector<QStringList> rows;
    // Splitting an empty text would give one row with one empty cell; here it means no rows. A row
    // separator at the very end does add such a row.
    if (text.isEmpty())
        return rows;
    for (const QString &row : text.split(rowSeparator))
        rows.push_back(row.split(cellSeparator));
    return rows;
}

PageDocument::PageDocument(QObject *parent)
    : QObject(parent)
    , m_paper(A4Twips)
{
    m_headerFont.size = 8;
    if (hasPrinterSystem()) {
        const QString printer = printerSystem().defaultPrinter();
        if (!printer.isEmpty())
            setDevice(printer);
        // setDevice records an error when the default printer is not among the listed ones. A new
        // document starts without an error all the same.
        m_error = NoError;
    }
}

PageDocument::~PageDocument() = default;

// Answers false so that a caller can record the code and leave in one statement; succeed() is its
// counterpart. The code stays until one of the two runs again.
bool PageDocument::fail(int code)
{
    m_error = code;
    return false;
}

bool PageDocument::succeed()
{
    m_error = NoError;
    return true;
}

QString PageDocument::errorDescription() const
{
    switch (m_error) {
    case NoError:
        return {};
    case ErrorPrinterNotAccessible:
    case ErrorPrinterOffline:
        return QStringLiteral("La stampante non è accessibile");
    case ErrorCopiesRefused:
        return QStringLiteral("La stampante non può stampare più copie");
    case ErrorNoSuchDevice:
        return QStringLiteral("La stampante non esiste");
    case ErrorNoDocument:
        return QStringLiteral("Nessun documento completato");
    case ErrorFile:
        return QStringLiteral("Impossibile scrivere il file");
    case ErrorCancelled:
        return QStringLiteral("Stampa annullata");
    case ErrorDocumentOpen:
        return QStringLiteral("Il documento non è ancora completato");
    default:
        return QStringLiteral("Errore di stampa %1").arg(m_error);
    }
}

// Document

bool PageDocument::beginDoc()
{
    // A document still open is completed first: its last page gets its header and footer, and
    // documentFinished goes out before the pages are dropped.
    if (m_open)
        endDoc();
    // The printer is asked only when the output goes to it, so a printer that is off does not stop
    // printing to a file. A refusal leaves before the pages are cleared, and the previous document
    // stays available.
    if (!m_device.isEmpty() && m_outputFile.isEmpty()) {
        if (const int code = printerSystem().beginError(m_device))
            return fail(code);
    }
    m_pages.clear();
    m_current = 0;
    m_overlayPage = 0;
    m_open = true;
    m_documentMargins = QMargins(m_marginLeft, m_marginTop, m_marginRight, m_marginBottom);
    m_previewPage = 1;
    succeed();
    // Comes last because it emits pageBegins, whose handlers may print at once: addOp drops
    // everything until m_open is set.
    startPage();
    return true;
}

// The position is set before the signal, so a handler prints from the top left corner, and the
// body text goes on from wherever the handler leaves m_x and m_y.
void PageDocument::startPage()
{
    m_pages.emplace_back();
    m_current = int(m_pages.size());
    m_x = m_marginLeft;
    m_y = m_marginTop;
    emit pageBegins();
}

// While m_finishing is set, newPage and breakForHeight do nothing. Without it, a pageFinished
// handler that prints near the bottom edge would finish the same page again from inside itself.
void PageDocument::finishPage()
{
    m_finishing = true;
    emit pageFinished();
    drawHeaderFooter(m_current);
    m_finishing = false;
}

void PageDocument::newPage()
{
    // The call is ignored in these states and does not say so. A loop that waits for a fresh page
    // has to test them itself, as printRich does, or it would not advance.
    if (!m_open || m_finishing || m_overlayPage)
        return;
    finishPage();
    startPage();
}

void PageDocument::endDoc()
{
    if (!m_open)
        return;
    finishPage();
    // Cleared after finishPage, whose header and footer still go through addOp, and before the
    // signals, so that a handler of documentFinished can already save or print.
    m_open = false;
    // The list only saves repeated parsing while a document is made. Operations share ownership of
    // the layouts they draw, so those outlive it.
    m_richKept.clear();
    m_current = pageCount();
    m_previewPage = 1;
    emit documentFinished();
    emit previewChanged();
}

void PageDocument::drawHeaderFooter(int page)
{
    // Placed by the margins the document began with, whatever a page's handlers changed since.
    const QMargins &margins = m_documentMargins;
    const auto draw = [&](const QString &text, bool header) {
        if (text.isEmpty())
            return;
        QString withNumber = text;
        // Replaced before the text is divided, at every place it stands: on page 3, "Report||Page
        // %d" prints "Report" at the left and "Page 3" at the right.
        withNumber.replace(QLatin1String("%d"), QString::number(page));
        const QStringList parts = withNumber.split(u'|');
        const QFont font = pageFont(m_headerFont);
        const QFontMetricsF metrics(font);
        const int height = ceilTwips(metrics.height());
        // Centres the line in its margin. With margins of 1440, a height of 200 and a page of
        // 16838, the header is at 620 and the footer at 16838 - 820 = 16018, again 620 below the
        // top of its margin. A header higher than its margin starts at the page's edge.
        const int y = header ? std::max(0, (margins.top() - height) / 2)
                             : pageHeight() - (margins.bottom() + height) / 2;
        // The parts go left, centre and right; a fourth and later ones are not printed. An empty
        // part keeps its place, so "|Title" is centred.
        for (int i = 0; i < std::min<qsizetype>(3, parts.size()); ++i) {
            const QString part = parts.at(i);
            if (part.isEmpty())
                continue;
            const int width = ceilTwips(metrics.horizontalAdvance(part));
            int x = margins.left();
            if (i == 1)
                x = margins.left() + (pageWidth() - margins.left() - margins.right() - width) / 2;
            else if (i == 2)
                x = pageWidth() - margins.right() - width;
            PageOp op;
            op.kind = PageOp::Kind::Text;
            op.at = QPoint(x, y);
            op.text = part;
            op.font = m_headerFont;
            op.color = Qt::black;
            op.bounds = QRect(x, y, width, height);
            addOp(std::move(op));
        }
    };
    // Parts without "|" print at the left, like the first part of a divided text.
    draw(m_header, true);
    draw(m_footer, false);
}

// The one way onto a page for all drawing methods. Page numbers count from 1, the vector from 0.
// After endDoc m_current still names the last page, so the second test is what keeps a completed
// document unchanged unless an overlay is open.
void PageDocument::addOp(PageOp op)
{
    if (m_current < 1 || m_current > pageCount())
        return;
    if (!m_open && !m_overlayPage)
        return;
    m_pages[m_current - 1].push_back(std::move(op));
}

PageDocument::LayoutMark PageDocument::layoutMark() const
{
    if (m_current < 1 || m_current > pageCount())
        return {};
    return {m_current, m_pages[size_t(m_current - 1)].size()};
}

// Undoes output back to a mark taken by layoutMark. If the mark is page 2 with 5 operations and
// page 3 has begun, page 3 goes and page 2 is cut to its first 5. The position is not part of the
// mark: the caller restores m_x and m_y, and signals already sent stay sent.
void PageDocument::rollBackTo(const LayoutMark &mark)
{
    if (!m_open || m_overlayPage || mark.page < 1 || mark.page > pageCount())
        return;
    m_pages.resize(size_t(mark.page));
    std::vector<PageOp> &ops = m_pages.back();
    if (ops.size() > mark.ops)
        ops.erase(ops.begin() + std::ptrdiff_t(mark.ops), ops.end());
    m_current = mark.page;
}

void PageDocument::drawPageOf(const PageDocument &source, int page)
{
    if (page < 1 || page > source.pageCount())
        return;
    // A copy first: the source may be this document.
    const std::vector<PageOp> ops = source.m_pages[size_t(page - 1)];
    // The operations keep their coordinates from the source page, and the current position does
    // not move. With no document or overlay open, addOp drops them.
    for (const PageOp &op : ops)
        addOp(op);
}

bool PageDocument::saveDoc(const QString &path)
{
    if (m_open)
        return fail(ErrorDocumentOpen);
    if (m_pages.empty())
        return fail(ErrorNoDocument);
    // The job carries just the path, so the whole document is written whatever printer is chosen.
    // Any failure of the writing is reported as ErrorFile.
    PrintJob job;
    job.outputFile = path;
    return writePrintFile(*this, job) == NoError ? succeed() : fail(ErrorFile);
}

// Position and text

int PageDocument::lineHeight() const
{
    return ceilTwips(QFontMetricsF(pageFont(m_font)).height());
}

int PageDocument::bottomLimit() const
{
    return pageHeight() - m_marginBottom;
}

// Answers whether a new page was begun, because startPage has then moved m_x and m_y and the
// caller must read them again. With the limit at 15398 and a line of 300, a line at 15000 stays
// and one at 15200 moves.
bool PageDocument::breakForHeight(int height)
{
    if (!m_open || m_finishing || m_overlayPage)
        return false;
    // On a fresh page a line taller than the page is drawn clipped rather than moved again.
    if (m_y + height <= bottomLimit() || m_y <= m_marginTop)
        return false;
    newPage();
    return true;
}

// Both the switch and the text's beginning decide, so with the switch on a text without the RTF
// opening still prints as plain text.
bool PageDocument::readsAsRtf(const QString &text) const
{
    return m_textRtf && text.trimmed().startsWith(QLatin1String("{\\rtf"));
}

// Prints without wrapping and leaves m_x behind the last text, so the next call can go on along
// the same line. Each line end returns to the left edge one line lower; thus "A\r\n" leaves the
// position at the start of the next line.
void PageDocument::print(const QString &text)
{
    const QStringList lines = splitLines(text);
    const QFont font = pageFont(m_font);
    const QFontMetricsF metrics(font);
    const int height = ceilTwips(metrics.height());
    for (int i = 0; i < lines.size(); ++i) {
        if (i > 0) {
            m_x = leftEdge();
            m_y += height;
        }
        const QString shown = pageFontText(m_font.name, lines.at(i));
        const int width = ceilTwips(metrics.horizontalAdvance(shown));
        if (shown.isEmpty()) {
            // An empty line leaves a box without width and tests for no page break. The next line
            // that has text does.
            m_textBox = QRect(m_x, m_y, 0, height);
            continue;
        }
        m_x = plainLineX(width);
        // A page break puts m_x back at the margin, so the aligned place is kept aside and
        // restored on the new page.
        const int x = m_x;
        if (breakForHeight(height))
            m_x = x;
        PageOp op;
        op.kind = PageOp::Kind::Text;
        op.at = QPoint(m_x, m_y);
        op.text = shown;
        op.font = m_font;
        op.color = m_textColor;
        op.bounds = QRect(m_x, m_y, width, height);
        m_textBox = op.bounds;
        addOp(std::move(op));
        m_x += width;
    }
}

// Breaks a text into lines without drawing, with x counted from left. It reads m_align and m_font,
// so a caller that needs another alignment sets m_align around the call, as tableLayout does.
std::vector<PageDocument::LaidOutLine> PageDocument::layoutPlain(const QString &text, int left,
                                                                 int right, int firstX) const
{
    std::vector<LaidOutLine> out;
    const QFont font = pageFont(m_font);
    const QFontMetricsF metrics(font);
    const int height = ceilTwips(metrics.height());
    const int ascent = ceilTwips(metrics.ascent());
    bool first = true;
    for (const QString &paragraph : splitLines(pageFontText(m_font.name, text))) {
        QTextLayout layout(paragraph, font);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.setCacheEnabled(true);
        layout.beginLayout();
        std::vector<QTextLine> lines;
        while (true) {
            QTextLine line = layout.createLine();
            if (!line.isValid())
                break;
            // Only the first line of the whole text begins at firstX. With left 1000, right 5000
            // and firstX 3000 it has 2000 twips to fill, and every later line has 4000.
            const int start = first ? firstX : left;
            line.setLineWidth(std::max(1, right - start));
            lines.push_back(line);
            first = false;
        }
        layout.endLayout();
        if (lines.empty()) {
            // A paragraph that gets no line from the layout still takes a line's height, so blank
            // lines keep their room. Its text is empty, which the printing methods skip while they
            // move down.
            out.push_back({(out.empty() ? firstX : left) - left, 0, height, ascent, {}, 0});
            first = false;
            continue;
        }
        for (size_t i = 0; i < lines.size(); ++i) {
            const QTextLine &line = lines[i];
            // Has to give the same start as the loop that broke the lines, or the alignment would
            // reckon with a different room than the wrapping did.
            const bool firstOfText = out.empty();
            const int start = firstOfText ? firstX : left;
            const int room = right - start;
            // The blanks at a wrap are cut off: they would pull centred and right-aligned lines to
            // the left and count as gaps to stretch in justified ones.
            QString shown = paragraph.mid(line.textStart(), line.textLength());
            while (shown.endsWith(u' '))
                shown.chop(1);
            const int natural = ceilTwips(metrics.horizontalAdvance(shown));
            LaidOutLine laid;
            laid.text = shown;
            laid.width = natural;
            laid.height = height;
            laid.ascent = ascent;
            laid.x = start - left;
            const bool lastOfParagraph = i + 1 == lines.size();
            if (m_align == AlignCenter)
                laid.x += std::max(0, room - natural) / 2;
            else if (m_align == AlignRight)
                laid.x += std::max(0, room - natural);
            else if (m_align == AlignJustify && !lastOfParagraph) {
                // The free room is shared among the blanks: with a room of 4000, a natural width
                // of 3700 and 3 blanks, each blank grows by 100 twips. The last line of a
                // paragraph keeps its natural width, and so does a line without blanks.
                const qsizetype blanks = shown.count(u' ');
                if (blanks > 0 && natural < room) {
                    laid.wordSpacing = double(room - natural) / double(blanks);
                    laid.width = room;
                }
            }
            out.push_back(laid);
        }
    }
    return out;
}

void PageDocument::printPlainBlock(const QString &text, bool measureOnly)
{
    const int left = leftEdge();
    // print leaves m_x behind its text, so a block that follows flows on from there. A position
    // outside the edges counts as the left edge.
    const int firstX = m_x > left && m_x < rightEdge() ? m_x : left;
    const std::vector<LaidOutLine> lines = layoutPlain(text, left, rightEdge(), firstX);
    const int startY = m_y;
    int top = m_y;
    int y = m_y;
    for (const LaidOutLine &line : lines) {
        if (measureOnly) {
            y += line.height;
            continue;
        }
        // breakForHeight judges by m_y, so the running height goes there first and is read back
        // afterwards. After a break top moves too, so that the box covers the part on the last
        // page.
        m_y = y;
        if (breakForHeight(line.height))
            top = m_y;
        y = m_y;
        if (!line.text.isEmpty()) {
            PageOp op;
            op.kind = PageOp::Kind::Text;
            op.at = QPoint(left + line.x, y);
            op.text = line.text;
            op.font = m_font;
            op.color = m_textColor;
            op.wordSpacing = line.wordSpacing;
            op.bounds = QRect(left + line.x, y, line.width, line.height);
            addOp(std::move(op));
        }
        y += line.height;
    }
    m_textBox = QRect(m_marginLeft, top, pageWidth() - m_marginLeft - m_marginRight, y - top);
    if (measureOnly) {
        // Measuring leaves the position as it found it and breaks no pages, so the box is as high
        // as the text would be on one endless page.
        m_y = startY;
        return;
    }
    m_y = y;
    m_x = left;
}

// Parses and lays out a rich text, or hands back one of the last eight, so that measuring a text
// and then printing it parses it once. Text, width and alignment are the key; m_font is not,
// because the layout takes nothing from it. Operations on the pages share the result, hence the
// const: changing it later would change pages already recorded.
std::shared_ptr<const RichTextDocument> PageDocument::richDocument(const QString &text, int width,
                                                                   int align) const
{
    constexpr size_t kept = 8;
    for (auto it = m_richKept.begin(); it != m_richKept.end(); ++it) {
        if (it->width == width && it->align == align && it->text == text) {
            // The entry found moves to the front, so the list runs from the latest used to the
            // longest unused, which is the one pop_back drops.
            std::rotate(m_richKept.begin(), it, it + 1);
            return m_richKept.front().document;
        }
    }
    auto rich = std::make_shared<RichTextDocument>();
    rich->document()->setDocumentMargin(0);
    if (!rich->SetRTFText(text))
        rich->SetText(text);
    // A paragraph keeps an alignment of its own (centred, right, justified); one that has none
    // (left, RTF's default, which the reader cannot tell from an explicit left) takes the
    // alignment the text is printed with, as a plain text does.
    Qt::Alignment printed = Qt::AlignLeft;
    switch (align) {
    case AlignCenter:
        printed = Qt::AlignHCenter;
        break;
    case AlignRight:
        printed = Qt::AlignRight;
        break;
    case AlignJustify:
        printed = Qt::AlignJustify;
        break;
    default:
        break;
    }
    if (printed != Qt::AlignLeft) {
        QTextCursor cursor(rich->document());
        for (QTextBlock b = rich->document()->begin(); b.isValid(); b = b.next()) {
            const Qt::Alignment own = b.blockFormat().alignment() & Qt::AlignHorizontal_Mask;
            if (own != Qt::AlignLeft && own != Qt::AlignLeading)
                continue;
            QTextBlockFormat format = b.blockFormat();
            format.setAlignment(printed | (format.alignment() & Qt::AlignVertical_Mask));
            cursor.setPosition(b.position());
            cursor.setBlockFormat(format);
        }
    }
    // The glyphs shaped for the layout are kept for drawing, which would shape every line again.
    for (QTextBlock b = rich->document()->begin(); b.isValid(); b = b.next())
        b.layout()->setCacheEnabled(true);
    // The width is turned into document units here, and printRich multiplies by the same factor to
    // get twips back. Zero or negative widths count as one twip.
    rich->document()->setTextWidth(std::max(1, width) / RichTextFormat::TwipsPerUnit);
    if (m_richKept.size() >= kept)
        m_richKept.pop_back();
    m_richKept.insert(m_richKept.begin(), {text, width, align, rich});
    return rich;
}

// Cuts the laid-out text into slices, one per page. Each slice is an operation that shares the
// whole document and says by richOffset where its part begins, so the text is laid out once
// however many pages it takes.
void PageDocument::printRich(const QString &text, bool measureOnly)
{
    const int left = leftEdge();
    const int width = std::max(1, rightEdge() - left);
    const std::shared_ptr<const RichTextDocument> rich = richDocument(text, width, m_align);
    const std::vector<RichLine> lines = richLines(*rich->document());
    const double total = rich->document()->size().height();
    constexpr double unit = RichTextFormat::TwipsPerUnit;
    // The height is that of the whole text without page breaks, and the position does not move.
    if (measureOnly) {
        m_textBox = QRect(m_marginLeft, m_y, pageWidth() - m_marginLeft - m_marginRight,
                          ceilTwips(total * unit));
        return;
    }
    double offset = 0;
    int top = m_y;
    // Each round takes the lines that fit whole between offset and the page's bottom. The 0.01
    // absorbs rounding in the sums of line heights; without it a line ending exactly at the limit
    // could be sent to the next page.
    while (offset < total - 0.01) {
        const double room = (bottomLimit() - m_y) / unit;
        double fit = offset;
        bool any = false;
        for (const RichLine &line : lines) {
            if (line.top + 0.01 < offset)
                continue;
            if (line.bottom <= offset + room + 0.01) {
                fit = std::max(fit, line.bottom);
                any = true;
            }
        }
        double clip = 0; // twips drawn of a line taller than the room on a fresh page
        if (!any) {
            // On a page already written to, a line that does not fit waits for the next one. On a
            // fresh page moving on would gain no room, so the line is clipped below.
            if (m_open && !m_finishing && !m_overlayPage && m_y > m_marginTop) {
                newPage();
                top = m_y;
                continue;
            }
            // A line taller than a fresh page (or with no page to go to) is drawn clipped to the
            // page, and the text goes on after it.
            fit = total;
            for (const RichLine &line : lines) {
                if (line.top + 0.01 >= offset) {
                    // At least 0.01 past the offset, so the loop advances even over a line without
                    // height.
                    fit = std::max(line.bottom, offset + 0.01);
                    break;
                }
            }
            // No more than the room left on the page: a line of 20000 twips with 13958 left is
            // drawn 13958 high. The lower bound of 1 keeps clip above 0, which the next step takes
            // as the sign of a clipped line.
            clip = std::max(1.0, std::min((fit - offset) * unit, double(bottomLimit() - m_y)));
        }
        // Rounded down at the top and up at the bottom, so a slice loses no part of a twip at its
        // edges.
        const int from = int(std::floor(offset * unit));
        const int to = clip > 0 ? from + int(clip) : ceilTwips(fit * unit);
        PageOp op;
        op.kind = PageOp::Kind::RichText;
        op.rich = rich;
        op.richOffset = from;
        double right = 0;
        for (const RichLine &line : lines) {
            if (line.top + 0.01 >= offset && line.bottom <= fit + 0.01)
                right = std::max(right, line.right);
        }
        op.bounds = QRect(left, m_y, width, std::max(1, to - from));
        // The bounds span the full width of the column; this point marks how far the text of the
        // slice really reaches, and contentBounds uses it instead.
        op.to = QPoint(left + ceilTwips(right * unit), m_y + (to - from));
        addOp(std::move(op));
        m_y += to - from;
        offset = fit;
        if (offset < total - 0.01 && m_open && !m_finishing && !m_overlayPage) {
            newPage();
            top = m_y;
        } else if (offset < total - 0.01) {
            // No page can follow while the page is being finished, in an overlay or in a closed
            // document, so the rest of the text is left out.
            break;
        }
    }
    m_textBox = QRect(m_marginLeft, top, pageWidth() - m_marginLeft - m_marginRight, m_y - top);
    m_x = left;
}

void PageDocument::printBlock(const QString &text)
{
    if (readsAsRtf(text))
        printRich(text, false);
    else
        printPlainBlock(text, false);
}

void PageDocument::measureBlock(const QString &text)
{
    if (readsAsRtf(text))
        printRich(text, true);
    else
        printPlainBlock(text, true);
}

void PageDocument::printTextBox(const QString &text, int x, int y, int width, int height)
{
    const std::vector<LaidOutLine> lines = layoutPlain(text, x, x + width, x);
    int total = 0;
    for (const LaidOutLine &line : lines)
        total += line.height;
    // A height of 0 or less lets the box grow to its text. With a given height, lines that would
    // cross the bottom are dropped: 500 twips hold two lines of 240, not three. The box starts no
    // new page either way.
    const int boxHeight = height > 0 ? height : total;
    int lineY = y;
    for (const LaidOutLine &line : lines) {
        if (lineY + line.height > y + boxHeight)
            break;
        if (!line.text.isEmpty()) {
            PageOp op;
            op.kind = PageOp::Kind::Text;
            op.at = QPoint(x + line.x, lineY);
            op.text = line.text;
            op.font = m_font;
            op.color = m_textColor;
            op.wordSpacing = line.wordSpacing;
            op.bounds = QRect(x + line.x, lineY, line.width, line.height);
            addOp(std::move(op));
        }
        lineY += line.height;
    }
    m_textBox = QRect(x, y, width, boxHeight);
    m_x = leftEdge();
    m_y = y + boxHeight;
}

// Page

int PageDocument::pageWidth() const
{
    // m_paper is held as for portrait and the orientation swaps its sides, so A4 in landscape is
    // 16838 wide.
    return m_orientation == 0 ? m_paper.width() : m_paper.height();
}

int PageDocument::pageHeight() const
{
    return m_orientation == 0 ? m_paper.height() : m_paper.width();
}

// A4 is the one size that can be chosen by number. Other papers come from the printer's default in
// setDevice.
bool PageDocument::paperSizeAvailable(int size) const
{
    if (size != PaperA4)
        return false;
    return m_device.isEmpty() || printerSystem().supportsA4(m_device);
}

void PageDocument::setPaperSize(int size)
{
    if (!paperSizeAvailable(size))
        return;
    m_paperSize = size;
    m_paper = A4Twips;
}

void PageDocument::setOrientation(int orientation)
{
    // A printer that cannot print portrait keeps the orientation it has, and no error is recorded.
    // Any number but 0 means landscape.
    if (orientation == 0 && !m_device.isEmpty() && !printerSystem().supportsPortrait(m_device))
        return;
    m_orientation = orientation == 0 ? 0 : 1;
}

// Drawing

void PageDocument::drawLine(int x1, int y1, int x2, int y2)
{
    PageOp op;
    op.kind = PageOp::Kind::Line;
    op.from = QPoint(x1, y1);
    op.to = QPoint(x2, y2);
    // A QRect made from two points includes both, so a level line from 100 to 900 has bounds 801
    // wide and 1 high instead of an empty rectangle.
    op.bounds = QRect(QPoint(std::min(x1, x2), std::min(y1, y2)),
                      QPoint(std::max(x1, x2), std::max(y1, y2)));
    op.penColor = m_penColor;
    op.penWidth = m_penWidth;
    op.penStyle = m_penStyle;
    addOp(std::move(op));
}

void PageDocument::drawRectangle(int x1, int y1, int x2, int y2, int radius)
{
    PageOp op;
    op.kind = PageOp::Kind::Rectangle;
    // The corners may come in any order. The size is their difference, so 100 to 900 gives a width
    // of 800.
    op.bounds = QRect(std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1), std::abs(y2 - y1));
    op.cornerRadius = std::max(0, radius);
    op.penColor = m_penColor;
    op.penWidth = m_penWidth;
    op.penStyle = m_penStyle;
    op.fillColor = m_fillColor;
    op.fillStyle = m_fillStyle;
    addOp(std::move(op));
}

// Takes "x y" pairs divided by blanks: "0 0 1000 0 1000 500" is a triangle. A single number left
// at the end is ignored, but one that is not an integer drops the whole polygon, as do fewer than
// two points.
void PageDocument::drawPolygon(const QString &points)
{
    const QStringList numbers = points.split(u' ', Qt::SkipEmptyParts);
    QPolygon polygon;
    for (qsizetype i = 0; i + 1 < numbers.size(); i += 2) {
        bool okX = false;
        bool okY = false;
        const int x = numbers.at(i).toInt(&okX);
        const int y = numbers.at(i + 1).toInt(&okY);
        if (!okX || !okY)
            return;
        polygon << QPoint(x, y);
    }
    if (polygon.size() < 2)
        return;
    PageOp op;
    op.kind = PageOp::Kind::Polygon;
    op.polygon = polygon;
    op.bounds = polygon.boundingRect();
    op.penColor = m_penColor;
    op.penWidth = m_penWidth;
    op.penStyle = m_penStyle;
    op.fillColor = m_fillColor;
    op.fillStyle = m_fillStyle;
    addOp(std::move(op));
}

// Stretches the picture over m_textBox without keeping its proportions. The box comes from the
// last text, measurement or table, or from the edge setters, so one of them has to run first.
void PageDocument::drawPicture(const QImage &picture)
{
    if (picture.isNull() || m_textBox.isEmpty())
        return;
    PageOp op;
    op.kind = PageOp::Kind::Picture;
    op.bounds = m_textBox;
    op.picture = picture;
    addOp(std::move(op));
}

void PageDocument::setX1(int twips)
{
    // The opposite edge is read first and kept, so the box changes its size instead of moving.
    const int right = x2();
    m_textBox.setLeft(twips);
    m_textBox.setWidth(right - twips);
}

void PageDocument::setY1(int twips)
{
    const int bottom = y2();
    m_textBox.setTop(twips);
    m_textBox.setHeight(bottom - twips);
}

void PageDocument::setX2(int twips)
{
    // The far edge is left plus width, one more than QRect::right(): with left at 1000, an edge at
    // 3000 gives a width of 2000.
    m_textBox.setWidth(twips - m_textBox.left());
}

void PageDocument::setY2(int twips)
{
    m_textBox.setHeight(twips - m_textBox.top());
}

// Measuring

int PageDocument::textWidth(const QString &text) const
{
    const QFontMetricsF metrics(pageFont(m_font));
    double widest = 0;
    for (const QString &line : splitLines(pageFontText(m_font.name, text)))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return ceilTwips(widest);
}

int PageDocument::textHeight(const QString &text) const
{
    // A line end closes its line: "A\r\n" and "\r\n" are one line high, "A\r\nB" two.
    QStringList lines = splitLines(text);
    if (lines.size() > 1 && lines.last().isEmpty())
        lines.removeLast();
    return lineHeight() * int(lines.size());
}

// Centred and right-aligned text is placed from the edges alone, without regard to m_x. Between
// edges 1000 and 9000, a width of 2000 is centred at 4000 and right-aligned at 7000. Centred text
// wider than the room sticks out on both sides.
int PageDocument::plainLineX(int width) const
{
    if (m_align == AlignCenter)
        return leftEdge() + (rightEdge() - leftEdge() - width) / 2;
    if (m_align == AlignRight)
        return rightEdge() - width;
    return m_x;
}

void PageDocument::measureText(const QString &text)
{
    const int width = textWidth(text);
    m_textBox = QRect(plainLineX(width), m_y, width, textHeight(text));
}

// Tables

int PageDocument::tableLayout(const PageTable &table, bool draw)
{
    const int left = leftEdge();
    int tableWidth = 0;
    for (const PageTableColumn &column : table.columns)
        tableWidth += column.width;
    const int pad = std::max(0, m_tablePadding);
    const int savedAlign = m_align;
    const int startY = m_y;
    int y = m_y;
    int segmentTop = m_y;

    // Points into the caller's table instead of copying the cells, so the table must not change
    // while a page handler runs.
    struct Row
    {
        const QStringList *cells;
        QColor shade;
    };
    std::vector<Row> rows;
    for (const QStringList &row : table.header)
        rows.push_back({&row, table.headerShade});
    for (size_t i = 0; i < table.body.size(); ++i) {
        const bool footerRow = table.footer && i + 1 == table.body.size();
        rows.push_back({&table.body[i], footerRow ? table.headerShade : table.bodyShade});
    }

    const auto outline = [&](int top, int bottom) {
        // Border 1 draws the outline, 2 adds lines between rows, 3 adds lines between columns
        // instead, and 4 or more draws all of them. Zero or less draws none.
        if (m_tableBorder <= 0 || !draw)
            return;
        drawLine(left, top, left + tableWidth, top);
        drawLine(left, bottom, left + tableWidth, bottom);
        drawLine(left, top, left, bottom);
        drawLine(left + tableWidth, top, left + tableWidth, bottom);
    };

    for (const Row &row : rows) {
        // Cell contents, laid out to their columns.
        struct Cell
        {
            std::vector<LaidOutLine> lines;
            std::shared_ptr<const RichTextDocument> rich;
            int height = 0;
        };
        std::vector<Cell> cells(table.columns.size());
        // A row is at least one line of the current font high, plus padding. With a line of 240
        // and a padding of 50, a cell of three lines raises it from 340 to 820.
        int rowHeight = lineHeight() + 2 * pad;
        for (size_t c = 0; c < table.columns.size(); ++c) {
            // A row with too few cells is filled up with empty ones, and cells beyond the last
            // column are not shown.
            const QString text = c < size_t(row.cells->size()) ? row.cells->at(int(c)) : QString();
            const int inner = std::max(1, table.columns[c].width - 2 * pad);
            Cell &cell = cells[c];
            if (readsAsRtf(text)) {
                cell.rich = richDocument(text, inner, table.columns[c].align);
                cell.height = ceilTwips(cell.rich->document()->size().height()
                                        * RichTextFormat::TwipsPerUnit);
            } else {
                // layoutPlain takes its alignment from m_align, so the column's is lent for the
                // call and put back before any page handler can run.
                m_align = table.columns[c].align;
                cell.lines = layoutPlain(text, 0, inner, 0);
                for (const LaidOutLine &line : cell.lines)
                    cell.height += line.height;
                m_align = savedAlign;
            }
            rowHeight = std::max(rowHeight, cell.height + 2 * pad);
        }
        if (draw) {
            m_y = y;
            const int before = m_current;
            // A row is not split: it moves to the next page whole, unless it already stands at the
            // top of one. The outline is closed first because addOp reaches only the current page.
            if (m_y + rowHeight > bottomLimit() && m_y > m_marginTop && m_open && !m_finishing
                && !m_overlayPage) {
                outline(segmentTop, y);
                newPage();
            }
            // The part on the new page gets an outline of its own from here. Header rows are
            // printed once and do not repeat.
            if (m_current != before)
                segmentTop = m_y;
            y = m_y;
        }
        if (draw) {
            // Drawn before the cells and lines, since later operations cover earlier ones. Pen
            // style 5 and fill style 0 give a solid area without an outline.
            if (row.shade.isValid()) {
                PageOp shade;
                shade.kind = PageOp::Kind::Rectangle;
                shade.bounds = QRect(left, y, tableWidth, rowHeight);
                shade.penStyle = 5;
                shade.fillColor = row.shade;
                shade.fillStyle = 0;
                addOp(std::move(shade));
            }
            int x = left;
            for (size_t c = 0; c < table.columns.size(); ++c) {
                const int inner = std::max(1, table.columns[c].width - 2 * pad);
                const Cell &cell = cells[c];
                if (cell.rich) {
                    PageOp op;
                    op.kind = PageOp::Kind::RichText;
                    op.rich = cell.rich;
                    op.bounds = QRect(x + pad, y + pad, inner, std::max(1, cell.height));
                    op.to = op.bounds.bottomRight();
                    addOp(std::move(op));
                } else {
                    int lineY = y + pad;
                    for (const LaidOutLine &line : cell.lines) {
                        if (!line.text.isEmpty()) {
                            PageOp op;
                            op.kind = PageOp::Kind::Text;
                            op.at = QPoint(x + pad + line.x, lineY);
                            op.text = line.text;
                            op.font = m_font;
                            op.color = m_textColor;
                            op.wordSpacing = line.wordSpacing;
                            op.bounds = QRect(op.at, QSize(line.width, line.height));
                            addOp(std::move(op));
                        }
                        lineY += line.height;
                    }
                }
                x += table.columns[c].width;
                if (m_tableBorder == 3 || m_tableBorder >= 4) {
                    // The right edge belongs to the outline, so the last column draws no line. In
                    // the same way the last row draws none below itself; it is recognised by its
                    // address, which works because the loop goes by reference.
                    if (c + 1 < table.columns.size())
                        drawLine(x, y, x, y + rowHeight);
                }
            }
            if ((m_tableBorder == 2 || m_tableBorder >= 4) && &row != &rows.back())
                drawLine(left, y + rowHeight, left + tableWidth, y + rowHeight);
        }
        y += rowHeight;
    }
    if (draw)
        outline(segmentTop, y);
    // After printing, the box covers the part of the table on its last page; after measuring, the
    // whole table.
    m_textBox
        = QRect(left, draw ? segmentTop : startY, tableWidth, y - (draw ? segmentTop : startY));
    if (draw) {
        m_y = y;
        m_x = left;
    } else {
        m_y = startY;
    }
    return y - startY;
}

void PageDocument::measureTable(const PageTable &table)
{
    tableLayout(table, false);
}

void PageDocument::printTable(const PageTable &table)
{
    tableLayout(table, true);
}

// Overlays

bool PageDocument::startOverlay(int page)
{
    if (m_open)
        return fail(ErrorDocumentOpen);
    if (page < 1 || page > pageCount())
        return fail(ErrorNoDocument);
    // m_open stays false: m_overlayPage alone lets addOp write, on this page, and also bars new
    // pages, so what does not fit cannot run onto a following page.
    m_overlayPage = page;
    m_current = page;
    return succeed();
}

void PageDocument::endOverlay()
{
    m_overlayPage = 0;
    m_current = pageCount();
}

// Output

void PageDocument::setCopies(int copies)
{
    // Less than one copy counts as one. A count the printer refuses leaves the earlier one in
    // force and records the error.
    copies = std::max(1, copies);
    if (copies > 1 && !m_device.isEmpty() && !printerSystem().supportsCopies(m_device)) {
        fail(ErrorCopiesRefused);
        return;
    }
    m_copies = copies;
    succeed();
}

int PageDocument::deviceCount() const
{
    return int(printerSystem().printers().size());
}

QString PageDocument::deviceName(int index) const
{
    const QStringList printers = printerSystem().printers();
    return index >= 0 && index < printers.size() ? printers.at(index) : QString();
}

void PageDocument::setDevice(const QString &name)
{
    // An empty name detaches the printer: the orientation returns to portrait while the paper
    // stays. An unknown name, by contrast, keeps the previous printer and records an error.
    if (name.isEmpty()) {
        m_device.clear();
        m_orientation = 0;
        succeed();
        return;
    }
    if (!printerSystem().printers().contains(name)) {
        fail(ErrorNoSuchDevice);
        return;
    }
    m_device = name;
    const QSize paper = printerSystem().defaultPaperTwips(name);
    if (paper.isValid() && !paper.isEmpty()) {
        m_paper = paper;
        // 0 marks a paper other than A4, for which writePdf takes the measures from m_paper.
        m_paperSize = paper == A4Twips ? int(PaperA4) : 0;
    }
    m_orientation = printerSystem().supportsPortrait(name) ? 0 : 1;
    succeed();
}

bool PageDocument::showDeviceProperties()
{
    if (m_device.isEmpty())
        return fail(ErrorNoSuchDevice);
    return printerSystem().showProperties(m_device) ? succeed() : fail(ErrorNoSuchDevice);
}

bool PageDocument::printDoc(bool prompt, int fromPage, int toPage)
{
    if (m_open)
        return fail(ErrorDocumentOpen);
    if (m_pages.empty())
        return fail(ErrorNoDocument);
    PrintJob job;
    job.printer = m_device;
    job.outputFile = m_outputFile;
    job.documentName = m_docName;
    job.copies = m_copies;
    job.fromPage = fromPage;
    job.toPage = toPage;
    job.prompt = prompt;
    // The printer system receives the document itself and draws its pages from it; the code it
    // answers becomes this document's error.
    const int code = printerSystem().print(*this, job);
    return code == NoError ? succeed() : fail(code);
}

// Preview

void PageDocument::setPreviewPage(int page)
{
    // The inner max keeps the range valid without pages, where the shown page is 1. Asking for the
    // page already shown sends no signal, so a view that writes its page back does not go round in
    // circles.
    page = std::clamp(page, 1, std::max(1, pageCount()));
    if (page == m_previewPage)
        return;
    m_previewPage = page;
    emit previewChanged();
}

void PageDocument::setPreviewMargins(bool shown)
{
    if (shown == m_previewMargins)
        return;
    m_previewMargins = shown;
    emit previewChanged();
}

void PageDocument::setZoom(int percent)
{
    percent = std::clamp(percent, 1, 1000);
    // A fixed percentage ends any zoom mode, so the same percentage still counts as a change while
    // a mode is on.
    if (percent == m_zoom && m_zoomMode == 0)
        return;
    m_zoom = percent;
    m_zoomMode = 0;
    emit previewChanged();
}

void PageDocument::setZoomMode(int mode)
{
    if (mode == m_zoomMode)
        return;
    m_zoomMode = std::clamp(mode, 0, 4);
    emit previewChanged();
}

bool PageDocument::copyShownPage()
{
    if (m_pages.empty() || !qGuiApp)
        return fail(ErrorNoDocument);
    // At 150 dots per inch an A4 page becomes 1240 by 1754 pixels.
    QGuiApplication::clipboard()->setImage(pageImage(m_previewPage, 150));
    return succeed();
}

// Rendering

const std::vector<PageOp> &PageDocument::pageOps(int page) const
{
    // Gives the reference something lasting to point to for a page out of range, which then draws
    // as blank.
    static const std::vector<PageOp> none;
    return page >= 1 && page <= pageCount() ? m_pages[page - 1] : none;
}

QRect PageDocument::contentBounds() const
{
    QRect bounds;
    for (const std::vector<PageOp> &page : m_pages) {
        for (const PageOp &op : page) {
            // The bounds of rich text span its whole column, so the corner kept in op.to gives the
            // area really used.
            if (op.kind == PageOp::Kind::RichText)
                bounds |= QRect(op.bounds.topLeft(), op.to).normalized();
            else
                bounds |= op.bounds;
        }
    }
    return bounds;
}

// Expects a painter whose unit is one twip: pageImage scales for it, and writePdf sets the
// resolution. Operations run in the order recorded, so later ones cover earlier ones.
void PageDocument::renderPage(QPainter &painter, int page) const
{
    for (const PageOp &op : pageOps(page)) {
        switch (op.kind) {
        case PageOp::Kind::Text: {
            QFont font = pageFont(op.font);
            if (op.wordSpacing > 0)
                font.setWordSpacing(op.wordSpacing);
            painter.setFont(font);
            painter.setPen(op.color);
            const QFontMetricsF metrics(font);
            // op.at is the top of the line, while drawText wants the baseline: a line at 1000 with
            // an ascent of 180 is drawn at 1180.
            painter.drawText(QPointF(op.at.x(), op.at.y() + metrics.ascent()), op.text);
            break;
        }
        case PageOp::Kind::RichText:
            if (op.rich)
                op.rich->Draw(painter, QRectF(op.bounds), op.richOffset);
            break;
        case PageOp::Kind::Line:
        case PageOp::Kind::Rectangle:
        case PageOp::Kind::Polygon: {
            QPen pen(op.penColor.isValid() ? op.penColor : QColor(Qt::black));
            // Width 0 is Qt's cosmetic pen, one device pixel wide at any scale.
            pen.setWidth(op.penWidth);
            pen.setStyle(penStyleOf(op.penStyle));
            pen.setJoinStyle(Qt::MiterJoin);
            painter.setPen(pen);
            QBrush brush;
            if (op.kind != PageOp::Kind::Line) {
                // One pixel at 96 dpi is 1440 / 96 = 15 twips, hence the scale given to the
                // hatches.
                brush = QBrush(op.fillColor, brushStyleOf(op.fillStyle));
                // Hatches are drawn in pixels of a 96-dpi screen, whatever the device.
                if (op.fillStyle >= 2 && op.fillStyle <= 7)
                    brush.setTransform(QTransform::fromScale(15.0, 15.0));
            }
            painter.setBrush(brush);
            if (op.kind == PageOp::Kind::Line)
                painter.drawLine(op.from, op.to);
            else if (op.kind == PageOp::Kind::Polygon)
                painter.drawPolygon(op.polygon);
            else if (op.cornerRadius > 0)
                painter.drawRoundedRect(QRectF(op.bounds), op.cornerRadius, op.cornerRadius);
            else
                painter.drawRect(QRectF(op.bounds));
            break;
        }
        case PageOp::Kind::Picture:
            painter.drawImage(QRectF(op.bounds), op.picture);
            break;
        }
    }
}

QImage PageDocument::pageImage(int page, double dpi, bool margins) const
{
    // At 96 dpi a twip is 1/15 pixel, and A4 becomes 794 by 1123 pixels.
    const double scale = dpi / 1440.0;
    QImage image(std::max(1, int(roundHalfEven(pageWidth() * scale))),
                 std::max(1, int(roundHalfEven(pageHeight() * scale))), QImage::Format_RGB32);
    // Qt keeps the resolution in dots per metre: 96 / 0.0254 gives 3780. It lets a program that
    // receives the image show it at its real size.
    image.setDotsPerMeterX(int(roundHalfEven(dpi / 0.0254)));
    image.setDotsPerMeterY(int(roundHalfEven(dpi / 0.0254)));
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing
                           | QPainter::SmoothPixmapTransform);
    painter.scale(scale, scale);
    renderPage(painter, page);
    if (margins) {
        // A pen of width 0 stays one pixel wide under the scale. The frame shows the margins as
        // set now, which may differ from those the document was made with.
        QPen pen(QColor(128, 128, 128), 0, Qt::DotLine);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRect(m_marginLeft, m_marginTop,
                               pageWidth() - m_marginLeft - m_marginRight,
                               pageHeight() - m_marginTop - m_marginBottom));
    }
    return image;
}

bool PageDocument::writePdf(QIODevice &device, int fromPage, int toPage) const
{
    if (m_pages.empty())
        return false;
    // Zero or less means from the first or to the last page, and numbers out of range are pulled
    // in: of 5 pages, 4 to 2 writes page 4 alone, and from 9 on writes page 5.
    const int first = fromPage > 0 ? std::min(fromPage, pageCount()) : 1;
    const int last = toPage > 0 ? std::clamp(toPage, first, pageCount()) : pageCount();
    QPdfWriter writer(&device);
    // 1440 units per inch make one unit a twip, and with the zero margins below the origin is the
    // paper's corner, so renderPage needs no scaling.
    writer.setResolution(1440);
    writer.setCreator(QStringLiteral("Quorilo Player"));
    writer.setTitle(m_docName);
    // Twenty twips are a point. ExactMatch keeps a paper close to a standard size from being
    // replaced by it.
    const QPageSize size = m_paperSize == PaperA4
        ? QPageSize(QPageSize::A4)
        : QPageSize(QSizeF(m_paper) / 20.0, QPageSize::Point, QString(), QPageSize::ExactMatch);
    writer.setPageLayout(
        QPageLayout(size, m_orientation == 0 ? QPageLayout::Portrait : QPageLayout::Landscape,
                    QMarginsF(0, 0, 0, 0)));
    QPainter painter;
    if (!painter.begin(&writer))
        return false;
    for (int page = first; page <= last; ++page) {
        // The writer already stands on its first page when painting begins; a call before that one
        // would leave a blank page in front.
        if (page > first)
            writer.newPage();
        renderPage(painter, page);
    }
    return painter.end();
}
