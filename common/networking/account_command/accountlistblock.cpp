/*
 * Packs the bytes of an inner stream into a zlib block and unpacks them again. Writing puts down
 * the plain length, the compressed length and then the compressed bytes. Reading checks both
 * lengths before it allocates by them, and fills the inner stream after the whole block has proved
 * sound, so a failed read leaves that stream untouched.
 */
#include "common/networking/account_command/accountlistblock.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"

#include <zlib.h>

#include <vector>

namespace {

// zlib's deflate never expands data more than about 1032 times.
constexpr int64_t kAccountBlockMaxExpansion = 1100;
// Keeps the bound loose for very short blocks: 10 compressed bytes admit a length of up to 10 *
// 1100 + 64 = 11064.
constexpr int64_t kAccountBlockExpansionSlack = 64;

} // namespace

void AccountListBlock::write(BinaryStream& stream, const BinaryStream& inner)
{
    const uint8_t* bytes = nullptr;
    int32_t length = 0;
    inner.getData(bytes, length);
    // Room for data that doesn't shrink: 100 bytes get a buffer of 122. compress takes this
    // capacity in the same variable and replaces it with the size used, so the length is written
    // after the call.
    auto compressedLength = static_cast<uLongf>(static_cast<double>(length) * 1.1 + 12);
    std::vector<uint8_t> compressed(compressedLength, 0);
    const int zres = compress(compressed.data(), &compressedLength, bytes, static_cast<uLong>(length));
    hv_assert(zres == 0);
    stream.writeInt(length);
    stream.writeInt(static_cast<int32_t>(compressedLength));
    stream.writeBytes(compressed.data(), static_cast<int32_t>(compressedLength));
}

bool AccountListBlock::read(BinaryStream& stream, BinaryStream& inner)
{
    int32_t length = 0;
    int32_t compressedLength = 0;
    if (!stream.readInt(length) || !stream.readInt(compressedLength))
        return false;
    // The expansion constants are 64-bit, so the product can't overflow. The bound stops a few
    // bytes from claiming a large buffer.
    if (length < 0 || compressedLength < 0 || compressedLength > stream.remaining() || length > kMaxInnerLength
        || length > compressedLength * kAccountBlockMaxExpansion + kAccountBlockExpansionSlack)
        return false;
    std::vector<uint8_t> compressed(static_cast<size_t>(compressedLength));
    if (!stream.readBytes(compressed.data(), compressedLength))
        return false;
    // The spare byte gives a length of 0 a real buffer, and lets data one byte too long inflate
    // and then fail the length comparison.
    std::vector<uint8_t> plain(static_cast<size_t>(length) + 1);
    auto plainLength = static_cast<uLongf>(plain.size());
    if (uncompress(plain.data(), &plainLength, compressed.data(), static_cast<uLong>(compressedLength)) != Z_OK
        || plainLength != static_cast<uLongf>(length))
        return false;
    inner.setData(plain.data(), length);
    return true;
}
