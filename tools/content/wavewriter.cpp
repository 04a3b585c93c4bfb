/*
 * Builds RIFF waves in memory and writes named byte blocks to an object database store. squareWave
 * and sineTone yield bare sample bytes, which need a format chunk and riffWave's wrapping to
 * become a wave. pcmWave runs that whole path for a square tone, while sineTone leaves it to the
 * caller. writeSoundStore stores the bytes it is given without checking their format.
 */
#include "tools/content/wavewriter.h"

#include "common/db/odb.h"

#include <algorithm>
#include <cmath>
#include <numbers>

void appendLittleEndian(std::vector<uint8_t>& bytes, uint32_t value, int width)
{
    // Low byte first: 0x1234 at width 2 becomes 34 12. The width must not exceed 4, the bytes in
    // the value.
    for (int i = 0; i < width; ++i)
        bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

std::vector<uint8_t> riffWave(const std::vector<WaveChunk>& chunks)
{
    std::vector<uint8_t> body = {'W', 'A', 'V', 'E'};
    for (const WaveChunk& chunk : chunks) {
        body.insert(body.end(), chunk.id.begin(), chunk.id.end());
        // The size leaves out the pad byte, but the outer RIFF size counts it: a 3-byte body
        // records 3 and takes 12 bytes in all.
        appendLittleEndian(body, static_cast<uint32_t>(chunk.body.size()), 4);
        body.insert(body.end(), chunk.body.begin(), chunk.body.end());
        if (chunk.body.size() % 2 != 0)
            body.push_back(0);
    }
    std::vector<uint8_t> wave = {'R', 'I', 'F', 'F'};
    appendLittleEndian(wave, static_cast<uint32_t>(body.size()), 4);
    wave.insert(wave.end(), body.begin(), body.end());
    return wave;
}

WaveChunk formatChunk(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits, uint16_t blockAlign)
{
    std::vector<uint8_t> body;
    appendLittleEndian(body, tag, 2);
    appendLittleEndian(body, channels, 2);
    appendLittleEndian(body, rate, 4);
    appendLittleEndian(body, rate * blockAlign, 4);
    appendLittleEndian(body, blockAlign, 2);
    appendLittleEndian(body, bits, 2);
    return WaveChunk{"fmt ", body};
}

std::vector<uint8_t> squareWave(uint16_t channels, uint16_t bits, int frames)
{
    std::vector<uint8_t> samples;
    for (int frame = 0; frame < frames; ++frame) {
        const bool high = frame % 50 < 25;
        for (uint16_t channel = 0; channel < channels; ++channel) {
            // 8-bit PCM is unsigned around 0x80, so the levels lie 0x60 either side; any other
            // depth is written as signed 16-bit.
            if (bits == 8)
                samples.push_back(high ? 0xE0 : 0x20);
            else
                appendLittleEndian(samples, static_cast<uint16_t>(high ? 20000 : -20000), 2);
        }
    }
    return samples;
}

std::vector<uint8_t> pcmWave(uint16_t channels, uint16_t bits, uint32_t rate, int frames)
{
    const auto blockAlign = static_cast<uint16_t>(channels * bits / 8);
    return riffWave({formatChunk(1, channels, rate, bits, blockAlign), {"data", squareWave(channels, bits, frames)}});
}

std::vector<uint8_t> sineTone(uint32_t rate, double frequency, int frames)
{
    std::vector<uint8_t> samples;
    // With 800 frames each fade lasts 100; the minimum of 1 avoids dividing by zero below 8
    // frames.
    const int fade = std::max(1, frames / 8);
    for (int frame = 0; frame < frames; ++frame) {
        const double envelope = std::min({1.0, double(frame) / fade, double(frames - 1 - frame) / fade});
        const double sample = 12000.0 * envelope * std::sin(2.0 * std::numbers::pi * frequency * frame / rate);
        appendLittleEndian(samples, static_cast<uint16_t>(static_cast<int16_t>(std::lround(sample))), 2);
    }
    return samples;
}

bool writeSoundStore(const std::string& directory,
                     const std::vector<std::pair<std::string, std::vector<uint8_t>>>& sounds)
{
    ODBHandle* store = odb_create(directory);
    if (!store)
        return false;
    bool ok = true;
    for (const auto& [name, bytes] : sounds) {
        std::vector<uint8_t> copy = bytes;
        // The put comes before ok, so one failure doesn't stop the later sounds from being tried.
        ok = odb_put(store, copy.data(), static_cast<int32_t>(copy.size()), odb_add_name(store, name)) && ok;
    }
    // Closing comes first so that it also happens after a failed put.
    return odb_close(store, true) && ok;
}
