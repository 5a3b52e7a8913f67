#pragma once

#include <QByteArray>
#include <QString>

// A report file that many players append to: the text and delimited reports. It is opened for
// appending, created when missing, and optionally held under an exclusive lock of the kind that
// belongs to the open file description (fcntl F_OFD_SETLK), so that the lock lasts until this
// object closes the file, also where other code of the same process opens and closes the file,
// and ends with the process when a player dies.
//
// Under the lock a block is appended as one write after the file's last line end: a line left
// without its end by a writer that died in the middle of a block is cut off first. A failed
// write leaves the file as it was, byte for byte.
class SharedReportFile
{
public:
    enum class OpenResult {
        Opened,
        Held, // another player holds the lock; worth waiting for
        Failed, // cannot be opened for writing at all: error() says why
    };

    SharedReportFile() = default;
    ~SharedReportFile();
    SharedReportFile(const SharedReportFile &) = delete;
    SharedReportFile &operator=(const SharedReportFile &) = delete;

    // Opens path (closing what was open). With lock, the lock is tried once, without waiting.
    OpenResult open(const QString &path, bool lock);
    void close();

    bool isOpen() const { return m_fd >= 0; }
    bool isLocked() const { return m_locked; }
    QString path() const { return m_path; }
    // The errno of the last failure (open, read or write); 0 after a success.
    int error() const { return m_error; }

    // Finds where the next block goes: under the lock the end of the last whole line, else the
    // end of the file. False (with error()) when the file cannot be read.
    bool prepareAppend();
    // Whether the file holds no whole line (checked by prepareAppend): a file just created, an
    // empty file reserved for this report, or one that only held a torn line.
    bool holdsNoLine() const { return m_appendAt == 0; }
    // Writes block at the place prepareAppend found, cutting a torn line there. On failure the
    // file keeps its former bytes and error() says why.
    bool append(const QByteArray &block);

    // The descriptor, for tests and tools that write around the rules on purpose.
    int descriptor() const { return m_fd; }

private:
    int m_fd = -1;
    bool m_locked = false;
    int m_error = 0;
    qint64 m_appendAt = -1;
    qint64 m_sizeSeen = 0;
    bool m_sizeFresh = false; // m_sizeSeen was taken by open() and nothing has been written since
    QString m_path;
};

// An Italian description of an errno value as the report boxes show it, without a final full
// stop ("Disco pieno").
QString ReportFileErrorDescription(int error);
