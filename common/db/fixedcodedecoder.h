#pragma once

#include <cstdint>

// Uncompresses the zlib streams that small records compress to: a zlib
// header without a preset dictionary, blocks of deflate's fixed codes only,
// then the Adler-32 check of the plain bytes. Any other stream, a stored or
// dynamic block, a damaged stream or one that does not fit the room, it
// declines and leaves to zlib's inflate. What it decodes is what zlib's
// inflate gives for the same bytes and room, without zlib's state machine.
class FixedCodeDecoder
{
public:
    // The plain bytes into out, at most room of them, and their number;
    // false, with out and plainLength unspecified, when it declines.
    static bool decode(const uint8_t* bytes, int32_t length, uint8_t* out, int64_t room, int64_t& plainLength);
};
