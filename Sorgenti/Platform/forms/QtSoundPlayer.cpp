/*
 * Forwards sound calls to a player obtained from a separately loaded module. Only play() triggers
 * loading; stop() and isPlaying() use a player that already exists.
 */
#include "QtSoundPlayer.h"

#include "Platform/ProgramModules.h"
#include "Platform/media/MediaModule.h"

QtSoundPlayer::QtSoundPlayer() = default;
QtSoundPlayer::~QtSoundPlayer() = default;

bool QtSoundPlayer::loadModule()
{
    if (m_tried)
        return m_player != nullptr;
    // Set before the attempt, so a failed load is remembered and not repeated with every sound.
    m_tried = true;
    // The player it gives lives until the program ends.
    using Create = SoundPlayer *(*)();
    const auto create = reinterpret_cast<Create>(ResolveProgramModule(
        QStringLiteral("libqomedia.so"), QUORILO_MEDIA_SOUND_PLAYER_ENTRY, "No sounds"));
    if (create)
        m_player.reset(create());
    return m_player != nullptr;
}

void QtSoundPlayer::play(const QString &file)
{
    if (loadModule())
        m_player->play(file);
}

void QtSoundPlayer::stop()
{
    if (m_player)
        m_player->stop();
}

bool QtSoundPlayer::isPlaying() const
{
    return m_player && m_player->isPlaying();
}
