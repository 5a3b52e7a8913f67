#pragma once

#include <QByteArrayView>
#include <QStringList>
#include <QTextCursor>

// Reads RTF into a QTextDocument at a cursor: groups, control words, \'hh and \uN, font and colour
// tables, character and paragraph formatting, tabs, line breaks, simple tables, PNG, JPEG and DIB
// pictures, linked pictures, list labels (from the list tables or the older paragraph numbering)
// and our text fields. It is tolerant: unknown control words and destinations are skipped,
// unbalanced braces and truncated input end cleanly. Everything that
// costs memory is bounded (group depth, picture sizes, table sizes, decoded pixels), so outside RTF
// can be read safely.
struct RtfReadResult
{
    // Linked pictures whose file could not be read; a grey box stands in their place.
    QStringList missingImages;
    // Embedded pictures left out: formats we do not draw (metafiles), bad or oversized data.
    int unreadablePictures = 0;
};

namespace RtfReader {

// True when the text starts (after white space) with "{\rtf": anything else is not RTF.
bool looksLikeRtf(QByteArrayView rtf);

// Inserts the document at the cursor (replacing its selection) and leaves the cursor after it.
// A final paragraph mark does not open an empty paragraph, so "{\rtf1 a\par }" inserts "a".
// False, with nothing inserted, when the text is not RTF.
bool read(QByteArrayView rtf, QTextCursor &cursor, RtfReadResult *result = nullptr);

} // namespace RtfReader
