/*
 * Packs a saved game into a zlib block and unpacks it again. The fill method compresses a stream
 * and notes its original length; write and read move both lengths and the raw bytes; inflate
 * rebuilds the stream. The length and the bytes must change together, because the zlib data does
 * not state its uncompressed size and inflate relies on the stored one.
 */
#include "common/networking/game_command/serializedgameblob.h"

#include "common/all/annotatestream.h"
#include "common/all/binarystream.h"
#include "common/all/hverror.h"

#include <zlib.h>

#include <limits>
#include <utility>

namespace {

// zlib's deflate never expands data more than about 1032 times; a saved
// game longer than this bound for its compressed length is damaged.
constexpr int64_t kSerializedGameMaxExpansion = 1100;
// Gives very small blobs some room: 10 compressed bytes allow 10 * 1100 + 64 = 11064 bytes, and an
// empty blob allows 64.
constexpr int64_t kSerializedGameExpansionSlack = 64;

} // namespace

void SerializedGameBlob::fill(const BinaryStream& stream)
{
    const uint8_t* bytes = nullptr;
    int32_t length = 0;
    stream.getData(bytes, length);
    // For 1000 bytes the room is 1000 + 100 + 12 = 1112. The sum is made in double, so a length
    // near the int32 limit does not overflow.
    auto compressedLength = static_cast<uLongf>(static_cast<double>(length) + (static_cast<double>(length) * 0.1 + 12));
    std::vector<uint8_t> compressedBytes(compressedLength + 1);
    // The length goes in as the room available and comes back as the number of bytes written.
    const int res = compress(compressedBytes.data(), &compressedLength, bytes, static_cast<uLong>(length));
    hv_assert(res == 0);
    // Cut to the bytes in use, since getCompressedLength reports the size of this vector and write
    // sends that many.
    compressedBytes.resize(compressedLength);
    mLength = length;
    mCompressedBytes = std::move(compressedBytes);
}

std::unique_ptr<BinaryStream> SerializedGameBlob::inflate() const
{
    auto stream = std::make_unique<BinaryStream>();
    // Starts as an error, so that a length refused by the condition below fails the same assertion
    // as damaged data.
    int zres = Z_DATA_ERROR;
    // Computed in 64 bits: 2,000,000 compressed bytes times 1100 is 2.2 billion, already beyond
    // int32.
    const int64_t bound = getCompressedLength() * kSerializedGameMaxExpansion + kSerializedGameExpansionSlack;
    // The int32 maximum itself is refused because one is added to the length here.
    if (mLength <= bound && mLength < std::numeric_limits<int32_t>::max() && stream->setLength(mLength + 1)) {
        // The spare byte exposes data that is too long. With a stored length of 100 the buffer
        // holds 101: 101 bytes inflate without error but fail the comparison below, and more than
        // that makes zlib report a full buffer.
        auto inflatedLength = static_cast<uLongf>(mLength) + 1;
        zres = uncompress(stream->getBufferRef(), &inflatedLength, mCompressedBytes.data(),
                          static_cast<uLong>(mCompressedBytes.size()));
        if (zres == Z_OK && inflatedLength != static_cast<uLongf>(mLength))
            zres = Z_DATA_ERROR;
    }
    hv_assert(zres == 0);
    // Takes the spare byte off again.
    stream->setLength(mLength);
    return stream;
}

bool SerializedGameBlob::read(BinaryStream& stream)
{
    int32_t length = 0;
    int32_t compressedLength = 0;
    if (!stream.readInt(length) || !stream.readInt(compressedLength))
        return false;
    // The announced size is held against what the stream still has before the vector is allocated,
    // so a damaged number cannot ask for a huge buffer.
    if (length < 0 || compressedLength < 0 || compressedLength > stream.remaining())
        return false;
    std::vector<uint8_t> compressedBytes(static_cast<size_t>(compressedLength));
    if (!stream.readBytes(compressedBytes.data(), compressedLength))
        return false;
    // The members change here, after the last read that can fail. Whether the length suits the
    // compressed bytes is tested later, in inflate.
    mLength = length;
    mCompressedBytes = std::move(compressedBytes);
    return true;
}

void SerializedGameBlob::write(BinaryStream& stream) const
{
    annotateStream(stream, "Length: ");
    stream.writeInt(mLength);
    annotateStream(stream, "CompressedLength: ");
    // Must precede the bytes, because read sizes its buffer from it.
    stream.writeInt(getCompressedLength());
    annotateStream(stream, "mSerializedGame: ");
    stream.writeBytes(mCompressedBytes.data(), getCompressedLength());
}
