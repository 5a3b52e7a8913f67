#pragma once

#include <QColor>
#include <QImage>
#include <QMargins>
#include <QObject>
#include <QPolygon>
#include <QRect>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

#include "PageFonts.h"

class QPainter;
class RichTextDocument;

// One column of a page table: its width in twips and how its cells are aligned.
struct PageTableColumn
{
    int width = 0;
    int align = 0; // 0 left, 1 centred, 2 right, 9 justified
};

// A table of structured cells: rows of cells, each cell a text of its own, so a cell may hold
// any character (the separators of a format text included).
struct PageTable
{
    std::vector<PageTableColumn> columns;
    std::vector<QStringList> header; // rows drawn shaded on top
    std::vector<QStringList> body;
    QColor headerShade; // invalid: none
    QColor bodyShade;
    bool footer = false; // the last body row is shaded like the header

    // Columns from a format text: columns separated by `separator`, each an optional alignment
    // sign ("<" left, "^" centred, ">" right, "=" justified), an optional "+" and the width.
    static std::vector<PageTableColumn> columnsFromFormat(const QString &format, QChar separator);
    // Rows of cells from a text with the given separators.
    static std::vector<QStringList> rowsFromText(const QString &text, QChar cellSeparator,
                                                 QChar rowSeparator);
};

// One drawing of a page, in twips from the page's top-left corner.
struct PageOp
{
    enum class Kind { Text, RichText, Line, Rectangle, Polygon, Picture };
    Kind kind = Kind::Text;
    QRect bounds; // what the drawing covers
    // Text: one line from `at` (its top-left), in `font` and `color`; `wordSpacing` in twips
    // stretches a justified line.
    QPoint at;
    QString text;
    PageFontSpec font;
    QColor color;
    double wordSpacing = 0;
    // Rich text: the part of `rich` laid out to bounds.width() that starts `richOffset` twips
    // down into it, drawn into bounds.
    std::shared_ptr<const RichTextDocument> rich;
    int richOffset = 0;
    // Shapes: two points of a line, the corners of a rectangle (bounds), a polygon.
    QPoint from;
    QPoint to;
    QPolygon polygon;
    int cornerRadius = 0;
    QColor penColor;
    int penWidth = 0; // twips; 0 a hairline
    int penStyle = 0; // 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot, 5 none
    QColor fillColor;
    int fillStyle = 1; // 0 solid, 1 none, 2..7 patterns
    QImage picture;
};

// The page document: the page layout control of printed output. Callers lay a document out in
// twips, op by op, with a current position, margins, indents and a current font; the document
// keeps a display list per page, breaks pages when text runs below the bottom margin, and is then
// rendered to a printer, a PDF file, a picture or the preview. A4 portrait is 11906 x 16838 twips.
//
// Events: pageBegins after a page was created (the position at the top-left margin), pageFinished
// before a page is left (by a new page or the end of the document), documentFinished after the
// last pageFinished. Handlers may draw on the document; a page break cannot happen inside a
// handler of pageFinished (what it draws stays on the finishing page).
//
// Operations that can fail keep their code in error() (0 on success).
class PageDocument : public QObject
{
    Q_OBJECT

public:
    enum ErrorCode {
        NoError = 0,
        ErrorPrinterNotAccessible = 3,
        ErrorPrinterOffline = 4,
        ErrorCopiesRefused = 11,
        ErrorNoSuchDevice = 12,
        ErrorNoDocument = 13, // no finished document to print, save or re-open
        ErrorFile = 14, // the file could not be written; an earlier file is left as it was
        ErrorCancelled = 15, // the user cancelled the print dialog
        ErrorDocumentOpen = 16, // the document is still being laid out
    };
    enum { PaperA4 = 9 };
    enum { AlignLeft = 0, AlignCenter = 1, AlignRight = 2, AlignJustify = 9 };
    enum { ZoomThumbnails = 1, ZoomTwoPages = 2, ZoomWholePage = 3, ZoomPageWidth = 4 };

    explicit PageDocument(QObject *parent = nullptr);
    ~PageDocument() override;

    int error() const { return m_error; }
    QString errorDescription() const;

    // Document.
    bool beginDoc();
    void endDoc();
    void newPage();
    bool isDocOpen() const { return m_open; }
    int pageCount() const { return int(m_pages.size()); }
    int currentPage() const { return m_current; } // the page being laid out or re-opened, from 1
    QString docName() const { return m_docName; }
    void setDocName(const QString &name) { m_docName = name; }
    // "|" parts are left, centred and right; "%d" is the page number.
    QString headerText() const { return m_header; }
    void setHeaderText(const QString &text) { m_header = text; }
    QString footerText() const { return m_footer; }
    void setFooterText(const QString &text) { m_footer = text; }
    PageFontSpec headerFont() const { return m_headerFont; }
    void setHeaderFont(const PageFontSpec &font) { m_headerFont = font; }
    // Writes the finished document as a PDF as a print file is written (writePrintFile): a
    // failure leaves an earlier file of that name as it was.
    bool saveDoc(const QString &path);

    // Position.
    int currentX() const { return m_x; }
    void setCurrentX(int twips) { m_x = twips; }
    int currentY() const { return m_y; }
    void setCurrentY(int twips) { m_y = twips; }
    int textAlign() const { return m_align; }
    void setTextAlign(int align) { m_align = align; }
    // Texts given to print(), printBlock() and the measuring are RTF when this is set and they
    // read as RTF; otherwise plain.
    bool textRtf() const { return m_textRtf; }
    void setTextRtf(bool on) { m_textRtf = on; }

    // Prints a text at the current position and advances x; "\r\n" (or "\n") ends the line (x back
    // to the left margin plus indent, y one line down). Centred and right alignment place each line
    // between the margins less the indents instead of at x. A line that would end below the
    // bottom margin starts a new page first. The text box holds the extent of the last line.
    void print(const QString &text);
    // A text block: wrapped between the margins less the indents, aligned, its first line from the
    // current x when that lies right of the left edge; y is left below it and x at the left edge.
    // It runs onto new pages line by line; a line taller than a page is clipped at the bottom of a
    // fresh page, so a block never starts more than one page for one line.
    void printBlock(const QString &text);
    // A text in a box of its own at (x, y), `height` 0 for as high as the text; aligned in the box.
    void printTextBox(const QString &text, int x, int y, int width, int height);

    // Page.
    int pageWidth() const;
    int pageHeight() const;
    int paperSize() const { return m_paperSize; }
    void setPaperSize(int size);
    bool paperSizeAvailable(int size) const;
    int orientation() const { return m_orientation; } // 0 portrait, 1 landscape
    void setOrientation(int orientation);
    int marginLeft() const { return m_marginLeft; }
    void setMarginLeft(int twips) { m_marginLeft = twips; }
    int marginTop() const { return m_marginTop; }
    void setMarginTop(int twips) { m_marginTop = twips; }
    int marginRight() const { return m_marginRight; }
    void setMarginRight(int twips) { m_marginRight = twips; }
    int marginBottom() const { return m_marginBottom; }
    void setMarginBottom(int twips) { m_marginBottom = twips; }
    int indentLeft() const { return m_indentLeft; }
    void setIndentLeft(int twips) { m_indentLeft = twips; }
    int indentRight() const { return m_indentRight; }
    void setIndentRight(int twips) { m_indentRight = twips; }

    // Drawing.
    PageFontSpec font() const { return m_font; }
    void setFont(const PageFontSpec &font) { m_font = font; }
    void setFontName(const QString &name) { m_font.name = name; }
    void setFontSize(double points) { m_font.size = points; }
    void setFontBold(bool on) { m_font.bold = on; }
    void setFontItalic(bool on) { m_font.italic = on; }
    void setFontUnderline(bool on) { m_font.underline = on; }
    void setFontStrikethrough(bool on) { m_font.strikethrough = on; }
    QColor textColor() const { return m_textColor; }
    void setTextColor(const QColor &color) { m_textColor = color; }
    QColor penColor() const { return m_penColor; }
    void setPenColor(const QColor &color) { m_penColor = color; }
    int penWidth() const { return m_penWidth; }
    void setPenWidth(int twips) { m_penWidth = twips; }
    int penStyle() const { return m_penStyle; }
    void setPenStyle(int style) { m_penStyle = style; }
    QColor fillColor() const { return m_fillColor; }
    void setFillColor(const QColor &color) { m_fillColor = color; }
    int fillStyle() const { return m_fillStyle; }
    void setFillStyle(int style) { m_fillStyle = style; }

    void drawLine(int x1, int y1, int x2, int y2);
    // A rectangle with the pen's outline and the fill; corners rounded by `radius` twips.
    void drawRectangle(int x1, int y1, int x2, int y2, int radius = 0);
    // A closed polygon through the points of a text: whole twips, x before y, each followed by a
    // blank. A text with fewer than two points draws nothing.
    void drawPolygon(const QString &points);
    // Draws the picture into the text box.
    void drawPicture(const QImage &picture);

    // Text box: the rectangle of the last output or plain-text measure; drawPicture fills it.
    QRect textBox() const { return m_textBox; }
    void setTextBox(const QRect &box) { m_textBox = box; }
    int x1() const { return m_textBox.left(); }
    int y1() const { return m_textBox.top(); }
    int x2() const { return m_textBox.left() + m_textBox.width(); }
    int y2() const { return m_textBox.top() + m_textBox.height(); }
    void setX1(int twips);
    void setY1(int twips);
    void setX2(int twips);
    void setY2(int twips);

    // Measuring; nothing is drawn and the position stays.
    int textWidth(const QString &text) const;
    int textHeight(const QString &text) const;
    // The text box of a plain print() of the text at the current position.
    void measureText(const QString &text);
    // The text box of printBlock() at the current position, as if the page were long enough.
    void measureBlock(const QString &text);

    // Tables: drawn at the current y between the margins less the indents, from the left edge;
    // rows that do not fit start a new page. Cells are RTF under textRtf() when they read as RTF.
    int tableBorder() const { return m_tableBorder; } // 0 none, 1 box, 2 rows, 3 columns, 4+ grid
    void setTableBorder(int style) { m_tableBorder = style; }
    int tableCellPadding() const { return m_tablePadding; } // twips round a cell's text
    void setTableCellPadding(int twips) { m_tablePadding = twips; }
    void measureTable(const PageTable &table);
    void printTable(const PageTable &table);

    // A place in the document being laid out: the page and how many drawings it holds.
    struct LayoutMark
    {
        int page = 0;
        size_t ops = 0;
    };
    LayoutMark layoutMark() const;
    // Takes back everything laid out after the mark, the pages begun since included, so that a
    // part can be laid out again on a new page; the position is left to the caller.
    void rollBackTo(const LayoutMark &mark);

    // Draws every drawing of page `page` of another document onto the current page, where they
    // stood there: a page printed again, as for a further copy. Nothing for a page it lacks.
    void drawPageOf(const PageDocument &source, int page);

    // Overlays: re-opens page n of the finished document; drawing goes onto it until endOverlay.
    bool startOverlay(int page);
    void endOverlay();

    // Output.
    int copies() const { return m_copies; }
    void setCopies(int copies); // ErrorCopiesRefused when the device cannot make copies
    int deviceCount() const;
    QString deviceName(int index) const;
    QString device() const { return m_device; }
    // Empty: no printer (preview, PDF and print files only). ErrorNoSuchDevice for an unknown name.
    void setDevice(const QString &name);
    bool showDeviceProperties();
    // Empty: the printer; otherwise the pages go into this file (a PDF).
    QString outputFile() const { return m_outputFile; }
    void setOutputFile(const QString &path) { m_outputFile = path; }
    // Prints the finished document (pages 0, 0: all), the print dialog first when `prompt`.
    bool printDoc(bool prompt = false, int fromPage = 0, int toPage = 0);

    // Preview.
    int previewPage() const { return m_previewPage; }
    void setPreviewPage(int page);
    bool previewMargins() const { return m_previewMargins; }
    void setPreviewMargins(bool shown);
    int zoom() const { return m_zoom; }
    void setZoom(int percent);
    int zoomMode() const { return m_zoomMode; } // 0: the zoom percent
    void setZoomMode(int mode);
    // Copies the picture of the page shown to the clipboard.
    bool copyShownPage();

    // Rendering of a finished page (or one being laid out) onto a painter whose coordinates are
    // twips from the page's top-left corner.
    void renderPage(QPainter &painter, int page) const;
    // The page as a picture at `dpi`, white paper, the margins dotted when `margins`.
    QImage pageImage(int page, double dpi, bool margins = false) const;
    // Writes pages (0, 0: all) as an A4 PDF at 1440 dpi to the device.
    bool writePdf(QIODevice &device, int fromPage = 0, int toPage = 0) const;
    const std::vector<PageOp> &pageOps(int page) const;
    // The extent of everything drawn on every page, in twips.
    QRect contentBounds() const;

signals:
    void pageBegins();
    void pageFinished();
    void documentFinished();
    void previewChanged(); // page shown, zoom or margins

private:
    struct LaidOutLine
    {
        int x = 0; // from the left edge
        int width = 0;
        int height = 0;
        int ascent = 0;
        QString text;
        double wordSpacing = 0;
    };
    std::vector<LaidOutLine> layoutPlain(const QString &text, int leftEdge, int rightEdge,
                                         int firstX) const;
    // The text read and laid out to `width` twips, its paragraphs without an alignment of their
    // own aligned by `align` (AlignLeft ...). The last few are kept until the document is
    // finished: a block is measured before it is printed, and a part moved to the next page is
    // laid out again, each time the same text at the same width. The documents are never changed
    // once made.
    std::shared_ptr<const RichTextDocument> richDocument(const QString &text, int width,
                                                         int align) const;
    bool readsAsRtf(const QString &text) const;
    int lineHeight() const;
    int bottomLimit() const;
    int plainLineX(int width) const;
    int leftEdge() const { return m_marginLeft + m_indentLeft; }
    int rightEdge() const { return pageWidth() - m_marginRight - m_indentRight; }
    void addOp(PageOp op);
    void finishPage();
    void startPage();
    bool breakForHeight(int height);
    void printRich(const QString &text, bool measureOnly);
    void printPlainBlock(const QString &text, bool measureOnly);
    int tableLayout(const PageTable &table, bool draw);
    void drawHeaderFooter(int page);
    bool fail(int code);
    bool succeed();

    struct LaidOutRich
    {
        QString text;
        int width = 0;
        int align = AlignLeft;
        std::shared_ptr<const RichTextDocument> document;
    };
    mutable std::vector<LaidOutRich> m_richKept; // most recent first

    std::vector<std::vector<PageOp>> m_pages;
    bool m_open = false;
    bool m_finishing = false;
    int m_current = 0;
    int m_overlayPage = 0;
    int m_error = NoError;
    QString m_docName;
    QString m_header;
    QString m_footer;
    PageFontSpec m_headerFont;

    int m_x = 0;
    int m_y = 0;
    int m_align = AlignLeft;
    bool m_textRtf = false;
    int m_paperSize = PaperA4;
    QSize m_paper; // portrait, twips
    int m_orientation = 0;
    int m_marginLeft = 1440;
    int m_marginTop = 1440;
    int m_marginRight = 1440;
    int m_marginBottom = 1440;
    int m_indentLeft = 0;
    int m_indentRight = 0;
    QMargins m_documentMargins;

    PageFontSpec m_font;
    QColor m_textColor = Qt::black;
    QColor m_penColor = Qt::black;
    int m_penWidth = 0;
    int m_penStyle = 0;
    QColor m_fillColor = Qt::white;
    int m_fillStyle = 0;
    QRect m_textBox;
    int m_tableBorder = 1;
    int m_tablePadding = 40;

    int m_copies = 1;
    QString m_device;
    QString m_outputFile;

    int m_previewPage = 1;
    bool m_previewMargins = false;
    int m_zoom = 100;
    int m_zoomMode = ZoomWholePage;
};
