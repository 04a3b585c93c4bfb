#pragma once

#include <cstdint>

class BinaryStream;

// The compressed block of the bulk account commands: the inner stream's
// length, the compressed length and the bytes zlib's compress made of it.
class AccountListBlock
{
public:
    // The most inner bytes a block may announce.
    static constexpr int32_t kMaxInnerLength = 16 * 1024 * 1024;

    // Writes the inner stream's bytes as a block.
    static void write(BinaryStream& stream, const BinaryStream& inner);
    // Reads a block into the inner stream, its read position at the start.
    // False for a cut block, an announced length above the maximum or above
    // what zlib can make of the compressed bytes, or bytes that do not
    // inflate to exactly the announced length.
    static bool read(BinaryStream& stream, BinaryStream& inner);
};
