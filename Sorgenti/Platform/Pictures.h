#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// Reads a picture with the reader of the format its name ends in (".png", ".gif", ".bmp", ...).
// Qt otherwise first offers every picture to all installed image plugins, which loads each of
// them with its libraries on the first read of the program; the program's own pictures are read
// this way so that a start loads none it does not need. A file whose contents are not in the
// format its name says is read as Qt reads any picture, by looking at its contents.
QImage ReadPicture(const QString &path);
// The same with the format named, whatever the file's name.
QImage ReadPicture(const QString &path, const QByteArray &format);
