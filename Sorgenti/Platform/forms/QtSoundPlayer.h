#pragma once

#include "Platform/SoundPlayer.h"

#include <memory>

// Wave sounds, one at a time, through the media module (Platform/media), which is loaded when the
// first sound is played: until then the program has not loaded Qt Multimedia. Without the module
// no sound is played.
class QtSoundPlayer final : public SoundPlayer
{
public:
    QtSoundPlayer();
    ~QtSoundPlayer() override;

    void play(const QString &file) override;
    void stop() override;
    bool isPlaying() const override;

    // Loads the module if it is not loaded yet; true when it gave a player.
    bool loadModule();

private:
    std::unique_ptr<SoundPlayer> m_player;
    bool m_tried = false;
};
