#pragma once

#include <QCache>
#include <QDateTime>
#include <QImage>
#include <QSize>
#include <QString>

// The hidden picture loader of the question window: setting a file name loads that picture,
// the empty name empties it. A failure keeps the loader empty and is numbered:
//   32000 no file named (passes without a message), 53 file not found, 75 file not readable,
//   481 not a picture this program can read (or a damaged one).
// The pictures it decoded are kept while their files keep their size and modification time, so
// that a question shown again does not decode its pictures again; the file is still checked
// (exists, is a file, is readable) on every load.
class ImageLoader
{
public:
    static constexpr int NoFileNamed = 32000;
    static constexpr int FileNotFound = 53;
    static constexpr int FileNotReadable = 75;
    static constexpr int InvalidPicture = 481;

    // Loads the picture; answers false with a failure number and its description.
    bool setFileName(const QString &path);
    QString fileName() const { return m_fileName; }
    const QImage &picture() const { return m_picture; }
    QSize pixelSize() const { return m_picture.size(); }

    int errorNumber() const { return m_error; }
    QString errorDescription() const { return m_description; }

private:
    bool fail(int number, const QString &description);

    // A decoded picture with the stamp of the file it came from.
    struct Decoded
    {
        qint64 size = -1;
        QDateTime modified;
        QImage picture;
    };
    // At most this many KiB of decoded pictures are kept; the least recently used go first.
    static constexpr qsizetype KeptKiB = 64 * 1024;

    QCache<QString, Decoded> m_decoded {KeptKiB}; // by absolute path
    QString m_fileName;
    QImage m_picture;
    int m_error = 0;
    QString m_description;
};

// The warning after a failed picture of the question layout, naming its file.
QString ImageLoadFailureMessage(const QString &path, int number, const QString &description);

// The warning after a failed marker picture (the layout stops after it).
QString MarkerIconFailureMessage(const QString &description);
