#pragma once

#include "Platform/SoundPlayer.h"

#include <memory>

class QSoundEffect;

// Wave sounds through QSoundEffect, one at a time.
class QtSoundPlayer final : public SoundPlayer {
public:
    QtSoundPlayer();
    ~QtSoundPlayer() override;

    void play(const QString &file) override;
    void stop() override;
    bool isPlaying() const override;

private:
    std::unique_ptr<QSoundEffect> m_effect;
};
