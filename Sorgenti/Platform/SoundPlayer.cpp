/*
 * Holds the program's one sound player, a silent one until another is installed, so that callers
 * have a player to call at any time.
 */
#include "SoundPlayer.h"

namespace {

class SilentSoundPlayer final : public SoundPlayer
{
public:
    void play(const QString &) override { }
    void stop() override { }
    bool isPlaying() const override { return false; }
};

std::unique_ptr<SoundPlayer> &installed()
{
    static std::unique_ptr<SoundPlayer> player = std::make_unique<SilentSoundPlayer>();
    return player;
}

} // namespace

SoundPlayer &soundPlayer()
{
    return *installed();
}

std::unique_ptr<SoundPlayer> setSoundPlayer(std::unique_ptr<SoundPlayer> player)
{
    if (!player)
        player = std::make_unique<SilentSoundPlayer>();
    // The swap leaves the previous player in the parameter.
    installed().swap(player);
    return player;
}
