#include "SoundEffectPlayer.h"

#include <QFileInfo>
#include <QSoundEffect>
#include <QUrl>

SoundEffectPlayer::SoundEffectPlayer() = default;
SoundEffectPlayer::~SoundEffectPlayer() = default;

void SoundEffectPlayer::play(const QString &file)
{
    stop();
    if (!QFileInfo(file).isFile())
        return;
    m_effect = std::make_unique<QSoundEffect>();
    m_effect->setSource(QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()));
    // Plays as soon as the file is loaded; a file that cannot be decoded plays nothing.
    m_effect->play();
}

void SoundEffectPlayer::stop()
{
    if (m_effect)
        m_effect->stop();
    m_effect.reset();
}

bool SoundEffectPlayer::isPlaying() const
{
    if (!m_effect)
        return false;
    return m_effect->isPlaying() || m_effect->status() == QSoundEffect::Loading;
}
