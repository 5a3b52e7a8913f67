/*
 * Turns a list of images into one looping GIF held in memory, and can save it to disk.
 * EncodeGifAnimation scans the frames twice: first to settle one palette shared by the whole
 * animation, then to turn each frame into palette indexes. Those go through encodeLzw, which finds
 * repeated runs and hands codes to CodeWriter for packing into bits. Palette index 0 stays
 * reserved for transparency throughout, so real colours start at 1.
 */
#include "GifWriter.h"

#include "Platform/CheckedSave.h"

#include <QFile>
#include <QHash>

#include <unordered_map>

namespace {

constexpr int kTransparent = 0; // palette index 0 is the transparent colour

// GIF stores 16-bit numbers low byte first: 320 is written as 0x40, 0x01.
void putWord(QByteArray &out, int value)
{
    out.append(char(value & 0xFF));
    out.append(char((value >> 8) & 0xFF));
}

// Packs variable-length codes, least significant bit first, into 255-byte sub-blocks.
class CodeWriter
{
public:
    explicit CodeWriter(QByteArray &out)
        : m_out(out)
    { }
    void put(int code, int bits)
    {
        // At most 7 bits wait here between calls and codes have at most 12, so 32 bits are enough.
        m_accumulator |= quint32(code) << m_bitCount;
        m_bitCount += bits;
        while (m_bitCount >= 8) {
            pushByte(char(m_accumulator & 0xFF));
            m_accumulator >>= 8;
            m_bitCount -= 8;
        }
    }
    void finish()
    {
        // Leftover bits go out as a last byte padded with zeros; the zero-length block then ends
        // the image data.
        if (m_bitCount > 0)
            pushByte(char(m_accumulator & 0xFF));
        flushBlock();
        m_out.append('\0');
    }

private:
    void pushByte(char byte)
    {
        m_block.append(byte);
        if (m_block.size() == 255)
            flushBlock();
    }
    void flushBlock()
    {
        // An empty block would write a zero length, which readers take as the end of the data.
        if (m_block.isEmpty())
            return;
        m_out.append(char(m_block.size()));
        m_out.append(m_block);
        m_block.clear();
    }

    QByteArray &m_out;
    QByteArray m_block;
    quint32 m_accumulator = 0;
    int m_bitCount = 0;
};

// LZW over palette indexes. With minCodeSize 2, clear is 4, end is 5 and new entries start at 6,
// so pixels 1,1,1 give the codes 4, 1, 6, 5.
void encodeLzw(QByteArray &out, const QList<uchar> &pixels, int minCodeSize)
{
    const int clearCode = 1 << minCodeSize;
    const int endCode = clearCode + 1;
    out.append(char(minCodeSize));
    CodeWriter writer(out);

    std::unordered_map<quint32, int> table;
    int codeSize = minCodeSize + 1;
    int lastCode = endCode;
    auto reset = [&] {
        table.clear();
        codeSize = minCodeSize + 1;
        lastCode = endCode;
    };
    writer.put(clearCode, codeSize);
    if (pixels.isEmpty()) {
        writer.put(endCode, codeSize);
        writer.finish();
        return;
    }
    int current = pixels.at(0);
    for (qsizetype i = 1; i < pixels.size(); ++i) {
        const int pixel = pixels.at(i);
        // A known run's code (below 4096) plus the next pixel identifies the longer run, so the
        // key is unique within 20 bits.
        const quint32 key = (quint32(current) << 8) | quint32(pixel);
        const auto found = table.find(key);
        if (found != table.end()) {
            current = found->second;
            continue;
        }
        writer.put(current, codeSize);
        table.emplace(key, ++lastCode);
        // The reader widens its codes once the next free code no longer fits.
        if (lastCode >= (1 << codeSize) && codeSize < 12)
            ++codeSize;
        // Codes cannot exceed 12 bits, so a full table is dropped; the clear code must go out at
        // the old width, before reset.
        if (lastCode == 4095) {
            writer.put(clearCode, codeSize);
            reset();
        }
        current = pixel;
    }
    // The loop sends a run only when it breaks, so the last one is still pending.
    writer.put(current, codeSize);
    // The reader adds one more entry on the last code; follow it so the end code has its width.
    if (lastCode < 4095 && lastCode + 1 >= (1 << codeSize) && codeSize < 12)
        ++codeSize;
    writer.put(endCode, codeSize);
    writer.finish();
}

QList<QRgb> colourCube()
{
    // 6 x 7 x 6 gives 252 colours, which leaves room for the transparent entry within 256.
    QList<QRgb> cube;
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 7; ++g)
            for (int b = 0; b < 6; ++b)
                cube.append(qRgb(r * 51, g * 255 / 6, b * 51));
    return cube;
}

} // namespace

QByteArray EncodeGifAnimation(const QList<QImage> &frames, int delayMs)
{
    if (frames.isEmpty())
        return {};
    const QSize size = frames.first().size();
    QList<QImage> images;
    for (const QImage &frame : frames) {
        QImage image = frame.convertToFormat(QImage::Format_ARGB32);
        if (image.size() != size)
            image = image.scaled(size);
        images.append(image);
    }

    // The palette: index 0 transparent, then the colours in order of first use.
    QList<QRgb> palette {qRgb(0, 0, 0)};
    QHash<QRgb, int> indexOf;
    bool tooMany = false;
    for (const QImage &image : std::as_const(images)) {
        for (int y = 0; y < size.height() && !tooMany; ++y) {
            const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
            for (int x = 0; x < size.width(); ++x) {
                if (qAlpha(line[x]) < 128)
                    continue;
                // Alpha is forced to full so that one colour at different opacities takes a single
                // entry.
                const QRgb opaque = line[x] | 0xFF000000u;
                if (indexOf.contains(opaque))
                    continue;
                // 256 entries means 255 colours plus the transparent one; one more colour switches
                // all frames to the cube.
                if (palette.size() == 256) {
                    tooMany = true;
                    break;
                }
                indexOf.insert(opaque, int(palette.size()));
                palette.append(opaque);
            }
        }
    }
    QList<QRgb> cube;
    if (tooMany) {
        cube = colourCube();
        palette = QList<QRgb> {qRgb(0, 0, 0)} + cube;
    }
    // The format only allows power-of-two palettes: the cube's 253 entries give 8 bits and are
    // padded to 256.
    int bits = 1;
    while ((1 << bits) < palette.size())
        ++bits;
    while (palette.size() < (1 << bits))
        palette.append(qRgb(0, 0, 0));

    QByteArray out("GIF89a");
    putWord(out, size.width());
    putWord(out, size.height());
    out.append(char(0x80 | ((bits - 1) << 4) | (bits - 1)));
    out.append('\0'); // background colour index
    out.append('\0'); // pixel aspect ratio
    for (QRgb c : std::as_const(palette)) {
        out.append(char(qRed(c)));
        out.append(char(qGreen(c)));
        out.append(char(qBlue(c)));
    }
    // The explicit length is needed because the block contains zero bytes; the loop count of 0
    // means endless.
    out.append("\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00", 19);

    // Rounds to hundredths of a second: 125 ms becomes 13.
    const int delay = qBound(0, (delayMs + 5) / 10, 0xFFFF);
    for (const QImage &image : std::as_const(images)) {
        out.append("\x21\xF9\x04", 3);
        out.append(char((2 << 2) | 0x01)); // restore to background, transparent index set
        putWord(out, delay);
        out.append(char(kTransparent));
        out.append('\0');

        out.append('\x2C');
        putWord(out, 0);
        putWord(out, 0);
        putWord(out, size.width());
        putWord(out, size.height());
        out.append('\0');

        // Indexes here refer to the cube alone, hence the + 1 below to step over the transparent
        // entry.
        QImage mapped;
        if (tooMany)
            mapped = image.convertToFormat(QImage::Format_Indexed8, cube, Qt::ThresholdDither);
        QList<uchar> pixels;
        pixels.reserve(qsizetype(size.width()) * size.height());
        for (int y = 0; y < size.height(); ++y) {
            const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
            for (int x = 0; x < size.width(); ++x) {
                if (qAlpha(line[x]) < 128)
                    pixels.append(uchar(kTransparent));
                else if (tooMany)
                    pixels.append(uchar(mapped.pixelIndex(x, y) + 1));
                else
                    pixels.append(uchar(indexOf.value(line[x] | 0xFF000000u)));
            }
        }
        // GIF requires a minimum code size of at least 2, even for a two-entry palette.
        encodeLzw(out, pixels, qMax(2, bits));
    }
    out.append('\x3B');
    return out;
}

bool WriteGifAnimation(const QString &path, const QList<QImage> &frames, int delayMs)
{
    const QByteArray data = EncodeGifAnimation(frames, delayMs);
    // Without frames the target file is left untouched.
    if (data.isEmpty())
        return false;
    return SaveWholeFile(path, data) == 0;
}
