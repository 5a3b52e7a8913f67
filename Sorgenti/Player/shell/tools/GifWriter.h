#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>

// A small GIF89a encoder for the player's own animations (Qt reads GIF but cannot write it).
// Every frame has the size of the first and shows for delayMs (in steps of 10 ms); the animation
// loops for ever. Pixels with an alpha below half are transparent. When the frames hold more than
// 255 colours they are mapped to a fixed colour cube.
QByteArray EncodeGifAnimation(const QList<QImage> &frames, int delayMs);

// Writes the animation to a file; false when there is no frame or the file cannot be written.
bool WriteGifAnimation(const QString &path, const QList<QImage> &frames, int delayMs);
