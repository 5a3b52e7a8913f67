#include "AnimatedPicture.h"

#include <QMovie>

AnimatedPicture::AnimatedPicture(QWidget *parent)
    : QLabel(parent)
{
    setAlignment(Qt::AlignCenter);
}

bool AnimatedPicture::LoadFile(const QString &path)
{
    if (m_movie) {
        m_movie->stop();
        delete m_movie;
        m_movie = nullptr;
    }
    clear();
    // Our animations are GIF; naming the format spares trying every image plugin on the file.
    auto *movie = new QMovie(path, QByteArrayLiteral("gif"), this);
    if (!movie->isValid()) {
        delete movie;
        return false;
    }
    m_movie = movie;
    setMovie(movie);
    movie->jumpToFrame(0);
    setFixedSize(movie->currentImage().size());
    movie->start();
    return true;
}

void AnimatedPicture::Start()
{
    if (m_movie)
        m_movie->start();
}

void AnimatedPicture::Stop()
{
    if (m_movie)
        m_movie->stop();
}

bool AnimatedPicture::isLoaded() const
{
    return m_movie != nullptr;
}
