/*
 * Loads a file whole into memory and keeps its bytes, its name, a display size and the last error.
 */
#include "OleContainer.h"

#include <QFile>
#include <QFileInfo>

bool OleContainer::fail(int number, const QString &description)
{
    m_error = number;
    m_description = description;
    return false;
}

bool OleContainer::ReadFromFile(const QString &path)
{
    m_error = 0;
    m_description.clear();
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return fail(ErrorFileAccess, QStringLiteral("Errore di accesso al percorso o al file"));
    // Read into a local first: when reading fails midway, the object, title and size held before
    // stay as they were, and only the error changes.
    QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return fail(ErrorFileAccess, QStringLiteral("Errore di accesso al percorso o al file"));
    m_data = std::move(data);
    m_title = QFileInfo(path).fileName();
    m_loaded = true;
    m_width = DefaultWidth;
    m_height = DefaultHeight;
    return true;
}

void OleContainer::SetSize(int width, int height)
{
    m_width = width;
    m_height = height;
}
