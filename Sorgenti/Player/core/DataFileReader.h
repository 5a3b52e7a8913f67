#pragma once

#include <QByteArray>
#include <QString>

#include <array>

class QFile;
class QIODevice;

// A bounded little-endian reader over an open data file. Every length, count and array bound is
// checked against the bytes that remain before anything is allocated. The first failure sticks:
// later reads answer zeros and empty texts and do not move, and failure() tells which error of
// the file-error table it was (the invalid format, or the device's own error).
class DataFileReader
{
public:
    explicit DataFileReader(QFile &file);

    qint64 pos() const { return m_pos; }
    qint64 size() const { return m_size; }
    qint64 remaining() const { return m_size - m_pos; }
    // Goes back to a position read before, clearing the failure (a retried step).
    bool rewind(qint64 position);

    bool ok() const { return m_failure == 0; }
    int failure() const { return m_failure; }
    // Marks the file as garbled: the invalid-format error.
    void fail();
    void failWith(int errorNumber);

    // True when n more bytes are there; otherwise the file is garbled.
    bool require(qint64 n);

    qint16 int16();
    qint32 int32();
    float single();
    bool flag(); // any non-zero value is true
    quint8 byte();
    // An unsigned 16-bit length, then that many Windows-1252 bytes.
    QString countedString();
    void bytes(quint8 *out, int n);
    template<std::size_t N> void bytes(std::array<quint8, N> &out) { bytes(out.data(), int(N)); }

    // A bounded array's bounds (Int16 lower, Int16 upper), checked: the upper bound is not below
    // the lower one and the elements, at least minElementSize bytes each, fit in what remains.
    bool bounds(int &lower, int &upper, qint64 minElementSize);
    bool bounds2(int &lower1, int &upper1, int &lower2, int &upper2, qint64 minElementSize);
    // A dynamic array's descriptor: Int16 dimensions (0 empty, 1 supported), Int32 count,
    // Int32 lower bound, both bounds within +-2^30. count is 0 for an empty array.
    bool descriptor(int &lower, int &count, qint64 minElementSize);

    // Copies length bytes to out in pieces of at most 4096 bytes; a write failure is reported
    // through out's own error number.
    bool copyTo(QFile &out, qint64 length);

private:
    bool fill(qint64 n);
    const char *take(qint64 n);

    QFile &m_file;
    qint64 m_size = 0;
    qint64 m_pos = 0;
    int m_failure = 0;
    // Read-ahead: bytes [m_bufferStart, m_bufferStart + m_buffer.size()) of the file.
    QByteArray m_buffer;
    qint64 m_bufferStart = 0;
};
