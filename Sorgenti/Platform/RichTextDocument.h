#pragma once

#include <QColor>
#include <QMap>
#include <QObject>
#include <QString>
#include <QTextCursor>

class QPainter;
class QRectF;
class QTextCharFormat;
class QTextDocument;

// The rich-text control's document and everything it does without a window: load and save at a
// byte position of a file in our formats, RTF of the whole document or of the selection in and
// out, plain text, selection and character attributes, text fields and images in document order,
// stored document values, the laid-out height and drawing onto a page. Hidden controls of the
// windows and the headless libraries use it directly; RichTextControl shows and edits one.
//
// Positions (SelStart, SelLength, Find) count characters of the document, a paragraph end as one
// character. Lengths given in twips (page size, laid-out height, drawing) are twips.
//
// Operations answer success as a boolean (or an empty result) and keep the failure in LastError
// and LastErrorDescription; they do not raise the Error event. Error is for what goes wrong
// without a caller to tell: a linked picture that cannot be read (ErrorImageNotFound, once per
// picture) and embedded pictures left out of a text because of their format or data
// (ErrorInvalidFormat, once per text). A handler may set *suppress to true; otherwise the control
// shows the description in a warning box.
class RichTextDocument : public QObject
{
    Q_OBJECT

public:
    // Formats of Load, Save, LoadFromMemory and SaveToMemory.
    enum Format {
        FormatPlainText = 1,
        FormatStored = 3, // our own: see Save
        FormatRtf = 5,
        FormatWordDocument = 9, // through an installed converter
    };

    enum ErrorNumber {
        NoError = 0,
        ErrorFileNotFound = 53,
        ErrorFileAccess = 75,
        ErrorInvalidFormat = 321,
        ErrorNotRtf = 20029,
        ErrorNoDocument = 20033, // no stored document at the position given
        ErrorImageNotFound = 20077,
        ErrorConverter = 20090, // a word-processor document without a working converter
        ErrorBadFormatNumber = 20091,
    };

    // Stored document value that holds the background colour (negative: none).
    static constexpr int BackColorValue = 7;

    enum class CharacterAttribute { Bold, Italic, Underline, Strikeout };

    explicit RichTextDocument(QObject *parent = nullptr);
    ~RichTextDocument() override;

    QTextDocument *document() const;
    // The caret and selection, shared with the window that shows the document.
    QTextCursor &textCursor();

    // Loads the document that starts at byte `position` of the file (the whole file from there for
    // formats 1, 5 and 9) and hands back in `position` the byte after it. With `append` the loaded
    // document goes after the present content, otherwise it replaces it. On failure the content
    // and `position` stay as they were.
    bool Load(const QString &path, qint64 &position, int format, bool append = false);
    // Writes the whole document at byte `position` of the file (-1: at its end); what the file
    // held from there on is replaced, what it held before is kept.
    bool Save(const QString &path, qint64 position, int format);
    bool LoadFromMemory(const QByteArray &data, int format, bool append = false);
    QByteArray SaveToMemory(int format) const;

    // Format 3, little-endian: "QTB1", Int16 n, n x (Int16 value number, Int32 value), Int32 L,
    // L bytes of RTF. Parses one at `position` of `data`; the byte after it is handed back.
    bool LoadStored(const QByteArray &data, qint64 &position, bool append = false);

    int LastError() const { return m_lastError; }
    QString LastErrorDescription() const { return m_lastDescription; }
    static QString ErrorDescription(int number);

    // Stored document values by number: they travel with the document in format 3. An unset
    // value reads as -1.
    qint32 DocumentValue(int number) const;
    void SetDocumentValue(int number, qint32 value);

    // The control's background colour as a 32-bit colour (0x00BBGGRR), negative for none.
    qint32 BackColor() const { return m_backColor; }
    void SetBackColor(qint32 color);
    static QColor colorFromValue(qint32 value); // invalid for a negative value
    static qint32 valueFromColor(const QColor &color); // -1 for an invalid colour

    // Whole document.
    QString Text() const; // CR LF between paragraphs, none after the last
    void SetText(const QString &text);
    QString RTFText() const;
    bool SetRTFText(const QString &rtf);

    // Selection.
    int SelStart() const;
    void SetSelStart(int start); // -1 or beyond the end: the end of the text
    int SelLength() const;
    void SetSelLength(int length);
    QString SelText() const;
    void SetSelText(const QString &text); // replaces the selection, caret after the new text
    QString RTFSelText() const;
    bool SetRTFSelText(const QString &rtf); // ErrorNotRtf for a text that is not RTF
    // Selects the first occurrence of text at or after `start`; its position, or -1.
    int Find(const QString &text, int start = 0);

    // Character formatting of the selection (or, with none, of what is typed next). The font name
    // of an empty document is also its default font.
    QString FontName() const;
    void SetFontName(const QString &name);
    void SetFontSize(double points);
    void SetForeColor(qint32 color);
    void SetSelAttribute(CharacterAttribute attribute, bool on = true);

    // Shows paragraph marks, tabs and spaces where they are.
    bool ShowControlChars() const { return m_showControlChars; }
    void SetShowControlChars(bool on);

    // Text fields in document order, numbered from 1.
    int FieldNext(int field) const; // the field after `field` (0: the first); 0 after the last
    int FieldCount() const;
    int FieldCurrent() const { return m_currentField; }
    bool SetFieldCurrent(int field);
    QString FieldText() const;
    bool SetFieldText(const QString &text);
    QString FieldData(int field) const;
    // The field at a document position (0: none).
    int FieldAtPosition(int position) const;
    // Where a field stands: its first position and the one after its last; {-1, -1} when there
    // is no such field.
    struct Span
    {
        int start = 0;
        int end = 0;
    };
    Span fieldSpan(int field) const;

    // Images in document order, numbered from 1.
    int ImageNext(int image) const; // the image after `image` (0: the first); 0 after the last
    int ImageCount() const;
    int ImageCurrent() const { return m_currentImage; }
    bool SetImageCurrent(int image);
    QString ImageFileName() const;
    bool SetImageFileName(const QString &fileName); // loads the picture from that file
    int ImageSetting() const; // nonzero: the RTF carries the picture data
    bool SetImageSetting(int value);

    // Page size in twips; a page width above 0 is the width the text is laid out to.
    int PageWidth() const { return m_pageWidth; }
    void SetPageWidth(int twips);
    int PageHeight() const { return m_pageHeight; }
    void SetPageHeight(int twips) { m_pageHeight = twips; }

    // Height in twips of the document laid out to a width in twips.
    int LayoutHeight(int widthTwips) const;
    // Draws the document laid out to the width of `target` onto the painter, whose coordinates are
    // twips, starting `offsetTwips` down into the document and clipped to `target`. Answers the
    // height drawn, whole lines only (so the next page continues at offsetTwips + answer).
    int Draw(QPainter &painter, const QRectF &target, int offsetTwips = 0) const;

signals:
    void Error(int number, const QString &description, bool *suppress);
    void Changed();
    void SelectionChanged(); // the caret or selection was moved by an operation

private:
    bool fail(int number, const QString &detail = {}) const;
    bool succeed();
    void raiseError(int number, const QString &detail);
    void clearContent();
    bool readRtf(const QByteArray &rtf, QTextCursor &cursor);
    bool readPlain(const QByteArray &bytes, QTextCursor &cursor);
    bool loadBytes(const QByteArray &bytes, int format, bool append, qint64 *consumed);
    bool applyStored(const QMap<int, qint32> &values, const QByteArray &rtf, bool append);
    int imagePosition(int image) const;
    void mergeCharFormat(const QTextCharFormat &format);

    QTextDocument *m_document;
    QTextCursor m_cursor;
    QMap<int, qint32> m_values;
    qint32 m_backColor = -1;
    bool m_showControlChars = false;
    int m_currentField = 0;
    int m_currentImage = 0;
    int m_pageWidth = 0;
    int m_pageHeight = 0;
    // The outcome of the last operation; const operations (SaveToMemory) record theirs too.
    mutable int m_lastError = NoError;
    mutable QString m_lastDescription;
};
