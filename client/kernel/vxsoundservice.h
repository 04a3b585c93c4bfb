#pragma once

#include "common/kernel/hvsoundservice.h"

// The game's sound service: the game's table of 204 numbered sounds and its
// preload list in place of the platform's. Once it exists every request for
// the sound service, also through the platform's instance(), receives it.
class VXSoundService : public HVSoundService
{
    Q_OBJECT

public:
    // The sounds that stay loaded for the whole run, in load order; id 6 has
    // no sound and takes no buffer.
    static constexpr int kPreloadSoundIDs[] = {2, 3, 4, 5, 6, 20007, 20015, 20060, 20100, 20169};
    static constexpr int kOpeningTheme = 29101;
    static constexpr int kVotingSound = 29102;

    // Creates and initialises the game's service on first use. When the
    // platform's service was created first, warns and returns that one.
    static HVSoundService* instance();

    bool preloadSounds() override;
    // Sets every row of the game's table, the empty ones included; nothing
    // once OpenAL is up.
    void fillSoundTable() override;

private:
    VXSoundService() = default;
};
