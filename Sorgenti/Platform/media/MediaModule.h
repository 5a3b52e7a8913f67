#pragma once

class SoundPlayer;

// The entry of the media module (libqomedia.so), which holds everything that needs Qt Multimedia,
// so that the program does not load the multimedia libraries until a sound is first played.
// Answers a new player owned by the caller.
extern "C" SoundPlayer *quorilo_media_create_sound_player();

#define QUORILO_MEDIA_SOUND_PLAYER_ENTRY "quorilo_media_create_sound_player"
