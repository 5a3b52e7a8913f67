#pragma once

#include <QString>

#include <memory>

// Plays short wave sounds without waiting for them. The real form lives with the windows; until
// one is installed no sound is played.
class SoundPlayer
{
public:
    // Defined here, so the media module, which implements this interface but cannot see the
    // program's symbols, gets the vtable without a second copy of the player's globals.
    virtual ~SoundPlayer() = default;

    // Starts file, stopping a sound that is playing. Never waits; a missing or unreadable file
    // plays nothing (never a default sound).
    virtual void play(const QString &file) = 0;
    virtual void stop() = 0;
    // True while a sound is loading or playing.
    virtual bool isPlaying() const = 0;
};

SoundPlayer &soundPlayer();
// Installs a player (null: the silent one); answers the previous one.
std::unique_ptr<SoundPlayer> setSoundPlayer(std::unique_ptr<SoundPlayer> player);
