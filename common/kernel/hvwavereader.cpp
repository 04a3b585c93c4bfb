/*
 * Reads a wave object of a given length from the current position of an open file and keeps its
 * PCM samples. read walks the chunks and hands them to readFormat and readData, which share the
 * format tag and block align, so the format chunk has to come before the data. mLeft holds the
 * bytes still belonging to the object and bounds every read and skip.
 */
#include "common/kernel/hvwavereader.h"

#include "common/db/odb.h"

#include <QtGlobal>

namespace {

constexpr int64_t kHeaderSize = 12;
constexpr int64_t kChunkHeaderSize = 8;
constexpr int64_t kFormatSize = 16;
constexpr uint16_t kPCMTag = 1;
constexpr uint16_t kADPCMTag = 17;
constexpr uint16_t kMP3Tag = 85;

// Packs the name with its first character lowest, as readUInt32 reads it from the file: "fmt "
// becomes 0x20746D66.
constexpr uint32_t chunkID(const char (&name)[5])
{
    return static_cast<uint32_t>(static_cast<uint8_t>(name[0]))
        | static_cast<uint32_t>(static_cast<uint8_t>(name[1])) << 8
        | static_cast<uint32_t>(static_cast<uint8_t>(name[2])) << 16
        | static_cast<uint32_t>(static_cast<uint8_t>(name[3])) << 24;
}

uint16_t readUInt16(const uint8_t* bytes)
{
    return static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
}

uint32_t readUInt32(const uint8_t* bytes)
{
    return static_cast<uint32_t>(readUInt16(bytes)) | static_cast<uint32_t>(readUInt16(bytes + 2)) << 16;
}

// Sizes count padded to an even length.
int64_t padded(int64_t size)
{
    return size + (size & 1);
}

} // namespace

// Fails before reading when the object has too few bytes left. mLeft shrinks only on success, and
// the bytes pass through odb_scramble before the caller sees them.
bool HVWaveReader::readBlock(uint8_t* bytes, int64_t count)
{
    if (count > mLeft)
        return false;
    if (count > 0 && std::fread(bytes, 1, static_cast<size_t>(count), mFile) != static_cast<size_t>(count))
        return false;
    odb_scramble(bytes, static_cast<int32_t>(count));
    mLeft -= count;
    return true;
}

bool HVWaveReader::skip(int64_t count)
{
    if (count > mLeft || std::fseek(mFile, static_cast<long>(count), SEEK_CUR) != 0)
        return false;
    mLeft -= count;
    return true;
}

// Starts from a fresh state, so earlier samples are dropped. True means the chunks could be
// walked, not that samples were found. The file stays open.
bool HVWaveReader::read(std::FILE* file, int32_t length)
{
    *this = HVWaveReader();
    mFile = file;
    mLeft = length;
    uint8_t header[kHeaderSize];
    if (!readBlock(header, kHeaderSize)) {
        qWarning("Invalid wave: a header of %d bytes", length);
        return false;
    }
    // The size field counts from byte 8, and 4 of those bytes were read with the header. A size of
    // 44 leaves 40: a 16-byte format chunk takes 24, an 8-byte data chunk the other 16.
    int64_t remaining = padded(readUInt32(header + 4)) - 4;
    while (remaining > 0 && mLeft >= kChunkHeaderSize) {
        uint8_t bytes[kChunkHeaderSize];
        if (!readBlock(bytes, kChunkHeaderSize))
            return false;
        const ChunkHeader chunk{readUInt32(bytes), readUInt32(bytes + 4)};
        if (chunk.size > mLeft) {
            qWarning("Invalid wave: a chunk of %u bytes with %lld left", chunk.size, static_cast<long long>(mLeft));
            return false;
        }
        bool ok = true;
        if (chunk.id == chunkID("fmt "))
            ok = readFormat(chunk.size);
        else if (chunk.id == chunkID("data"))
            ok = readData(chunk.size);
        else
            ok = skip(chunk.size);
        if (!ok)
            return false;
        // An odd chunk is followed by a pad byte, which may be absent at the very end. A chunk of
        // 5 bytes takes 14 off the remaining size.
        if ((chunk.size & 1) != 0 && mLeft > 0)
            skip(1);
        remaining -= padded(chunk.size) + kChunkHeaderSize;
    }
    return true;
}

bool HVWaveReader::readFormat(uint32_t size)
{
    uint8_t bytes[kFormatSize];
    if (size < kFormatSize || !readBlock(bytes, kFormatSize)) {
        qWarning("Invalid wave: a format of %u bytes", size);
        return false;
    }
    mFormatTag = readUInt16(bytes);
    const uint16_t channels = readUInt16(bytes + 2);
    mBlockAlign = readUInt16(bytes + 12);
    const uint16_t bitsPerSample = readUInt16(bytes + 14);
    if (mFormatTag == kPCMTag) {
        const bool eightBits = bitsPerSample == 8;
        if (channels == 1)
            mFormat = eightBits ? Format::kMono8 : Format::kMono16;
        else
            mFormat = eightBits ? Format::kStereo8 : Format::kStereo16;
        mFrequency = static_cast<int32_t>(readUInt32(bytes + 4));
    }
    // Longer format chunks are accepted; what follows the first 16 bytes is skipped.
    return skip(size - kFormatSize);
}

bool HVWaveReader::readData(uint32_t size)
{
    if (mFormatTag != kPCMTag) {
        if (mFormatTag == kADPCMTag)
            qWarning("Invalid format: %d (ADPCM)", mFormatTag);
        else if (mFormatTag == kMP3Tag)
            qWarning("Invalid format: %d (MPEG Layer 3)", mFormatTag);
        else
            qWarning("Invalid format: %d (unknown)", mFormatTag);
        // Other formats are logged and passed over without failing, so the walk goes on and no
        // samples are stored.
        return skip(size);
    }
    if (mBlockAlign == 0) {
        qWarning("Invalid wave: a block align of 0");
        return false;
    }
    // The size was checked against what is left of the object.
    mSamples.assign(size, 0);
    // Only whole blocks are read, one per call of odb_scramble. With 10 bytes and an align of 4,
    // two blocks fill 8 bytes, the last 2 samples stay 0 and their bytes are skipped.
    const uint32_t blocks = size / mBlockAlign;
    for (uint32_t block = 0; block < blocks; ++block) {
        if (!readBlock(mSamples.data() + static_cast<size_t>(block) * mBlockAlign, mBlockAlign))
            return false;
    }
    return skip(size - blocks * mBlockAlign);
}
