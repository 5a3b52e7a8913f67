/*
 * Turns a text document, or a range of it, into RTF in two passes. The first pass gathers the font
 * families and colours the text uses, because RTF refers to them by number and their tables stand
 * ahead of the text. The second walks frames, tables and blocks and turns them into finished
 * paragraph strings; a block's string is built in a shared buffer to which character formats, text
 * and pictures are appended in turn. The header is put together last, and the paragraphs are
 * joined behind it within one outer group. Pictures and text fields become nested groups inside
 * their paragraph.
 */
#include "RtfWriter.h"

#include "Cp1252.h"
#include "RichTextFormat.h"

#include <QBuffer>
#include <QImage>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QUrl>

#include <cmath>

using namespace RichTextFormat;

namespace {

// Rounds to the nearest twip, halves away from zero, so negative indents round the same way as
// positive ones.
int twips(double units)
{
    return int(std::lround(units * TwipsPerUnit));
}

// Good for one run: the tables and paragraphs are appended to and not cleared. It holds a
// reference to the document, which has to outlive it.
class Writer
{
public:
    Writer(const QTextDocument &doc, int from, int to)
        : m_doc(doc)
        , m_from(from)
        , m_to(to)
    { }

    QByteArray run();

private:
    // Has to see a block before writeBlock does, or the block's fonts and colours have no number
    // to refer to.
    void collect(const QTextBlock &block);
    int fontIndex(const QTextCharFormat &f) const;
    int colorIndex(const QColor &c) const;
    QString family(const QTextCharFormat &f) const;

    void writeFrame(const QTextFrame *frame);
    void writeTable(const QTextTable *table);
    void writeBlock(const QTextBlock &block, bool inTable, const char *ending);
    void writeCharFormat(const QTextCharFormat &f);
    void writeText(QStringView text, QByteArray &out);
    void writeImage(const QTextImageFormat &f);
    void endParagraph(const char *ending);

    const QTextDocument &m_doc;
    int m_from;
    // End of the range, exclusive; negative until run() replaces it with the document's character
    // count.
    int m_to;
    // The position in the list is the number after \f; the document's default family is entry 0.
    QStringList m_fonts;
    // Entry i is written as colour i + 1, because the colour table opens with an empty entry 0.
    QList<QRgb> m_colors;
    // The paragraph being built; writeBlock clears it at the start and copies it to m_paragraphs
    // at the end.
    QByteArray m_out;
    bool m_superSubOpen = false; // the last run written was raised or lowered
    QList<QByteArray> m_paragraphs; // each ends with its mark
};

QString Writer::family(const QTextCharFormat &f) const
{
    const QStringList families = f.fontFamilies().toStringList();
    if (!families.isEmpty() && !families.first().isEmpty())
        return families.first();
    return m_doc.defaultFont().family();
}

int Writer::fontIndex(const QTextCharFormat &f) const
{
    // Gives -1 for a family that was not collected; writeCharFormat turns that into font 0.
    return int(m_fonts.indexOf(family(f)));
}

int Writer::colorIndex(const QColor &c) const
{
    // A colour that is not in the list gives -1 + 1 = 0, the empty entry that stands for the
    // automatic colour. rgb() drops the alpha, so colours that differ in transparency alone share
    // an entry.
    return int(m_colors.indexOf(c.rgb())) + 1;
}

void Writer::collect(const QTextBlock &block)
{
    auto add = [this](const QTextCharFormat &f) {
        const QString name = family(f);
        if (!m_fonts.contains(name))
            m_fonts.append(name);
        // The same tests decide in writeCharFormat whether a colour word is written, so they have
        // to change together.
        if (f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush
            && !m_colors.contains(f.foreground().color().rgb()))
            m_colors.append(f.foreground().color().rgb());
        if (f.hasProperty(QTextFormat::BackgroundBrush) && f.background().style() != Qt::NoBrush
            && !m_colors.contains(f.background().color().rgb()))
            m_colors.append(f.background().color().rgb());
    };
    // The block's own format is needed too: writeBlock uses it for a paragraph without text runs.
    add(block.charFormat());
    for (auto it = block.begin(); !it.atEnd(); ++it)
        add(it.fragment().charFormat());
}

QByteArray Writer::run()
{
    // A negative end means the whole rest of the document.
    const int end = m_to < 0 ? m_doc.characterCount() : m_to;
    m_to = end;
    // The default family goes in first, because \deff0 and the literal \f0 of the filler
    // paragraphs and empty cells count on it being font 0.
    m_fonts.append(m_doc.defaultFont().family());
    for (QTextBlock b = m_doc.begin(); b.isValid(); b = b.next())
        if (b.position() + b.length() > m_from && b.position() <= m_to)
            collect(b);

    // characterCount() includes the last block's separator, so a range that stops just before it
    // is still the whole document: "abc" counts 4, and 0 to 3 is whole.
    const bool whole = m_from <= 0 && m_to >= m_doc.characterCount() - 1;
    if (whole) {
        writeFrame(m_doc.rootFrame());
    } else {
        // The second test lets an empty range at the start of a block, such as 5 to 5, still give
        // that one paragraph. Going block by block passes over the frames, which is why table
        // cells come out as plain paragraphs here.
        for (QTextBlock b = m_doc.findBlock(m_from);
             b.isValid() && (b.position() < m_to || b.position() == m_from); b = b.next())
            writeBlock(b, false, "\\par");
    }
    // A range that starts past the end finds no block; the result still needs one paragraph.
    if (m_paragraphs.isEmpty())
        m_paragraphs.append(QByteArrayLiteral("\\pard\\plain\\f0\\fs24 \\par"));

    QByteArray out;
    out.reserve(1024 + m_paragraphs.size() * 64);
    out += "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl";
    for (int i = 0; i < m_fonts.size(); ++i) {
        out += "{\\f" + QByteArray::number(i) + "\\fnil\\fcharset0 ";
        writeText(m_fonts[i], out);
        out += ";}";
    }
    // The lone semicolon is entry 0, the automatic colour; the collected colours count from 1.
    out += "}{\\colortbl ;";
    for (QRgb c : std::as_const(m_colors))
        out += "\\red" + QByteArray::number(qRed(c)) + "\\green" + QByteArray::number(qGreen(c))
            + "\\blue" + QByteArray::number(qBlue(c)) + ';';
    out += "}\r\n";
    for (int i = 0; i < m_paragraphs.size(); ++i) {
        out += m_paragraphs[i];
        // The line break or the space also ends the control word the paragraph closes with. After
        // the last paragraph the brace closes the outer group.
        out += (i + 1 < m_paragraphs.size()) ? "\r\n" : " }";
    }
    // The document must end with a paragraph mark: a table's \row is followed by one.
    if (!out.endsWith("\\par }")) {
        // Takes the closing " }" off again, so that the added paragraph stands inside the outer
        // group.
        out.chop(2);
        out += "\r\n\\pard\\plain\\f0\\fs24 \\par }";
    }
    return out;
}

// A document that starts with a table still holds an empty paragraph before it (the text
// document cannot begin with a frame); it is not the author's and is not written.
bool leadsIntoTable(const QTextFrame *frame, QTextFrame::iterator it)
{
    // Applies to the root frame's first block alone. A block's length counts its separator, so 1
    // means empty.
    if (frame->parentFrame() || it != frame->begin() || it.currentBlock().length() > 1)
        return false;
    // The iterator was passed by value, so stepping on does not move the caller's.
    ++it;
    return !it.atEnd() && qobject_cast<const QTextTable *>(it.currentFrame());
}

void Writer::writeFrame(const QTextFrame *frame)
{
    for (auto it = frame->begin(); !it.atEnd(); ++it) {
        if (const QTextFrame *child = it.currentFrame()) {
            // A table is a frame as well, so it is tested for first. Other frames have no
            // counterpart here: their contents are written in place as ordinary paragraphs.
            if (const auto *table = qobject_cast<const QTextTable *>(child))
                writeTable(table);
            else
                writeFrame(child);
        } else if (!leadsIntoTable(frame, it)) {
            writeBlock(it.currentBlock(), false, "\\par");
        }
    }
}

// Each row is a definition with the right edges of its cells, then the cells' paragraphs, then
// \row. Cells are walked by block, so a table nested in a cell is flattened into paragraphs of
// that cell.
void Writer::writeTable(const QTextTable *table)
{
    const QTextTableFormat tf = table->format();
    const QList<QTextLength> widths = tf.columnWidthConstraints();
    const int columns = table->columns();
    QList<int> right;
    int x = 0;
    for (int c = 0; c < columns; ++c) {
        // Without a fixed width a column gets an equal part of 9360 twips: three such columns are
        // 3120 wide, with right edges at 3120, 6240 and 9360.
        int w = 9360 / std::max(1, columns);
        // The lower limit keeps the right edges increasing even where a fixed width is zero.
        if (c < widths.size() && widths[c].type() == QTextLength::FixedLength)
            w = std::max(15, twips(widths[c].rawValue()));
        x += w;
        right.append(x);
    }
    for (int r = 0; r < table->rows(); ++r) {
        QByteArray row = "\\trowd\\trgaph30";
        // The border words belong to the cell that the next \cellx completes, so they are repeated
        // for every column.
        for (int c = 0; c < columns; ++c)
            row += "\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10\\clbrdrb\\brdrs\\brdrw10"
                   "\\clbrdrr\\brdrs\\brdrw10\\cellx"
                + QByteArray::number(right[c]);
        m_paragraphs.append(row);
        for (int c = 0; c < columns; ++c) {
            const QTextTableCell cell = table->cellAt(r, c);
            // For a covered position cellAt() returns the spanning cell, which reports its own
            // origin: with a cell at row 0, column 0 spanning two columns, position (0, 1) answers
            // column 0.
            if (cell.row() != r || cell.column() != c) {
                // Covered by a spanning cell: an empty cell keeps the columns in place.
                m_paragraphs.append(QByteArrayLiteral("\\pard\\intbl\\plain\\f0\\fs24 \\cell"));
                continue;
            }
            const int last = cell.lastCursorPosition().block().blockNumber();
            for (QTextBlock b = cell.firstCursorPosition().block(); b.isValid(); b = b.next()) {
                const bool isLast = b.blockNumber() >= last;
                // \cell ends the cell, so the paragraphs before the last one take \par; otherwise
                // one cell would count as several and shift the row.
                writeBlock(b, true, isLast ? "\\cell" : "\\par");
                if (isLast)
                    break;
            }
        }
        m_paragraphs.append(QByteArrayLiteral("\\row"));
    }
}

// Writes the paragraph's properties, then its runs, then the mark given as ending. Runs are
// clipped to the range, the properties are not.
void Writer::writeBlock(const QTextBlock &block, bool inTable, const char *ending)
{
    m_out.clear();
    const QTextBlockFormat bf = block.blockFormat();
    m_out += "\\pard";
    if (inTable)
        m_out += "\\intbl";
    // Left alignment needs no word, since \pard has already reset to it.
    const Qt::Alignment a = bf.alignment() & Qt::AlignHorizontal_Mask;
    if (a & Qt::AlignHCenter)
        m_out += "\\qc";
    else if (a & Qt::AlignRight)
        m_out += "\\qr";
    else if (a & Qt::AlignJustify)
        m_out += "\\qj";
    // Zero is what \pard has set, so it is left out.
    auto length = [this](const char *word, double units) {
        const int t = twips(units);
        if (t != 0)
            m_out += word + QByteArray::number(t);
    };
    length("\\li", bf.leftMargin());
    length("\\ri", bf.rightMargin());
    length("\\fi", bf.textIndent());
    length("\\sb", bf.topMargin());
    length("\\sa", bf.bottomMargin());
    switch (bf.lineHeightType()) {
    case QTextBlockFormat::ProportionalHeight:
        // With \slmult1 the value counts 240ths of a line: 150 percent becomes \sl360. 100 percent
        // is the default and is left out.
        if (bf.lineHeight() > 0 && std::lround(bf.lineHeight()) != 100)
            m_out += "\\sl" + QByteArray::number(std::lround(bf.lineHeight() * 240.0 / 100.0))
                + "\\slmult1";
        break;
    case QTextBlockFormat::MinimumHeight:
        if (twips(bf.lineHeight()) > 0)
            m_out += "\\sl" + QByteArray::number(twips(bf.lineHeight())) + "\\slmult0";
        break;
    case QTextBlockFormat::FixedHeight:
        // The sign tells the two apart: a negative \sl is an exact height, a positive one a
        // minimum.
        if (twips(bf.lineHeight()) > 0)
            m_out += "\\sl-" + QByteArray::number(twips(bf.lineHeight())) + "\\slmult0";
        break;
    default:
        break;
    }
    // The alignment word has to precede the \tx it applies to; a left tab has none.
    for (const QTextOption::Tab &t : bf.tabPositions()) {
        if (t.type == QTextOption::RightTab)
            m_out += "\\tqr";
        else if (t.type == QTextOption::CenterTab)
            m_out += "\\tqc";
        else if (t.type == QTextOption::DelimiterTab)
            m_out += "\\tqdec";
        m_out += "\\tx" + QByteArray::number(twips(t.position));
    }

    // Pictures do not count as runs, so a paragraph of pictures alone still gets the block's
    // character format before its mark.
    bool wroteRun = false;
    int openField = 0; // FieldKey of the field group left open, 0 none
    auto closeField = [&] {
        if (openField) {
            // Closes both the result group and the field group around it.
            m_out += "}}";
            openField = 0;
        }
    };
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment frag = it.fragment();
        int start = frag.position();
        int stop = frag.position() + frag.length();
        if (stop <= m_from || start >= m_to)
            continue;
        // A fragment at 10 of length 8 in a range from 12 to 15 is cut to 12 and 15, and the text
        // taken below is mid(2, 3).
        start = std::max(start, m_from);
        stop = std::min(stop, m_to);
        const QTextCharFormat f = frag.charFormat();
        const int key = f.hasProperty(FieldKey) ? f.property(FieldKey).toInt() : 0;
        bool fieldStart = false;
        // Neighbouring fragments with the same key stay in one field group, so a field with mixed
        // formatting remains one field. A change of key, also to 0, closes the open one.
        if (key != openField) {
            closeField();
            if (key) {
                // Underscores of the data are written as \'5f: a gap's placeholder ("__01__")
                // then stands literally only in the field's visible text.
                m_out += "{\\field{\\*\\fldinst QFIELD ";
                // The text is escaped before the underscores are replaced: the other way round
                // writeText would double the backslash of \'5f.
                QByteArray data;
                writeText(f.property(FieldData).toString(), data);
                data.replace("_", "\\'5f");
                m_out += data;
                m_out += "}{\\fldrslt ";
                openField = key;
                fieldStart = true;
            }
        }
        const QString text = frag.text().mid(start - frag.position(), stop - start);
        if (f.isImageFormat()) {
            // Equal pictures side by side can share one fragment, with one character standing for
            // each.
            for (qsizetype i = 0; i < text.size(); ++i)
                writeImage(f.toImageFormat());
            continue;
        }
        writeCharFormat(f);
        if (fieldStart) {
            // The five characters before a field's visible text are a word that readers ignore,
            // so that the print layout may replace them and the text together (it fills cloze
            // gaps that way, taking the five characters before the placeholder with it).
            m_out += "\\qof ";
        }
        wroteRun = true;
        // An empty field's mark is no visible text.
        writeText(f.boolProperty(FieldMark) ? QString(text).remove(QChar(EmptyFieldMark)) : text,
                  m_out);
    }
    // The field's groups have to be closed before the paragraph mark, or the mark would fall
    // inside the field.
    closeField();
    // Keeps the font and size of an empty paragraph.
    if (!wroteRun)
        writeCharFormat(block.charFormat());
    // A paragraph mark after a raised run is taken into the run by some readers, which then
    // lose the run and the paragraph break: the run is closed first.
    if (m_superSubOpen)
        m_out += "\\nosupersub";
    m_superSubOpen = false;
    m_out += ending;
    m_paragraphs.append(m_out);
}

void Writer::writeCharFormat(const QTextCharFormat &f)
{
    // \plain alone does not end a superscript for every reader: some drop the rest of the
    // paragraph after "\super x\plain y".
    if (m_superSubOpen)
        m_out += "\\nosupersub";
    m_superSubOpen = false;
    // \plain resets the character format, so it comes first and each run then states its format in
    // full, owing nothing to the run before.
    m_out += "\\plain\\f" + QByteArray::number(std::max(0, fontIndex(f)));
    double size = f.fontPointSize();
    // The default font has no point size either when it was set in pixels (pointSizeF() is then
    // -1), hence the second fallback.
    if (size <= 0)
        size = m_doc.defaultFont().pointSizeF();
    if (size <= 0)
        size = 12;
    // \fs counts half points: 10.5 points is \fs21.
    m_out += "\\fs" + QByteArray::number(std::lround(size * 2));
    if (f.fontWeight() >= QFont::DemiBold)
        m_out += "\\b";
    if (f.fontItalic())
        m_out += "\\i";
    if (f.fontUnderline())
        m_out += "\\ul";
    if (f.fontStrikeOut())
        m_out += "\\strike";
    if (f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush)
        m_out += "\\cf" + QByteArray::number(colorIndex(f.foreground().color()));
    if (f.hasProperty(QTextFormat::BackgroundBrush) && f.background().style() != Qt::NoBrush)
        m_out += "\\highlight" + QByteArray::number(colorIndex(f.background().color()));
    if (f.fontCapitalization() == QFont::AllUppercase)
        m_out += "\\caps";
    else if (f.fontCapitalization() == QFont::SmallCaps)
        m_out += "\\scaps";
    if (f.verticalAlignment() == QTextCharFormat::AlignSuperScript)
        m_out += "\\super";
    else if (f.verticalAlignment() == QTextCharFormat::AlignSubScript)
        m_out += "\\sub";
    m_superSubOpen = f.verticalAlignment() == QTextCharFormat::AlignSuperScript
        || f.verticalAlignment() == QTextCharFormat::AlignSubScript;
    // The space ends the last control word and is not part of the text; without it the run's first
    // letters could be read as part of that word.
    m_out += ' ';
}

// Appends to the buffer it is given, so font names, field data and file names get the same
// escaping as the text.
void Writer::writeText(QStringView text, QByteArray &out)
{
    static const char hex[] = "0123456789abcdef";
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        if (c == u'\\' || c == u'{' || c == u'}') {
            out += '\\';
            out += char(c);
        } else if (c == u'\t') {
            // The trailing space belongs to the control word, as it does for \line and \par below.
            out += "\\tab ";
        } else if (c == QChar::LineSeparator) {
            out += "\\line ";
        } else if (c == 0x00A0) {
            out += "\\~";
        } else if (c == QChar::ObjectReplacementCharacter) {
            // no visible text
        } else if (c == QChar::ParagraphSeparator) {
            out += "\\par ";
        } else if (c >= 0x20 && c < 0x80) {
            out += char(c);
        } else if (c < 0x20) {
            // other control characters have no place in a document
        } else {
            const QByteArray b = toCp1252(QStringView(&ch, 1));
            if (b.size() == 1 && b[0] != '?' && quint8(b[0]) >= 0x80) {
                out += "\\'";
                out += hex[quint8(b[0]) >> 4];
                out += hex[quint8(b[0]) & 15];
            } else {
                out += "\\u" + QByteArray::number(qint16(c)) + '?';
            }
        }
    }
}

// A picture without a file name is a bare \pict group. One with a file name is an INCLUDEPICTURE
// field, whose result holds the picture only when a setting is present.
void Writer::writeImage(const QTextImageFormat &f)
{
    const QString fileName = f.property(ImageFileName).toString();
    const int setting = f.property(ImageSetting).toInt();
    QByteArray data = f.property(ImageData).toByteArray();
    int kind = f.property(ImageKind).toInt();
    const int w = std::max(1, twips(f.width()));
    const int h = std::max(1, twips(f.height()));
    const QByteArray settingGroup
        = setting ? "{\\*\\qosetting" + QByteArray::number(setting) + '}' : QByteArray();

    const QImage image
        = m_doc.resource(QTextDocument::ImageResource, QUrl(f.name())).value<QImage>();
    const bool embed = fileName.isEmpty() || setting != 0;
    auto pict = [&]() {
        // Stored picture bytes of a known kind go out unchanged; without stored bytes the
        // document's image resource is encoded as PNG.
        if ((data.isEmpty() || kind == NoPicture) && !image.isNull()) {
            QBuffer buffer(&data);
            buffer.open(QIODevice::WriteOnly);
            image.save(&buffer, "PNG");
            kind = Png;
        }
        // Leaves before the group is opened, so no empty \pict is written.
        if (data.isEmpty())
            return;
        m_out += "{\\pict";
        m_out += settingGroup;
        m_out += kind == Jpeg ? "\\jpegblip" : kind == Dib ? "\\dibitmap0" : "\\pngblip";
        m_out += "\\picw" + QByteArray::number(image.width()) + "\\pich"
            + QByteArray::number(image.height()) + "\\picwgoal" + QByteArray::number(w)
            + "\\pichgoal" + QByteArray::number(h) + "\r\n";
        const QByteArray hexData = data.toHex();
        // Breaks the hex digits into lines of 64 bytes: 100 bytes give a line of 128 digits and
        // one of 72.
        for (qsizetype i = 0; i < hexData.size(); i += 128) {
            m_out += hexData.mid(i, 128);
            m_out += "\r\n";
        }
        m_out += '}';
    };
    if (fileName.isEmpty()) {
        pict();
        return;
    }
    m_out += "{\\field";
    m_out += settingGroup;
    m_out += "{\\*\\fldinst INCLUDEPICTURE \"";
    // Backslashes of a path have to be doubled, or a reader would take them for control words.
    writeText(fileName, m_out);
    m_out += '"';
    const QString switches = f.property(ImageSwitches).toString();
    if (!switches.isEmpty()) {
        m_out += ' ';
        writeText(switches, m_out);
    }
    // The result group is written even when it stays empty, and the two braces at the end close it
    // and the field.
    m_out += "}{\\fldrslt ";
    if (embed)
        pict();
    m_out += "}}";
}

} // namespace

// A negative start counts as 0, while a negative end is passed on because run() reads it as the
// end of the document.
QByteArray RtfWriter::write(const QTextDocument &document, int from, int to)
{
    Writer writer(document, std::max(0, from), to);
    return writer.run();
}
