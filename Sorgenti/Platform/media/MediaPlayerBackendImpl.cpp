/*
 * Plays one medium through QMediaPlayer and paints its frames in a plain widget. The Qt objects
 * are children of that view and the signal connections use it as context, so both end with it.
 * open() sets the source; onStatus() later sees the medium loaded and calls play() if m_wantPlay
 * still holds. onPosition() then reports progress and cuts playback at the range end. That cut and
 * the medium's natural end meet in reachEnd(), where m_ended keeps the end from being told twice.
 */
#include "MediaPlayerBackendImpl.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QPainter>
#include <QVideoFrame>
#include <QVideoSink>

VideoFrameView::VideoFrameView(QWidget *parent)
    : QWidget(parent)
{
    // paintEvent() fills the whole widget itself, so Qt need not erase the background before each
    // frame.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void VideoFrameView::setFrame(const QImage &frame)
{
    m_frame = frame;
    // Only schedules a repaint: frames that arrive before it runs replace each other and the
    // latest is drawn.
    update();
}

void VideoFrameView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    if (m_frame.isNull())
        return;
    // A 640x480 frame in a 1280x720 widget becomes 960x720 at x = 160, leaving a black bar of 160
    // pixels on either side.
    const QSize size = m_frame.size().scaled(this->size(), Qt::KeepAspectRatio);
    const QRect target(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(target, m_frame);
}

QtMediaBackend::QtMediaBackend(QWidget *parent)
    : m_view(new VideoFrameView(parent))
    , m_player(new QMediaPlayer(m_view))
    , m_audio(new QAudioOutput(m_view))
    , m_sink(new QVideoSink(m_view))
{
    m_player->setAudioOutput(m_audio);
    m_player->setVideoSink(m_sink);
    QObject::connect(m_sink, &QVideoSink::videoFrameChanged, m_view,
                     [this](const QVideoFrame &frame) {
                         // An invalid frame is dropped, so the last picture stays in the view.
                         if (!frame.isValid())
                             return;
                         const QImage image = frame.toImage();
                         m_view->setFrame(image);
                         // A frame that converts to a null image does not count: the size told is
                         // that of the first real picture after open().
                         if (!m_sized && !image.isNull()) {
                             m_sized = true;
                             if (m_events.videoSized)
                                 m_events.videoSized(image.size());
                         }
                     });
    QObject::connect(m_player, &QMediaPlayer::mediaStatusChanged, m_view, [this] { onStatus(); });
    QObject::connect(m_player, &QMediaPlayer::positionChanged, m_view,
                     [this](qint64 position) { onPosition(position); });
    QObject::connect(m_player, &QMediaPlayer::playbackStateChanged, m_view,
                     [this](QMediaPlayer::PlaybackState state) {
                         if (m_events.playing)
                             m_events.playing(state == QMediaPlayer::PlayingState);
                     });
    QObject::connect(m_player, &QMediaPlayer::errorOccurred, m_view,
                     [this](QMediaPlayer::Error error, const QString &description) {
                         // Stays for errors without a case of their own below.
                         int number = MediaFailure::Other;
                         switch (error) {
                         case QMediaPlayer::ResourceError:
                             number = MediaFailure::Resource;
                             break;
                         case QMediaPlayer::FormatError:
                             number = MediaFailure::Format;
                             break;
                         case QMediaPlayer::NetworkError:
                             number = MediaFailure::Network;
                             break;
                         case QMediaPlayer::AccessDeniedError:
                             number = MediaFailure::AccessDenied;
                             break;
                         case QMediaPlayer::NoError:
                             return;
                         }
                         if (m_events.failed)
                             m_events.failed(number, description);
                     });
}

// The view must still be alive here, as m_player is its child. stop() can still call the playing
// callback, so whatever that handler uses must be alive too.
QtMediaBackend::~QtMediaBackend()
{
    // The widget owns the player: stopping here ends the sound before the widget goes.
    m_player->stop();
}

void QtMediaBackend::open(const QUrl &source)
{
    // Cleared before setSource(), so that a status it raises is judged as the new medium's and not
    // the old one's.
    m_loaded = false;
    m_sized = false;
    m_ended = false;
    m_player->setSource(source);
}

void QtMediaBackend::setRange(qint64 startMs, qint64 endMs)
{
    m_start = qMax<qint64>(0, startMs);
    // 0 stands for no end: (5000, 3000) plays from 5000 to the end of the medium, (-200, 4000)
    // plays from 0 to 4000. The player itself is not touched; play() and onPosition() read these
    // values.
    m_end = endMs > m_start ? endMs : 0;
}

void QtMediaBackend::play()
{
    // Before the medium is loaded only the wish is kept; onStatus() calls play() again once it is
    // open.
    m_wantPlay = true;
    m_ended = false;
    if (!m_loaded)
        return;
    if (m_start > 0)
        m_player->setPosition(m_start);
    m_player->play();
}

void QtMediaBackend::pause()
{
    // Also cancels the automatic start when the medium is still loading.
    m_wantPlay = false;
    m_player->pause();
}

void QtMediaBackend::stop()
{
    m_wantPlay = false;
    m_player->stop();
}

bool QtMediaBackend::isPlaying() const
{
    return m_player->playbackState() == QMediaPlayer::PlayingState;
}

void QtMediaBackend::onStatus()
{
    switch (m_player->mediaStatus()) {
    case QMediaPlayer::LoadedMedia:
        // The player can return to LoadedMedia, for instance after a stop; m_loaded keeps that
        // from being taken for a new medium.
        if (!m_loaded) {
            // Without an audio output the player would run through a sound in silence, its
            // clock still: a sound it cannot be heard is a failure to play it. A video still
            // shows its pictures.
            if (m_player->hasAudio() && !m_player->hasVideo()
                && QMediaDevices::audioOutputs().isEmpty()) {
                m_wantPlay = false;
                // Drops the medium while m_loaded is still false, so a later play() does not reach
                // the player.
                m_player->setSource(QUrl());
                if (m_events.failed)
                    m_events.failed(MediaFailure::NoOutput,
                                    QStringLiteral("Nessuna uscita audio disponibile: il suono "
                                                   "non può essere riprodotto"));
                return;
            }
            // Set before the callback, so a play() made inside it takes effect. m_wantPlay is read
            // after it, so the handler can also set the range or call pause() to prevent the
            // start.
            m_loaded = true;
            if (m_events.loaded)
                m_events.loaded();
            if (m_wantPlay)
                play();
        }
        break;
    case QMediaPlayer::EndOfMedia:
        reachEnd();
        break;
    default:
        break;
    }
}

void QtMediaBackend::onPosition(qint64 position)
{
    if (m_events.position)
        m_events.position(position, m_player->duration());
    // Positions come at intervals, so the cut falls on the first report at or past the end: with
    // m_end 4000 and reports at 3950 and 4050, at 4050.
    if (m_end > 0 && position >= m_end && !m_ended) {
        m_player->pause();
        reachEnd();
    }
}

void QtMediaBackend::reachEnd()
{
    if (m_ended)
        return;
    // Both flags change before the callback, so a handler that calls play() does not have its new
    // state overwritten.
    m_ended = true;
    m_wantPlay = false;
    if (m_events.ended)
        m_events.ended();
}
