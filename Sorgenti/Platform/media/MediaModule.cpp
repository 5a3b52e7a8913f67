#include "MediaModule.h"

#include "SoundEffectPlayer.h"

extern "C" Q_DECL_EXPORT SoundPlayer *quorilo_media_create_sound_player()
{
    return new SoundEffectPlayer;
}
