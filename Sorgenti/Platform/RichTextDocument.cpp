/*
 * Keeps one rich text in a QTextDocument and moves it between bytes, files, the screen and the
 * callers that edit it. Loading checks the format first, then hands RTF to RtfReader or plain text
 * to the cursor; saving goes the other way through RtfWriter. The edits work on one shared cursor,
 * m_cursor, so a call that moves it decides where the next one acts. Fields and images are not
 * kept in lists: they are found again by walking the text at each call and are numbered from 1 in
 * document order. The last failure stays in m_lastError and m_lastDescription until a load or save
 * succeeds.
 */
#include "RichTextDocument.h"

#include "CheckedSave.h"
#include "Cp1252.h"
#include "MessageService.h"
#include "RichTextFormat.h"
#include "RtfReader.h"
#include "RtfWriter.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextTable>
#include <QUrl>
#include <QtEndian>

#include <cmath>
#include <cstring>
#include <optional>

using namespace RichTextFormat;

namespace {

constexpr char StoredMagic[] = "QTB1";
// A stored document is the magic (4 bytes), a 16-bit count, 6 bytes for each numbered value, the
// 32-bit RTF length, then the RTF. With two values the entries begin at 6, the length at 18 and
// the RTF at 22. The numbers are little-endian on any machine.
constexpr int StoredStart = 6; // magic, count
// The smallest document there can be, with no values and an empty RTF.
constexpr int StoredHeader = 10; // magic, count, length

// The count of stored values after the magic at `start` (6 bytes), or -1 without the magic.
qint16 storedValueCount(const uchar *start)
{
    // A negative count in the bytes themselves comes back as it is, so callers refuse anything
    // below 0 and cover both cases with one test.
    if (std::memcmp(start, StoredMagic, 4) != 0)
        return -1;
    return qFromLittleEndian<qint16>(start + 4);
}

// The part of a stored document before its RTF, as read from the bytes. rtfLength is still
// unchecked here: the callers compare it with the bytes they really have.
struct StoredValues
{
    QMap<int, qint32> values;
    qint32 rtfLength = 0;
};

// The `count` entries that follow the count (6 bytes each) and the RTF length after them.
StoredValues readStoredValues(const uchar *entries, qint16 count)
{
    // Nothing is bounds-checked here: the caller must have made sure that 6 * count + 4 bytes can
    // be read from entries.
    StoredValues stored;
    for (int i = 0; i < count; ++i) {
        const uchar *entry = entries + 6 * i;
        // Each entry is a 16-bit number followed by its 32-bit value. A number that occurs twice
        // keeps the later value.
        stored.values.insert(qFromLittleEndian<qint16>(entry),
                             qFromLittleEndian<qint32>(entry + 2));
    }
    stored.rtfLength = qFromLittleEndian<qint32>(entries + 6 * count);
    return stored;
}
// The limit for text read through to the end of a file and for the converter's result. A stored
// document states its own length and is not held to it.
constexpr qint64 MaxDocumentBytes = 256LL * 1024 * 1024;
constexpr int ConverterTimeoutMs = 120000;

// Stands in for a picture that could not be read, so the image keeps its place in the text and can
// still be addressed by its number.
QImage placeholderImage()
{
    QImage image(32, 32, QImage::Format_RGB32);
    image.fill(QColor(0xC0, 0xC0, 0xC0));
    return image;
}

// Turns the document's own marks into plain text: embedded objects such as images vanish, and both
// line and paragraph separators become CR LF.
QString plainOf(QString text)
{
    text.remove(QChar::ObjectReplacementCharacter);
    text.replace(QChar::LineSeparator, QLatin1String("\r\n"));
    text.replace(QChar::ParagraphSeparator, QLatin1String("\r\n"));
    return text;
}

// The text from start to end, without the marks of empty fields, paragraphs separated by
// QChar::ParagraphSeparator.
QString textBetween(const QTextDocument *doc, int start, int end)
{
    QString out;
    // A block that begins exactly at end is still visited, so a range that covers just a paragraph
    // break gives one separator and no text.
    for (QTextBlock b = doc->findBlock(start); b.isValid() && b.position() <= end; b = b.next()) {
        if (b.position() > start)
            out += QChar::ParagraphSeparator;
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            // A fragment may stick out of the range on either side, so only the overlap is taken.
            // For the range 5 to 9 and a fragment at 3 of length 4, from is 5 and to is 7, which
            // is mid(2, 2).
            const int from = std::max(start, frag.position());
            const int to = std::min(end, frag.position() + frag.length());
            if (from >= to)
                continue;
            QString piece = frag.text().mid(from - frag.position(), to - from);
            // The mark character is removed only where the format says it stands for an empty
            // field; the same character in ordinary text is kept.
            if (frag.charFormat().boolProperty(FieldMark))
                piece.remove(QChar(EmptyFieldMark));
            out += piece;
        }
    }
    return out;
}

QString normalizeLineEnds(QString text)
{
    // The pairs must go first: replacing the single CR before them would turn each CR LF into two
    // line ends.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

// Converts RTF to a word-processor document (toDoc) or back through an installed office program;
// nothing when there is none or it fails.
std::optional<QByteArray> convertWordDocument(const QByteArray &bytes, bool toDoc)
{
    QString program = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (program.isEmpty())
        program = QStandardPaths::findExecutable(QStringLiteral("libreoffice"));
    if (program.isEmpty())
        return std::nullopt;
    // Everything the conversion touches lies in this folder, which QTemporaryDir deletes on every
    // way out of the function.
    QTemporaryDir dir;
    if (!dir.isValid())
        return std::nullopt;
    const QString input
        = dir.filePath(toDoc ? QStringLiteral("documento.rtf") : QStringLiteral("documento.doc"));
    // The result goes to a subfolder of its own, under the name the converter derives from the
    // input's.
    const QString output = dir.filePath(toDoc ? QStringLiteral("out/documento.doc")
                                              : QStringLiteral("out/documento.rtf"));
    QFile in(input);
    if (!in.open(QIODevice::WriteOnly) || in.write(bytes) != bytes.size())
        return std::nullopt;
    // Closing flushes the bytes to the disk before the other process opens the file.
    in.close();
    QProcess process;
    // The program gets a user profile of its own in the temporary folder, so an office window the
    // user has open does not take over the request and the user's settings stay untouched.
    process.setProgram(program);
    process.setArguments(
        {QStringLiteral("--headless"), QStringLiteral("--norestore"),
         QStringLiteral("-env:UserInstallation=")
             + QUrl::fromLocalFile(dir.filePath(QStringLiteral("profile"))).toString(),
         QStringLiteral("--convert-to"), toDoc ? QStringLiteral("doc") : QStringLiteral("rtf"),
         QStringLiteral("--outdir"), dir.filePath(QStringLiteral("out")), input});
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start();
    // The call blocks for up to two minutes. It also returns false when the program could not be
    // started at all, and the kill then does nothing.
    if (!process.waitForFinished(ConverterTimeoutMs)) {
        process.kill();
        // The killed process is waited for, so that it is gone before QProcess and the folder are
        // destroyed.
        process.waitForFinished(5000);
        return std::nullopt;
    }
    QFile out(output);
    // A zero exit code alone is not enough: the output file must be there as well.
    if (process.exitCode() != 0 || !out.open(QIODevice::ReadOnly) || out.size() > MaxDocumentBytes)
        return std::nullopt;
    return out.readAll();
}

} // namespace

RichTextDocument::RichTextDocument(QObject *parent)
    : QObject(parent)
    , m_document(new QTextDocument(this))
    , m_cursor(m_document)
{
    // No edit is kept for undo. The margin of 0 makes the text width equal to the width that
    // LayoutHeight and Draw are given.
    m_document->setUndoRedoEnabled(false);
    m_document->setDocumentMargin(0);
    m_document->setDefaultFont(QFont(QStringLiteral("Verdana"), 10));
    // Any change of the content reaches the owner as Changed; the setters that do not touch the
    // text document, such as SetBackColor, emit it themselves.
    connect(m_document, &QTextDocument::contentsChanged, this, &RichTextDocument::Changed);
}

RichTextDocument::~RichTextDocument() = default;

QTextDocument *RichTextDocument::document() const
{
    return m_document;
}

QTextCursor &RichTextDocument::textCursor()
{
    return m_cursor;
}

// The texts are shown to the user as they are. An unknown number still gives a text, e.g. 999
// gives "Errore 999".
QString RichTextDocument::ErrorDescription(int number)
{
    switch (number) {
    case NoError:
        return {};
    case ErrorFileNotFound:
        return QStringLiteral("File non trovato");
    case ErrorFileAccess:
        return QStringLiteral("Errore di accesso al percorso o al file");
    case ErrorInvalidFormat:
        return QStringLiteral("Formato di file non valido");
    case ErrorNotRtf:
        return QStringLiteral("Il testo non è in formato RTF");
    case ErrorNoDocument:
        return QStringLiteral("Nessun documento nella posizione indicata del file");
    case ErrorImageNotFound:
        return QStringLiteral("Impossibile caricare l'immagine");
    case ErrorConverter:
        return QStringLiteral("Impossibile leggere o scrivere il documento: nessun programma "
                              "installato lo converte");
    case ErrorBadFormatNumber:
        return QStringLiteral("Formato di documento non supportato");
    default:
        return QStringLiteral("Errore %1").arg(number);
    }
}

// Records the failure and always returns false, so a caller can write "return fail(...)". It shows
// nothing; raiseError is the one that tells the user.
bool RichTextDocument::fail(int number, const QString &detail) const
{
    m_lastError = number;
    m_lastDescription = ErrorDescription(number);
    if (!detail.isEmpty())
        m_lastDescription += QStringLiteral(" (%1)").arg(detail);
    return false;
}

// The counterpart of fail: it clears the last error and always returns true.
bool RichTextDocument::succeed()
{
    m_lastError = NoError;
    m_lastDescription.clear();
    return true;
}

// For trouble that does not stop the operation, such as a missing picture in a text that is
// otherwise read. It leaves m_lastError as it is.
void RichTextDocument::raiseError(int number, const QString &detail)
{
    QString description = ErrorDescription(number);
    if (!detail.isEmpty())
        description += QStringLiteral(": ") + detail;
    // A handler of Error sets this to true to keep the message box away. The pointer leads to a
    // local variable, so the handler must be connected directly and must not keep it.
    bool suppress = false;
    emit Error(number, description, &suppress);
    if (!suppress)
        MsgBox(description, MessageButtons::Ok, MessageIcon::Warning);
}

// Empties the text and deselects the current field and image, whose numbers would otherwise point
// into the new text. The numbered values in m_values stay; applyStored replaces them itself.
void RichTextDocument::clearContent()
{
    m_document->clear();
    // A new cursor also drops the character format of the old one, which is why SetText saves that
    // format beforehand.
    m_cursor = QTextCursor(m_document);
    m_currentField = 0;
    m_currentImage = 0;
}

// Inserts the RTF at the cursor. Pictures that are missing or unreadable do not make the read
// fail; they are reported here after the text is in place.
bool RichTextDocument::readRtf(const QByteArray &rtf, QTextCursor &cursor)
{
    RtfReadResult result;
    if (!RtfReader::read(rtf, cursor, &result))
        return false;
    for (const QString &missing : std::as_const(result.missingImages))
        raiseError(ErrorImageNotFound, missing);
    // One report for all the pictures of a text that were left out.
    if (result.unreadablePictures > 0)
        raiseError(ErrorInvalidFormat, QStringLiteral("immagine"));
    return true;
}

bool RichTextDocument::readPlain(const QByteArray &bytes, QTextCursor &cursor)
{
    QString text;
    // A UTF-8 byte order mark decides the encoding and is skipped; without it the bytes are taken
    // as code page 1252.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        text = QString::fromUtf8(bytes.mid(3));
    else
        text = fromCp1252(bytes);
    cursor.insertText(normalizeLineEnds(text));
    return true;
}

// Formats are checked and converted before the document is touched, so bytes that are refused
// leave the old text standing. consumed may be null and is set only on success.
bool RichTextDocument::loadBytes(const QByteArray &bytes, int format, bool append, qint64 *consumed)
{
    QByteArray rtf;
    switch (format) {
    case FormatStored: {
        // A stored document may be shorter than the bytes given; position comes back as the place
        // just after it. applyStored does the clearing and inserting, hence the early return.
        qint64 position = 0;
        if (!LoadStored(bytes, position, append))
            return false;
        if (consumed)
            *consumed = position;
        return true;
    }
    case FormatRtf:
        if (!RtfReader::looksLikeRtf(bytes))
            return fail(ErrorNotRtf);
        rtf = bytes;
        break;
    // A word-processor document is first converted to RTF, then takes the same way as RTF. The
    // converter's output is tested too, before the old text is cleared.
    case FormatWordDocument: {
        const std::optional<QByteArray> converted = convertWordDocument(bytes, false);
        if (!converted)
            return fail(ErrorConverter);
        rtf = *converted;
        if (!RtfReader::looksLikeRtf(rtf))
            return fail(ErrorInvalidFormat);
        break;
    }
    case FormatPlainText:
        break;
    default:
        return fail(ErrorBadFormatNumber);
    }

    if (!append)
        clearContent();
    // A cursor of its own inserts at the end, whatever the user has selected with m_cursor.
    QTextCursor cursor(m_document);
    cursor.movePosition(QTextCursor::End);
    // Appended text begins a new paragraph, except in an empty document, where that would leave a
    // blank line at the top.
    if (append && !m_document->isEmpty())
        cursor.insertBlock();
    if (format == FormatPlainText) {
        cursor.setCharFormat(m_cursor.charFormat());
        readPlain(bytes, cursor);
    } else {
        readRtf(rtf, cursor);
    }
    m_cursor.setPosition(0);
    if (consumed)
        *consumed = bytes.size();
    return succeed();
}

// Reads one stored document at position and moves position past it, so documents lying one behind
// the other can be read by repeated calls. On failure position keeps its value.
bool RichTextDocument::LoadStored(const QByteArray &data, qint64 &position, bool append)
{
    const qint64 p = position;
    // p is compared with the size before the subtraction is used, and at least a smallest document
    // must follow it.
    if (p < 0 || p > data.size() || data.size() - p < StoredHeader)
        return fail(ErrorNoDocument);
    const auto *base = reinterpret_cast<const uchar *>(data.constData() + p);
    const qint64 remaining = data.size() - p;
    const qint16 count = storedValueCount(base);
    // The entries and the length after them must lie within the data before readStoredValues may
    // read them.
    if (count < 0 || StoredStart + 6LL * count + 4 > remaining)
        return fail(ErrorNoDocument);
    const StoredValues stored = readStoredValues(base + StoredStart, count);
    const qint64 rtfAt = StoredStart + 6LL * count + 4;
    if (stored.rtfLength < 0 || rtfAt + stored.rtfLength > remaining)
        return fail(ErrorNoDocument);
    if (!applyStored(stored.values, data.mid(p + rtfAt, stored.rtfLength), append))
        return false;
    position = p + rtfAt + stored.rtfLength;
    return true;
}

// The common end of LoadStored and Load for stored documents. An empty RTF is allowed and brings
// only values; one that does not look like RTF is refused before anything is changed.
bool RichTextDocument::applyStored(const QMap<int, qint32> &values, const QByteArray &rtf,
                                   bool append)
{
    if (!rtf.isEmpty() && !RtfReader::looksLikeRtf(rtf))
        return fail(ErrorNoDocument);
    if (!append) {
        clearContent();
        m_values = values;
    } else {
        // When appending, the values are merged: a number both documents have takes the appended
        // one's value.
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            m_values.insert(it.key(), it.value());
    }
    QTextCursor cursor(m_document);
    cursor.movePosition(QTextCursor::End);
    if (append && !m_document->isEmpty() && !rtf.isEmpty())
        cursor.insertBlock();
    if (!rtf.isEmpty())
        readRtf(rtf, cursor);
    m_cursor.setPosition(0);
    return succeed();
}

// position is where to start and, after a success, where the next document would start; a negative
// one means the end of the file. On failure it is left alone.
bool RichTextDocument::Load(const QString &path, qint64 &position, int format, bool append)
{
    if (format != FormatPlainText && format != FormatStored && format != FormatRtf
        && format != FormatWordDocument)
        return fail(ErrorBadFormatNumber);
    QFile file(path);
    if (!QFileInfo(path).isFile())
        return fail(ErrorFileNotFound, path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(ErrorFileAccess, path);
    const qint64 size = file.size();
    const qint64 start = position < 0 ? size : position;
    if (start > size) {
        if (format == FormatStored)
            return fail(ErrorNoDocument);
        return fail(ErrorFileAccess, path);
    }
    if (format == FormatStored) {
        // Read the header first, then only the bytes the document says it has.
        file.seek(start);
        // The reads follow each other without a further seek, so their order must stay as the
        // format lays the parts out.
        const QByteArray head = file.read(StoredStart);
        if (head.size() < StoredStart)
            return fail(ErrorNoDocument);
        const qint16 count = storedValueCount(reinterpret_cast<const uchar *>(head.constData()));
        if (count < 0 || start + StoredStart + 6LL * count + 4 > size)
            return fail(ErrorNoDocument);
        const QByteArray entries = file.read(6LL * count + 4);
        if (entries.size() != 6LL * count + 4)
            return fail(ErrorFileAccess, path);
        const StoredValues stored
            = readStoredValues(reinterpret_cast<const uchar *>(entries.constData()), count);
        // With start 100 and two values, entries has 16 bytes and the RTF begins at 122; an RTF
        // length of 500 then leaves position at 622.
        const qint64 rtfAt = start + StoredStart + entries.size();
        if (stored.rtfLength < 0 || rtfAt + stored.rtfLength > size)
            return fail(ErrorNoDocument);
        // The length has been checked against the file size, so a damaged one cannot ask for a
        // huge buffer.
        const QByteArray rtf = file.read(stored.rtfLength);
        if (rtf.size() != stored.rtfLength)
            return fail(ErrorFileAccess, path);
        if (!applyStored(stored.values, rtf, append))
            return false;
        position = rtfAt + stored.rtfLength;
        return true;
    }
    // The other formats do not say how long they are, so all that follows start is read, up to the
    // limit.
    if (size - start > MaxDocumentBytes)
        return fail(ErrorInvalidFormat, path);
    file.seek(start);
    const QByteArray bytes = file.read(size - start);
    if (bytes.size() != size - start)
        return fail(ErrorFileAccess, path);
    qint64 consumed = 0;
    if (!loadBytes(bytes, format, append, &consumed))
        return false;
    position = start + consumed;
    return true;
}

bool RichTextDocument::LoadFromMemory(const QByteArray &data, int format, bool append)
{
    return loadBytes(data, format, append, nullptr);
}

// Gives empty bytes for an unknown format and for a failed conversion; the conversion also records
// ErrorConverter.
QByteArray RichTextDocument::SaveToMemory(int format) const
{
    switch (format) {
    case FormatPlainText:
        return toCp1252(Text());
    case FormatRtf:
        return RtfWriter::write(*m_document);
    case FormatStored: {
        const QByteArray rtf = RtfWriter::write(*m_document);
        QByteArray out;
        out.reserve(StoredHeader + 6 * m_values.size() + rtf.size());
        out.append(StoredMagic, 4);
        uchar buffer[4];
        // The layout written here must match what readStoredValues expects. The map is sorted, so
        // the values come out in ascending order of their numbers.
        qToLittleEndian<qint16>(qint16(m_values.size()), buffer);
        out.append(reinterpret_cast<const char *>(buffer), 2);
        for (auto it = m_values.cbegin(); it != m_values.cend(); ++it) {
            qToLittleEndian<qint16>(qint16(it.key()), buffer);
            out.append(reinterpret_cast<const char *>(buffer), 2);
            qToLittleEndian<qint32>(it.value(), buffer);
            out.append(reinterpret_cast<const char *>(buffer), 4);
        }
        qToLittleEndian<qint32>(qint32(rtf.size()), buffer);
        out.append(reinterpret_cast<const char *>(buffer), 4);
        out.append(rtf);
        return out;
    }
    case FormatWordDocument: {
        const std::optional<QByteArray> converted
            = convertWordDocument(RtfWriter::write(*m_document), true);
        if (!converted)
            fail(ErrorConverter);
        return converted.value_or(QByteArray());
    }
    default:
        return {};
    }
}

// Position 0 replaces the file as a whole, a negative one appends to it, and a positive one writes
// from there on. The bytes are made before the file is opened, so a failed conversion leaves it
// unchanged.
bool RichTextDocument::Save(const QString &path, qint64 position, int format)
{
    if (format != FormatPlainText && format != FormatStored && format != FormatRtf
        && format != FormatWordDocument)
        return fail(ErrorBadFormatNumber);
    QByteArray bytes;
    if (format == FormatWordDocument) {
        // Converted here and not through SaveToMemory, whose empty result would not tell a failure
        // apart and would be written to the file.
        const std::optional<QByteArray> converted
            = convertWordDocument(RtfWriter::write(*m_document), true);
        if (!converted)
            return fail(ErrorConverter);
        bytes = *converted;
    } else {
        bytes = SaveToMemory(format);
    }
    if (position == 0 || (position < 0 && !QFileInfo::exists(path))) {
        // A whole file: written aside and renamed over the old one.
        if (SaveWholeFile(path, bytes) != 0)
            return fail(ErrorFileAccess, path);
        return succeed();
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return fail(ErrorFileAccess, path);
    const qint64 at = position < 0 ? file.size() : position;
    if (at > file.size())
        return fail(ErrorFileAccess, path);
    // The file is cut at the position first, so whatever followed is dropped: 50 bytes written at
    // 200 into a file of 500 leave 250. The flush brings out a write error that would otherwise
    // stay in the buffer after success was reported.
    if (!file.resize(at) || !file.seek(at) || file.write(bytes) != bytes.size() || !file.flush())
        return fail(ErrorFileAccess, path);
    return succeed();
}

// A number that was never set reads as -1, the same as a stored -1.
qint32 RichTextDocument::DocumentValue(int number) const
{
    return m_values.value(number, -1);
}

void RichTextDocument::SetDocumentValue(int number, qint32 value)
{
    m_values.insert(number, value);
}

void RichTextDocument::SetBackColor(qint32 color)
{
    // Every negative value means no colour and is kept as -1.
    m_backColor = color < 0 ? -1 : color;
    emit Changed();
}

// The lowest byte is red, then green, then blue: 0xFF8000 gives red 0, green 128 and blue 255. A
// negative value gives an invalid QColor, which valueFromColor turns back into -1.
QColor RichTextDocument::colorFromValue(qint32 value)
{
    if (value < 0)
        return {};
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

qint32 RichTextDocument::valueFromColor(const QColor &color)
{
    if (!color.isValid())
        return -1;
    return qint32(color.red() | color.green() << 8 | color.blue() << 16);
}

// Joins the paragraphs with CR LF, with none after the last one.
QString RichTextDocument::Text() const
{
    QString out;
    QTextBlock first = m_document->begin();
    // A document that starts with a table holds an empty paragraph before it that no author
    // wrote (the text document cannot begin with a frame).
    if (first.length() == 1 && first.next().isValid()
        && QTextCursor(first.next()).currentTable() != nullptr)
        first = first.next();
    for (QTextBlock b = first; b.isValid(); b = b.next()) {
        if (b != first)
            out += QLatin1String("\r\n");
        // A block's length counts its closing separator, which is left out here because the loop
        // adds the line end.
        out += plainOf(textBetween(m_document, b.position(), b.position() + b.length() - 1));
    }
    return out;
}

void RichTextDocument::SetText(const QString &text)
{
    // Taken before clearContent replaces the cursor, so the new text keeps the format that was
    // current.
    const QTextCharFormat format = m_cursor.charFormat();
    clearContent();
    m_cursor.setCharFormat(format);
    m_cursor.insertText(normalizeLineEnds(text));
    m_cursor.setPosition(0);
}

QString RichTextDocument::RTFText() const
{
    return QString::fromLatin1(RtfWriter::write(*m_document));
}

bool RichTextDocument::SetRTFText(const QString &rtf)
{
    const QByteArray bytes = toCp1252(rtf);
    // Tested before the clearing, so a text that is not RTF leaves the document as it was.
    if (!RtfReader::looksLikeRtf(bytes))
        return fail(ErrorNotRtf);
    clearContent();
    readRtf(bytes, m_cursor);
    m_cursor.setPosition(0);
    return succeed();
}

int RichTextDocument::SelStart() const
{
    return m_cursor.selectionStart();
}

// Any selection collapses to the new place, so a selection is set by its start first and its
// length second.
void RichTextDocument::SetSelStart(int start)
{
    // characterCount includes the closing paragraph separator, so the last cursor position is one
    // less: 5 for "Hello". A start that is negative or too large goes there.
    const int end = m_document->characterCount() - 1;
    m_cursor.setPosition(start < 0 || start > end ? end : start);
    emit SelectionChanged();
}

int RichTextDocument::SelLength() const
{
    return m_cursor.selectionEnd() - m_cursor.selectionStart();
}

void RichTextDocument::SetSelLength(int length)
{
    const int start = m_cursor.selectionStart();
    const int end = m_document->characterCount() - 1;
    // The first call sets the anchor and the second moves only the free end. With start 3, end 5
    // and length 10 the selection runs from 3 to 5; a negative length selects nothing.
    m_cursor.setPosition(start);
    m_cursor.setPosition(std::clamp(start + std::max(0, length), start, end),
                         QTextCursor::KeepAnchor);
    emit SelectionChanged();
}

QString RichTextDocument::SelText() const
{
    return plainOf(textBetween(m_document, m_cursor.selectionStart(), m_cursor.selectionEnd()));
}

// The text replaces the selection, or goes in at the cursor when nothing is selected, and the
// cursor ends up behind it.
void RichTextDocument::SetSelText(const QString &text)
{
    m_cursor.insertText(normalizeLineEnds(text));
}

QString RichTextDocument::RTFSelText() const
{
    return QString::fromLatin1(
        RtfWriter::write(*m_document, m_cursor.selectionStart(), m_cursor.selectionEnd()));
}

bool RichTextDocument::SetRTFSelText(const QString &rtf)
{
    const QByteArray bytes = toCp1252(rtf);
    if (!RtfReader::looksLikeRtf(bytes))
        return fail(ErrorNotRtf);
    readRtf(bytes, m_cursor);
    return succeed();
}

// Returns the position of the match and selects it. Without a match, or for an empty text, it
// returns -1 and the selection stays. A match must lie within one paragraph, since QTextDocument
// searches block by block.
int RichTextDocument::Find(const QString &text, int start)
{
    if (text.isEmpty())
        return -1;
    const QTextCursor found
        = m_document->find(text, std::max(0, start), QTextDocument::FindCaseSensitively);
    if (found.isNull())
        return -1;
    m_cursor = found;
    emit SelectionChanged();
    return found.selectionStart();
}

// The format at the cursor may name no family; the text is then drawn in the document's default
// font, so that one is given.
QString RichTextDocument::FontName() const
{
    const QStringList families = m_cursor.charFormat().fontFamilies().toStringList();
    return families.isEmpty() ? m_document->defaultFont().family() : families.first();
}

// Changes just the properties set in format and leaves the others of the selection alone. Without
// a selection it applies to what is inserted next.
void RichTextDocument::mergeCharFormat(const QTextCharFormat &format)
{
    if (m_document->isEmpty()) {
        // An empty document: what is typed or inserted next takes the format.
        QTextCursor all(m_document);
        all.mergeBlockCharFormat(format);
    }
    m_cursor.mergeCharFormat(format);
}

void RichTextDocument::SetFontName(const QString &name)
{
    if (name.isEmpty())
        return;
    // In an empty document the default font changes as well, so text that names no family of its
    // own follows it.
    if (m_document->isEmpty()) {
        QFont font = m_document->defaultFont();
        font.setFamilies({name});
        m_document->setDefaultFont(font);
    }
    QTextCharFormat f;
    f.setFontFamilies(QStringList {name});
    mergeCharFormat(f);
}

void RichTextDocument::SetFontSize(double points)
{
    if (points <= 0)
        return;
    QTextCharFormat f;
    f.setFontPointSize(points);
    mergeCharFormat(f);
}

void RichTextDocument::SetForeColor(qint32 color)
{
    QTextCharFormat f;
    // Merging cannot take a property away, so a negative colour sets a brush without style. Such
    // text is drawn in the palette's text colour, which Draw sets to black.
    if (color < 0)
        f.setForeground(QBrush(Qt::NoBrush));
    else
        f.setForeground(colorFromValue(color));
    mergeCharFormat(f);
}

void RichTextDocument::SetSelAttribute(CharacterAttribute attribute, bool on)
{
    // Only the one attribute is put into the format, so the merge keeps, say, italic when bold is
    // switched.
    QTextCharFormat f;
    switch (attribute) {
    case CharacterAttribute::Bold:
        f.setFontWeight(on ? QFont::Bold : QFont::Normal);
        break;
    case CharacterAttribute::Italic:
        f.setFontItalic(on);
        break;
    case CharacterAttribute::Underline:
        f.setFontUnderline(on);
        break;
    case CharacterAttribute::Strikeout:
        f.setFontStrikeOut(on);
        break;
    }
    mergeCharFormat(f);
}

void RichTextDocument::SetShowControlChars(bool on)
{
    m_showControlChars = on;
    QTextOption option = m_document->defaultTextOption();
    auto flags = option.flags();
    flags.setFlag(QTextOption::ShowTabsAndSpaces, on);
    flags.setFlag(QTextOption::ShowLineAndParagraphSeparators, on);
    option.setFlags(flags);
    m_document->setDefaultTextOption(option);
}

// Fields -----------------------------------------------------------------------------------------

namespace {

// One field's stretch of text; end is the position just after its last character.
struct FieldSpan
{
    int start;
    int end;
    int key;
    QString data;
};

// Finds the fields by the FieldKey property of the characters. The result holds only until the
// next edit, since positions and numbers may shift.
QList<FieldSpan> fieldSpans(const QTextDocument *doc)
{
    QList<FieldSpan> spans;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            const QTextCharFormat cf = f.charFormat();
            if (!cf.hasProperty(FieldKey))
                continue;
            const int key = cf.property(FieldKey).toInt();
            // A field with mixed formatting consists of several fragments, joined when they touch
            // and share the key: 10 to 14 and 14 to 20 give one span from 10 to 20. A paragraph
            // break leaves a gap of one position, so the part after it counts as a span of its
            // own.
            if (!spans.isEmpty() && spans.last().key == key && spans.last().end == f.position()) {
                spans.last().end = f.position() + f.length();
                continue;
            }
            spans.append(
                {f.position(), f.position() + f.length(), key, cf.property(FieldData).toString()});
        }
    }
    return spans;
}

QList<int> imagePositions(const QTextDocument *doc)
{
    QList<int> positions;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (!f.charFormat().isImageFormat())
                continue;
            // Neighbouring images with the same format share one fragment, one character each: a
            // fragment at 7 of length 2 gives positions 7 and 8.
            for (int i = 0; i < f.length(); ++i)
                positions.append(f.position() + i);
        }
    return positions;
}

} // namespace

int RichTextDocument::FieldCount() const
{
    return int(fieldSpans(m_document).size());
}

// Steps through the fields: 0 gives the first, and 0 comes back after the last or when there is
// none.
int RichTextDocument::FieldNext(int field) const
{
    const int count = FieldCount();
    if (field < 0)
        return 0;
    return field < count ? field + 1 : 0;
}

bool RichTextDocument::SetFieldCurrent(int field)
{
    if (field < 1 || field > FieldCount())
        return false;
    m_currentField = field;
    return true;
}

// Turns a field number into positions, or -1 for both when the number is out of range, as 0 (no
// current field) is.
RichTextDocument::Span RichTextDocument::fieldSpan(int field) const
{
    const QList<FieldSpan> spans = fieldSpans(m_document);
    if (field < 1 || field > spans.size())
        return {-1, -1};
    return {spans[field - 1].start, spans[field - 1].end};
}

QString RichTextDocument::FieldText() const
{
    const Span span = fieldSpan(m_currentField);
    if (span.start < 0)
        return {};
    QTextCursor c(m_document);
    c.setPosition(span.start);
    return plainOf(textBetween(m_document, span.start, span.end));
}

// Replaces the current field's text and keeps the field itself, because the new text carries the
// old format with its key.
bool RichTextDocument::SetFieldText(const QString &text)
{
    const Span span = fieldSpan(m_currentField);
    if (span.start < 0)
        return false;
    QTextCursor c(m_document);
    // A cursor's character format is that of the character before it, so it stands one past the
    // start to read the first one.
    c.setPosition(span.start + 1);
    const QTextCharFormat format = c.charFormat(); // the field's first character
    c.setPosition(span.start);
    c.setPosition(span.end, QTextCursor::KeepAnchor);
    QString visible = text;
    // Line ends become line separators, which stay within the paragraph; a real paragraph break
    // would split the field in two for fieldSpans.
    visible.remove(u'\r');
    visible.replace(u'\n', QChar::LineSeparator);
    QTextCharFormat f = format;
    // A field without text would have no character left to carry its key and would disappear. It
    // therefore keeps one mark character, which textBetween leaves out, so FieldText reads as
    // empty.
    if (visible.isEmpty())
        f.setProperty(FieldMark, true);
    else
        f.clearProperty(FieldMark);
    c.insertText(visible.isEmpty() ? QString(QChar(EmptyFieldMark)) : visible, f);
    return true;
}

QString RichTextDocument::FieldData(int field) const
{
    const QList<FieldSpan> spans = fieldSpans(m_document);
    if (field < 1 || field > spans.size())
        return {};
    return spans[field - 1].data;
}

// Gives the number of the field that holds the character at position, or 0. The place just after a
// field no longer belongs to it.
int RichTextDocument::FieldAtPosition(int position) const
{
    const QList<FieldSpan> spans = fieldSpans(m_document);
    for (int i = 0; i < spans.size(); ++i)
        if (position >= spans[i].start && position < spans[i].end)
            return i + 1;
    return 0;
}

// Images -----------------------------------------------------------------------------------------

int RichTextDocument::ImageCount() const
{
    return int(imagePositions(m_document).size());
}

int RichTextDocument::ImageNext(int image) const
{
    if (image < 0)
        return 0;
    return image < ImageCount() ? image + 1 : 0;
}

bool RichTextDocument::SetImageCurrent(int image)
{
    if (image < 1 || image > ImageCount())
        return false;
    m_currentImage = image;
    return true;
}

// Turns an image number into the position of its character, or -1 when there is no such image.
int RichTextDocument::imagePosition(int image) const
{
    const QList<int> positions = imagePositions(m_document);
    if (image < 1 || image > positions.size())
        return -1;
    return positions[image - 1];
}

QString RichTextDocument::ImageFileName() const
{
    const int at = imagePosition(m_currentImage);
    if (at < 0)
        return {};
    QTextCursor c(m_document);
    c.setPosition(at + 1);
    return c.charFormat().property(RichTextFormat::ImageFileName).toString();
}

// Puts another picture in the current image's place. When the file cannot be read the image still
// takes the name, shows the grey placeholder, and the call returns false.
bool RichTextDocument::SetImageFileName(const QString &fileName)
{
    const int at = imagePosition(m_currentImage);
    if (at < 0)
        return false;
    QTextCursor c(m_document);
    c.setPosition(at + 1);
    QTextImageFormat format = c.charFormat().toImageFormat();
    QImage image;
    QImageReader reader(fileName);
    // The size comes from the file's header, before any pixels are decoded. The limit is 64 Mi
    // pixels, so 8192 x 8192 is just accepted; the product is formed in 64 bits so it cannot
    // overflow.
    const QSize size = reader.size();
    if (size.isValid() && qint64(size.width()) * size.height() <= 64LL * 1024 * 1024)
        image = reader.read();
    const bool found = !image.isNull();
    if (!found)
        image = placeholderImage();
    QString name;
    int n = 0;
    // Looks for a resource name not yet taken, since reusing one would also change the images
    // already shown under it.
    do {
        name = QStringLiteral("qoimage:file:%1").arg(++n);
    } while (m_document->resource(QTextDocument::ImageResource, QUrl(name)).isValid());
    m_document->addResource(QTextDocument::ImageResource, QUrl(name), QVariant(image));
    format.setName(name);
    format.setProperty(RichTextFormat::ImageFileName, fileName);
    // The picture data held for the former image must not stay with the new file name.
    format.clearProperty(ImageData);
    format.clearProperty(ImageKind);
    c.setPosition(at);
    c.setPosition(at + 1, QTextCursor::KeepAnchor);
    // The format is set, not merged: a merge would leave the two cleared properties on the
    // character.
    c.setCharFormat(format);
    if (!found)
        return fail(ErrorImageNotFound, fileName);
    return succeed();
}

int RichTextDocument::ImageSetting() const
{
    const int at = imagePosition(m_currentImage);
    if (at < 0)
        return 0;
    QTextCursor c(m_document);
    c.setPosition(at + 1);
    return c.charFormat().property(RichTextFormat::ImageSetting).toInt();
}

bool RichTextDocument::SetImageSetting(int value)
{
    const int at = imagePosition(m_currentImage);
    if (at < 0)
        return false;
    QTextCursor c(m_document);
    c.setPosition(at);
    c.setPosition(at + 1, QTextCursor::KeepAnchor);
    QTextCharFormat f;
    f.setProperty(RichTextFormat::ImageSetting, value);
    // A merge here, so the image's name and its other properties stay.
    c.mergeCharFormat(f);
    return true;
}

// Layout -----------------------------------------------------------------------------------------

void RichTextDocument::SetPageWidth(int twips)
{
    m_pageWidth = std::max(0, twips);
    emit Changed();
}

// Measures the text at the given width and then puts the previous width back, so both steps lay
// the document out again when the widths differ.
int RichTextDocument::LayoutHeight(int widthTwips) const
{
    const qreal previous = m_document->textWidth();
    // A width below 1 is raised to 1, because a negative text width would tell Qt not to wrap at
    // all.
    m_document->setTextWidth(std::max(1, widthTwips) / TwipsPerUnit);
    const qreal height = m_document->size().height();
    m_document->setTextWidth(previous);
    // Rounded up, so that a box of this height does not cut the last line.
    return int(std::ceil(height * TwipsPerUnit));
}

// Draws the part of the text that begins at offsetTwips and fits into target, and returns its
// height in twips. The caller adds that to the offset for the next page: an offset of 0 and a
// result of 14000 make the next offset 14000. The result is 0 when the offset is at or past the
// end.
int RichTextDocument::Draw(QPainter &painter, const QRectF &target, int offsetTwips) const
{
    const qreal previous = m_document->textWidth();
    const qreal width = std::max<qreal>(1, target.width()) / TwipsPerUnit;
    // Setting a width lays the whole document out again, even the width it has: a document
    // already laid out to this width (as the page document's are) is drawn as it stands.
    const bool relaid = width != previous;
    if (relaid)
        m_document->setTextWidth(width);
    const qreal top = offsetTwips / TwipsPerUnit;
    const qreal bottom = top + target.height() / TwipsPerUnit;

    // Whole lines only: the lowest line bottom within the page.
    qreal lastFit = top;
    bool anyLine = false;
    QAbstractTextDocumentLayout *layout = m_document->documentLayout();
    for (QTextBlock b = m_document->begin(); b.isValid(); b = b.next()) {
        const QRectF rect = layout->blockBoundingRect(b);
        const QTextLayout *tl = b.layout();
        for (int i = 0; tl && i < tl->lineCount(); ++i) {
            const QTextLine line = tl->lineAt(i);
            // A line's y is relative to its block, so the block's top is added to get its place in
            // the document.
            const qreal lineTop = rect.top() + line.y();
            const qreal lineBottom = lineTop + line.height();
            // Lines that begin above the offset are skipped. The 0.01 absorbs the rounding of the
            // offset to whole twips, which could otherwise skip the first line of a page.
            if (lineTop + 0.01 < top)
                continue;
            if (lineBottom <= bottom + 0.01) {
                lastFit = std::max(lastFit, lineBottom);
                anyLine = true;
            }
        }
    }
    // No whole line fits, as when one is taller than the page: the strip is then drawn down to the
    // page's bottom or the document's end, whichever comes first, so the caller still moves on.
    if (!anyLine)
        lastFit = std::min(bottom, std::max(top, m_document->size().height()));

    painter.save();
    // The order matters: go to the target's corner, scale document units to twips, then shift the
    // text up by the offset in document units.
    painter.translate(target.topLeft());
    painter.scale(TwipsPerUnit, TwipsPerUnit);
    painter.translate(0, -top);
    // The clip ends at the last whole line, which hides the upper part of the line that goes to
    // the next page. It is intersected with the painter's own clip, so that one still holds.
    const QRectF clip(0, top, width, lastFit - top);
    painter.setClipRect(clip, Qt::IntersectClip);
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = clip;
    context.palette.setColor(QPalette::Text, Qt::black);
    layout->draw(&painter, context);
    painter.restore();
    if (relaid)
        m_document->setTextWidth(previous);
    return int(std::lround((lastFit - top) * TwipsPerUnit));
}
