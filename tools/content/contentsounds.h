#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// The bundled sounds: a short generated PCM tone under every name of the
// platform's and the game's sound tables, each name with a pitch of its own.
class ContentSounds
{
public:
    // Every sound name, once, in table order.
    static std::vector<std::string> names();
    // The named RIFF waves.
    static std::vector<std::pair<std::string, std::vector<uint8_t>>> waves();
};
