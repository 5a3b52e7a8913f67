#include "AnimatedPicture.h"

#include <QImageReader>
#include <QTimerEvent>

namespace {

// What browsers do with a frame that asks for no time at all.
constexpr int DefaultFrameDelay = 100;

} // namespace

AnimatedPicture::AnimatedPicture(QWidget *parent)
    : QLabel(parent)
{
    setAlignment(Qt::AlignCenter);
}

AnimatedPicture::~AnimatedPicture() = default;

bool AnimatedPicture::LoadFile(const QString &path)
{
    m_timer.stop();
    m_frames.clear();
    m_current = 0;
    m_playsLeft = 0;
    clear();
    // Our animations are GIF, read with the GIF reader alone: a reader that may guess the format
    // first offers the file to every installed image plugin.
    m_reader = std::make_unique<QImageReader>(path, QByteArrayLiteral("gif"));
    m_reader->setAutoDetectImageFormat(false);
    if (!readFrame())
        return false;
    // The file's loop count: -1 for ever, n for n repeats after the first showing.
    const int loops = m_reader ? m_reader->loopCount() : 0;
    m_plays = loops < 0 ? -1 : loops + 1;
    setFixedSize(m_frames.first().picture.size());
    showFrame(0);
    Start();
    return true;
}

void AnimatedPicture::Start()
{
    if (m_frames.isEmpty() || (m_frames.size() == 1 && !m_reader))
        return; // nothing to animate
    if (!m_timer.isActive() && m_playsLeft == 0) {
        // Played out (or never started): from the first frame again.
        m_playsLeft = m_plays;
        showFrame(0);
    }
    m_timer.start(m_frames.at(m_current).delay, this);
}

void AnimatedPicture::Stop()
{
    m_timer.stop();
}

void AnimatedPicture::Reset()
{
    m_timer.stop();
    if (!m_frames.isEmpty())
        showFrame(0);
}

bool AnimatedPicture::isLoaded() const
{
    return !m_frames.isEmpty();
}

void AnimatedPicture::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_timer.timerId()) {
        QLabel::timerEvent(event);
        return;
    }
    int next = m_current + 1;
    if (next == m_frames.size() && !readFrame()) {
        // Past the last frame: the next showing, or the last frame stays.
        if (m_playsLeft > 0)
            --m_playsLeft;
        if (m_playsLeft == 0 || m_frames.size() < 2) {
            m_timer.stop();
            return;
        }
        next = 0;
    }
    showFrame(next);
    m_timer.start(m_frames.at(m_current).delay, this);
}

bool AnimatedPicture::readFrame()
{
    if (!m_reader)
        return false;
    QImage image;
    if (!m_reader->read(&image)) {
        m_reader.reset(); // every frame is read (or the rest is damaged)
        return false;
    }
    const int delay = m_reader->nextImageDelay();
    m_frames.append({QPixmap::fromImage(image), delay > 0 ? delay : DefaultFrameDelay});
    if (!m_reader->canRead())
        m_reader.reset();
    return true;
}

void AnimatedPicture::showFrame(int index)
{
    m_current = index;
    setPixmap(m_frames.at(index).picture);
}
