/*
 * Turns bytes of legacy code pages into Unicode characters for the RTF reader, through iconv and a
 * built-in table for the Symbol face. A Decoder opens the converter of a page on first need and
 * keeps it, even a failed one, until it is destroyed. Single bytes are looked up in a 256-entry
 * table built once per page, while byte pairs go straight to the converter. Where iconv gives no
 * single character the table falls back on Windows-1252, so a single byte yields a character,
 * whereas a bad pair yields an empty string.
 */
#include "RtfCodePages.h"

#include "Cp1252.h"

#include <iconv.h>

#include <cstring>

namespace RtfCodePages {

namespace {

// The value iconv_open returns on failure. It is cached like a real handle, so it has to be tested
// before iconv or iconv_close gets it.
const iconv_t NoConverter = reinterpret_cast<iconv_t>(-1);

// Most pages are named by their number, 932 giving "CP932"; the pages listed go by names that are
// not built that way.
QByteArray iconvName(int codePage)
{
    switch (codePage) {
    case 10000:
        return QByteArrayLiteral("MACINTOSH");
    case 10007:
        return QByteArrayLiteral("MACCYRILLIC");
    case 1361:
        return QByteArrayLiteral("JOHAB");
    default:
        return QByteArrayLiteral("CP") + QByteArray::number(codePage);
    }
}

// Converts bytes to text; empty when the converter rejects them.
QString convert(iconv_t cd, const char *bytes, size_t length)
{
    if (cd == NoConverter)
        return {};
    // The handle is shared by successive calls, and a rejected input may have left it in the
    // middle of a sequence.
    iconv(cd, nullptr, nullptr, nullptr, nullptr); // a fresh shift state
    // Room for the UTF-8 of the one or two bytes the callers pass; output that did not fit would
    // make iconv fail and the result empty.
    char out[16];
    char *in = const_cast<char *>(bytes);
    size_t inLeft = length;
    char *outPtr = out;
    size_t outLeft = sizeof out;
    if (iconv(cd, &in, &inLeft, &outPtr, &outLeft) == size_t(-1) || inLeft != 0)
        return {};
    // Some converters hold back the last character in case a combining mark follows; a call
    // without input makes them write it out.
    if (iconv(cd, nullptr, nullptr, &outPtr, &outLeft) == size_t(-1))
        return {};
    return QString::fromUtf8(out, qsizetype(sizeof out - outLeft));
}

// The Symbol face from 0x20 on (0 where the face has no character).
constexpr char16_t SymbolFrom20[224] = {
    0x0020, 0x0021, 0x2200, 0x0023, 0x2203, 0x0025, 0x0026, 0x220B, // 20
    0x0028, 0x0029, 0x2217, 0x002B, 0x002C, 0x2212, 0x002E, 0x002F, //
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037, // 30
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F, //
    0x2245, 0x0391, 0x0392, 0x03A7, 0x0394, 0x0395, 0x03A6, 0x0393, // 40
    0x0397, 0x0399, 0x03D1, 0x039A, 0x039B, 0x039C, 0x039D, 0x039F, //
    0x03A0, 0x0398, 0x03A1, 0x03A3, 0x03A4, 0x03A5, 0x03C2, 0x03A9, // 50
    0x039E, 0x03A8, 0x0396, 0x005B, 0x2234, 0x005D, 0x22A5, 0x005F, //
    0x203E, 0x03B1, 0x03B2, 0x03C7, 0x03B4, 0x03B5, 0x03C6, 0x03B3, // 60
    0x03B7, 0x03B9, 0x03D5, 0x03BA, 0x03BB, 0x03BC, 0x03BD, 0x03BF, //
    0x03C0, 0x03B8, 0x03C1, 0x03C3, 0x03C4, 0x03C5, 0x03D6, 0x03C9, // 70
    0x03BE, 0x03C8, 0x03B6, 0x007B, 0x007C, 0x007D, 0x223C, 0, //
    0,      0,      0,      0,      0,      0,      0,      0, // 80
    0,      0,      0,      0,      0,      0,      0,      0, //
    0,      0,      0,      0,      0,      0,      0,      0, // 90
    0,      0,      0,      0,      0,      0,      0,      0, //
    0x20AC, 0x03D2, 0x2032, 0x2264, 0x2044, 0x221E, 0x0192, 0x2663, // A0
    0x2666, 0x2665, 0x2660, 0x2194, 0x2190, 0x2191, 0x2192, 0x2193, //
    0x00B0, 0x00B1, 0x2033, 0x2265, 0x00D7, 0x221D, 0x2202, 0x2022, // B0
    0x00F7, 0x2260, 0x2261, 0x2248, 0x2026, 0x23D0, 0x23AF, 0x21B5, //
    0x2135, 0x2111, 0x211C, 0x2118, 0x2297, 0x2295, 0x2205, 0x2229, // C0
    0x222A, 0x2283, 0x2287, 0x2284, 0x2282, 0x2286, 0x2208, 0x2209, //
    0x2220, 0x2207, 0x00AE, 0x00A9, 0x2122, 0x220F, 0x221A, 0x22C5, // D0
    0x00AC, 0x2227, 0x2228, 0x21D4, 0x21D0, 0x21D1, 0x21D2, 0x21D3, //
    0x25CA, 0x2329, 0x00AE, 0x00A9, 0x2122, 0x2211, 0x239B, 0x239C, // E0
    0x239D, 0x23A1, 0x23A2, 0x23A3, 0x23A7, 0x23A8, 0x23A9, 0x23AA, //
    0,      0x232A, 0x222B, 0x2320, 0x23AE, 0x2321, 0x239E, 0x239F, // F0
    0x23A0, 0x23A4, 0x23A5, 0x23A6, 0x23AB, 0x23AC, 0x23AD, 0, //
};

} // namespace

// The value 2 gives the Symbol page for whatever font declares it; the reader keeps that page just
// for the face named Symbol.
int fromCharset(int charset)
{
    switch (charset) {
    case 0:
        return 1252;
    case 2:
        return SymbolCodePage;
    case 77:
        return 10000;
    case 78: // the Macintosh's Japanese, Korean and Chinese sets are the Windows pages
        return 932;
    case 79:
        return 949;
    case 80:
        return 936;
    case 81:
        return 950;
    case 89:
        return 10007;
    case 128:
        return 932;
    case 129:
        return 949;
    case 130:
        return 1361;
    case 134:
        return 936;
    case 136:
        return 950;
    case 161:
        return 1253;
    case 162:
        return 1254;
    case 163:
        return 1258;
    case 177:
        return 1255;
    case 178:
        return 1256;
    case 186:
        return 1257;
    case 204:
        return 1251;
    case 222:
        return 874;
    case 238:
        return 1250;
    case 254:
        return 437;
    default:
        return 0;
    }
}

bool isDoubleByte(int codePage)
{
    return codePage == 932 || codePage == 936 || codePage == 949 || codePage == 950;
}

bool isLeadByte(int codePage, unsigned char byte)
{
    // In 932 the lead bytes form two ranges, because 0xA1 to 0xDF between them are single-byte
    // katakana.
    if (codePage == 932)
        return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
    return isDoubleByte(codePage) && byte >= 0x81 && byte <= 0xFE;
}

QChar symbolCharacter(unsigned char code)
{
    // The table starts at 0x20, so code 0x61 reads entry 0x41, the Greek alpha. Codes below 0x20
    // have no entry and go to Windows-1252.
    if (code >= 0x20 && SymbolFrom20[code - 0x20] != 0)
        return QChar(SymbolFrom20[code - 0x20]);
    const char byte = char(code);
    return fromCp1252(QByteArrayView(&byte, 1)).at(0);
}

Decoder::~Decoder()
{
    for (const auto &[codePage, cd] : m_converters) {
        if (cd != NoConverter)
            iconv_close(cd);
    }
}

// A failed open is stored too, so an unknown page is asked for once and not for each byte.
void *Decoder::converter(int codePage)
{
    auto it = m_converters.find(codePage);
    if (it == m_converters.end())
        it = m_converters.emplace(codePage, iconv_open("UTF-8", iconvName(codePage).constData()))
                 .first;
    return it->second;
}

const Decoder::Table &Decoder::table(int codePage)
{
    auto it = m_tables.find(codePage);
    if (it != m_tables.end())
        return it->second;
    Table t;
    // Page 1252 opens no converter: convert() then answers empty and the fallback below fills the
    // upper half of the table.
    const iconv_t cd = codePage == 1252 ? NoConverter : converter(codePage);
    for (int b = 0; b < 256; ++b) {
        const char byte = char(b);
        QString decoded = b < 0x80 && !isDoubleByte(codePage) ? QString(QChar(char16_t(b)))
                                                              : convert(cd, &byte, 1);
        // Reached for bytes the page leaves undefined and for a lead byte on its own.
        if (decoded.size() != 1)
            decoded = fromCp1252(QByteArrayView(&byte, 1));
        t[size_t(b)] = decoded.at(0).unicode();
    }
    // References into a std::map survive later insertions, so the answer stays valid when tables
    // of other pages are added.
    return m_tables.emplace(codePage, t).first->second;
}

// Opens the page's converter as a side effect; the two pages decoded without iconv are answered
// first.
bool Decoder::knows(int codePage)
{
    return codePage == 1252 || codePage == SymbolCodePage || converter(codePage) != NoConverter;
}

QChar Decoder::single(int codePage, unsigned char byte)
{
    if (codePage == SymbolCodePage)
        return symbolCharacter(byte);
    return QChar(table(codePage)[byte]);
}

// The answer can hold more than one QChar, so callers loop over it.
QString Decoder::pair(int codePage, unsigned char lead, unsigned char trail)
{
    const char bytes[2] = {char(lead), char(trail)};
    return convert(converter(codePage), bytes, 2);
}

} // namespace RtfCodePages
