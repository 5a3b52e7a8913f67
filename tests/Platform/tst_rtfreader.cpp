/*
 * Feeds short RTF documents, built inline, to the RTF reader and checks the text, formats, tables,
 * fields and pictures that come out. Input goes in by two routes:
 * RichTextDocument::LoadFromMemory, whose Text() ends lines with \r\n, and RtfReader::read with a
 * cursor on a bare QTextDocument, whose plain text ends them with \n. Several tests then pass the
 * document to RtfWriter::write and read the result a second time, so that reader and writer are
 * held to each other. Most tests are a pair, a slot that fills a table of rows and a slot that
 * runs once for each row. Each run builds its own document, so no order between tests matters.
 */
#include "Platform/RichTextDocument.h"
#include "Platform/RichTextFormat.h"
#include "Platform/RtfReader.h"
#include "Platform/RtfWriter.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

namespace {

// A refusal comes back as a marker text and not as an empty string. Without it a row that expects
// empty text, such as the editor's empty document, would pass on input the reader had refused.
QString plainOf(const QByteArray &rtf)
{
    RichTextDocument doc;
    if (!doc.LoadFromMemory(rtf, RichTextDocument::FormatRtf))
        return QStringLiteral("<not rtf>");
    return doc.Text();
}

// The character format at the first occurrence of `text`.
QTextCharFormat formatAt(const QTextDocument *doc, const QString &text)
{
    // The search ignores case and starts at the beginning of the document, so a probe text must
    // not occur earlier in another run.
    const QTextCursor found = doc->find(text);
    // An empty format reads as the defaults (not bold, normal capitals, normal alignment). A test
    // that expects defaults therefore has to check the text or the font family before it relies on
    // this result.
    if (found.isNull())
        return {};
    // The cursor's constructor wants a non-const document; here the cursor is just moved and read,
    // so the document stays unchanged.
    QTextCursor c(const_cast<QTextDocument *>(doc));
    // charFormat() gives the format of the character before the cursor. For "st" in "1st" the
    // match starts at 1, so position 2 yields the format of "s"; position 1 would yield that of
    // "1".
    c.setPosition(found.selectionStart() + 1);
    return c.charFormat();
}

// Returns a whole PNG file as hex digits, the form in which \pict holds its data, so that a test
// can splice it between a control word and the closing brace.
QByteArray pngHex(int w, int h, QColor color)
{
    QImage image(w, h, QImage::Format_RGB32);
    // A new QImage has undefined pixels, so it must be filled before it is saved.
    image.fill(color);
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return data.toHex();
}

// Returns header and pixels as hex digits. A DIB inside RTF has no bitmap file header before it,
// so the data begins directly with the 40-byte info header.
QByteArray dibHex(int w, int h)
{
    // 24-bit bottom-up DIB, rows padded to 4 bytes, all blue.
    QByteArray dib;
    // Both helpers write the lowest byte first, as the format demands on every machine: 40 becomes
    // 28 00 00 00.
    auto u32 = [&](quint32 v) {
        for (int i = 0; i < 4; ++i)
            dib.append(char((v >> (8 * i)) & 0xFF));
    };
    auto u16 = [&](quint16 v) {
        dib.append(char(v & 0xFF));
        dib.append(char(v >> 8));
    };
    // Rounds a row up to a multiple of four bytes: three pixels need 9 bytes, and (9 + 3) & ~3
    // gives 12; two pixels need 6 and get 8.
    const int stride = ((w * 3) + 3) & ~3;
    // The fields must stand in this order and at these widths: nine of four bytes and two of two
    // bytes make the 40 that the first one announces.
    u32(40);
    u32(quint32(w));
    // A positive height means that the bottom row comes first. All rows are equal here, so the
    // order does not show in the picture.
    u32(quint32(h));
    u16(1);
    u16(24);
    u32(0);
    // Size of the padded pixel data: for 3 by 2 pixels 12 * 2 = 24 bytes, which makes the whole
    // DIB 64 bytes long.
    u32(quint32(stride * h));
    u32(2835);
    u32(2835);
    u32(0);
    u32(0);
    for (int y = 0; y < h; ++y) {
        QByteArray row(stride, '\0');
        // A pixel is stored blue, green, red, so setting the first of its three bytes gives pure
        // blue. With three pixels that sets bytes 0, 3 and 6, and bytes 9 to 11 stay zero as
        // padding.
        for (int x = 0; x < w; ++x)
            row[x * 3] = char(0xFF);
        dib.append(row);
    }
    return dib.toHex();
}

} // namespace

// Qt Test finds the tests through the meta-object: it calls the private slots in the order of
// their declaration, and one whose name ends in _data supplies the rows of the slot named before
// that ending. A failed check returns from the current run alone, so the other rows still run.
class TestRtfReader : public QObject
{
    Q_OBJECT

private slots:
    void plainText_data()
    {
        // The column names and types here must agree with the QFETCH lines of plainText(), as they
        // are matched at run time and not by the compiler.
        QTest::addColumn<QByteArray>("rtf");
        QTest::addColumn<QString>("expected");
        QTest::newRow("simple") << QByteArray("{\\rtf1\\ansi Ciao mondo\\par }")
                                << u"Ciao mondo"_qs;
        // \par ends a paragraph, so the last one adds no line break at the end: two of them give a
        // single \r\n. The row without a final \par must come out the same.
        QTest::newRow("two paragraphs")
            << QByteArray("{\\rtf1 uno\\par due\\par }") << u"uno\r\ndue"_qs;
        QTest::newRow("empty paragraph between")
            << QByteArray("{\\rtf1 uno\\par\\par due\\par }") << u"uno\r\n\r\ndue"_qs;
        QTest::newRow("no final par") << QByteArray("{\\rtf1 uno\\par due}") << u"uno\r\ndue"_qs;
        // The blank after \fs20 ends the control word and is not text, so this document holds one
        // empty paragraph and nothing else.
        QTest::newRow("editor's empty document") << QByteArray(
            "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\pard\\plain\\f0\\fs20 \\par }")
                                                 << QString();
        QTest::newRow("escapes") << QByteArray("{\\rtf1 a\\\\b\\{c\\}d}") << u"a\\b{c}d"_qs;
        // Bytes 80 and 96 are the euro sign and the en dash in code page 1252 but control
        // characters in Latin-1, so this row tells the two apart.
        QTest::newRow("hex cp1252")
            << QByteArray("{\\rtf1\\ansi\\ansicpg1252 perch\\'e9 \\'80\\'96}") << u"perché €–"_qs;
        QTest::newRow("unicode with fallback")
            << QByteArray("{\\rtf1\\uc1 \\u8364?\\u-3913?}") << QString::fromUtf16(u"€\uF0B7");
        QTest::newRow("unicode uc2 fallback hex")
            << QByteArray("{\\rtf1\\uc2 a\\u948\\'64\\'64b}") << u"aδb"_qs;
        QTest::newRow("unicode uc0") << QByteArray("{\\rtf1\\uc0 \\u945\\u946}") << u"αβ"_qs;
        // The halves are D83D (-10179 + 65536) and DE00 (-8704 + 65536). The fallback between them
        // has to be dropped without breaking the pair, or the character falls apart.
        QTest::newRow("surrogate pair") << QByteArray("{\\rtf1\\uc1 \\u-10179?\\u-8704?}")
                                        << QString::fromUtf8("\xF0\x9F\x98\x80");
        QTest::newRow("nested groups restore")
            << QByteArray("{\\rtf1 a{\\b b{\\i c}d}e}") << u"abcde"_qs;
        // \* marks a destination that a reader may pass over when it does not know it. The skip
        // has to follow nested braces: stopping at the first closing one would leave "y" in the
        // text.
        QTest::newRow("unknown destination skipped")
            << QByteArray("{\\rtf1{\\*\\generator Foo 1.0;}{\\*\\unknown {x}y}testo}")
            << u"testo"_qs;
        // These destinations carry no \*, so the reader must know them by name to keep their words
        // out of the text.
        QTest::newRow("skipped known destinations") << QByteArray(
            "{\\rtf1{\\stylesheet{\\s0 Normal;}}{\\info{\\title T}}{\\header H}testo}")
                                                    << u"testo"_qs;
        // An unknown word is dropped together with its number, a minus sign included, and the one
        // blank that ends it; the text around it stays.
        QTest::newRow("unknown control word")
            << QByteArray("{\\rtf1\\foo12\\bar a\\baz-3 b}") << u"ab"_qs;
        QTest::newRow("special characters")
            << QByteArray("{\\rtf1 \\lquote a\\rquote \\ldblquote b\\rdblquote "
                          "\\emdash\\endash\\bullet\\~x}")
            << QString::fromUtf16(u"\u2018a\u2019\u201Cb\u201D\u2014\u2013\u2022\u00A0x");
        QTest::newRow("tab and line") << QByteArray("{\\rtf1 a\\tab b\\line c}") << u"a\tb\r\nc"_qs;
        QTest::newRow("raw newlines ignored") << QByteArray("{\\rtf1 ab\r\ncd\n}") << u"abcd"_qs;
        // A backslash directly before a line end counts as \par, while a bare line end, as in the
        // row above, is nothing.
        QTest::newRow("escaped newline is par")
            << QByteArray("{\\rtf1 ab\\\ncd}") << u"ab\r\ncd"_qs;
        QTest::newRow("text after document group ignored")
            << QByteArray("{\\rtf1 a}garbage") << u"a"_qs;
        // Input that ends inside open groups is still a document: the text read so far is kept.
        QTest::newRow("truncated") << QByteArray("{\\rtf1 {\\b grassetto") << u"grassetto"_qs;
        // The brace that closes the outer group ends the document, so further braces and text
        // after it are ignored.
        QTest::newRow("unbalanced closing") << QByteArray("{\\rtf1 a}}}b") << u"a"_qs;
        // The instruction of a field stays out of the plain text; its result takes its place.
        QTest::newRow("field visible text")
            << QByteArray("{\\rtf1 x {\\field{\\*\\fldinst QFIELD CLZ__01__}{\\fldrslt __01__}} y}")
            << u"x __01__ y"_qs;
        QTest::newRow("foreign field keeps result")
            << QByteArray("{\\rtf1 {\\field{\\*\\fldinst HYPERLINK \"http://a\"}{\\fldrslt link}}}")
            << u"link"_qs;
        QTest::newRow("object keeps result")
            << QByteArray("{\\rtf1 {\\object\\objemb{\\*\\objdata 0102}{\\result vista}}}")
            << u"vista"_qs;
        // The number after \bin counts raw bytes that are not parsed. Here they are "{}}", and
        // reading them as braces would close the document before "b".
        QTest::newRow("bin skipped") << QByteArray("{\\rtf1 a\\bin3 {}}b}") << u"ab"_qs;
        QTest::newRow("leading blanks") << QByteArray("  \r\n{\\rtf1 a}") << u"a"_qs;
        // A writer puts the nested cell in twice, the second time inside \nonesttables for readers
        // without nested tables. Taking both would show "A" twice.
        QTest::newRow("nested table fallback skipped") << QByteArray(
            "{\\rtf1\\trowd\\cellx5000\\pard\\intbl\\itap2 A\\nestcell{\\*\\nesttableprops"
            "\\trowd\\cellx2000\\nestrow}{\\nonesttables A\\par}\\pard\\intbl\\itap1 "
            "B\\cell\\row\\pard\\itap0 C\\par}") << u"A\r\nB\r\nC"_qs;
        // The reader numbers the marks itself and leaves the note texts out. The \chftn inside a
        // note must not advance the count, or the second mark would read 3.
        QTest::newRow("footnote marks numbered")
            << QByteArray("{\\rtf1 a{\\super\\chftn}{\\footnote{\\super\\chftn} nota}"
                          " b{\\super\\chftn}{\\footnote{\\super\\chftn} altra}.}")
            << u"a1 b2."_qs;
        QTest::newRow("column and line breaks")
            << QByteArray("{\\rtf1 a\\column b\\lbr1 c}") << u"a\r\nb\r\nc"_qs;
        // The byte stands in the file as it is, without a hex escape, and is decoded just as an
        // escaped one would be.
        QTest::newRow("raw high byte is cp1252") << QByteArray("{\\rtf1 caf\xe9}") << u"café"_qs;
        // Mail programs that wrap HTML in RTF leave thousands of groups open.
        QTest::newRow("text three thousand groups deep") << "{\\rtf1 a"
                + QByteArray("{\\lang1033 ").repeated(3000) + "b" + QByteArray(3000, '}')
                + "c}" << u"abc"_qs;
    }
    void plainText()
    {
        QFETCH(QByteArray, rtf);
        QFETCH(QString, expected);
        QCOMPARE(plainOf(rtf), expected);
    }

    // Bytes in the code page of their font or document, and the faces whose codes are symbols.
    void codePages_data()
    {
        QTest::addColumn<QByteArray>("rtf");
        QTest::addColumn<QString>("expected");
        QTest::newRow("Cyrillic document")
            << QByteArray("{\\rtf1\\ansi\\ansicpg1251 \\'cf\\'f0\\'e8\\'e2\\'e5\\'f2 \xe4\xe0}")
            << u"Привет да"_qs;
        // The same two bytes occur under both fonts: E8 is è in 1252 and č in 1250, B9 is ¹ and ą.
        // The last one shows that the document's page is back in force once the group closes.
        QTest::newRow("1250 font in a 1252 document")
            << QByteArray("{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset238 "
                          "Arial CE;}}\\f0 \\'e8 {\\f1 \\'e8\\'b9}\\'b9}")
            << u"è čą¹"_qs;
        // \cpg on a font names the code page directly and takes precedence over that of the
        // document for text in this font.
        QTest::newRow("code page of a font")
            << QByteArray("{\\rtf1\\ansi{\\fonttbl{\\f0\\cpg1253 Greek;}}\\f0 \\'e1\\'e2}")
            << u"αβ"_qs;
        // Byte E0 is U+0430 in code page 1251, a Cyrillic letter that looks just like the Latin
        // "a"; retyping the expected text with a Latin letter would make this row fail.
        QTest::newRow("font without charset follows the document")
            << QByteArray("{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0 Times;}}\\'e0}")
            << u"а"_qs;
        // Pairs and single bytes mix. The trail byte 7B of the third pair is the code of an
        // opening brace, so it must be joined to its lead byte and not act as syntax, while B1
        // stands alone as a half-width katakana.
        QTest::newRow("Shift-JIS pairs")
            << QByteArray("{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset128 MS Mincho;}}\\f0 "
                          "\\'82\\'a0\\'93\\'fa\\'96\\'7b x\\'b1}")
            << u"あ日本 xｱ"_qs;
        // The lead byte is escaped but its trail, 41, is written as the plain letter "A". The pair
        // has to be joined across the two notations.
        QTest::newRow("Shift-JIS trail byte written raw")
            << QByteArray("{\\rtf1\\ansi\\ansicpg932 \\'83A}") << u"ア"_qs;
        QTest::newRow("GBK pairs")
            << QByteArray("{\\rtf1\\ansi\\ansicpg936 \\'d6\\'d0\\'ce\\'c4}") << u"中文"_qs;
        QTest::newRow("Big5 pair")
            << QByteArray("{\\rtf1\\ansi\\ansicpg950 \\'a4\\'a4}") << u"中"_qs;
        QTest::newRow("Korean pair")
            << QByteArray("{\\rtf1\\ansi\\ansicpg949 \\'c7\\'d1}") << u"한"_qs;
        // Under \mac byte 80 is Ä, where code page 1252 has the euro sign.
        QTest::newRow("Mac Roman") << QByteArray("{\\rtf1\\mac \\'80\\'8e\\'a5}") << u"Äé•"_qs;
        QTest::newRow("PC code page")
            << QByteArray("{\\rtf1\\pc \\'82\\'b0}") << QString::fromUtf16(u"é\u2591");
        QTest::newRow("unknown code page reads as 1252")
            << QByteArray("{\\rtf1\\ansi\\ansicpg4711 caf\\'e9}") << u"café"_qs;
        // A lead byte waits for its trail no further than the end of the group or the next control
        // word, and is then dropped. Joining it to the "b" after the group would give a wrong
        // character, since 82 62 is a valid pair.
        QTest::newRow("lead byte without its trail")
            << QByteArray("{\\rtf1\\ansicpg932 a{\\'82}b\\'82\\par c}") << u"ab\r\nc"_qs;
        QTest::newRow("unicode fallback in a double-byte page")
            << QByteArray("{\\rtf1\\ansicpg932\\uc2 \\u26085\\'93\\'fa!}") << u"日!"_qs;
        // Four units should be skipped but the group closes after one. The rest of the count
        // lapses with it, so "bc" is kept.
        QTest::newRow("fallback count ends with its group")
            << QByteArray("{\\rtf1\\uc4 {\\u945 a}bc}") << u"αbc"_qs;
        QTest::newRow("fallback count of an inner group")
            << QByteArray("{\\rtf1\\uc1 {\\uc2\\u945 ab}\\u946 cd}") << u"αβd"_qs;
        QTest::newRow("Symbol bullet")
            << QByteArray("{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset2 Symbol;}}{\\f1 \\'b7}x}")
            << u"•x"_qs;
        QTest::newRow("Greek in Symbol")
            << QByteArray("{\\rtf1{\\fonttbl{\\f1\\fnil Symbol;}}\\f1 abg p\\'b3 \\u-3867?}")
            << u"αβγ π≥ ∑"_qs;
        // Other symbol faces are not translated. The text holds the code as a 1252 character: FC
        // gives ü, and -3864 + 65536 = F0E8 gives E8, which is è.
        QTest::newRow("Wingdings keeps its codes for the drawing")
            << QByteArray("{\\rtf1{\\fonttbl{\\f1\\fcharset2 Wingdings;}}\\f1 J\\'fc\\u-3864?}")
            << u"Jüè"_qs;
        QTest::newRow("Macintosh Japanese font")
            << QByteArray("{\\rtf1\\mac{\\fonttbl{\\f1\\fcharset78 Hiragino;}}\\f1 \\'82\\'a0}")
            << u"あ"_qs;
        // The three bytes of the UTF-8 mark stand before the opening brace and must not make the
        // input count as something other than RTF.
        QTest::newRow("byte-order mark")
            << QByteArray("\xEF\xBB\xBF{\\rtf1\\ansi ciao}") << u"ciao"_qs;
    }
    void codePages()
    {
        QFETCH(QByteArray, rtf);
        QFETCH(QString, expected);
        QCOMPARE(plainOf(rtf), expected);
    }

    // Labels of list paragraphs: made from the list tables (\listtext, the label written for
    // readers without lists, gives way to them), or from the older \pn numbering.
    void listLabels_data()
    {
        QTest::addColumn<QByteArray>("rtf");
        QTest::addColumn<QString>("expected");
        // A bullet list in Symbol and a three-level outline (1. / a) / i.), both with \ls 1 and 2.
        const QByteArray tables
            = "{\\fonttbl{\\f0 Arial;}{\\f1 Symbol;}}"
              "{\\*\\listtable"
              "{\\list{\\listlevel\\levelnfc23{\\leveltext\\'01\\'b7;}\\f1}"
              "{\\listlevel\\levelnfc23\\levelfollow1{\\leveltext\\'01\\u8211 ?;}}"
              "\\listid10}"
              "{\\list{\\listlevel\\levelnfc0{\\leveltext\\'02\\'00.;}}"
              "{\\listlevel\\levelnfc4{\\leveltext\\'02\\'01);}}"
              "{\\listlevel\\levelnfc2\\levelstartat4\\levelfollow2"
              "{\\leveltext\\'04\\'00.\\'02.;}}\\listid20}}"
              "{\\*\\listoverridetable{\\listoverride\\listid10\\ls1}"
              "{\\listoverride\\listid20\\ls2}}";
        // Every body follows the same two lists: \ls1 refers to the bullets, \ls2 to the outline.
        // In a \leveltext the first escape is the length of the template, and a code below 9 after
        // it stands for the number of that level.
        auto doc = [&](const char *body) {
            return "{\\rtf1" + tables + body + "}";
        };
        // The first level is followed by a tab, which is the default, the second by a blank
        // because of \levelfollow1. The last \pard takes the paragraph out of the list, so "d" has
        // no label.
        QTest::newRow("bullets without written labels")
            << doc("\\pard\\ls1 a\\par b\\par\\ilvl1 c\\par\\pard d\\par")
            << u"•\ta\r\n•\tb\r\n– c\r\nd"_qs;
        // The third template joins the number of the first level with its own, which starts at 4
        // in small roman figures: "1." and "iv.", with nothing before the text because of
        // \levelfollow2. Going back to the first level gives 2 and restarts the second, so "f" is
        // a) again and not c).
        QTest::newRow("levels counted and restarted")
            << doc("\\pard\\ls2 a\\par\\ilvl1 b\\par c\\par\\ilvl2 d\\par\\ilvl0 e\\par\\ilvl1 "
                   "f\\par")
            << u"1.\ta\r\na)\tb\r\nb)\tc\r\n1.iv.d\r\n2.\te\r\na)\tf"_qs;
        // The written label comes before \ls2, so the reader cannot yet know whether it is needed
        // and has to hold it back. The labels 7 and 9 differ from the counted 1 and 2 to show
        // which ones win.
        QTest::newRow("written label before the list is known")
            << doc("\\pard{\\listtext\\pard 7.\\tab}\\ls2 a\\par{\\listtext\\pard 9.\\tab}b\\par")
            << u"1.\ta\r\n2.\tb"_qs;
        // No override has the number 9, so nothing can be counted and the written label is the one
        // to show.
        QTest::newRow("written label of an unknown list stays")
            << doc("\\pard\\ls9{\\listtext 3.\\tab}a\\par") << u"3.\ta"_qs;
        // The bullet list defines two levels, 0 and 1. Level 5 must neither borrow the label of
        // another level nor read past the end.
        QTest::newRow("level the list lacks has no label")
            << doc("\\pard\\ls1\\ilvl5 a\\par") << u"a"_qs;
        // The bullet's code belongs to the font that \pnf1 names: B7 in Symbol is the round
        // bullet.
        QTest::newRow("older bullet numbering")
            << doc("\\pard{\\*\\pn\\pnlvlblt\\pnf1{\\pntxtb \\'b7}}a\\par") << u"•\ta"_qs;
        // One \pn group serves the paragraphs after it until \pard: it starts at 3 in capital
        // roman figures, so the second paragraph is IV and the third has no label.
        QTest::newRow("older numbering continues over paragraphs")
            << doc("\\pard{\\*\\pn\\pnlvlbody\\pnucrm\\pnstart3{\\pntxta .}}a\\par b\\par\\pard c")
            << u"III.\ta\r\nIV.\tb\r\nc"_qs;
        QTest::newRow("written label of the older numbering without it stays")
            << doc("\\pard{\\pntext 1.\\tab}a\\par") << u"1.\ta"_qs;
        QTest::newRow("unclosed list table swallows nothing after the document")
            << QByteArray("{\\rtf1{\\*\\listtable{\\list{\\listlevel{\\leveltext\\'01") << u""_qs;
        // The template announces two characters but its group holds one. The label is made from
        // what is there, "1" without the dot.
        QTest::newRow("label template without its end") << QByteArray(
            "{\\rtf1{\\*\\listtable{\\list{\\listlevel\\levelnfc0{\\leveltext\\'02\\'00}}"
            "\\listid1}}{\\*\\listoverridetable{\\listoverride\\listid1\\ls1}}"
            "\\ls1 a}") << u"1\ta"_qs;
    }
    void listLabels()
    {
        QFETCH(QByteArray, rtf);
        QFETCH(QString, expected);
        QCOMPARE(plainOf(rtf), expected);
    }

    // The empty paragraph after a picture has the formatting in force there, not that of the
    // paragraph before the picture.
    void paragraphAfterPicture()
    {
        QTextDocument doc;
        QTextCursor cursor(&doc);
        // Gives four blocks: the title, the picture, an empty one and "x". The title sets
        // alignment, indent, spacing, size and weight, and \pard\plain before the picture must
        // clear them all.
        QVERIFY(RtfReader::read(
            "{\\rtf1\\pard\\qc\\li600\\sb200\\fs48\\b Titolo\\par\\pard\\plain{\\pict"
            "\\pngblip "
                + pngHex(2, 2, Qt::blue) + "}\\par\\par x}",
            cursor));
        QCOMPARE(doc.blockCount(), 4);
        const QTextBlock empty = doc.findBlockByNumber(2);
        QVERIFY(empty.text().isEmpty());
        // Both the picture's paragraph and the empty one are checked. A leak from the title would
        // show as centred text, a left margin of 40 (600 twips at 15 to the pixel), 24 points and
        // bold.
        for (const QTextBlock &b : {doc.findBlockByNumber(1), empty}) {
            QCOMPARE(b.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
            QCOMPARE(b.blockFormat().leftMargin(), 0.0);
            QCOMPARE(b.blockFormat().topMargin(), 0.0);
            // \plain goes back to the default size of RTF, 24 half-points.
            QCOMPARE(b.charFormat().fontPointSize(), 12.0);
            QCOMPARE(b.charFormat().fontWeight(), int(QFont::Normal));
        }
    }

    void hiddenAndCapitals()
    {
        QTextDocument doc;
        QTextCursor cursor(&doc);
        // Hidden text is left out whether a group or \v0 ends it, so "nascosto" and "c" are
        // missing. Capitals end in three ways here: with the group, with \caps0 and with \plain.
        QVERIFY(RtfReader::read("{\\rtf1 a{\\v nascosto}b\\v c\\v0 d {\\caps e}{\\scaps f}"
                                "{\\caps g\\caps0 h}\\caps\\plain i}",
                                cursor));
        // The letters stay lower case as they were typed; capitals are a property of the format
        // and do not change the text.
        QCOMPARE(doc.toPlainText(), u"abd efghi"_qs);
        QCOMPARE(formatAt(&doc, u"e"_qs).fontCapitalization(), QFont::AllUppercase);
        QCOMPARE(formatAt(&doc, u"f"_qs).fontCapitalization(), QFont::SmallCaps);
        QCOMPARE(formatAt(&doc, u"h"_qs).fontCapitalization(), QFont::MixedCase);
        QCOMPARE(formatAt(&doc, u"i"_qs).fontCapitalization(), QFont::MixedCase);
    }

    // Raised and lowered runs end with \\nosupersub, which every reader understands; capitals
    // survive the round trip.
    void writerRunsReadElsewhere()
    {
        QTextDocument doc;
        QTextCursor cursor(&doc);
        QVERIFY(RtfReader::read("{\\rtf1 1{\\super st} e H{\\sub 2}O {\\caps c}{\\scaps s}\\par }",
                                cursor));
        const QByteArray written = RtfWriter::write(doc);
        QVERIFY2(written.contains("st\\nosupersub\\plain"), written.constData());
        QVERIFY2(written.contains("2\\nosupersub\\plain"), written.constData());
        // One for the raised run and one for the lowered run; normal runs must not get the word.
        QCOMPARE(written.count("\\nosupersub"), 2);
        QTextDocument again;
        QTextCursor second(&again);
        QVERIFY(RtfReader::read(written, second));
        QCOMPARE(again.toPlainText(), u"1st e H2O cs"_qs);
        QCOMPARE(formatAt(&again, u"st"_qs).verticalAlignment(), QTextCharFormat::AlignSuperScript);
        // The probe starts with the blank, which is the first character after the raised run, so
        // this shows that the run ends exactly there.
        QCOMPARE(formatAt(&again, u" e"_qs).verticalAlignment(), QTextCharFormat::AlignNormal);
        QCOMPARE(formatAt(&again, u"c"_qs).fontCapitalization(), QFont::AllUppercase);
        // formatAt() would find the "s" of "1st" first, so the last character is reached from the
        // end of the document.
        QTextCursor last(&again);
        last.movePosition(QTextCursor::End);
        QCOMPARE(last.charFormat().fontCapitalization(), QFont::SmallCaps);
    }

    // A paragraph that ends raised is closed before its mark: a reader that takes the mark into
    // the run loses the run and the break.
    void writerClosesRaisedRunBeforeParagraphMark()
    {
        QTextDocument doc;
        QTextCursor cursor(&doc);
        QVERIFY(RtfReader::read("{\\rtf1 x{\\super y}\\par z\\par }", cursor));
        const QByteArray written = RtfWriter::write(doc);
        // The run ends directly before the mark, with nothing between the two, which differs from
        // a run that ends inside a line and is followed by \plain.
        QVERIFY2(written.contains("y\\nosupersub\\par"), written.constData());
        QTextDocument again;
        QTextCursor second(&again);
        QVERIFY(RtfReader::read(written, second));
        QCOMPARE(again.toPlainText(), u"xy\nz"_qs);
        QCOMPARE(formatAt(&again, u"y"_qs).verticalAlignment(), QTextCharFormat::AlignSuperScript);
        QCOMPARE(formatAt(&again, u"z"_qs).verticalAlignment(), QTextCharFormat::AlignNormal);
    }

    // A text that starts with a table gets no paragraph before it, in its plain text nor when
    // written again.
    void tableFirst()
    {
        // QTextDocument keeps an empty block ahead of a table at its very start. Neither the plain
        // text nor the writer may turn that block into a paragraph, or each round trip would add a
        // line.
        const QByteArray rtf(
            "{\\rtf1\\trowd\\cellx2000\\cellx4000\\pard\\intbl a\\cell b\\cell\\row"
            "\\pard c\\par }");
        QCOMPARE(plainOf(rtf), u"a\r\nb\r\nc"_qs);
        QTextDocument doc;
        QTextCursor cursor(&doc);
        QVERIFY(RtfReader::read(rtf, cursor));
        const QByteArray written = RtfWriter::write(doc);
        // Takes the first closing brace followed by a line end as the end of the header; adding 3
        // steps over "}\r\n" to the first character of the body.
        const qsizetype body = written.indexOf("}\r\n") + 3;
        QVERIFY2(written.mid(body).startsWith("\\trowd"), written.constData());
        QCOMPARE(plainOf(written), u"a\r\nb\r\nc"_qs);
    }

    // Switches of a linked picture's field may stand before or after the file name; they are
    // kept apart from it and written back as they were.
    void linkedPictureSwitches_data()
    {
        QTest::addColumn<QByteArray>("instruction");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("switches");
        // Backslashes are doubled twice, once for C++ and once for RTF: four in the source are two
        // in the file and one in the instruction.
        QTest::newRow("switches after")
            << QByteArray("INCLUDEPICTURE \"a b.png\" \\\\* MERGEFORMAT") << u"a b.png"_qs
            << u"\\* MERGEFORMAT"_qs;
        // The switches on both sides of the name are gathered in their order and joined by one
        // blank, whatever blanks stood between the parts.
        QTest::newRow("switches before")
            << QByteArray(" INCLUDEPICTURE  \\\\d \"x.png\" \\\\* MERGEFORMATINET ") << u"x.png"_qs
            << u"\\d \\* MERGEFORMATINET"_qs;
        // \c takes an argument, so PNG belongs to the switch and the next word is the file name.
        QTest::newRow("unquoted name")
            << QByteArray("INCLUDEPICTURE \\\\c PNG y.png") << u"y.png"_qs << u"\\c PNG"_qs;
        QTest::newRow("no switches")
            << QByteArray("INCLUDEPICTURE \"z.png\"") << u"z.png"_qs << QString();
    }
    void linkedPictureSwitches()
    {
        QFETCH(QByteArray, instruction);
        QFETCH(QString, file);
        QFETCH(QString, switches);
        // The result is empty, so there is no embedded copy to fall back on, and the picture is
        // reported as missing under its bare file name.
        const QByteArray rtf
            = "{\\rtf1 {\\field{\\*\\fldinst " + instruction + "}{\\fldrslt }}\\par }";
        QTextDocument doc;
        QTextCursor cursor(&doc);
        RtfReadResult result;
        QVERIFY(RtfReader::read(rtf, cursor, &result));
        QCOMPARE(result.missingImages, QStringList {file});
        const QByteArray written = RtfWriter::write(doc);
        QTextDocument again;
        QTextCursor second(&again);
        RtfReadResult secondResult;
        QVERIFY(RtfReader::read(written, second, &secondResult));
        QCOMPARE(secondResult.missingImages, QStringList {file});
        QTextCursor at(&again);
        // The picture is the first character, and position 1 lies directly after it, where
        // charFormat() gives its format.
        at.setPosition(1);
        QCOMPARE(at.charFormat().property(RichTextFormat::ImageSwitches).toString(), switches);
        // In the written instruction the switches follow the closing quote of the name, even those
        // that were read before it, and their backslashes are doubled again for RTF.
        if (!switches.isEmpty()) {
            QByteArray escaped = switches.toLatin1();
            escaped.replace("\\", "\\\\");
            QVERIFY2(written.contains("\" " + escaped + "}"), written.constData());
        }
    }

    // A shape shows its picture or its text box where it stands; its fallback only when neither
    // could be shown.
    void shapes_data()
    {
        QTest::addColumn<QByteArray>("rtf");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("images");
        const QByteArray png = pngHex(2, 2, Qt::blue);
        // The same picture is in the shape and in its fallback, which also holds a word. One
        // picture and no "riserva" show that the fallback was dropped as a whole.
        QTest::newRow("picture of a shape") << "{\\rtf1 a{\\shp{\\*\\shpinst\\shpleft0{\\sp{\\sn "
                                               "shapeType}{\\sv 75}}{\\sp{\\sn pib}"
                                               "{\\sv {\\pict\\pngblip "
                + png + "}}}}{\\shprslt{\\pict\\pngblip " + png + "}riserva}}b}"
                                            << u"a\uFFFCb"_qs << 1;
        // The words of the text box join the line at the place of the shape, while the property
        // value 0 next to it is not shown.
        QTest::newRow("text box") << QByteArray(
            "{\\rtf1 a{\\shp{\\*\\shpinst{\\sp{\\sn fFilled}{\\sv 0}}{\\shptxt "
            "casella}}{\\shprslt riserva}}b}")
                                  << u"acasellab"_qs << 0;
        QTest::newRow("shape without a picture uses its fallback")
            << "{\\rtf1 a{\\shp{\\*\\shpinst{\\sp{\\sn shapeType}{\\sv "
               "1}}}{\\shprslt{\\pict\\pngblip "
                + png + "}}}b}"
            << u"a\uFFFCb"_qs << 1;
        // A metafile picture cannot be shown, so although the shape does name a picture the
        // fallback has to step in.
        QTest::newRow("metafile shape uses its fallback")
            << "{\\rtf1 {\\shp{\\*\\shpinst{\\sp{\\sn pib}{\\sv {\\pict\\wmetafile8 0102}}}}"
               "{\\shprslt{\\pict\\pngblip "
                + png + "}}}b}"
            << u"\uFFFCb"_qs << 1;
        QTest::newRow("truncated shape")
            << QByteArray("{\\rtf1 a{\\shp{\\*\\shpinst{\\sp{\\sn pib}{\\sv ") << u"a"_qs << 0;
        // There is neither a picture, nor a text box, nor a fallback, so the shape leaves no trace
        // between "a" and "b".
        QTest::newRow("property values are not text")
            << QByteArray("{\\rtf1 a{\\shp{\\*\\shpinst{\\sp{\\sn wzName}{\\sv Nome}}}}b}")
            << u"ab"_qs << 0;
    }
    void shapes()
    {
        QFETCH(QByteArray, rtf);
        QFETCH(QString, text);
        QFETCH(int, images);
        QTextDocument doc;
        QTextCursor cursor(&doc);
        QVERIFY(RtfReader::read(rtf, cursor));
        QCOMPARE(doc.toPlainText(), text);
        int found = 0;
        // Neighbouring pictures with the same format share one fragment, so the length of the
        // fragment is added and not 1.
        for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
            for (auto it = b.begin(); !it.atEnd(); ++it)
                found += it.fragment().charFormat().isImageFormat() ? it.fragment().length() : 0;
        QCOMPARE(found, images);
    }

    void notRtf_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("plain") << QByteArray("Ciao a tutti");
        QTest::newRow("brace only") << QByteArray("{ciao}");
        // The signature must stand at the start, leading blanks and a byte-order mark aside;
        // finding it further on is not enough.
        QTest::newRow("rtf later") << QByteArray("x{\\rtf1 a}");
    }
    void notRtf()
    {
        QFETCH(QByteArray, text);
        RichTextDocument doc;
        // The document gets a text first, so that a refused load which had already cleared it
        // would be noticed.
        doc.SetText(u"prima"_qs);
        QVERIFY(!doc.LoadFromMemory(text, RichTextDocument::FormatRtf));
        QCOMPARE(doc.LastError(), int(RichTextDocument::ErrorNotRtf));
        QCOMPARE(doc.Text(), u"prima"_qs); // nothing changed
        // Replacing the selection with RTF has to refuse the same input as loading a whole
        // document does.
        QVERIFY(!doc.SetRTFSelText(QString::fromLatin1(text)));
        QCOMPARE(doc.LastError(), 20029);
    }

    void characterFormatting_data()
    {
        QTest::addColumn<QByteArray>("rtf");
        QTest::addColumn<QString>("probe");
        QTest::addColumn<QString>("family");
        QTest::addColumn<double>("points");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<bool>("italic");
        QTest::addColumn<bool>("underline");
        QTest::addColumn<bool>("strike");
        QTest::addColumn<QColor>("color");
        QTest::addColumn<QColor>("highlight");
        // \deff0 makes Arial the default font. The colour table opens with a bare semicolon, so
        // entry 0 is the automatic colour, 1 is red and 2 is blue. An invalid QColor in a row
        // means that the format must set no colour.
        const QByteArray head
            = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman "
              "Times New Roman;}}{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0"
              "\\blue255;}";
        // Without \fs the size is 24 half-points, which is 12 points; \fs36 in the next row gives
        // 18.
        QTest::newRow("default font and size")
            << head + "plain}" << u"plain"_qs << u"Arial"_qs << 12.0 << false << false << false
            << false << QColor() << QColor();
        QTest::newRow("font and size")
            << head + "\\f1\\fs36 grande}" << u"grande"_qs << u"Times New Roman"_qs << 18.0 << false
            << false << false << false << QColor() << QColor();
        QTest::newRow("bold italic") << head + "{\\b\\i bi}}" << u"bi"_qs << u"Arial"_qs << 12.0
                                     << true << true << false << false << QColor() << QColor();
        QTest::newRow("bold off") << head + "\\b {\\b0 no}}" << u"no"_qs << u"Arial"_qs << 12.0
                                  << false << false << false << false << QColor() << QColor();
        QTest::newRow("underline strike")
            << head + "\\ul\\strike us\\ulnone}" << u"us"_qs << u"Arial"_qs << 12.0 << false
            << false << true << true << QColor() << QColor();
        QTest::newRow("colour and highlight")
            << head + "\\cf1\\highlight2 rosso}" << u"rosso"_qs << u"Arial"_qs << 12.0 << false
            << false << false << false << QColor(255, 0, 0) << QColor(0, 0, 255);
        QTest::newRow("group restores")
            << head + "{\\b\\cf1 x}dopo}" << u"dopo"_qs << u"Arial"_qs << 12.0 << false << false
            << false << false << QColor() << QColor();
        // \plain returns to the font that \deff0 names and to 12 points, and does not merely
        // switch off bold and italic.
        QTest::newRow("plain resets")
            << head + "\\b\\i\\f1\\fs40 x\\plain reset}" << u"reset"_qs << u"Arial"_qs << 12.0
            << false << false << false << false << QColor() << QColor();
        // The table has no inner groups, so each name runs to its semicolon and the next \f starts
        // another entry.
        QTest::newRow("font table without groups")
            << QByteArray("{\\rtf1{\\fonttbl\\f0 Courier New;\\f1 Verdana;}\\f1 v}") << u"v"_qs
            << u"Verdana"_qs << 12.0 << false << false << false << false << QColor() << QColor();
        // The table holds entries 0 to 2. An index past them counts as no colour and must not read
        // beyond the table.
        QTest::newRow("colour index out of range")
            << head + "\\cf99 x}" << u"x"_qs << u"Arial"_qs << 12.0 << false << false << false
            << false << QColor() << QColor();
    }
    void characterFormatting()
    {
        QFETCH(QByteArray, rtf);
        QFETCH(QString, probe);
        QFETCH(QString, family);
        QFETCH(double, points);
        QFETCH(bool, bold);
        QFETCH(bool, italic);
        QFETCH(bool, underline);
        QFETCH(bool, strike);
        QFETCH(QColor, color);
        QFETCH(QColor, highlight);
        RichTextDocument doc;
        QVERIFY(doc.LoadFromMemory(rtf, RichTextDocument::FormatRtf));
        const QTextCharFormat f = formatAt(doc.document(), probe);
        // value(0) gives an empty string when the format has no family, so the comparison fails
        // cleanly instead of reading past the list.
        QCOMPARE(f.fontFamilies().toStringList().value(0), family);
        QCOMPARE(f.fontPointSize(), points);
        QCOMPARE(f.fontWeight() >= QFont::Bold, bold);
        QCOMPARE(f.fontItalic(), italic);
        QCOMPARE(f.fontUnderline(), underline);
        QCOMPARE(f.fontStrikeOut(), strike);
        // A format without this property still returns a default brush, whose colour is black.
        // Asking for the property first keeps "no colour" apart from black.
        QCOMPARE(f.hasProperty(QTextFormat::ForegroundBrush) ? f.foreground().color() : QColor(),
                 color);
        QCOMPARE(f.hasProperty(QTextFormat::BackgroundBrush) ? f.background().color() : QColor(),
                 highlight);
    }

    void paragraphFormatting()
    {
        RichTextDocument doc;
        QVERIFY(doc.LoadFromMemory("{\\rtf1\\pard\\qc\\li720\\ri360\\fi-180\\sb120\\sa240"
                                   "\\tqr\\tx2880\\tx4320 centrato\\par\\pard\\qj giustificato\\par"
                                   "\\pard\\qr\\sl360\\slmult1 destra\\par }",
                                   RichTextDocument::FormatRtf));
        QCOMPARE(doc.document()->blockCount(), 3);
        const QTextBlockFormat first = doc.document()->begin().blockFormat();
        QCOMPARE(first.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
        // Lengths are turned from twips into pixels at 15 to one: 720 gives 48, 360 gives 24, and
        // the first-line indent of -180 gives -12.
        QCOMPARE(first.leftMargin(), 48.0);
        QCOMPARE(first.rightMargin(), 24.0);
        QCOMPARE(first.textIndent(), -12.0);
        QCOMPARE(first.topMargin(), 8.0);
        QCOMPARE(first.bottomMargin(), 16.0);
        QCOMPARE(first.tabPositions().size(), 2);
        // \tqr applies to the next tab stop alone, so the one at 2880 twips (192 pixels) aligns
        // right and the one after it is an ordinary left tab.
        QCOMPARE(first.tabPositions().at(0).type, QTextOption::RightTab);
        QCOMPARE(first.tabPositions().at(0).position, 192.0);
        QCOMPARE(first.tabPositions().at(1).type, QTextOption::LeftTab);
        const QTextBlock second = doc.document()->begin().next();
        QCOMPARE(second.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignJustify);
        QCOMPARE(second.blockFormat().leftMargin(), 0.0); // \pard reset the indents
        const QTextBlockFormat third = second.next().blockFormat();
        QCOMPARE(third.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
        QCOMPARE(third.lineHeightType(), int(QTextBlockFormat::ProportionalHeight));
        // With \slmult1 the value is a multiple of a single line, which is 240: 360 / 240 = 1.5,
        // or 150 %.
        QCOMPARE(third.lineHeight(), 150.0);
    }

    void table()
    {
        RichTextDocument doc;
        // The \par inside the second row must start a new paragraph in the same cell and must not
        // end the cell or the table.
        QVERIFY(doc.LoadFromMemory("{\\rtf1 prima\\par"
                                   "\\trowd\\cellx2000\\cellx4000\\cellx6000"
                                   "\\pard\\intbl A1\\cell B1\\cell C1\\cell\\row"
                                   "\\trowd\\cellx2000\\cellx4000\\cellx6000"
                                   "\\pard\\intbl A2\\cell B2\\par seconda riga\\cell C2\\cell\\row"
                                   "\\pard dopo\\par }",
                                   RichTextDocument::FormatRtf));
        QTextTable *table = nullptr;
        // The cast gives null for a frame that is not a table, so the pointer is null after the
        // loop when none was found and the check below it stops the test.
        for (QTextFrame *f : doc.document()->rootFrame()->childFrames())
            if ((table = qobject_cast<QTextTable *>(f)))
                break;
        QVERIFY(table);
        QCOMPARE(table->rows(), 2);
        QCOMPARE(table->columns(), 3);
        // Selects from the first to the last position of the cell. selectedText() marks paragraph
        // ends with U+2029, shown here as "|" so that the expected text can be written plainly.
        auto cellText = [&](int r, int c) {
            QTextCursor cur = table->cellAt(r, c).firstCursorPosition();
            cur.setPosition(table->cellAt(r, c).lastCursorPosition().position(),
                            QTextCursor::KeepAnchor);
            return cur.selectedText().replace(QChar::ParagraphSeparator, u'|');
        };
        QCOMPARE(cellText(0, 0), u"A1"_qs);
        QCOMPARE(cellText(0, 2), u"C1"_qs);
        QCOMPARE(cellText(1, 1), u"B2|seconda riga"_qs);
        QCOMPARE(cellText(1, 2), u"C2"_qs);
        QVERIFY(doc.Text().startsWith(u"prima\r\n"_qs));
        // The last cell is followed by a single line break, with no empty paragraph between the
        // table and the text after it.
        QVERIFY(doc.Text().endsWith(u"C2\r\ndopo"_qs));
    }

    // Rows are added to a table in batches; whatever the count, the table keeps exactly the rows
    // it was given (up to the cap) and the text after it follows the last row.
    void tableRowCounts_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("expectedRows");
        QTest::newRow("one row") << 1 << 1;
        QTest::newRow("three rows, a batch left over") << 3 << 3;
        QTest::newRow("five rows") << 5 << 5;
        QTest::newRow("a power of two") << 16 << 16;
        // Five rows more than the table may have, so the reader has to go on without adding rows.
        QTest::newRow("beyond the cap") << 10005 << 10000;
    }
    void tableRowCounts()
    {
        QFETCH(int, rows);
        QFETCH(int, expectedRows);
        QByteArray rtf = "{\\rtf1 ";
        // Two tables with text between them show that the row count and the batches start afresh
        // for the second table.
        for (int pass = 0; pass < 2; ++pass) {
            for (int r = 0; r < rows; ++r) {
                rtf += "\\trowd\\cellx2000\\cellx4000\\pard\\intbl a" + QByteArray::number(r)
                    + "\\cell b" + QByteArray::number(r) + "\\cell\\row ";
            }
            rtf += "\\pard dopo" + QByteArray::number(pass) + "\\par ";
        }
        rtf += "}";
        RichTextDocument doc;
        QVERIFY(doc.LoadFromMemory(rtf, RichTextDocument::FormatRtf));
        QList<QTextTable *> tables;
        for (QTextFrame *f : doc.document()->rootFrame()->childFrames())
            if (auto *table = qobject_cast<QTextTable *>(f))
                tables.append(table);
        QCOMPARE(tables.size(), 2);
        for (QTextTable *table : tables) {
            QCOMPARE(table->rows(), expectedRows);
            // Beyond the cap the last row also holds the text of the surplus rows, so its contents
            // do not equal one row's text.
            if (rows > expectedRows)
                continue; // the rows past the cap went into the last row
            QCOMPARE(table->columns(), 2);
            // Rows are numbered from 0, so with five rows the last one must hold "a4". An unused
            // row left over from a batch would be empty here or spoil the count above.
            const QTextTableCell last = table->cellAt(expectedRows - 1, 0);
            QTextCursor cur = last.firstCursorPosition();
            cur.setPosition(last.lastCursorPosition().position(), QTextCursor::KeepAnchor);
            QCOMPARE(cur.selectedText(), u"a"_qs + QString::number(expectedRows - 1));
        }
        const QString text = doc.Text();
        // The first table's trailing text stands directly between the two tables, without an empty
        // line on either side.
        QVERIFY(text.contains(u"\r\ndopo0\r\na0\r\n"_qs));
        QVERIFY(text.endsWith(u"dopo1"_qs));
    }

    void fields()
    {
        RichTextDocument doc;
        QVERIFY(doc.LoadFromMemory(
            "{\\rtf1 Il {\\field{\\*\\fldinst QFIELD CLZ__01__}{\\fldrslt __01__}} e "
            "{\\field{\\*\\fldinst QFIELD QOE.DATE.}{\\fldrslt {\\b 01/01/2000}}} "
            "{\\field{\\*\\fldinst QFIELD WWW a\\\\b\\{c\\}}{\\fldrslt }}fine}",
            RichTextDocument::FormatRtf));
        QCOMPARE(doc.FieldCount(), 3);
        // Fields are numbered from 1 in the order of the text: asking after 0 gives the first, and
        // 0 as the answer means there are no more.
        QCOMPARE(doc.FieldNext(0), 1);
        QCOMPARE(doc.FieldNext(1), 2);
        QCOMPARE(doc.FieldNext(3), 0);
        QCOMPARE(doc.FieldData(1), u"CLZ__01__"_qs);
        QCOMPARE(doc.FieldData(2), u"QOE.DATE."_qs);
        // The data is the instruction without the leading QFIELD, with the escapes for backslash
        // and braces undone.
        QCOMPARE(doc.FieldData(3), u"WWW a\\b{c}"_qs);
        QVERIFY(doc.SetFieldCurrent(2));
        QCOMPARE(doc.FieldText(), u"01/01/2000"_qs);
        QVERIFY(doc.SetFieldCurrent(3));
        QCOMPARE(doc.FieldText(), QString()); // empty result still makes a field
        QCOMPARE(doc.Text(), u"Il __01__ e 01/01/2000 fine"_qs);
    }

    void pictures_data()
    {
        QTest::addColumn<QByteArray>("rtf");
        QTest::addColumn<int>("images");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QSize>("pixels");
        QTest::addColumn<int>("error");
        // An error of 0 in the last column means that no error may be raised. The goal size is the
        // pixel size at 15 twips to the pixel: 60 by 45 for 4 by 3.
        QTest::newRow("png") << "{\\rtf1 a{\\pict\\pngblip\\picw4\\pich3\\picwgoal60\\pichgoal45 "
                + pngHex(4, 3, Qt::red) + "}b}"
                             << 1 << QString() << QSize(4, 3) << 0;
        QImage jpg(5, 5, QImage::Format_RGB32);
        jpg.fill(Qt::green);
        QByteArray jpgData;
        QBuffer jb(&jpgData);
        jb.open(QIODevice::WriteOnly);
        // JPEG changes the colours slightly, which does not matter because the test compares the
        // size alone.
        jpg.save(&jb, "JPEG");
        QTest::newRow("jpeg") << "{\\rtf1{\\pict\\jpegblip " + jpgData.toHex() + "}}" << 1
                              << QString() << QSize(5, 5) << 0;
        QTest::newRow("dib") << "{\\rtf1{\\pict\\dibitmap0\\picw3\\pich2 " + dibHex(3, 2) + "}}"
                             << 1 << QString() << QSize(3, 2) << 0;
        QTest::newRow("metafile skipped") << QByteArray("{\\rtf1 a{\\pict\\wmetafile8 0102}b}") << 0
                                          << QString() << QSize() << 321;
        // Writers store a picture twice, the second copy being for older readers; counting both
        // would give two pictures.
        QTest::newRow("shppict kept, nonshppict skipped")
            << "{\\rtf1{\\*\\shppict{\\pict\\pngblip " + pngHex(2, 2, Qt::blue)
                + "}}{\\nonshppict{\\pict\\pngblip " + pngHex(2, 2, Qt::blue) + "}}}"
            << 1 << QString() << QSize(2, 2) << 0;
        QTest::newRow("bad data skipped") << QByteArray("{\\rtf1{\\pict\\pngblip 0102030405}}") << 0
                                          << QString() << QSize() << 321;
        // The picture is kept as a placeholder of 32 by 32 pixels with the name of its file, so
        // the link is not lost, and the error is raised as well.
        QTest::newRow("linked missing file")
            << QByteArray("{\\rtf1{\\field{\\*\\fldinst INCLUDEPICTURE \"C:\\\\x\\\\12.bmp\"}"
                          "{\\fldrslt }}}")
            << 1 << u"C:\\x\\12.bmp"_qs << QSize(32, 32) << 20077;
        // The embedded copy is shown in place of the file, so a missing file raises no error, and
        // the name is still kept.
        QTest::newRow("linked with embedded copy") << "{\\rtf1{\\field{\\*\\fldinst INCLUDEPICTURE "
                                                      "\"foto.png\"}{\\fldrslt {\\pict\\pngblip "
                + pngHex(6, 2, Qt::red) + "}}}}" << 1
                                                   << u"foto.png"_qs << QSize(6, 2) << 0;
    }
    void pictures()
    {
        QFETCH(QByteArray, rtf);
        QFETCH(int, images);
        QFETCH(QString, fileName);
        QFETCH(QSize, pixels);
        QFETCH(int, error);
        RichTextDocument doc;
        QList<int> errors;
        // Connected before the load, since the errors are raised while the document is being read.
        connect(&doc, &RichTextDocument::Error, this, [&](int number, const QString &, bool *s) {
            *s = true;
            errors << number;
        });
        QVERIFY(doc.LoadFromMemory(rtf, RichTextDocument::FormatRtf));
        QCOMPARE(doc.ImageCount(), images);
        // Compares the whole list, so an error raised twice for one picture fails as well.
        QCOMPARE(errors, error ? QList<int> {error} : QList<int> {});
        if (!images)
            return;
        QVERIFY(doc.SetImageCurrent(1));
        QCOMPARE(doc.ImageFileName(), fileName);
        QTextCursor c(doc.document());
        // The end of the match lies behind the placeholder character, where charFormat() gives the
        // format of the picture.
        c.setPosition(
            doc.document()->find(QString(QChar::ObjectReplacementCharacter)).selectionEnd());
        // The format holds a name, not the pixels; the image itself is a resource of the document
        // stored under that name.
        const QTextImageFormat f = c.charFormat().toImageFormat();
        const QImage image = doc.document()
                                 ->resource(QTextDocument::ImageResource, QUrl(f.name()))
                                 .value<QImage>();
        QCOMPARE(image.size(), pixels);
    }

    void pictureGoalSize()
    {
        RichTextDocument doc;
        QVERIFY(doc.LoadFromMemory("{\\rtf1{\\pict\\pngblip\\picwgoal1440\\pichgoal720"
                                   "\\picscalex50\\picscaley200 "
                                       + pngHex(4, 3, Qt::red) + "}}",
                                   RichTextDocument::FormatRtf));
        QTextCursor c(doc.document());
        c.setPosition(1);
        const QTextImageFormat f = c.charFormat().toImageFormat();
        // The shown size is goal times scale, whatever the pixel size: 1440 * 50 % = 720 twips,
        // which is 48 pixels, and 720 * 200 % = 1440 twips, which is 96.
        QCOMPARE(f.width(), 48.0); // 720 twips
        QCOMPARE(f.height(), 96.0); // 1440 twips
    }

    // Hostile input must end quickly and leave a usable document.
    void hostile_data()
    {
        QTest::addColumn<QByteArray>("rtf");
        // One call for each open group would exhaust the stack here, so depth must not turn into
        // recursion without a limit.
        QTest::newRow("10 MB of braces") << "{\\rtf1 " + QByteArray(10 * 1024 * 1024, '{');
        QTest::newRow("deep nesting then text")
            << "{\\rtf1 " + QByteArray(100000, '{') + "abc" + QByteArray(100000, '}') + " x}";
        // The announced length goes far past the end of the data. The reader has to stop at the
        // end without overflowing when it adds the length to its position.
        QTest::newRow("huge bin") << QByteArray("{\\rtf1 a\\bin2147483647 b}");
        QTest::newRow("huge bin in picture")
            << QByteArray("{\\rtf1{\\pict\\pngblip\\bin999999999 ab}}");
        QTest::newRow("huge picture size") << QByteArray(
            "{\\rtf1{\\pict\\pngblip\\picw2000000000\\pich2000000000\\picwgoal2147483647"
            "\\pichgoal-2147483648 89504e47}}");
        // These numbers do not fit 32 bits, or give sizes and character codes outside their range.
        QTest::newRow("huge numbers") << QByteArray("{\\rtf1\\fs99999999999999\\li-99999999999 a"
                                                    "\\uc999999 \\u999999 b\\cellx99999999}");
        QTest::newRow("many cells") << "{\\rtf1\\trowd " + QByteArray("\\cellx100").repeated(5000)
                + "\\intbl " + QByteArray("x\\cell ").repeated(5000) + "\\row}";
        // Twice the row cap used in tableRowCounts_data(), which also checks that the surplus rows
        // do not slow the reader down.
        QTest::newRow("many rows") << "{\\rtf1\\trowd\\cellx100 "
                + QByteArray("\\intbl x\\cell\\row ").repeated(20000) + "}";
        // This row and the two after it end in the middle of a token, where looking ahead for the
        // next character would read past the data.
        QTest::newRow("truncated hex escape") << QByteArray("{\\rtf1 a\\'");
        QTest::newRow("truncated control word") << QByteArray("{\\rtf1 a\\par");
        QTest::newRow("backslash at end") << QByteArray("{\\rtf1 a\\");
        QTest::newRow("unterminated field")
            << QByteArray("{\\rtf1 {\\field{\\*\\fldinst QFIELD abc");
        // The fields are nested in each other's results and not closed, so 3000 of them are still
        // open when the input ends.
        QTest::newRow("nested fields") << "{\\rtf1 "
                + QByteArray("{\\field{\\*\\fldinst QFIELD x}{\\fldrslt ").repeated(3000) + "y}";
        QTest::newRow("many colours")
            << "{\\rtf1{\\colortbl" + QByteArray("\\red1\\green2\\blue3;").repeated(100000) + "}a}";
        QTest::newRow("long control word") << "{\\rtf1 \\" + QByteArray(100000, 'a') + " b}";
    }
    void hostile()
    {
        QFETCH(QByteArray, rtf);
        QElapsedTimer timer;
        timer.start();
        RichTextDocument doc;
        // However damaged, each row starts as RTF does, so the load must succeed and not be
        // refused.
        QVERIFY(doc.LoadFromMemory(rtf, RichTextDocument::FormatRtf));
        // The limit of 20 seconds covers the load; writing comes after it and is checked just for
        // returning.
        QVERIFY2(timer.elapsed() < 20000, qPrintable(QString::number(timer.elapsed())));
        doc.RTFText(); // and the result can be written
    }

    void decodedPicturesBounded()
    {
        // A tiny PNG that claims a very large image is refused, not decoded.
        QImage big(8000, 8000, QImage::Format_Mono);
        // One value in every pixel makes the PNG compress to a small file, which the size check
        // below confirms before the test relies on it.
        big.fill(0);
        QByteArray data;
        QBuffer b(&data);
        b.open(QIODevice::WriteOnly);
        big.save(&b, "PNG");
        QVERIFY(data.size() < 100000);
        QByteArray rtf = "{\\rtf1 ";
        // At four bytes a pixel one such picture takes 8000 * 8000 * 4 = 256,000,000 bytes, so all
        // six would need more than 1.5 GB.
        for (int i = 0; i < 6; ++i)
            rtf += "{\\pict\\pngblip " + data.toHex() + "}";
        rtf += "}";
        RichTextDocument doc;
        // A picture that is refused is left out, and the document around it still loads.
        QVERIFY(doc.LoadFromMemory(rtf, RichTextDocument::FormatRtf));
        QVERIFY(doc.ImageCount() < 6); // 256 MB of pixels in all
    }
};

// Creates the application object before the tests run, as documents with fonts and images need
// one. The .moc file has to be included after the class because Q_OBJECT is used in a source file
// and not in a header.
QTEST_MAIN(TestRtfReader)
#include "tst_rtfreader.moc"
