#pragma once

#include <QTextFormat>

// Properties our RTF reader puts on the formats of a QTextDocument, read back by the writer and
// by RichTextDocument. Lengths of the document are in "document units": pixels at 96 dpi, so one
// unit is 15 twips whatever the screen.
namespace RichTextFormat {

enum Property {
    // Character formats of a text field's visible text.
    FieldData = QTextFormat::UserProperty + 1, // QString: the field's data string
    FieldKey = QTextFormat::UserProperty + 2, // int: tells adjacent fields apart
    FieldMark = QTextFormat::UserProperty + 3, // bool: the character is an EmptyFieldMark
    // Image formats.
    ImageFileName = QTextFormat::UserProperty + 10, // QString: linked file, empty when embedded
    ImageSetting = QTextFormat::UserProperty + 11, // int: the per-image setting
    ImageData = QTextFormat::UserProperty + 12, // QByteArray: the picture as it was stored
    ImageKind = QTextFormat::UserProperty + 13, // int: PictureKind of ImageData
    ImageSwitches = QTextFormat::UserProperty + 14, // QString: the linked picture field's switches
};

enum PictureKind { NoPicture = 0, Png = 1, Jpeg = 2, Dib = 3 };

constexpr double TwipsPerUnit = 15.0;

// Stands for the visible text of a text field whose text is empty, so that the field keeps a place
// in the document; it is never part of the plain text. A zero-width space, so it draws as
// nothing; its format carries FieldMark, which tells it from a zero-width space of the text.
constexpr char16_t EmptyFieldMark = 0x200B;

} // namespace RichTextFormat
