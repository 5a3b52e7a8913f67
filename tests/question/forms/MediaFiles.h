#pragma once

// Media written by the tests themselves: a wave of a quiet tone, and a small video made by
// GStreamer's own tools.

#include "support/TestEnvironment.h"

#include <QByteArray>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QtEndian>

// A mono 16-bit wave of `seconds` of a quiet tone; answers its path.
inline QString writeWave(const QString &path, double seconds)
{
    const int rate = 8000;
    const int samples = int(rate * seconds);
    QByteArray data(samples * 2, '\0');
    for (int i = 0; i < samples; ++i)
        qToLittleEndian<qint16>(qint16((i / 10) % 2 ? 2000 : -2000), data.data() + i * 2);
    QByteArray wave("RIFF");
    auto put32 = [&wave](quint32 v) {
        char b[4];
        qToLittleEndian(v, b);
        wave.append(b, 4);
    };
    auto put16 = [&wave](quint16 v) {
        char b[2];
        qToLittleEndian(v, b);
        wave.append(b, 2);
    };
    put32(quint32(36 + data.size()));
    wave += "WAVEfmt ";
    put32(16);
    put16(1);
    put16(1);
    put32(rate);
    put32(rate * 2);
    put16(2);
    put16(16);
    wave += "data";
    put32(quint32(data.size()));
    wave += data;
    return writeTestFile(path, wave);
}

// A second of a 160 x 120 test picture in Ogg Theora, with a Vorbis tone when withSound; answers
// its path, empty when GStreamer's tools could not make it.
inline QString writeVideo(const QString &path, bool withSound)
{
    const QString gst = QStandardPaths::findExecutable(QStringLiteral("gst-launch-1.0"));
    if (gst.isEmpty())
        return QString();
    QStringList pipeline {QStringLiteral("-q"),
                          QStringLiteral("videotestsrc"),
                          QStringLiteral("num-buffers=15"),
                          QStringLiteral("!"),
                          QStringLiteral("video/x-raw,width=160,height=120,framerate=15/1"),
                          QStringLiteral("!"),
                          QStringLiteral("theoraenc"),
                          QStringLiteral("!"),
                          QStringLiteral("oggmux"),
                          QStringLiteral("name=mux"),
                          QStringLiteral("!"),
                          QStringLiteral("filesink"),
                          QStringLiteral("location=") + path};
    if (withSound)
        pipeline << QStringLiteral("audiotestsrc") << QStringLiteral("num-buffers=8")
                 << QStringLiteral("!") << QStringLiteral("audioconvert") << QStringLiteral("!")
                 << QStringLiteral("vorbisenc") << QStringLiteral("!") << QStringLiteral("mux.");
    QProcess make;
    make.start(gst, pipeline);
    if (!make.waitForFinished(20000) || make.exitCode() != 0)
        return QString();
    return path;
}
