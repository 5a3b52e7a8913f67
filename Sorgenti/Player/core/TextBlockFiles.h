#pragma once

#include <QString>

class RichTextDocument;
struct QuestionRecord;

// The rich-text control's file formats, by the design's numbers.
enum class TextControlFormat { PlainText = 1, Stored = 3, Rtf = 5, WordDocument = 9 };

// The format a file is loaded and saved in, by the last three characters of its name in small
// letters: "tex", "que", "cmt", "ans", "qst", "spl", "qop" our stored format, "rtf" RTF, "doc" a
// word-processor document, anything else (".htm", ".tmp", ".html") plain text.
TextControlFormat TextControlFormatForPath(const QString &path);

// Every file transfer of a rich-text control goes through here.
// Load (save false): loads the document that starts at byte `position` of the file, in the format
// of its name, and hands back in `position` the byte after it; a stored background colour (value
// 7, when not negative) becomes the control's. A stored document that turns out to be preceded
// by a raw 32-bit colour (the editor writes one before some blocks) is read once more after that
// colour. A failure shows "Errore durante il caricamento del testo. " with the reason and answers
// false; the control and `position` are then as they were.
// Save: writes the control's document at `position` (left unchanged) with its background colour;
// a failure is answered, not shown. `append` is the load's flag for adding to the present content.
bool LoadOrSaveTextControl(RichTextDocument &textControl, const QString &path, qint64 &position,
                           bool save, bool append);

// Loads the stored-format document at byte `position` of `bytes`, a file's contents read before,
// into the control as LoadOrSaveTextControl loads it from that file (its background colour
// included) and hands back in `position` the byte after it. Nothing is reported: false when the
// document cannot be had this way (a block after a raw colour, no document there), with the
// control and `position` as they were; the caller then loads from the file, which reports.
bool LoadStoredTextControl(RichTextDocument &textControl, const QByteArray &bytes,
                           qint64 &position);

// Which block of a question text file LoadQuestionTextBlock reads.
enum class QuestionTextMode {
    QuestionText = 0, // block 0, the wording
    Answer = 1, // answer block blockNumber, 1-based
    Further = 2, // further block blockNumber, 1 to 6, after the answer blocks
};

// Reads a block of the question's text file (QuestionRecord.TextFile) into textControl, where it
// stays, and answers its text. Reading starts at filePosition: at 0 (or below) the file is read
// from its first block up to the block wanted; above 0 only the one block at that position is
// read, whatever the mode, so a caller that keeps the position after a block reads the next one
// cheaply. filePosition is handed back after the last block read.
// maxLength 0 or more cuts a longer text to that many characters and "..."; returnRtf gives the
// rich text (with its pictures), otherwise the plain text; selectAllFirst selects the whole text
// before the rich text is taken.
// A block that cannot be read has been reported by LoadOrSaveTextControl; the control is then
// emptied, the text is empty and *ok (when given) is false, so a caller never takes the previous
// block's text for this one.
QString LoadQuestionTextBlock(RichTextDocument &textControl, const QuestionRecord &question,
                              QuestionTextMode mode, int blockNumber, int maxLength,
                              qint64 &filePosition, bool returnRtf, bool selectAllFirst,
                              bool *ok = nullptr);
