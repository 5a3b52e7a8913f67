/*
 * Loads a picture from a file and keeps decoded pictures, so that an unchanged file is not decoded
 * twice. setFileName clears the last result, checks the path, tries the cache and only then reads
 * the file; its failures go through fail, which leaves a null picture with a number and a
 * description for the message functions.
 */
#include "ImageLoader.h"

#include <QFileInfo>
#include <QImageReader>

bool ImageLoader::fail(int number, const QString &description)
{
    m_picture = QImage();
    m_error = number;
    m_description = description;
    return false;
}

bool ImageLoader::setFileName(const QString &path)
{
    m_fileName = path;
    m_picture = QImage();
    m_error = 0;
    m_description.clear();
    if (path.isEmpty())
        return fail(NoFileNamed, QStringLiteral("Nessun file specificato"));
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile())
        return fail(FileNotFound, QStringLiteral("Impossibile trovare il file"));
    if (!info.isReadable())
        return fail(FileNotReadable, QStringLiteral("Impossibile leggere il file"));
    const QString key = info.absoluteFilePath();
    const qint64 size = info.size();
    const QDateTime modified = info.lastModified();
    // Size and modification time must both match, so a file rewritten under the same path is
    // decoded again.
    if (const Decoded *found = m_decoded.object(key);
        found && found->size == size && found->modified == modified) {
        m_picture = found->picture;
        return true;
    }
    QImageReader reader(path);
    // Applies the orientation stored in the file, such as that of a camera photo.
    reader.setAutoTransform(true);
    QImage image = reader.read();
    if (image.isNull())
        return fail(InvalidPicture,
                    QStringLiteral("Formato dell'immagine non valido o non supportato"));
    m_picture = std::move(image);
    // The cache owns the new entry and may drop it at once if it is too large, so m_picture is set
    // beforehand. The cost is in KiB and at least 1: 1,920,000 bytes cost 1875.
    m_decoded.insert(key, new Decoded {size, modified, m_picture},
                     qMax<qsizetype>(1, m_picture.sizeInBytes() / 1024));
    return true;
}

QString ImageLoadFailureMessage(const QString &path, int number, const QString &description)
{
    return QStringLiteral("Si è verificato un errore durante il caricamento dell'immagine ") + path
        + QStringLiteral(" (") + QString::number(number) + QStringLiteral("). ") + description
        + QStringLiteral(".");
}

QString MarkerIconFailureMessage(const QString &description)
{
    return QStringLiteral("Si è verificato un errore durante il caricamento dell'icona da "
                          "utilizzare come segnaposto. ")
        + description + QStringLiteral(".");
}
