/*
 * Decodes a picture in up to two attempts: with the named format alone, then by the file's
 * contents.
 */
#include "Pictures.h"

#include <QFileInfo>
#include <QImageReader>

QImage ReadPicture(const QString &path)
{
    return ReadPicture(path, QFileInfo(path).suffix().toLower().toLatin1());
}

QImage ReadPicture(const QString &path, const QByteArray &format)
{
    if (!format.isEmpty()) {
        QImageReader reader(path, format);
        reader.setAutoDetectImageFormat(false);
        QImage image = reader.read();
        // A missing file returns its null image at once.
        if (!image.isNull() || reader.error() == QImageReader::FileNotFoundError)
            return image;
    }
    QImageReader reader(path);
    return reader.read();
}
