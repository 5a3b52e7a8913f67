#pragma once

#include <QImage>
#include <QSize>
#include <QString>

// The hidden picture loader of the question window: setting a file name loads that picture,
// the empty name empties it. A failure keeps the loader empty and is numbered:
//   32000 no file named (passes without a message), 53 file not found, 75 file not readable,
//   481 not a picture this program can read (or a damaged one).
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

    QString m_fileName;
    QImage m_picture;
    int m_error = 0;
    QString m_description;
};

// The warning after a failed picture of the question layout, naming its file.
QString ImageLoadFailureMessage(const QString &path, int number, const QString &description);

// The warning after a failed marker picture (the layout stops after it).
QString MarkerIconFailureMessage(const QString &description);
