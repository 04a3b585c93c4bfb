// Feeds arbitrary bytes, after a first byte that sets the room, to the
// decoder of fixed-code record streams and to zlib's inflate. The decoder may
// decline any stream; what it decodes must be exactly what zlib's inflate
// gives, and it must never read or write outside the stream or the room.

#include "common/db/fixedcodedecoder.h"

#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const int64_t room = static_cast<int64_t>(data[0]) * 16 + 1;
    // Copies of exactly their length, so that reading past either is caught.
    const std::vector<uint8_t> stream(data + 1, data + size);
    std::vector<uint8_t> decoded(static_cast<size_t>(room));
    int64_t plainLength = 0;
    if (!FixedCodeDecoder::decode(stream.data(), static_cast<int32_t>(stream.size()), decoded.data(), room,
                                  plainLength))
        return 0;
    std::vector<uint8_t> inflated(static_cast<size_t>(room));
    uLongf inflatedLength = static_cast<uLongf>(room);
    if (uncompress(inflated.data(), &inflatedLength, stream.data(), static_cast<uLong>(stream.size())) != Z_OK
        || static_cast<int64_t>(inflatedLength) != plainLength
        || std::memcmp(inflated.data(), decoded.data(), static_cast<size_t>(plainLength)) != 0)
        std::abort();
    return 0;
}
