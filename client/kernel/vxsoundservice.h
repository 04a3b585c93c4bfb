#pragma once

#include "common/kernel/hvsoundservice.h"

// The game's sound service. Once it exists every request for the sound
// service, also through the platform's instance(), receives it.
class VXSoundService : public HVSoundService
{
    Q_OBJECT

public:
    // Creates and initialises the game's service on first use. When the
    // platform's service was created first, warns and returns that one.
    static HVSoundService* instance();

private:
    VXSoundService() = default;
};
