/*
 * Hands out the module's two players through C entry points, quieting sound server warnings before
 * the new player can raise them.
 */
#include "MediaModule.h"

#include "MediaPlayerBackendImpl.h"
#include "SoundEffectPlayer.h"
#include "SoundServerMessages.h"

extern "C" Q_DECL_EXPORT SoundPlayer *quorilo_media_create_sound_player()
{
    QuietSoundServerFailures();
    return new SoundEffectPlayer;
}

extern "C" Q_DECL_EXPORT MediaPlayerBackend *quorilo_media_create_player(QWidget *parent)
{
    QuietSoundServerFailures();
    return new QtMediaBackend(parent);
}
