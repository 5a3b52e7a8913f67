#pragma once

#include <QString>

// The rich-text control's file formats, by the design's numbers.
enum class TextControlFormat { PlainText = 1, Stored = 3, Rtf = 5, WordDocument = 9 };

// The format a file is loaded and saved in, by the last three characters of its name in small
// letters: "tex", "que", "cmt", "ans", "qst", "spl", "qop" our stored format, "rtf" RTF, "doc" a
// word-processor document, anything else (".htm", ".tmp", ".html") plain text.
TextControlFormat TextControlFormatForPath(const QString &path);
