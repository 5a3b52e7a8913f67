/*
 * Exercises RichTextDocument by loading RTF, plain text, stored blocks and word-processor files,
 * changing them, and comparing what comes back after saving. The usual path is text or bytes into
 * one document, out through a save, and into a second document that must match the first. Fields
 * and pictures are numbered from 1 and edited through a current one, so a test selects before it
 * reads or sets. File loads take a position by reference: success moves it past what was read,
 * failure leaves it alone. Failed loads are also checked for their error number and for leaving
 * the earlier text in place.
 */
#include "Platform/RichTextDocument.h"
#include "Platform/RichTextFormat.h"
#include "support/ScriptedMessageService.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QtEndian>

namespace {

const QByteArray Sample
    = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0 Arial;}{\\f1 Times New Roman;}}"
      "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green128\\blue0;}"
      "\\pard\\qc\\li360 {\\b Titolo} in {\\i corsivo}, {\\ul sottolineato}, {\\strike barrato}"
      "\\par\\pard\\qr\\tqr\\tx4000 {\\f1\\fs32\\cf1 rosso}\\tab {\\highlight2 evidenziato}\\line "
      "a capo"
      "\\par\\pard Accentate: \\'e0\\'e8\\'ec \\u8364? \\u945? {\\field{\\*\\fldinst QFIELD "
      "CLZ__01__}"
      "{\\fldrslt __01__}} e {\\field{\\*\\fldinst QFIELD CST.Nome. \\\\x\\{\\}}{\\fldrslt {\\b "
      "Mario}}}"
      "\\par\\trowd\\cellx2000\\cellx4000\\pard\\intbl A\\cell B\\cell\\row"
      "\\trowd\\cellx2000\\cellx4000\\pard\\intbl C\\cell D\\cell\\row\\pard fine\\par }";

// Encodes a one-colour picture in memory; callers turn the bytes into hex for a \pict group.
QByteArray pngData(int w, int h, QColor color)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(color);
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return data;
}

// Text, formatting and fields of every block, to compare two documents.
QStringList describe(const RichTextDocument &doc)
{
    QStringList out;
    // Walks the blocks in document order, table cells included, giving one string per block, so a
    // failed comparison points at the paragraph that differs.
    for (QTextBlock b = doc.document()->begin(); b.isValid(); b = b.next()) {
        const QTextBlockFormat bf = b.blockFormat();
        QString line = QStringLiteral("[%1 li%2 tabs%3 table%4]")
                           .arg(int(bf.alignment() & Qt::AlignHorizontal_Mask))
                           .arg(bf.leftMargin())
                           .arg(bf.tabPositions().size())
                           .arg(QTextCursor(b).currentTable() ? 1 : 0);
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            const QTextCharFormat cf = f.charFormat();
            // A fragment is a run of one character format, so text that is split differently also
            // shows as a difference. The colour is listed only when set: explicit black gives
            // #000000, no colour gives an empty string.
            line += QStringLiteral("<%1|%2|%3%4%5%6|%7|%8|%9>")
                        .arg(f.text(), cf.fontFamilies().toStringList().value(0))
                        .arg(cf.fontWeight() >= QFont::Bold ? u'b' : u'-')
                        .arg(cf.fontItalic() ? u'i' : u'-')
                        .arg(cf.fontUnderline() ? u'u' : u'-')
                        .arg(cf.fontStrikeOut() ? u's' : u'-')
                        .arg(cf.fontPointSize())
                        .arg(cf.hasProperty(QTextFormat::ForegroundBrush)
                                 ? cf.foreground().color().name()
                                 : QString())
                        .arg(cf.property(RichTextFormat::FieldData).toString());
        }
        out << line;
    }
    return out;
}

// Lowest byte first on any host: 7 becomes 07 00 and -1 becomes FF FF.
QByteArray le16(qint16 v)
{
    QByteArray b(2, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

// As le16 with four bytes: 0x123456 becomes 56 34 12 00.
QByteArray le32(qint32 v)
{
    QByteArray b(4, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

} // namespace

class TestRichTextDocument : public QObject
{
    Q_OBJECT

private:
    // One folder for the whole class. Most tests use their own file names; lettera.doc is written
    // by two of them, each starting the file afresh.
    QTemporaryDir m_dir;
    QString path(const QString &name) const { return m_dir.filePath(name); }

private slots:
    // Loads, saves, loads again and compares. The first save may word the RTF differently from the
    // sample, so the bytes are compared only between the first and second save.
    void roundTrip()
    {
        RichTextDocument first;
        QVERIFY(first.LoadFromMemory(Sample, RichTextDocument::FormatRtf));
        const QByteArray written = first.SaveToMemory(RichTextDocument::FormatRtf);
        QVERIFY(written.endsWith("\\par }"));
        // Saved RTF must be pure ASCII, with à or € written as escapes. The cast matters where
        // char is signed: 0xE0 would be negative there and pass the test.
        for (const char c : written)
            QVERIFY(quint8(c) < 0x80);
        RichTextDocument second;
        QVERIFY(second.LoadFromMemory(written, RichTextDocument::FormatRtf));
        QCOMPARE(describe(second), describe(first));
        QCOMPARE(second.Text(), first.Text());
        QCOMPARE(second.FieldCount(), 2);
        // The escapes in the sample's instruction are gone: \\x\{\} in RTF is \x{} as data.
        QCOMPARE(second.FieldData(2), u"CST.Nome. \\x{}"_qs);
        // A second trip changes nothing any more.
        QCOMPARE(second.SaveToMemory(RichTextDocument::FormatRtf), written);
    }

    // One embedded and one linked picture, each given a setting, go through a save and a load and
    // must keep their file name and number.
    void roundTripImages()
    {
        const QString linked = path(u"foto.png"_qs);
        QImage(7, 3, QImage::Format_RGB32).save(linked);
        // The embedded picture is 4 by 2 pixels with a goal size of 300 by 150 twips, or 15 by 7.5
        // points. The linked one is a field with an empty result, so its picture can only come
        // from the file.
        const QByteArray rtf = "{\\rtf1 a{\\pict\\pngblip\\picwgoal300\\pichgoal150 "
            + pngData(4, 2, Qt::red).toHex() + "}b{\\field{\\*\\fldinst INCLUDEPICTURE \""
            + linked.toLatin1() + "\"}{\\fldrslt }}c\\par }";
        RichTextDocument doc;
        QVERIFY(doc.LoadFromMemory(rtf, RichTextDocument::FormatRtf));
        QCOMPARE(doc.ImageCount(), 2);
        QVERIFY(doc.SetImageCurrent(1));
        // The setting goes to the current picture, so each is selected first.
        QVERIFY(doc.SetImageSetting(5));
        QVERIFY(doc.SetImageCurrent(2));
        QCOMPARE(doc.ImageFileName(), linked);
        QVERIFY(doc.SetImageSetting(3));

        RichTextDocument back;
        const QByteArray written = doc.SaveToMemory(RichTextDocument::FormatRtf);
        QVERIFY(back.LoadFromMemory(written, RichTextDocument::FormatRtf));
        QCOMPARE(back.ImageCount(), 2);
        QVERIFY(back.SetImageCurrent(1));
        // An embedded picture has no file name; this is how the two kinds are told apart after
        // loading.
        QCOMPARE(back.ImageFileName(), QString());
        QCOMPARE(back.ImageSetting(), 5);
        QVERIFY(back.SetImageCurrent(2));
        QCOMPARE(back.ImageFileName(), linked);
        QCOMPARE(back.ImageSetting(), 3);
        // Pictures add nothing to the text, though they stand between the letters.
        QCOMPARE(back.Text(), u"abc"_qs);
        // The linked picture with a setting carries its data, so it shows without the file.
        QVERIFY(written.contains("INCLUDEPICTURE"));
        // One group for the embedded picture and one for the linked picture's own data.
        QCOMPARE(written.count("\\pict"), 2);
    }

    // The counterpart of the test above: without a setting only the field is written. The file
    // named here does not exist, and the load succeeds all the same.
    void linkedPictureWithoutSettingIsOnlyALink()
    {
        RichTextDocument doc;
        QVERIFY(doc.LoadFromMemory("{\\rtf1{\\field{\\*\\fldinst INCLUDEPICTURE \""
                                       + path(u"no.png"_qs).toLatin1() + "\"}{\\fldrslt }}}",
                                   RichTextDocument::FormatRtf));
        const QByteArray written = doc.SaveToMemory(RichTextDocument::FormatRtf);
        QVERIFY(written.contains("{\\field{\\*\\fldinst INCLUDEPICTURE \""));
        QVERIFY(written.contains("\"}{\\fldrslt }}"));
        QVERIFY(!written.contains("\\pict"));
    }

    void missingLinkedPictureRaisesErrorEvent()
    {
        // Created before the load so that the message shown during it is recorded.
        ScriptedMessages messages;
        RichTextDocument doc;
        // The path is escaped twice, for C++ and for RTF; the four backslashes stand for the
        // single one in the message text.
        QVERIFY(doc.LoadFromMemory("{\\rtf1{\\field{\\*\\fldinst INCLUDEPICTURE \"C:\\\\12.bmp\"}"
                                   "{\\fldrslt }}}",
                                   RichTextDocument::FormatRtf));
        // Nobody handled the event: the control shows the message itself.
        QCOMPARE(messages->shown.size(), 1);
        QCOMPARE(messages->shown[0].request.icon, MessageIcon::Warning);
        QVERIFY(messages->shown[0].request.text.contains(u"C:\\12.bmp"_qs));

        // Cleared so that the count after the second load covers that load alone.
        messages->clear();
        int number = 0;
        // The handler answers through the pointer, which works because sender and receiver share a
        // thread and the call is direct: suppress is set before the signal returns, and no message
        // is shown.
        connect(&doc, &RichTextDocument::Error, this, [&](int n, const QString &, bool *suppress) {
            number = n;
            *suppress = true;
        });
        QVERIFY(doc.LoadFromMemory("{\\rtf1{\\field{\\*\\fldinst INCLUDEPICTURE \"x.bmp\"}"
                                   "{\\fldrslt }}}",
                                   RichTextDocument::FormatRtf));
        QCOMPARE(number, 20077);
        QCOMPARE(messages->shown.size(), 0);
    }

    // Each of the three line endings starts a new paragraph, so three breaks give four blocks, and
    // Text joins them all with \r\n.
    void plainText()
    {
        RichTextDocument doc;
        doc.SetText(u"uno\r\ndue\ntre\rquattro"_qs);
        QCOMPARE(doc.document()->blockCount(), 4);
        QCOMPARE(doc.Text(), u"uno\r\ndue\r\ntre\r\nquattro"_qs);
        doc.SetText(QString());
        QCOMPARE(doc.Text(), QString());
        doc.SetText(u"riga\r\n"_qs);
        QCOMPARE(doc.Text(), u"riga\r\n"_qs); // an empty last paragraph is kept
    }

    void plainTextFormatInFiles()
    {
        RichTextDocument doc;
        // Accented e and the euro sign show the encoding: on disk they are the single bytes E9 and
        // 80 of Windows-1252. The line break stays \r\n and nothing is added at the end.
        doc.SetText(u"perché €\r\nseconda"_qs);
        QVERIFY(doc.Save(path(u"p.txt"_qs), 0, RichTextDocument::FormatPlainText));
        QFile f(path(u"p.txt"_qs));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("perch\xe9 \x80\r\nseconda"));
        RichTextDocument back;
        qint64 position = 0;
        QVERIFY(back.Load(path(u"p.txt"_qs), position, RichTextDocument::FormatPlainText));
        QCOMPARE(back.Text(), doc.Text());
        // The position ends at the file size in bytes, here 17.
        QCOMPARE(position, f.size());
    }

    // The closing \par ends the only paragraph and does not open a second one; otherwise the text
    // would be \r\n instead of empty.
    void emptyRtfHasNoText()
    {
        RichTextDocument doc;
        QVERIFY(doc.SetRTFText(u"{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\pard\\f0\\fs20\\par }"_qs));
        QCOMPARE(doc.Text(), QString());
        // and what we write for an empty document reads back empty too
        RichTextDocument empty;
        QVERIFY(doc.SetRTFText(empty.RTFText()));
        QCOMPARE(doc.Text(), QString());
        QCOMPARE(doc.document()->blockCount(), 1);
    }

    // Four documents go into one file and are read back by passing the same position from one load
    // to the next.
    void storedDocumentsInOneFile()
    {
        const QString file = path(u"test0001.qst"_qs);
        // The saves below append, so a file left from before would shift every document.
        QFile::remove(file);
        QStringList texts = {u"domanda"_qs, u"risposta uno"_qs, QString(), u"ultima"_qs};
        qint64 position = 0;
        for (int i = 0; i < texts.size(); ++i) {
            RichTextDocument doc;
            doc.SetText(texts[i]);
            // Only the second document has a colour. The same reader loads them all, so the third
            // must put the value back to -1 and not inherit it.
            doc.SetDocumentValue(RichTextDocument::BackColorValue, i == 1 ? 0x00FF8000 : -1);
            // Position -1 appends to the end of the file and creates it on the first pass.
            QVERIFY(doc.Save(file, -1, RichTextDocument::FormatStored));
        }
        RichTextDocument reader;
        for (int i = 0; i < texts.size(); ++i) {
            const qint64 before = position;
            QVERIFY2(reader.Load(file, position, RichTextDocument::FormatStored),
                     qPrintable(reader.LastErrorDescription()));
            // Even the document with empty text takes up bytes, so the position must grow each
            // time.
            QVERIFY(position > before);
            QCOMPARE(reader.Text(), texts[i]);
            QCOMPARE(reader.DocumentValue(7), i == 1 ? 0x00FF8000 : -1);
        }
        QCOMPARE(position, QFileInfo(file).size());
        // Past the last document there is none.
        QVERIFY(!reader.Load(file, position, RichTextDocument::FormatStored));
        QCOMPARE(reader.LastError(), 20033);
        // The failed load leaves the reader with the last document it had read.
        QCOMPARE(reader.Text(), u"ultima"_qs);
    }

    // Fixes the byte layout: magic, 16-bit count of values, then a 16-bit number and a 32-bit
    // value for each, then the 32-bit length and the RTF. The numbers are little-endian.
    void storedLayout()
    {
        RichTextDocument doc;
        doc.SetText(u"x"_qs);
        doc.SetDocumentValue(7, 0x123456);
        const QByteArray bytes = doc.SaveToMemory(RichTextDocument::FormatStored);
        const QByteArray rtf = doc.SaveToMemory(RichTextDocument::FormatRtf);
        QCOMPARE(bytes,
                 "QTB1" + le16(1) + le16(7) + le32(0x123456) + le32(qint32(rtf.size())) + rtf);
        qint64 position = 0;
        RichTextDocument back;
        QVERIFY(back.LoadStored(bytes, position));
        // Ten bytes are fixed (4 magic, 2 count, 4 length) and the one value adds 6.
        QCOMPARE(position, 10 + 6 + rtf.size());
    }

    // A block must start exactly at the given position: loading does not search ahead for the
    // magic. Four bytes in front make it fail at 0 and succeed at 4.
    void rawColourBeforeBlockFails()
    {
        const QString file = path(u"colour.qst"_qs);
        RichTextDocument doc;
        doc.SetText(u"testo"_qs);
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(le32(0x00C0FFEE) + doc.SaveToMemory(RichTextDocument::FormatStored));
        f.close();
        RichTextDocument reader;
        reader.SetText(u"prima"_qs);
        qint64 position = 0;
        QVERIFY(!reader.Load(file, position, RichTextDocument::FormatStored));
        QCOMPARE(reader.LastError(), 20033);
        QCOMPARE(position, 0);
        QCOMPARE(reader.Text(), u"prima"_qs);
        position = 4; // the caller read the colour and goes on after it
        QVERIFY(reader.Load(file, position, RichTextDocument::FormatStored));
        QCOMPARE(reader.Text(), u"testo"_qs);
    }

    // Each row spoils one part of a block, so each check in the reader is met by itself. The last
    // column of bytes is built with le16 and le32 in the order storedLayout fixes.
    void badStoredDocuments_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QByteArray();
        // Five bytes: the magic is whole but the count has only one of its two bytes.
        QTest::newRow("short header") << QByteArray("QTB1\x01");
        QTest::newRow("wrong magic") << "QTB2" + le16(0) + le32(0);
        QTest::newRow("negative count") << "QTB1" + le16(-1) + le32(0);
        // 3000 values would need 18000 bytes, and only 4 follow.
        QTest::newRow("count beyond data") << "QTB1" + le16(3000) + le32(0);
        QTest::newRow("negative length") << "QTB1" + le16(0) + le32(-5);
        // The length promises 1000 bytes and only 9 are there.
        QTest::newRow("length beyond data") << "QTB1" + le16(0) + le32(1000) + "{\\rtf1 a}";
        // Here the length is right, so the refusal has to come from the content.
        QTest::newRow("not rtf inside") << "QTB1" + le16(0) + le32(5) + "hello";
    }
    void badStoredDocuments()
    {
        QFETCH(QByteArray, bytes);
        const QString file = path(u"bad.spl"_qs);
        QFile f(file);
        // Truncated because all rows reuse the same file; a shorter row would otherwise keep the
        // tail of a longer one.
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        f.close();
        RichTextDocument doc;
        doc.SetText(u"intatto"_qs);
        qint64 position = 0;
        QVERIFY(!doc.Load(file, position, RichTextDocument::FormatStored));
        QCOMPARE(doc.LastError(), 20033);
        QCOMPARE(position, 0);
        QCOMPARE(doc.Text(), u"intatto"_qs);
        // The same bytes again without a file, since LoadStored must refuse them just as Load
        // does.
        QVERIFY(!doc.LoadStored(bytes, position));
        QCOMPARE(doc.LastError(), 20033);
    }

    void loadErrors()
    {
        RichTextDocument doc;
        qint64 position = 0;
        QVERIFY(!doc.Load(path(u"manca.qst"_qs), position, RichTextDocument::FormatStored));
        QCOMPARE(doc.LastError(), 53);
        QVERIFY(!doc.LastErrorDescription().isEmpty());
        // This file does not exist either, yet the error is about the format number, so an unknown
        // format is reported ahead of a missing file.
        QVERIFY(!doc.Load(path(u"manca.rtf"_qs), position, 4));
        QCOMPARE(doc.LastError(), int(RichTextDocument::ErrorBadFormatNumber));
        QFile f(path(u"testo.rtf"_qs));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Content that is not RTF gives 20029 when loaded as RTF, while inside a stored block it
        // gives 20033.
        f.write("non rtf");
        f.close();
        QVERIFY(!doc.Load(path(u"testo.rtf"_qs), position, RichTextDocument::FormatRtf));
        QCOMPARE(doc.LastError(), 20029);
    }

    void wordDocumentWithoutConverter()
    {
        // With no converter on the path the load fails and says why.
        const QByteArray oldPath = qgetenv("PATH");
        // The search path is cut down to the test folder, which holds no converter, even on a
        // machine that has one installed.
        qputenv("PATH", m_dir.path().toLocal8Bit());
        QFile f(path(u"lettera.doc"_qs));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("\xD0\xCF\x11\xE0 not really");
        f.close();
        RichTextDocument doc;
        doc.SetText(u"prima"_qs);
        qint64 position = 0;
        const bool loaded
            = doc.Load(path(u"lettera.doc"_qs), position, RichTextDocument::FormatWordDocument);
        // Restored before any check, because a failing QVERIFY returns at once and would leave the
        // short path to the tests that follow.
        qputenv("PATH", oldPath);
        QVERIFY(!loaded);
        QCOMPARE(doc.LastError(), int(RichTextDocument::ErrorConverter));
        QVERIFY(doc.LastErrorDescription().contains(u"convert"_qs));
        QCOMPARE(doc.Text(), u"prima"_qs);
    }

    // Runs only where soffice is found. It compares text alone, since a converter is free to write
    // formatting in its own way.
    void wordDocumentThroughConverter()
    {
        if (QStandardPaths::findExecutable(u"soffice"_qs).isEmpty())
            QSKIP("no word-processor converter installed");
        RichTextDocument doc;
        QVERIFY(doc.LoadFromMemory(Sample, RichTextDocument::FormatRtf));
        const QString file = path(u"lettera.doc"_qs);
        QVERIFY2(doc.Save(file, 0, RichTextDocument::FormatWordDocument),
                 qPrintable(doc.LastErrorDescription()));
        RichTextDocument back;
        qint64 position = 0;
        QVERIFY2(back.Load(file, position, RichTextDocument::FormatWordDocument),
                 qPrintable(back.LastErrorDescription()));
        QCOMPARE(position, QFileInfo(file).size());
        // The phrase runs across a bold and an italic run, so it also shows that no characters are
        // lost where they meet.
        QVERIFY(back.Text().contains(u"Titolo in corsivo"_qs));
        QVERIFY(back.Text().contains(u"Accentate: àèì €"_qs));
    }

    // Saving at a position writes from there and keeps the bytes before it.
    void saveAtPositionKeepsWhatCameBefore()
    {
        const QString file = path(u"pos.qst"_qs);
        RichTextDocument a;
        a.SetText(u"a"_qs);
        QVERIFY(a.Save(file, 0, RichTextDocument::FormatStored));
        const qint64 size = QFileInfo(file).size();
        RichTextDocument b;
        b.SetText(u"b"_qs);
        QVERIFY(b.Save(file, size, RichTextDocument::FormatStored));
        // If the second save appended, bytes would be left after "b" and the final position would
        // fall short of the file size.
        QVERIFY(b.Save(file, size, RichTextDocument::FormatStored)); // replaces, not appends
        RichTextDocument r;
        qint64 position = 0;
        QVERIFY(r.Load(file, position, RichTextDocument::FormatStored));
        QCOMPARE(r.Text(), u"a"_qs);
        QVERIFY(r.Load(file, position, RichTextDocument::FormatStored));
        QCOMPARE(r.Text(), u"b"_qs);
        QCOMPARE(position, QFileInfo(file).size());
        // A position past the end of the file is refused, so no gap can arise.
        QVERIFY(!r.Save(file, position + 10, RichTextDocument::FormatStored));
    }

    void appendLoad()
    {
        RichTextDocument doc;
        doc.SetText(u"uno"_qs);
        // With the third argument true, the loaded text starts a new paragraph after the present
        // one instead of replacing it, and its closing \par adds no empty one.
        QVERIFY(doc.LoadFromMemory("{\\rtf1 due\\par }", RichTextDocument::FormatRtf, true));
        QCOMPARE(doc.Text(), u"uno\r\ndue"_qs);
    }

    // Positions count characters from 0: in "Ciao bel mondo" the word "bel" starts at 5 and is 3
    // long.
    void selection()
    {
        RichTextDocument doc;
        doc.SetText(u"Ciao bel mondo"_qs);
        doc.SetSelStart(5);
        doc.SetSelLength(3);
        QCOMPARE(doc.SelStart(), 5);
        QCOMPARE(doc.SelLength(), 3);
        QCOMPARE(doc.SelText(), u"bel"_qs);
        doc.SetSelText(u"grande"_qs);
        QCOMPARE(doc.Text(), u"Ciao grande mondo"_qs);
        // The start was 5 and the new text has 6 characters, so the caret stands at 11.
        QCOMPARE(doc.SelStart(), 11); // caret after the new text
        QCOMPARE(doc.SelLength(), 0);
        // -1 means the end of the text, here 17.
        doc.SetSelStart(-1);
        QCOMPARE(doc.SelStart(), 17);
        doc.SetSelText(u"!"_qs);
        doc.SetSelStart(0);
        doc.SetSelLength(1000);
        // The length is cut to what there is: 17 characters plus the exclamation mark.
        QCOMPARE(doc.SelLength(), 18);
        // Finding selects the match and returns its start. A search from 13 starts past the only
        // match and gives -1, as does a different case.
        QCOMPARE(doc.Find(u"mondo"_qs), 12);
        QCOMPARE(doc.SelText(), u"mondo"_qs);
        QCOMPARE(doc.Find(u"mondo"_qs, 13), -1);
        QCOMPARE(doc.Find(u"Mondo"_qs), -1);
    }

    void rtfSelText()
    {
        RichTextDocument doc;
        doc.SetText(u"[] fine"_qs);
        doc.SetSelStart(1);
        QVERIFY(doc.SetRTFSelText(u"{\\rtf1 {\\b forte}\\par }"_qs));
        QCOMPARE(doc.Text(), u"[forte] fine"_qs); // the final paragraph mark opens nothing
        // Put in at 1 and five characters long, so the caret follows at 6, before the closing
        // bracket.
        QCOMPARE(doc.SelStart(), 6);
        doc.SetSelStart(1);
        doc.SetSelLength(5);
        // The selection comes out as a complete RTF document that another control can load.
        const QString rtf = doc.RTFSelText();
        QVERIFY(rtf.endsWith(u"\\par }"_qs));
        RichTextDocument other;
        QVERIFY(other.SetRTFText(rtf));
        QCOMPARE(other.Text(), u"forte"_qs);
        QTextCursor c(other.document());
        // charFormat tells about the character before the cursor, so position 2 asks about the
        // "o".
        c.setPosition(2);
        QVERIFY(c.charFormat().fontWeight() >= QFont::Bold);
    }

    void messageBuiltAtCaret()
    {
        // Pieces inserted at the start and at the end, like a message box builds its text.
        RichTextDocument doc;
        QVERIFY(doc.SetRTFSelText(u"{\\rtf1 centro\\par }"_qs));
        doc.SetSelStart(0);
        // Text that is not RTF is refused and nothing is inserted, so a caller can fall back on
        // SetSelText, as the next line does. The final text has "Prima" only once.
        QVERIFY(!doc.SetRTFSelText(u"Prima "_qs));
        doc.SetSelText(u"Prima "_qs);
        doc.SetSelStart(-1);
        doc.SetSelText(u" dopo"_qs);
        QCOMPARE(doc.Text(), u"Prima centro dopo"_qs);
    }

    void selectionAttributeAndFont()
    {
        RichTextDocument doc;
        doc.SetText(u"abc def"_qs);
        doc.SetSelStart(0);
        doc.SetSelLength(3);
        // Attribute and font touch the selected "abc" alone. Position 2 reads the "b" and position
        // 6 the "e", each being the character before the cursor.
        doc.SetSelAttribute(RichTextDocument::CharacterAttribute::Bold);
        doc.SetFontName(u"Courier New"_qs);
        QTextCursor c(doc.document());
        c.setPosition(2);
        QVERIFY(c.charFormat().fontWeight() >= QFont::Bold);
        QCOMPARE(c.charFormat().fontFamilies().toStringList().value(0), u"Courier New"_qs);
        c.setPosition(6);
        QVERIFY(c.charFormat().fontWeight() < QFont::Bold);
        QVERIFY(doc.RTFText().contains(u"Courier New"_qs));

        RichTextDocument empty;
        // With no text to format, the font must be remembered and given to the next text inserted.
        empty.SetFontName(u"Courier New"_qs);
        QCOMPARE(empty.FontName(), u"Courier New"_qs);
        empty.SetSelText(u"x"_qs);
        QVERIFY(empty.RTFText().contains(u"Courier New"_qs));
    }

    void fieldWalkAndText()
    {
        RichTextDocument doc;
        QVERIFY(doc.LoadFromMemory(Sample, RichTextDocument::FormatRtf));
        QList<int> walked;
        // Starting from 0 gives the first field, and a result that is not positive ends the walk.
        for (int n = doc.FieldNext(0); n > 0; n = doc.FieldNext(n))
            walked << n;
        QCOMPARE(walked, (QList<int> {1, 2}));
        QVERIFY(!doc.SetFieldCurrent(3));
        QVERIFY(doc.SetFieldCurrent(2));
        QCOMPARE(doc.FieldText(), u"Mario"_qs);
        QVERIFY(doc.SetFieldText(u"Giuseppe Verdi"_qs));
        QCOMPARE(doc.FieldText(), u"Giuseppe Verdi"_qs);
        QCOMPARE(doc.FieldData(2), u"CST.Nome. \\x{}"_qs);
        // The new text keeps the field's formatting.
        QTextCursor c = doc.document()->find(u"Verdi"_qs);
        QVERIFY(c.charFormat().fontWeight() >= QFont::Bold);
        // Emptied and filled again, the field stays a field.
        QVERIFY(doc.SetFieldCurrent(1));
        // An empty field has no characters to carry its data, yet it must still count, stay
        // current and accept text again.
        QVERIFY(doc.SetFieldText(QString()));
        QCOMPARE(doc.FieldCount(), 2);
        QCOMPARE(doc.FieldText(), QString());
        QVERIFY(doc.SetFieldText(u"risposta"_qs));
        QCOMPARE(doc.FieldText(), u"risposta"_qs);
        QCOMPARE(doc.FieldData(1), u"CLZ__01__"_qs);
        const int at = doc.document()->find(u"risposta"_qs).selectionStart();
        // Two characters into the answer is inside field 1; position 0 is in the title, outside
        // any field, and gives 0.
        QCOMPARE(doc.FieldAtPosition(at + 2), 1);
        QCOMPARE(doc.FieldAtPosition(0), 0);
        // and all of it survives a trip through RTF
        RichTextDocument back;
        QVERIFY(back.SetRTFText(doc.RTFText()));
        QVERIFY(back.SetFieldCurrent(2));
        QCOMPARE(back.FieldText(), u"Giuseppe Verdi"_qs);
        QVERIFY(back.SetFieldCurrent(1));
        QCOMPARE(back.FieldText(), u"risposta"_qs);
    }

    // A zero-width space an author wrote is text; the mark that keeps an emptied field is not.
    void zeroWidthSpaceIsText()
    {
        RichTextDocument doc;
        QVERIFY(doc.SetRTFText(u"{\\rtf1 a\\u8203?b {\\field{\\*\\fldinst QFIELD X}{\\fldrslt "
                               "c\\u8203?d}} {\\field{\\*\\fldinst QFIELD Y}{\\fldrslt }}e}"_qs));
        const QString zwsp(QChar(0x200B));
        // Both written zero-width spaces come back. The empty second field adds nothing, so "d e"
        // has just the space before it.
        QCOMPARE(doc.Text(), u"a"_qs + zwsp + u"b c"_qs + zwsp + u"d e"_qs);
        QVERIFY(doc.SetFieldCurrent(1));
        QCOMPARE(doc.FieldText(), u"c"_qs + zwsp + u"d"_qs);
        QVERIFY(doc.SetFieldText(QString()));
        QCOMPARE(doc.FieldText(), QString());
        doc.SetSelStart(0);
        // Three characters: the zero-width space counts as one like any other.
        doc.SetSelLength(3);
        QCOMPARE(doc.SelText(), u"a"_qs + zwsp + u"b"_qs);
        RichTextDocument back;
        QVERIFY(back.SetRTFText(doc.RTFText()));
        // Field 1 is now empty as well, which leaves the spaces on either side of it next to each
        // other.
        QCOMPARE(back.Text(), u"a"_qs + zwsp + u"b  e"_qs);
        QCOMPARE(back.FieldCount(), 2);
        QVERIFY(back.SetFieldCurrent(2));
        QVERIFY(back.SetFieldText(u"pieno"_qs));
        // The new text lands where the empty field stood, between the second space and the "e", so
        // its place survived the trip.
        QCOMPARE(back.Text(), u"a"_qs + zwsp + u"b  pienoe"_qs);
    }

    void gapPlaceholderReplacedInRtf()
    {
        // The print layout fills a gap in the RTF: it replaces the placeholder's first occurrence
        // together with the five characters before it.
        RichTextDocument doc;
        QVERIFY(doc.SetRTFText(u"{\\rtf1 Il {\\field{\\*\\fldinst QFIELD CLZ__01__}"
                               "{\\fldrslt {\\b __01__}}} fine\\par }"_qs));
        const QString rtf = doc.RTFText();
        const qsizetype p = rtf.indexOf(u"__01__"_qs);
        // At least five characters must precede the placeholder, since they are cut away with it.
        QVERIFY(p > 5);
        // For the checks below to hold, the first literal __01__ in the written RTF must be the
        // field's visible text, not its instruction, and the five characters before it must be
        // ones whose loss harms neither the field nor the bold. A change to how fields are written
        // can break this. The added space counts as text, hence two after "Il".
        const QString filled = rtf.left(p - 5) + u" ____"_qs + rtf.mid(p + 6);
        RichTextDocument printed;
        QVERIFY(printed.SetRTFText(filled));
        QCOMPARE(printed.Text(), u"Il  ____ fine"_qs);
        QCOMPARE(printed.FieldData(1), u"CLZ__01__"_qs);
        QTextCursor c = printed.document()->find(u"____"_qs);
        QVERIFY(c.charFormat().fontWeight() >= QFont::Bold);
    }

    // Both fields carry the same data with nothing between them. QTextDocument joins neighbouring
    // runs of equal format, so the fields need something more than their data to stay two, both on
    // loading and after a save.
    void adjacentFieldsStayApart()
    {
        RichTextDocument doc;
        QVERIFY(doc.SetRTFText(u"{\\rtf1{\\field{\\*\\fldinst QFIELD A}{\\fldrslt x}}"
                               "{\\field{\\*\\fldinst QFIELD A}{\\fldrslt y}}}"_qs));
        QCOMPARE(doc.FieldCount(), 2);
        RichTextDocument back;
        QVERIFY(back.SetRTFText(doc.RTFText()));
        QCOMPARE(back.FieldCount(), 2);
    }

    void imageWalkAndSettings()
    {
        QByteArray rtf = "{\\rtf1 ";
        for (int i = 0; i < 3; ++i)
            rtf += "{\\pict\\pngblip " + pngData(2 + i, 2, Qt::blue).toHex() + "} ";
        rtf += "}";
        RichTextDocument doc;
        QVERIFY(doc.LoadFromMemory(rtf, RichTextDocument::FormatRtf));
        QList<int> walked;
        // Selecting and changing a picture inside the walk must not disturb the numbering.
        for (int n = doc.ImageNext(0); n > 0; n = doc.ImageNext(n)) {
            walked << n;
            QVERIFY(doc.SetImageCurrent(n));
            QVERIFY(doc.SetImageSetting(n * 10));
        }
        QCOMPARE(walked, (QList<int> {1, 2, 3}));
        QVERIFY(doc.SetImageCurrent(2));
        // The second picture has its own 20, not the 30 set last.
        QCOMPARE(doc.ImageSetting(), 20);
        QVERIFY(!doc.SetImageCurrent(4));

        const QString file = path(u"nuova.png"_qs);
        QImage(9, 4, QImage::Format_RGB32).save(file);
        // Changes the file of the current picture, still the second after the refused
        // SetImageCurrent(4), and keeps its setting.
        QVERIFY(doc.SetImageFileName(file));
        QCOMPARE(doc.ImageFileName(), file);
        QCOMPARE(doc.ImageSetting(), 20);
        QVERIFY(!doc.SetImageFileName(path(u"manca.png"_qs)));
        QCOMPARE(doc.LastError(), 20077);
        // The call failed, yet the new name is kept, as with a link whose file is missing.
        QCOMPARE(doc.ImageFileName(), path(u"manca.png"_qs));
    }

    // Colour values hold red in the lowest byte: 0x00FF0000 is blue, and red 1, green 2, blue 3
    // make 0x030201. Negative values mean no colour and read back as -1.
    void backColorValues()
    {
        QCOMPARE(RichTextDocument::colorFromValue(0x00FF0000), QColor(0, 0, 255));
        QCOMPARE(RichTextDocument::valueFromColor(QColor(1, 2, 3)), 0x030201);
        QVERIFY(!RichTextDocument::colorFromValue(-1).isValid());
        RichTextDocument doc;
        QCOMPARE(doc.DocumentValue(7), -1);
        doc.SetBackColor(-5);
        QCOMPARE(doc.BackColor(), -1);
    }

    void layoutHeightAndDrawing()
    {
        RichTextDocument doc;
        QString text;
        for (int i = 0; i < 40; ++i)
            text += u"Riga di prova numero %1 con un po' di testo.\n"_qs.arg(i);
        doc.SetText(text);
        // Widths are in twips: at 2000, or 100 points, the lines wrap and the text grows taller
        // than at 20000.
        const int narrow = doc.LayoutHeight(2000);
        const int wide = doc.LayoutHeight(20000);
        QVERIFY(narrow > wide);
        QVERIFY(wide > 40 * 150); // forty lines of ten points at least

        // A page of 3000 twips takes whole lines; the pages together take the whole text.
        QImage page(600, 300, QImage::Format_RGB32);
        // Counts the twips already drawn. Each Draw starts there and returns the height it used,
        // which may be less than the page because a line is not cut in two.
        int offset = 0;
        int pages = 0;
        // The limit of 100 pages ends the loop even if Draw advanced by tiny steps.
        while (offset < wide && pages < 100) {
            // Wiped for every page, so the ink found at the end belongs to the last one.
            page.fill(Qt::white);
            QPainter painter(&page);
            painter.scale(0.1, 0.1); // painter units are twips
            const int drawn = doc.Draw(painter, QRectF(0, 0, 6000, 3000), offset);
            painter.end();
            QVERIFY(drawn > 0);
            QVERIFY(drawn <= 3000);
            offset += drawn;
            ++pages;
        }
        // The total is compared with the height measured at 20000 twips, though the pages are 6000
        // wide, so the lines have to fit unwrapped in both.
        QCOMPARE(offset, wide);
        QVERIFY(pages >= 2);
        // Something was drawn in black on the last page.
        bool ink = false;
        // Stops at the first dark pixel; any grey below 100 will do, as smoothed letters are
        // seldom pure black.
        for (int y = 0; y < page.height() && !ink; ++y)
            for (int x = 0; x < page.width() && !ink; ++x)
                ink = qGray(page.pixel(x, y)) < 100;
        QVERIFY(ink);
    }

    // Switching off is checked too, so the flag must be removed and not only added.
    void controlChars()
    {
        RichTextDocument doc;
        doc.SetShowControlChars(true);
        QVERIFY(doc.document()->defaultTextOption().flags() & QTextOption::ShowTabsAndSpaces);
        doc.SetShowControlChars(false);
        QVERIFY(!(doc.document()->defaultTextOption().flags() & QTextOption::ShowTabsAndSpaces));
    }

    void clearTemplateFromTheBuild()
    {
        // The build writes Reserved/clear.spl beside the programs.
        const QString file = QCoreApplication::applicationDirPath() + u"/Reserved/clear.spl"_qs;
        QVERIFY2(QFileInfo::exists(file), qPrintable(file));
        RichTextDocument doc;
        // Filled with a picture, two paragraphs and a colour first, so that loading the template
        // has something of each to clear.
        QVERIFY(doc.LoadFromMemory("{\\rtf1{\\pict\\pngblip " + pngData(2, 2, Qt::red).toHex()
                                       + "} testo\\par altro}",
                                   RichTextDocument::FormatRtf));
        doc.SetDocumentValue(7, 0xFF);
        qint64 position = 0;
        QVERIFY(doc.Load(file, position, RichTextDocument::FormatStored));
        QCOMPARE(position, QFileInfo(file).size());
        QCOMPARE(doc.Text(), QString());
        QCOMPARE(doc.ImageCount(), 0);
        QCOMPARE(doc.FieldCount(), 0);
        QVERIFY(doc.DocumentValue(7) < 0);
    }
};

// Supplies main and the application object on which fonts, drawing and applicationDirPath depend.
QTEST_MAIN(TestRichTextDocument)
#include "tst_richtextdocument.moc"
