#pragma once

#include "common/kernel/hvsoundservice.h"

#include <vector>

// A sound service that keeps the ids of the sounds asked of it and plays
// none; installed as the service until the test's guard destroys it.
class SoundRecorder : public HVSoundService
{
public:
    static SoundRecorder* install()
    {
        deleteInstance();
        auto* sounds = new SoundRecorder;
        adoptInstance(sounds);
        return sounds;
    }
    using HVSoundService::playSound;
    void playSound(int soundID, bool oneOff) override { played.push_back(soundID); }
    std::vector<int> played;
};
