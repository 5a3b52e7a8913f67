#pragma once

#include <QByteArray>

class QTextDocument;

// Writes a QTextDocument (or the part from position `from` to `to`) as RTF that word processors
// open and that RtfReader reads back to the same document: text, character and paragraph
// formatting, tabs, line breaks, tables, text fields and pictures. The output is 7-bit: characters
// beyond ASCII are written as \'hh (Windows-1252) or \uN. Every document ends with "\par }".
// A part of a document is written without its tables (their cells become paragraphs).
namespace RtfWriter {

QByteArray write(const QTextDocument &document, int from = 0, int to = -1);

} // namespace RtfWriter
