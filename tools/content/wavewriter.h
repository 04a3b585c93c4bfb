#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// RIFF wave data and the sound stores that hold it, written with the object
// database's own writer.

// One chunk of a wave: its 4-character id and its body; the writer adds the
// size and the pad byte of an odd body.
struct WaveChunk {
    std::string id;
    std::vector<uint8_t> body;
};

void appendLittleEndian(std::vector<uint8_t>& bytes, uint32_t value, int width);
// "RIFF", the size of what follows, "WAVE", then the chunks.
std::vector<uint8_t> riffWave(const std::vector<WaveChunk>& chunks);
WaveChunk formatChunk(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits, uint16_t blockAlign);
// Frames of a loud square wave (a period of 50 frames) in every channel.
std::vector<uint8_t> squareWave(uint16_t channels, uint16_t bits, int frames);
// A PCM wave of a square tone.
std::vector<uint8_t> pcmWave(uint16_t channels, uint16_t bits, uint32_t rate, int frames);
// Frames of a 16-bit mono sine tone of the frequency at the rate, faded in
// and out so that it starts and ends in silence.
std::vector<uint8_t> sineTone(uint32_t rate, double frequency, int frames);
// Creates the store in the directory with the named objects; false when it
// cannot be created or written.
bool writeSoundStore(const std::string& directory,
                     const std::vector<std::pair<std::string, std::vector<uint8_t>>>& sounds);
