// Feeds arbitrary bytes to the decoder of fixed-code record streams and to
// zlib's inflate. The first byte picks the stream: the bytes as they are, the
// bytes after a zlib header (so that the block decoding is reached), or the
// bytes compressed with fixed codes; and the room. The decoder may decline any
// stream but the compressed one; what it decodes must be exactly what zlib's
// inflate gives, and it must never read or write outside the stream or the
// room.

#include "common/db/fixedcodedecoder.h"

#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

std::vector<uint8_t> compressedWithFixedCodes(const uint8_t* data, size_t size)
{
    z_stream stream{};
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15, 8, Z_FIXED) != Z_OK)
        std::abort();
    std::vector<uint8_t> stored(deflateBound(&stream, static_cast<uLong>(size)));
    stream.next_in = const_cast<Bytef*>(data);
    stream.avail_in = static_cast<uInt>(size);
    stream.next_out = stored.data();
    stream.avail_out = static_cast<uInt>(stored.size());
    if (deflate(&stream, Z_FINISH) != Z_STREAM_END)
        std::abort();
    stored.resize(stream.total_out);
    deflateEnd(&stream);
    return stored;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const int mode = data[0] % 3;
    const uint8_t* rest = data + 1;
    const size_t restSize = size - 1;
    int64_t room = static_cast<int64_t>(data[0] / 3) * 16 + 1;
    // Copies of exactly their length, so that reading past either is caught.
    std::vector<uint8_t> stream;
    if (mode == 0) {
        stream.assign(rest, rest + restSize);
    } else if (mode == 1) {
        stream = {0x78, 0x9C};
        stream.insert(stream.end(), rest, rest + restSize);
    } else {
        stream = compressedWithFixedCodes(rest, restSize);
        room = static_cast<int64_t>(restSize) + 1;
    }
    std::vector<uint8_t> decoded(static_cast<size_t>(room));
    int64_t plainLength = 0;
    const bool accepted = FixedCodeDecoder::decode(stream.data(), static_cast<int32_t>(stream.size()), decoded.data(),
                                                   room, plainLength);
    // zlib writes stored blocks for bytes that fixed codes would not shrink.
    const bool fixedBlock = stream.size() > 2 && ((stream[2] >> 1) & 3) == 1;
    if (mode == 2 && fixedBlock && !accepted)
        std::abort();
    if (!accepted)
        return 0;
    std::vector<uint8_t> inflated(static_cast<size_t>(room));
    uLongf inflatedLength = static_cast<uLongf>(room);
    if (uncompress(inflated.data(), &inflatedLength, stream.data(), static_cast<uLong>(stream.size())) != Z_OK
        || static_cast<int64_t>(inflatedLength) != plainLength
        || std::memcmp(inflated.data(), decoded.data(), static_cast<size_t>(plainLength)) != 0)
        std::abort();
    return 0;
}
