#pragma once

#include "Platform/SoundPlayer.h"

#include <memory>

class QSoundEffect;

// Wave sounds through QSoundEffect, one at a time.
class SoundEffectPlayer final : public SoundPlayer
{
public:
    SoundEffectPlayer();
    ~SoundEffectPlayer() override;

    void play(const QString &file) override;
    void stop() override;
    bool isPlaying() const override;

private:
    std::unique_ptr<QSoundEffect> m_effect;
};
