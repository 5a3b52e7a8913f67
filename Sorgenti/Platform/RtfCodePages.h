#pragma once

#include <QChar>
#include <QString>

#include <array>
#include <map>

// The bytes of an RTF text are in the code page of its font (\fcharset, \cpg) or else of the
// document (\ansicpg, \mac, \pc, \pca). Code pages are decoded through the system's converter
// (iconv); one it does not know reads as Windows-1252, so the text still loads.
namespace RtfCodePages {

// Not a Windows code page: the Symbol face, whose codes stand for Greek letters, arrows and
// mathematical signs.
constexpr int SymbolCodePage = -2;

// The code page of an \fcharset value; 0 for "the document's" (the default and OEM sets).
int fromCharset(int charset);

// The four double-byte code pages (932, 936, 949, 950): a lead byte and a trail byte make one
// character.
bool isDoubleByte(int codePage);
bool isLeadByte(int codePage, unsigned char byte);

// The character a Symbol-face code shows; codes the face leaves empty keep their Windows-1252
// meaning.
QChar symbolCharacter(unsigned char code);

// Decodes bytes of one code page. Tables of single-byte pages are built once per decoder.
class Decoder
{
public:
    Decoder() = default;
    Decoder(const Decoder &) = delete;
    Decoder &operator=(const Decoder &) = delete;
    ~Decoder();

    // False for a page the system's converter lacks: read it as Windows-1252.
    bool knows(int codePage);
    QChar single(int codePage, unsigned char byte);
    // A lead and a trail byte; empty when the pair is not a character of the page.
    QString pair(int codePage, unsigned char lead, unsigned char trail);

private:
    using Table = std::array<char16_t, 256>;
    const Table &table(int codePage);
    void *converter(int codePage); // an iconv_t, or (iconv_t)-1

    std::map<int, Table> m_tables;
    std::map<int, void *> m_converters;
};

} // namespace RtfCodePages
