#pragma once

#include <cstdint>
#include <vector>

// A raw block of bytes archived as its length and then its bytes.
struct ByteBuffer
{
    std::vector<uint8_t> bytes;

    bool operator==(const ByteBuffer&) const = default;
};
