// Feeds outside bytes to the RTF reader, the writer and the stored-format reader. Nothing may
// crash, hang or allocate without bound.
#include "Platform/RichTextDocument.h"
#include "Platform/RtfReader.h"
#include "Platform/RtfWriter.h"

#include <QGuiApplication>
#include <QTextDocument>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    QByteArray rtf = bytes;
    if (!RtfReader::looksLikeRtf(rtf))
        rtf.prepend("{\\rtf1 ");
    QTextDocument document;
    QTextCursor cursor(&document);
    if (RtfReader::read(rtf, cursor)) {
        const QByteArray written = RtfWriter::write(document);
        QTextDocument again;
        QTextCursor second(&again);
        RtfReader::read(written, second);
        // A part of the document too, as the selection's RTF is written.
        RtfWriter::write(document, int(size % 7), int(size % 13) + 1);
    }
    RichTextDocument stored;
    QObject::connect(&stored, &RichTextDocument::Error,
                     [](int, const QString &, bool *suppress) { *suppress = true; });
    qint64 position = 0;
    stored.LoadStored(bytes, position);
    return 0;
}
