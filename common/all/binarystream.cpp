/*
 * Appends to one heap buffer at its end and decodes values from it at a separate read position.
 * Writers make room first and advance the length only after that succeeded, so a failed allocation
 * leaves the bytes already held intact. Readers compare what they need with remaining() before
 * they touch the buffer. The header's inline integer functions hand over to the slower ones here
 * when room or remaining bytes are too few for a whole word.
 */
#include "common/all/binarystream.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int32_t kGrowthStep = 64;

int32_t roundedCapacity(int32_t n)
{
    if (n <= 0)
        return kGrowthStep;
    // Rounds up to a multiple of 64: 64 stays 64 and 65 gives 128.
    return static_cast<int32_t>(((static_cast<int64_t>(n) + kGrowthStep - 1) / kGrowthStep) * kGrowthStep);
}

// The room an append that needs n bytes in all asks for: at least twice the
// capacity, so that a long run of appends reallocates a number of times that
// grows with the logarithm of its length, not with the length. Growing by 64
// bytes a step instead would copy a large archive quadratically.
int32_t appendCapacity(int32_t n, int32_t capacity)
{
    // Doubling stops at the largest multiple of 64 that fits an int32_t, so rounding it up again
    // in reserve cannot overflow. With a capacity of 64, a need of 70 asks for 128; a need of 200
    // asks for 200, which reserve rounds to 256.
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
    // The buffer is tested as well, so that even a request for 0 bytes leaves one allocated.
    if (n <= mCapacity && mBuffer)
        return true;
    const int32_t capacity = roundedCapacity(n);
    auto* grown = static_cast<uint8_t*>(std::realloc(mBuffer, static_cast<size_t>(capacity)));
    // A failed realloc keeps the old block alive, so the members still describe it and must not
    // change before this check.
    if (!grown)
        return false;
    mBuffer = grown;
    mCapacity = capacity;
    return true;
}

bool BinaryStream::writeBytes(const void* bytes, int32_t n)
{
    // The sum is taken in 64 bits because it could wrap in 32; once it has passed, the 32-bit sums
    // below are in range.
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
    // The source may overlap this buffer, as when its tail is moved to the front. Such a source
    // fits the capacity, so reserve has not moved it.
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
    // The pointer is only lent: growing, setLength or freeBuffer can invalidate it.
    bytes = mBuffer;
    length = mLength;
    return true;
}

bool BinaryStream::setLength(int32_t n)
{
    if (n < 0)
        return false;
    if (!mBuffer) {
        // Asks for at least one byte, since malloc(0) may return null and would look like a
        // failure. The capacity recorded is n itself, not a rounded figure.
        auto* buffer = static_cast<uint8_t*>(std::malloc(n > 0 ? static_cast<size_t>(n) : 1));
        if (!buffer)
            return false;
        mBuffer = buffer;
        mCapacity = n;
    } else {
        // Also runs for a smaller n and then gives room back: going from 1000 bytes to 10 leaves a
        // capacity of 64.
        const int32_t capacity = roundedCapacity(n);
        auto* resized = static_cast<uint8_t*>(std::realloc(mBuffer, static_cast<size_t>(capacity)));
        if (!resized)
            return false;
        mBuffer = resized;
        mCapacity = capacity;
    }
    mLength = n;
    // Cutting the data may leave the read position past the end; pulling it back keeps remaining()
    // from turning negative.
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

// Encodes into a local word first, because encodeInt stores 8 bytes even when only one belongs to
// the value; writeBytes then appends just those that count.
bool BinaryStream::writeIntGrowing(int32_t value)
{
    uint8_t bytes[kEncodedWordBytes];
    return writeBytes(bytes, encodeInt(value, bytes));
}

// The first byte may announce up to seven following bytes; those beyond the
// fourth carry nothing but are consumed.
BinaryStream::DecodedInt BinaryStream::decodeNearEnd(const uint8_t* bytes, int32_t left)
{
    DecodedInt decoded;
    // Assumes an incomplete form until shown otherwise: readIntNearEnd then moves the position to
    // the end of the data.
    decoded.consumed = std::max(left, 0);
    if (left <= 0)
        return decoded;
    const int32_t following = bytes[0] >> 5;
    // The first byte is itself one of those left, so equality is too short: 0x40 announces two
    // more, three in all, and fails with two left.
    if (left <= following)
        return decoded;
    decoded.consumed = 1 + following;
    decoded.complete = true;
    if (left >= kMaxIntBytes) {
        decoded.value = decodeWithin(bytes);
        return decoded;
    }
    // Fewer than four bytes follow, copied after the first into a word that
    // holds the whole form.
    uint8_t whole[kMaxIntBytes] = {};
    std::memcpy(whole, bytes, static_cast<size_t>(decoded.consumed));
    decoded.value = decodeWithin(whole);
    return decoded;
}

bool BinaryStream::readIntNearEnd(int32_t& value)
{
    const DecodedInt decoded = decodeNearEnd(mBuffer + mReadPosition, remaining());
    mReadPosition += decoded.consumed;
    if (decoded.complete)
        value = decoded.value;
    return decoded.complete;
}

bool BinaryStream::peekIntNearEnd(int32_t& value) const
{
    const DecodedInt decoded = decodeNearEnd(mBuffer + mReadPosition, remaining());
    if (decoded.complete)
        value = decoded.value;
    return decoded.complete;
}

bool BinaryStream::writeString(const std::string& text)
{
    const int32_t n = static_cast<int32_t>(text.size());
    if (!writeInt(n))
        return false;
    // One byte more than the length takes in the terminating zero that c_str() supplies.
    return writeBytes(text.c_str(), n + 1);
}

bool BinaryStream::readString(std::string& text)
{
    int32_t n = 0;
    if (!readInt(n))
        return false;
    // Tested in two steps because n + 1 would overflow for the largest n. The extra byte is the
    // terminating zero, which is skipped without being looked at.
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
    // If either integer fails, the position returns here and the caller's pair keeps its old
    // values.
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

bool BinaryStream::skipBytes(int32_t n)
{
    if (n < 0 || remaining() < n)
        return false;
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
    // The low byte comes first: 0x34 0x12 gives 0x1234, and 0xFF 0xFF gives -1.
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
    // One length byte precedes the text, with no zero after it. A length of 128 or more is refused
    // and nothing is consumed.
    const uint8_t n = mBuffer[mReadPosition];
    if (n >= 128 || remaining() < 1 + n)
        return false;
    text.assign(reinterpret_cast<const char*>(mBuffer + mReadPosition + 1), n);
    mReadPosition += 1 + n;
    return true;
}
