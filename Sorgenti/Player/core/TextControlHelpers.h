#pragma once

#include <QString>

class RichTextDocument;

// The two hidden rich-text controls every part of the player converts and measures texts with:
// the main window's (TXTextControl1) and the question window's (TXTextControl6). They live as
// long as the application. A scratch control holds the text of its last operation until the next
// one; each operation empties it first, so a caller takes its result before the next call.
RichTextDocument &MainScratchTextControl();
RichTextDocument &QuestionScratchTextControl();

// Empties a control: text, formatting and pictures, by loading the empty document "clear.spl"
// of the Reserved folder; then sets the font "Courier New" (fixedPitch) or "Verdana" and switches
// the display of control characters off. A missing or unreadable template is reported ("...
// E' necessario reinstallare il programma."), and the control is emptied all the same, at every
// call. The template's bytes are read once and kept while the file stands as it was read (same
// file, size, modification and change times); a file that changed is read again at the next call.
void ClearTextControl(RichTextDocument &textControl, bool fixedPitch);

// Empties a control by its own means, without the template: no text, no pictures, default
// formatting.
void EmptyTextControl(RichTextDocument &textControl);

// The plain text of an RTF text (CR LF between paragraphs), through the main scratch control; a
// text that is not RTF is answered as it stands. The text stays in the scratch control.
QString RtfToPlainText(const QString &rtf);
// The same through the question window's scratch control, emptied in the fixed-pitch font.
QString QuestionRtfToPlainText(const QString &rtf);

// True when the text shows at least one character (a blank or a line end counts): an RTF text
// through the main scratch control, which is left empty; a text that is not RTF when it is not
// empty.
bool HasVisibleText(const QString &rtf);

// The control's content as RTF with its pictures' data in it, after FixTextImagePaths; every
// picture's setting is put back as it was. Never fails: when no RTF can be had, the plain text.
QString GetRtfWithImages(RichTextDocument &textControl);

// Points every picture whose stored file name is a number followed by ".bmp" at its extracted
// copy in the working folder (ExtractedImagePath). Pictures that cannot be reloaded are left.
void FixTextImagePaths(RichTextDocument &textControl);

// Where an image whose stored file name is a number followed by ".bmp" was extracted: the
// working folder and the name in small letters. Empty when the stored name is not of that kind.
// The name is the part after the last "\" or "/"; only the name is lower-cased.
QString ExtractedImagePath(const QString &storedFileName);

// The RTF without its final paragraph mark: a text ending exactly in "\par }" ends in "}"
// instead. Any other text is answered unchanged.
QString StripTrailingParagraph(const QString &rtf);
