#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A sound server of the test's own: PulseAudio with one null sink (it plays to nothing, at the
// sound's own pace), on a socket in a folder of its own. The server ends with the object.
class NullSinkSoundServer
{
public:
    NullSinkSoundServer() = default;
    ~NullSinkSoundServer();
    NullSinkSoundServer(const NullSinkSoundServer &) = delete;
    NullSinkSoundServer &operator=(const NullSinkSoundServer &) = delete;

    // Starts the server; false with error() when pulseaudio is missing or did not come up.
    bool start();
    QString error() const { return m_error; }
    // The value of PULSE_SERVER that leads a program to this server.
    QByteArray address() const;

private:
    QTemporaryDir m_dir;
    QProcess m_server;
    QString m_error;
};

// The value of PULSE_SERVER for a program that must find no sound server at all: a socket in a
// folder that does not exist (a server named this way is never started by the sound library).
QByteArray missingSoundServerAddress();

// Leaves the programs started from here on, this one included, with no sound output: no sound
// server, and the media framework's sound card lister switched off, so that a test means the
// same on a machine that has a card.
void useNoSoundOutput();
