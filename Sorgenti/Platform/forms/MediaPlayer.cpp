/*
 * Plays sound and video through a backend that is looked up in a shared library at run time.
 * SetFileName creates the backend when first needed and opens the source; until then the buttons,
 * Stop and Play do nothing. The backend answers through callbacks, which update the panel and the
 * stored state and then pass the news on as signals. Selection and track are only stored by their
 * setters: the track is read when a file name is set, the selection when Play is called.
 */
#include "MediaPlayer.h"

#include "Platform/ProgramModules.h"
#include "Platform/media/MediaPlayerBackend.h"
#include "ThemePictures.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

#include <cmath>

namespace {

// Minutes are not split into hours: 125000 ms gives 2:05 and 3600000 ms gives 60:00. A negative
// time shows as 0:00.
QString clock(qint64 ms)
{
    const qint64 seconds = qMax<qint64>(0, ms) / 1000;
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

} // namespace

MediaPlayer::MediaPlayer(QWidget *parent)
    : QWidget(parent)
    , m_panel(new QWidget(this))
    , m_play(new QToolButton(m_panel))
    , m_stop(new QToolButton(m_panel))
    , m_time(new QLabel(m_panel))
{
    setAutoFillBackground(true);
    auto *row = new QHBoxLayout(m_panel);
    row->setContentsMargins(4, 2, 4, 2);
    m_play->setObjectName(QStringLiteral("Play"));
    m_play->setIcon(ThemePicture(QStringLiteral("media-playback-start")));
    m_play->setToolTip(QStringLiteral("Riproduci"));
    m_stop->setObjectName(QStringLiteral("Stop"));
    m_stop->setIcon(ThemePicture(QStringLiteral("media-playback-stop")));
    m_stop->setToolTip(QStringLiteral("Interrompi"));
    m_time->setObjectName(QStringLiteral("Time"));
    m_time->setTextFormat(Qt::PlainText);
    m_time->setText(clock(0));
    row->addWidget(m_play);
    row->addWidget(m_stop);
    row->addStretch();
    row->addWidget(m_time);
    // The click asks the backend itself whether it plays instead of trusting the icon. It sends no
    // range; only Play() does that.
    connect(m_play, &QToolButton::clicked, this, [this] {
        if (!m_backend)
            return;
        if (m_backend->isPlaying())
            m_backend->pause();
        else
            m_backend->play();
    });
    connect(m_stop, &QToolButton::clicked, this, [this] {
        if (m_backend)
            m_backend->stop();
    });
}

// Defined here because the unique_ptr needs the complete backend type to delete it, and the header
// only declares that type.
MediaPlayer::~MediaPlayer() = default;

int MediaPlayer::panelHeight()
{
    return 30;
}

bool MediaPlayer::ensureBackend()
{
    if (m_backend)
        return true;
    using Create = MediaPlayerBackend *(*)(QWidget *);
    // Static, so the lookup runs once for all players, and a failed one is remembered too: every
    // later call then returns false.
    static const auto create = reinterpret_cast<Create>(ResolveProgramModule(
        QStringLiteral("libqomedia.so"), QUORILO_MEDIA_PLAYER_ENTRY, "No sound or video windows"));
    if (!create)
        return false;
    m_backend.reset(create(this));
    MediaPlayerBackend::Events events;
    events.loaded = [this] {
        emit Opened();
    };
    events.videoSized = [this](QSize size) {
        m_videoSize = size;
        m_backend->view()->show();
        emit VideoSized(size);
    };
    events.ended = [this] {
        emit EndOfStream();
    };
    // The error is stored before the signal goes out, so a handler of Failed can already read
    // LastError and its description.
    events.failed = [this](int number, const QString &description) {
        m_error = number;
        m_description = description;
        showPlaying(false);
        emit Failed(number, description);
    };
    events.position = [this](qint64 played, qint64 whole) {
        showTime(played, whole);
    };
    events.playing = [this](bool playing) {
        showPlaying(playing);
    };
    m_backend->setEvents(std::move(events));
    // A sound shows no picture: the video area appears with the first frame.
    m_backend->view()->hide();
    // The widget may have got its size before the backend existed, so the new video area is placed
    // here instead of waiting for the next resize.
    layoutParts();
    return true;
}

bool MediaPlayer::SetFileName(const QString &fileName)
{
    m_error = 0;
    m_description.clear();
    m_fileName = fileName;
    if (!ensureBackend()) {
        m_error = MediaFailure::NoPlayer;
        m_description = QStringLiteral("Il lettore multimediale non è disponibile");
        return false;
    }
    QUrl source;
    if (fileName.compare(QLatin1String("CDAUDIO:"), Qt::CaseInsensitive) == 0)
        source = QUrl(QStringLiteral("cdda://%1").arg(m_track));
    else
        source = QUrl::fromLocalFile(QFileInfo(fileName).absoluteFilePath());
    // Reset before opening, so that a size reported while the source opens is not wiped out.
    m_videoSize = QSize();
    m_backend->open(source);
    return true;
}

void MediaPlayer::SetSelectionStart(double seconds)
{
    m_start = seconds;
}

void MediaPlayer::SetSelectionEnd(double seconds)
{
    m_end = seconds;
}

void MediaPlayer::Stop()
{
    if (m_backend)
        m_backend->stop();
}

void MediaPlayer::Play()
{
    if (!m_backend)
        return;
    // Seconds become whole milliseconds: 1.5 gives 1500. Negative, infinite and NaN values give 0,
    // since converting the last two to an integer is undefined.
    const auto ms = [](double seconds) {
        return std::isfinite(seconds) && seconds > 0 ? qint64(seconds * 1000.0) : qint64(0);
    };
    m_backend->setRange(ms(m_start), ms(m_end));
    m_backend->play();
}

bool MediaPlayer::IsPlaying() const
{
    return m_backend && m_backend->isPlaying();
}

void MediaPlayer::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutParts();
}

void MediaPlayer::layoutParts()
{
    // The panel has priority over the video: a height of 230 gives 200 to the video and 30 to the
    // panel, a height of 20 goes wholly to the panel.
    const int panel = qMin(height(), panelHeight());
    m_panel->setGeometry(0, height() - panel, width(), panel);
    if (m_backend)
        m_backend->view()->setGeometry(0, 0, width(), qMax(0, height() - panel));
}

void MediaPlayer::showTime(qint64 played, qint64 whole)
{
    // Without a known length only the time played is shown.
    m_time->setText(whole > 0 ? clock(played) + QStringLiteral(" / ") + clock(whole)
                              : clock(played));
}

void MediaPlayer::showPlaying(bool playing)
{
    // Pause while it plays, play otherwise: the button shows what a click on it does.
    m_play->setIcon(ThemePicture(playing ? QStringLiteral("media-playback-pause")
                                         : QStringLiteral("media-playback-start")));
    m_play->setToolTip(playing ? QStringLiteral("Pausa") : QStringLiteral("Riproduci"));
}
