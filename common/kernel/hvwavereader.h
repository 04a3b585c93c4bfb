#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

// Reads one sound of the sound store: a RIFF wave of a 12-byte header and
// chunks (a 4-character id, a 32-bit little-endian size and the body, padded
// to an even length), kept scrambled as every object of the store. Each block
// is unscrambled right after it is read. Only PCM samples are playable: a
// well-formed wave of another format gives a warning and no samples, an
// empty sound. The reader trusts no size: it never reads or allocates past
// the object.
class HVWaveReader
{
public:
    enum class Format { kMono8, kMono16, kStereo8, kStereo16 };

    // Reads the object of the given length at the file's position. False,
    // after a warning, when it is no well-formed wave (a chunk past the
    // object's end, a short format, a block align of 0).
    bool read(std::FILE* file, int32_t length);

    Format getFormat() const { return mFormat; }
    int32_t getFrequency() const { return mFrequency; }
    const std::vector<uint8_t>& getSamples() const { return mSamples; }

private:
    struct ChunkHeader {
        uint32_t id;
        uint32_t size;
    };

    // Reads and unscrambles count bytes of the object; false past its end.
    bool readBlock(uint8_t* bytes, int64_t count);
    bool skip(int64_t count);
    bool readFormat(uint32_t size);
    bool readData(uint32_t size);

    std::FILE* mFile = nullptr;
    int64_t mLeft = 0;
    uint16_t mFormatTag = 0;
    uint16_t mBlockAlign = 0;
    Format mFormat = Format::kMono16;
    int32_t mFrequency = 22050;
    std::vector<uint8_t> mSamples;
};
