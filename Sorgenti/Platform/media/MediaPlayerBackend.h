#pragma once

#include <QSize>
#include <QString>
#include <QUrl>

#include <functional>

class QWidget;

// What the media module gives the program's media player: one medium opened from a URL, played
// from a start to an end, its video drawn into a widget of the module's own. It tells what
// happens through the callbacks it is given; all of it on the user-interface thread. Defined
// here, header only, so the module needs none of the program's symbols.
class MediaPlayerBackend
{
public:
    struct Events
    {
        std::function<void()> loaded; // the medium is open
        std::function<void(QSize)> videoSized; // the first video frame, its size in pixels
        std::function<void()> ended; // playback reached the end (of the range)
        std::function<void(int, QString)> failed; // number and description
        std::function<void(qint64, qint64)> position; // milliseconds played, of the whole
        std::function<void(bool)> playing; // playback started (true), paused or stopped
    };

    virtual ~MediaPlayerBackend() = default;

    // The widget the video is drawn into (black without a picture); its parent owns it.
    virtual QWidget *view() = 0;
    virtual void setEvents(Events events) = 0;
    // Opens a medium (a file, or "cdda://N" for track N of the audio CD) and starts playing it
    // as soon as it is open.
    virtual void open(const QUrl &source) = 0;
    // The part played, in milliseconds; an end at or before the start plays to the end.
    virtual void setRange(qint64 startMs, qint64 endMs) = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void stop() = 0;
    virtual bool isPlaying() const = 0;
};

// Failure numbers the module reports.
namespace MediaFailure {
enum : int {
    NoPlayer = 429, // the media module is not there
    Resource = 31001, // the medium cannot be opened (no such file, no drive, no disc)
    Format = 31002, // the medium is not one that can be played
    Network = 31003,
    AccessDenied = 31004,
    NoOutput = 31005, // a sound, and no audio output to play it on (no sound server or card)
    Other = 31000,
};
}

extern "C" MediaPlayerBackend *quorilo_media_create_player(QWidget *parent);

#define QUORILO_MEDIA_PLAYER_ENTRY "quorilo_media_create_player"
