#pragma once

#include <QByteArray>
#include <QString>

#include <utility>

// What a writer knows of the records it appends, so that the tail a killed writer left can be
// told from lines another program wrote.
struct ReportRecordShape
{
    enum class Kind {
        Lines, // nothing is recognised: a tail without a line end is always kept
        TextBlocks, // blocks that begin with blockStart at a line start and end with blockEnd,
                    // which no block holds before its end
        DelimitedRecords, // one line of double-quoted fields each, quotes doubled inside
    };
    Kind kind = Kind::Lines;
    QByteArray blockStart;
    QByteArray blockEnd;
    char separator = ',';
};

// A report file that many players append to: the text and delimited reports. It is a regular
// file reached without following a link (a link, a folder, a device or a pipe at the path is
// refused, and whatever it points to is left alone), opened for appending, created when missing,
// and optionally held under an exclusive lock of the kind that belongs to the open file
// description (fcntl F_OFD_SETLK), so that the lock lasts until this object closes the file,
// also where other code of the same process opens and closes the file, and ends with the process
// when a player dies.
//
// Under the lock a block is appended as one write. What a writer killed in the middle of its
// block left at the end of the file is cut off first: a text block without its end, back to
// where that block began; a delimited record without its line end that has fewer whole fields
// than the file's header (any record shape at all, while the file holds no whole line). Any other
// tail without a line end is another program's: it is kept, and the block goes after a line end
// added to it. A failed write leaves the file as it was, byte for byte.
class SharedReportFile
{
public:
    enum class OpenResult {
        Opened,
        Held, // another player holds the lock; worth waiting for
        Failed, // cannot be opened for writing at all: error() says why
    };

    explicit SharedReportFile(ReportRecordShape shape = {})
        : m_shape(std::move(shape))
    { }
    ~SharedReportFile();
    SharedReportFile(const SharedReportFile &) = delete;
    SharedReportFile &operator=(const SharedReportFile &) = delete;

    // Opens path (closing what was open). With lock, the lock is tried once, without waiting.
    OpenResult open(const QString &path, bool lock);
    void close();

    bool isOpen() const { return m_fd >= 0; }
    bool isLocked() const { return m_locked; }
    // The errno of the last failure (open, read or write); 0 after a success.
    int error() const { return m_error; }

    // Finds where the next block goes: under the lock after the file's last whole record (a
    // torn one cut off, another program's tail closed with a line end), else the end of the
    // file. False (with error()) when the file cannot be read.
    bool prepareAppend();
    // Whether the block goes at the file's start (checked by prepareAppend): a file just
    // created, an empty file reserved for this report, or one that only held a torn record.
    bool holdsNoLine() const { return m_appendAt == 0; }
    // Writes block at the place prepareAppend found, cutting a torn record there. On failure
    // the file keeps its former bytes and error() says why.
    bool append(const QByteArray &block);

private:
    bool findAppendPlace(qint64 size);
    bool readTail(qint64 size, qint64 length, QByteArray &tail, qint64 &start);
    qint64 tornTextBlockStart(qint64 size);
    qint64 tornDelimitedRecordStart(qint64 size);

    ReportRecordShape m_shape;
    int m_fd = -1;
    bool m_locked = false;
    int m_error = 0;
    qint64 m_appendAt = -1;
    QByteArray m_lineEnd; // closes another program's last line before the block
    qint64 m_sizeSeen = 0;
    bool m_sizeFresh = false; // m_sizeSeen was taken by open() and nothing has been written since
};

// An Italian description of an errno value as the report boxes show it, without a final full
// stop ("Disco pieno").
QString ReportFileErrorDescription(int error);
