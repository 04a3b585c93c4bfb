#include "common/all/binarystream.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr int32_t kGrowthStep = 64;
constexpr uint8_t kComplementFlag = 0x10;
constexpr int kMaxFollowingBytes = 4;

int32_t roundedCapacity(int32_t n)
{
    if (n <= 0)
        return kGrowthStep;
    return static_cast<int32_t>(((static_cast<int64_t>(n) + kGrowthStep - 1) / kGrowthStep) * kGrowthStep);
}

} // namespace

BinaryStream::~BinaryStream()
{
    freeBuffer();
}

bool BinaryStream::reserve(int32_t n)
{
    if (n <= mCapacity && mBuffer)
        return true;
    const int32_t capacity = roundedCapacity(n);
    auto* grown = static_cast<uint8_t*>(std::realloc(mBuffer, static_cast<size_t>(capacity)));
    if (!grown)
        return false;
    mBuffer = grown;
    mCapacity = capacity;
    return true;
}

bool BinaryStream::writeBytes(const void* bytes, int32_t n)
{
    if (n < 0 || static_cast<int64_t>(mLength) + n > INT32_MAX)
        return false;
    if (mLength + n > mCapacity || !mBuffer) {
        if (!reserve(mLength + n))
            return false;
    }
    if (n > 0)
        std::memcpy(mBuffer + mLength, bytes, static_cast<size_t>(n));
    mLength += n;
    return true;
}

bool BinaryStream::setData(const void* bytes, int32_t n)
{
    if (n < 0)
        return false;
    if ((mCapacity < n || !mBuffer) && !reserve(n))
        return false;
    if (n > 0)
        std::memmove(mBuffer, bytes, static_cast<size_t>(n));
    mLength = n;
    return true;
}

bool BinaryStream::getData(const uint8_t*& bytes, int32_t& length) const
{
    if (!mBuffer) {
        bytes = nullptr;
        length = 0;
        return false;
    }
    bytes = mBuffer;
    length = mLength;
    return true;
}

bool BinaryStream::setLength(int32_t n)
{
    if (n < 0)
        return false;
    if (!mBuffer) {
        auto* buffer = static_cast<uint8_t*>(std::malloc(n > 0 ? static_cast<size_t>(n) : 1));
        if (!buffer)
            return false;
        mBuffer = buffer;
        mCapacity = n;
    } else {
        const int32_t capacity = roundedCapacity(n);
        auto* resized = static_cast<uint8_t*>(std::realloc(mBuffer, static_cast<size_t>(capacity)));
        if (!resized)
            return false;
        mBuffer = resized;
        mCapacity = capacity;
    }
    mLength = n;
    if (mReadPosition > mLength)
        mReadPosition = mLength;
    return true;
}

void BinaryStream::freeBuffer()
{
    std::free(mBuffer);
    mBuffer = nullptr;
    mLength = 0;
    mCapacity = 0;
    mReadPosition = 0;
}

bool BinaryStream::writeInt(int32_t value)
{
    const uint32_t v = static_cast<uint32_t>(value);
    const uint32_t complement = ~v;
    const bool complemented = complement < v;
    uint32_t s = complemented ? complement : v;

    uint8_t bytes[1 + kMaxFollowingBytes];
    bytes[0] = static_cast<uint8_t>(s & 0x0F);
    s >>= 4;
    int following = 0;
    while (s != 0 && following < kMaxFollowingBytes) {
        bytes[1 + following] = static_cast<uint8_t>(s & 0xFF);
        s >>= 8;
        ++following;
    }
    bytes[0] |= static_cast<uint8_t>((complemented ? kComplementFlag : 0) | (following << 5));
    return writeBytes(bytes, 1 + following);
}

// Decodes the compact integer at the read position without consuming it.
// `consumed` tells how many bytes a reader would consume: on failure, the
// bytes that lay within the buffer.
bool BinaryStream::decodeInt(int32_t& value, int32_t& consumed) const
{
    consumed = 0;
    if (mReadPosition >= mLength)
        return false;
    const uint8_t first = mBuffer[mReadPosition];
    consumed = 1;
    uint32_t result = first & 0x0F;
    const int following = first >> 5;
    int shift = 4;
    for (int i = 0; i < following; ++i) {
        if (mReadPosition + consumed >= mLength)
            return false;
        const uint32_t byte = mBuffer[mReadPosition + consumed];
        ++consumed;
        if (shift < 32)
            result |= byte << shift;
        shift += 8;
    }
    if (first & kComplementFlag)
        result = ~result;
    value = static_cast<int32_t>(result);
    return true;
}

bool BinaryStream::readInt(int32_t& value)
{
    int32_t consumed = 0;
    int32_t decoded = 0;
    const bool ok = decodeInt(decoded, consumed);
    mReadPosition += consumed;
    if (ok)
        value = decoded;
    return ok;
}

bool BinaryStream::peekInt(int32_t& value) const
{
    int32_t consumed = 0;
    int32_t decoded = 0;
    if (!decodeInt(decoded, consumed))
        return false;
    value = decoded;
    return true;
}

bool BinaryStream::writeString(const std::string& text)
{
    const int32_t n = static_cast<int32_t>(text.size());
    if (!writeInt(n))
        return false;
    return writeBytes(text.c_str(), n + 1);
}

bool BinaryStream::readString(std::string& text)
{
    int32_t n = 0;
    if (!readInt(n))
        return false;
    if (n < 0 || remaining() < n || remaining() - n < 1)
        return false;
    text.assign(reinterpret_cast<const char*>(mBuffer + mReadPosition), static_cast<size_t>(n));
    mReadPosition += n + 1;
    return true;
}

bool BinaryStream::writeIntPair(int32_t first, int32_t second)
{
    return writeInt(first) && writeInt(second);
}

bool BinaryStream::readIntPair(std::pair<int32_t, int32_t>& pair)
{
    if (remaining() < 4)
        return false;
    const int32_t start = mReadPosition;
    std::pair<int32_t, int32_t> read;
    if (!readInt(read.first) || !readInt(read.second)) {
        mReadPosition = start;
        return false;
    }
    pair = read;
    return true;
}

bool BinaryStream::readFlag(bool& flag)
{
    int32_t value = 0;
    if (!readInt(value))
        return false;
    flag = value != 0;
    return true;
}

bool BinaryStream::readBytes(void* bytes, int32_t n)
{
    if (n < 0 || remaining() < n)
        return false;
    if (n > 0)
        std::memcpy(bytes, mBuffer + mReadPosition, static_cast<size_t>(n));
    mReadPosition += n;
    return true;
}

bool BinaryStream::readByte(uint8_t& value)
{
    return readBytes(&value, 1);
}

bool BinaryStream::readInt16(int16_t& value)
{
    uint8_t bytes[2];
    if (!readBytes(bytes, 2))
        return false;
    value = static_cast<int16_t>(bytes[0] | (bytes[1] << 8));
    return true;
}

bool BinaryStream::readInt32(int32_t& value)
{
    uint8_t bytes[4];
    if (!readBytes(bytes, 4))
        return false;
    value = static_cast<int32_t>(static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8)
                                 | (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24));
    return true;
}

bool BinaryStream::readByteString(std::string& text)
{
    if (remaining() < 1)
        return false;
    const uint8_t n = mBuffer[mReadPosition];
    if (n >= 128 || remaining() < 1 + n)
        return false;
    text.assign(reinterpret_cast<const char*>(mBuffer + mReadPosition + 1), n);
    mReadPosition += 1 + n;
    return true;
}
