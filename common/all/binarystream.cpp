#include "common/all/binarystream.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int32_t kGrowthStep = 64;

void storeLittleEndian32(uint32_t word, uint8_t* bytes)
{
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<uint8_t>(word >> (8 * i));
}

int32_t roundedCapacity(int32_t n)
{
    if (n <= 0)
        return kGrowthStep;
    return static_cast<int32_t>(((static_cast<int64_t>(n) + kGrowthStep - 1) / kGrowthStep) * kGrowthStep);
}

// The room an append that needs n bytes in all asks for: at least twice the
// capacity, so that a long run of appends reallocates a number of times that
// grows with the logarithm of its length, not with the length.
int32_t appendCapacity(int32_t n, int32_t capacity)
{
    constexpr int64_t kLargestCapacity = INT32_MAX / kGrowthStep * kGrowthStep;
    const int64_t doubled = std::min<int64_t>(2 * static_cast<int64_t>(capacity), kLargestCapacity);
    return static_cast<int32_t>(std::max<int64_t>(n, doubled));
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
        if (!reserve(appendCapacity(mLength + n, mCapacity)))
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

int32_t BinaryStream::encodeInt(int32_t value, uint8_t* bytes)
{
    // Negative values store their complement, which has the top bit clear.
    const uint32_t complement = value < 0 ? ~0u : 0u;
    const uint32_t stored = static_cast<uint32_t>(value) ^ complement;
    const uint32_t high = stored >> 4;
    const auto following = static_cast<int32_t>((std::bit_width(high) + 7) / 8);
    bytes[0] = static_cast<uint8_t>((stored & 0x0F) | (complement & kComplementFlag) | (following << 5));
    storeLittleEndian32(high, bytes + 1);
    return 1 + following;
}

bool BinaryStream::writeIntGrowing(int32_t value)
{
    uint8_t bytes[kMaxIntBytes];
    return writeBytes(bytes, encodeInt(value, bytes));
}

// Decodes the compact integer at the read position without consuming it.
// `consumed` tells how many bytes a reader would consume: on failure, the
// bytes that lay within the buffer. The first byte may announce up to seven
// following bytes; those beyond the fourth carry nothing but are consumed.
bool BinaryStream::decodeInt(int32_t& value, int32_t& consumed) const
{
    const int32_t left = remaining();
    consumed = std::max(left, 0);
    if (left <= 0)
        return false;
    const uint8_t* bytes = mBuffer + mReadPosition;
    const int32_t following = bytes[0] >> 5;
    if (left <= following)
        return false;
    consumed = 1 + following;
    if (left >= kMaxIntBytes) {
        value = decodeWithin(bytes);
        return true;
    }
    // Near the end: fewer than four bytes follow, copied after the first
    // into a word that holds the whole form.
    uint8_t whole[kMaxIntBytes] = {};
    std::memcpy(whole, bytes, static_cast<size_t>(consumed));
    value = decodeWithin(whole);
    return true;
}

bool BinaryStream::readIntNearEnd(int32_t& value)
{
    int32_t consumed = 0;
    int32_t decoded = 0;
    const bool ok = decodeInt(decoded, consumed);
    mReadPosition += consumed;
    if (ok)
        value = decoded;
    return ok;
}

bool BinaryStream::peekIntNearEnd(int32_t& value) const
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
    const char* bytes = reinterpret_cast<const char*>(mBuffer + mReadPosition);
    // A string too long for the text's room is made anew, which takes just
    // its room: assigning it would take twice the room the text had.
    if (text.capacity() < static_cast<size_t>(n))
        text = std::string(bytes, static_cast<size_t>(n));
    else
        text.assign(bytes, static_cast<size_t>(n));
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
    const int64_t start = mReadPosition;
    std::pair<int32_t, int32_t> read;
    if (!readInt(read.first) || !readInt(read.second)) {
        mReadPosition = start;
        return false;
    }
    pair = read;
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
    value = static_cast<int32_t>(loadLittleEndian32(bytes));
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
