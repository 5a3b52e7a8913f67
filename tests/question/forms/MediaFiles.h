#pragma once

// Media written by the tests themselves: a wave of a quiet tone, and a small video made by
// GStreamer's own tools.

#include "support/TestEnvironment.h"
#include "support/WaveFiles.h"

#include <QByteArray>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

// A mono 16-bit wave of `seconds` of a quiet tone; answers its path.
inline QString writeWave(const QString &path, double seconds)
{
    return writeTestFile(path, quietToneWave(seconds));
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
