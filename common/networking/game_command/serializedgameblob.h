#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class BinaryStream;

// A whole match compressed with zlib, framed by the length of the saved game
// and the length of the compressed bytes. Archived as the two lengths, then
// the compressed bytes raw, with no count of their own. A copy holds its own
// copy of the bytes.
class SerializedGameBlob
{
public:
    int32_t getLength() const { return mLength; }
    int32_t getCompressedLength() const { return static_cast<int32_t>(mCompressedBytes.size()); }
    const std::vector<uint8_t>& getCompressedBytes() const { return mCompressedBytes; }

    // Replaces the blob by the compressed bytes of the stream (none for a
    // stream without a buffer). The room given to zlib is the length plus a
    // tenth plus 12 bytes; a compression that fails asserts "res == 0".
    void fill(const BinaryStream& stream);
    // A new stream holding the saved game. Bytes that do not inflate to
    // exactly the saved game's length assert "zres == 0"; so does a length
    // that no compressed form of this size can produce, before anything is
    // allocated.
    std::unique_ptr<BinaryStream> inflate() const;

    // Fails, keeping the blob as it was, on a negative length or when fewer
    // compressed bytes remain than announced.
    bool read(BinaryStream& stream);
    void write(BinaryStream& stream) const;

private:
    int32_t mLength = 0;
    std::vector<uint8_t> mCompressedBytes;
};
