#include "SoundServerMessages.h"

#include <QString>
#include <QtGlobal>

#include <atomic>
#include <cstring>

namespace {

QtMessageHandler g_next = nullptr;
std::atomic<bool> g_serverMissing {false};

// The texts of Qt Multimedia 6 (its PulseAudio engine, the sound effect and the GStreamer sink
// of the media player) when the sound server refuses or is not there.
bool isConnectFailure(const QString &message)
{
    return message.startsWith(u"PulseAudioService: pa_context_connect() failed");
}

bool followsConnectFailure(const QMessageLogContext &context, const QString &message)
{
    if (message == u"No audio device detected")
        return true;
    const char *category = context.category ? context.category : "";
    return std::strncmp(category, "qt.multimedia", 13) == 0
        && message.contains(u"Failed to connect:");
}

void filter(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg && isConnectFailure(message)) {
        if (!g_serverMissing.exchange(true))
            g_next(QtWarningMsg, context, QString::fromUtf8(SoundServerMissingLine()));
        return;
    }
    if (type == QtWarningMsg && g_serverMissing && followsConnectFailure(context, message))
        return;
    g_next(type, context, message);
}

} // namespace

const char *SoundServerMissingLine()
{
    // The one line of the program's own on the terminal: in the program's language.
    return "Nessun server audio risponde (PulseAudio o PipeWire): i suoni dei questionari "
           "potrebbero non sentirsi. Per ascoltarli avviare il server audio del desktop (per "
           "esempio con 'pulseaudio --start').";
}

void QuietSoundServerFailures()
{
    static std::atomic<bool> installed {false};
    if (installed.exchange(true))
        return;
    // Qt answers its own default handler when none was installed before.
    g_next = qInstallMessageHandler(filter);
}
