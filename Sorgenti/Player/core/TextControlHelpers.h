#pragma once

#include <QString>

// Where an image whose stored file name is a number followed by ".bmp" was extracted: the
// working folder and the name in small letters. Empty when the stored name is not of that kind.
// The name is the part after the last "\" or "/"; only the name is lower-cased.
QString ExtractedImagePath(const QString &storedFileName);

// The RTF without its final paragraph mark: a text ending exactly in "\par }" ends in "}"
// instead. Any other text is answered unchanged.
QString StripTrailingParagraph(const QString &rtf);
