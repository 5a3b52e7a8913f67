/*
 * Decodes a file front to back through a read-ahead buffer. Reads go through take(), which has
 * require() compare the wanted length with the bytes left, has fill() bring them into the buffer,
 * and then moves the position. The array headers are read the same way, after which the room for
 * their elements is checked but not consumed. All methods share one failure code, so a caller can
 * read several fields in a row and test ok() once; rewind() clears the code for another try.
 */
#include "DataFileReader.h"

#include "Platform/Cp1252.h"
#include "core/Files.h"

#include <QFile>

#include <bit>
#include <cstring>

namespace {

constexpr qint64 ReadAhead = 64 * 1024;
constexpr qint64 CopyPiece = 4096;

} // namespace

// The size is taken once, so bytes appended later are not seen. Reading starts wherever the file
// stands now.
DataFileReader::DataFileReader(QFile &file)
    : m_file(file)
    , m_size(file.size())
    , m_pos(file.pos())
    , m_bufferStart(file.pos())
{ }

bool DataFileReader::rewind(qint64 position)
{
    if (position < 0 || position > m_size)
        return false;
    // Cleared before the seek: failWith() keeps an earlier code and would otherwise drop the
    // seek's own error.
    m_failure = 0;
    // Within the buffered range, its end included, moving the position is enough and the device is
    // left alone.
    if (position >= m_bufferStart && position <= m_bufferStart + m_buffer.size()) {
        m_pos = position;
        return true;
    }
    m_buffer.clear();
    if (!m_file.seek(position)) {
        failWith(FileErrorOf(m_file));
        return false;
    }
    m_bufferStart = position;
    m_pos = position;
    return true;
}

void DataFileReader::fail()
{
    failWith(FileError::InvalidFileFormat);
}

void DataFileReader::failWith(int errorNumber)
{
    if (m_failure == 0)
        m_failure = errorNumber;
}

bool DataFileReader::require(qint64 n)
{
    if (!ok())
        return false;
    // A negative n fails as well; the array checks pass -1 to report a garbled file through this
    // one path.
    if (n < 0 || n > remaining()) {
        fail();
        return false;
    }
    return true;
}

// Makes sure the n bytes at m_pos are in the buffer; n has been checked against remaining().
bool DataFileReader::fill(qint64 n)
{
    const qint64 end = m_bufferStart + m_buffer.size();
    if (m_pos >= m_bufferStart && m_pos + n <= end)
        return true;
    // Keep the unread tail, then read ahead.
    if (m_pos >= m_bufferStart && m_pos <= end) {
        // The device stands at the end of the buffered bytes, so after dropping the consumed front
        // the read below goes on without a seek. Other code must therefore not move the file in
        // between.
        m_buffer.remove(0, m_pos - m_bufferStart);
    } else {
        m_buffer.clear();
        if (!m_file.seek(m_pos)) {
            failWith(FileErrorOf(m_file));
            return false;
        }
    }
    m_bufferStart = m_pos;
    // With 100 bytes kept, n = 200 and plenty left in the file, this asks for 65536 - 100 = 65436
    // bytes. Near the end remaining() is the smaller limit.
    const qint64 want = qMin(qMax(n, ReadAhead), remaining()) - m_buffer.size();
    if (want > 0) {
        const qsizetype have = m_buffer.size();
        m_buffer.resize(have + want);
        const qint64 got = m_file.read(m_buffer.data() + have, want);
        if (got < 0) {
            m_buffer.resize(have);
            failWith(FileErrorOf(m_file));
            return false;
        }
        m_buffer.resize(have + got);
    }
    if (m_buffer.size() < n) {
        // The file shrank while it was read.
        fail();
        return false;
    }
    return true;
}

// The pointer leads into the buffer and holds only until the next read or rewind(), which may
// shift or clear the bytes.
const char *DataFileReader::take(qint64 n)
{
    if (!require(n) || !fill(n))
        return nullptr;
    const char *p = m_buffer.constData() + (m_pos - m_bufferStart);
    m_pos += n;
    return p;
}

qint16 DataFileReader::int16()
{
    const char *p = take(2);
    if (!p)
        return 0;
    // Going through quint8 keeps a set top bit from being sign-extended: the bytes FE FF give
    // 0xFFFE, which is -2.
    return qint16(quint16(quint8(p[0])) | quint16(quint8(p[1])) << 8);
}

qint32 DataFileReader::int32()
{
    const char *p = take(4);
    if (!p)
        return 0;
    return qint32(quint32(quint8(p[0])) | quint32(quint8(p[1])) << 8 | quint32(quint8(p[2])) << 16
                  | quint32(quint8(p[3])) << 24);
}

float DataFileReader::single()
{
    return std::bit_cast<float>(quint32(int32()));
}

bool DataFileReader::flag()
{
    return int16() != 0;
}

quint8 DataFileReader::byte()
{
    const char *p = take(1);
    return p ? quint8(*p) : 0;
}

QString DataFileReader::countedString()
{
    // The cast makes the length unsigned, so FF FF means 65535 bytes and not -1. A failed read
    // gives 0 and ends as an empty text.
    const auto n = quint16(int16());
    if (n == 0)
        return {};
    const char *p = take(n);
    if (!p)
        return {};
    return fromCp1252(QByteArrayView(p, n));
}

void DataFileReader::bytes(quint8 *out, int n)
{
    const char *p = take(n);
    if (p)
        std::memcpy(out, p, std::size_t(n));
    else
        std::memset(out, 0, std::size_t(n));
}

bool DataFileReader::bounds(int &lower, int &upper, qint64 minElementSize)
{
    lower = int16();
    upper = int16();
    if (!ok())
        return false;
    if (upper < lower)
        return require(-1);
    // Bounds 1 to 10 with elements of 4 bytes need (10 - 1 + 1) * 4 = 40 bytes.
    return require((qint64(upper) - lower + 1) * minElementSize);
}

bool DataFileReader::bounds2(int &lower1, int &upper1, int &lower2, int &upper2,
                             qint64 minElementSize)
{
    lower1 = int16();
    upper1 = int16();
    lower2 = int16();
    upper2 = int16();
    if (!ok())
        return false;
    if (upper1 < lower1 || upper2 < lower2)
        return require(-1);
    // Each side has at most 65536 indexes, so the product can reach 2^32 and needs 64 bits.
    const qint64 count = (qint64(upper1) - lower1 + 1) * (qint64(upper2) - lower2 + 1);
    return require(count * minElementSize);
}

bool DataFileReader::descriptor(int &lower, int &count, qint64 minElementSize)
{
    // Both stay zero until the last check has passed, so a loop over count does nothing after a
    // failure.
    lower = 0;
    count = 0;
    const qint16 dimensions = int16();
    if (!ok())
        return false;
    if (dimensions == 0)
        return true;
    if (dimensions != 1)
        return require(-1);
    const qint32 n = int32();
    const qint32 low = int32();
    if (!ok())
        return false;
    // Indexes stay well inside int, so that a loop from the lower to the upper bound ends.
    constexpr qint64 limit = qint64(1) << 30;
    if (n < 0 || low < -limit || qint64(low) + n - 1 > limit)
        return require(-1);
    if (!require(qint64(n) * minElementSize))
        return false;
    lower = low;
    count = n;
    return true;
}

bool DataFileReader::copyTo(QFile &out, qint64 length)
{
    // Checking the whole length first means that a garbled one writes nothing. A failure later on
    // can leave out partly written.
    if (!require(length))
        return false;
    while (length > 0) {
        const qint64 piece = qMin(length, CopyPiece);
        const char *p = take(piece);
        if (!p)
            return false;
        if (out.write(p, piece) != piece) {
            failWith(FileErrorOf(out));
            return false;
        }
        length -= piece;
    }
    return true;
}
