#pragma once

#include <bit>
#include <cstdint>
#include <string>
#include <utility>

// The growable byte buffer with a read position through which everything
// persistent passes. Integers are written in a compact form of 1 to 5 bytes;
// strings as their length and their bytes with a terminating zero. Writing
// appends at the end and never moves the read position. No reader ever reads
// beyond the bytes held; each reports running out of bytes by returning false.
class BinaryStream
{
public:
    BinaryStream() = default;
    ~BinaryStream();
    BinaryStream(const BinaryStream&) = delete;
    BinaryStream& operator=(const BinaryStream&) = delete;

    bool writeBytes(const void* bytes, int32_t n);
    bool setData(const void* bytes, int32_t n);
    bool getData(const uint8_t*& bytes, int32_t& length) const;
    int32_t getLength() const { return mLength; }
    int32_t getCapacity() const { return mCapacity; }
    int32_t getReadPosition() const { return static_cast<int32_t>(mReadPosition); }
    bool setLength(int32_t n);
    uint8_t*& getBufferRef() { return mBuffer; }
    void rewind() { mReadPosition = 0; }
    bool hasMoreData() const { return mReadPosition < mLength; }
    int32_t remaining() const { return static_cast<int32_t>(mLength - mReadPosition); }
    void freeBuffer();

    // The compact integer. Both take a fast path inline: writing when the
    // buffer has room for the word the form is written in, reading when the
    // bytes left hold the longest form, with no check of each byte.
    bool writeInt(int32_t value)
    {
        // A capacity above zero is always that of a buffer.
        if (mCapacity - mLength < kEncodedWordBytes)
            return writeIntGrowing(value);
        mLength += encodeInt(value, mBuffer + mLength);
        return true;
    }
    bool readInt(int32_t& value)
    {
        // Most integers of an archive are ids, counts and flags of one byte;
        // taking them by a branch lets the next read start without waiting
        // for this byte.
        if (mReadPosition < mLength && mBuffer[mReadPosition] < kOneByteLimit) {
            value = decodeOneByte(mBuffer[mReadPosition]);
            ++mReadPosition;
            return true;
        }
        if (!holdsWholeInt())
            return readIntNearEnd(value);
        // Both stores come after every load: a store may alias the bytes,
        // and a load after it would wait for it. The next read then waits
        // only for the position.
        const uint8_t* bytes = mBuffer + mReadPosition;
        const int32_t decoded = decodeWithin(bytes);
        const int32_t consumed = 1 + (bytes[0] >> 5);
        mReadPosition += consumed;
        value = decoded;
        return true;
    }
    bool peekInt(int32_t& value) const
    {
        if (!holdsWholeInt())
            return peekIntNearEnd(value);
        value = decodeWithin(mBuffer + mReadPosition);
        return true;
    }
    bool writeString(const std::string& text);
    bool readString(std::string& text);
    bool writeCount(int32_t n) { return writeInt(n); }
    bool readCount(int32_t& n) { return readInt(n); }
    bool endWriteContainer() { return true; }
    bool endReadContainer() { return true; }
    bool writeIntPair(int32_t first, int32_t second);
    bool readIntPair(std::pair<int32_t, int32_t>& pair);
    bool writeFlag(bool flag) { return writeInt(flag ? 1 : 0); }
    bool readFlag(bool& flag)
    {
        int32_t value = 0;
        if (!readInt(value))
            return false;
        flag = value != 0;
        return true;
    }

    // Fixed-width little-endian readers for foreign deck files.
    bool readByte(uint8_t& value);
    bool readInt16(int16_t& value);
    bool readInt32(int32_t& value);
    bool readByteString(std::string& text);

    // Raw bytes taken from the read position: false, reading nothing, when
    // fewer than n remain.
    bool readBytes(void* bytes, int32_t n);
    // Moves the read position on by n bytes: false, moving nothing, when
    // fewer than n remain.
    bool skipBytes(int32_t n);

private:
    // The longest form that writeInt produces.
    static constexpr int32_t kMaxIntBytes = 5;
    static constexpr int32_t kMaxFollowingBytes = kMaxIntBytes - 1;
    static constexpr uint8_t kComplementFlag = 0x10;
    // A first byte below this announces no following byte.
    static constexpr uint8_t kOneByteLimit = 0x20;
    // The bits that 0 to 7 following bytes carry within a 32-bit value.
    static constexpr uint32_t kFollowingMasks[8] = {0, 0xFF, 0xFFFF, 0xFFFFFF, ~0u, ~0u, ~0u, ~0u};

    static uint32_t loadLittleEndian32(const uint8_t* bytes)
    {
        return static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8)
             | (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
    }
    // The word encodeInt writes: the longest form and spare bytes after it.
    static constexpr int32_t kEncodedWordBytes = 8;
    // The word stored at bytes in little-endian order. On a little-endian
    // machine it is one store of a 64-bit integer, not of bytes, so that the
    // compiler knows it leaves the stream's length and buffer as they were.
    struct [[gnu::packed]] UnalignedWord
    {
        uint64_t bits;
    };
    static void storeLittleEndian64(uint64_t word, uint8_t* bytes)
    {
        if constexpr (std::endian::native == std::endian::little) {
            reinterpret_cast<UnalignedWord*>(bytes)->bits = word;
        } else {
            for (int i = 0; i < kEncodedWordBytes; ++i)
                bytes[i] = static_cast<uint8_t>(word >> (8 * i));
        }
    }
    // Writes the compact form of the value, always kEncodedWordBytes bytes
    // of which only the returned number belong to it. Inline and without a
    // branch, so that a run of writes makes no call and mispredicts nothing.
    static int32_t encodeInt(int32_t value, uint8_t* bytes)
    {
        // Negative values store their complement, which has the top bit clear.
        const uint32_t complement = value < 0 ? ~0u : 0u;
        const uint32_t stored = static_cast<uint32_t>(value) ^ complement;
        const uint32_t high = stored >> 4;
        // The bytes the bits above the low four take, from the index of the
        // highest bit set; setting the low four keeps a zero, which would
        // need a branch, away. For a count below 32, 31 ^ count is 31 - count
        // and compiles to the one instruction that finds the highest bit.
        const auto highestBit = static_cast<uint32_t>(31 ^ std::countl_zero(stored | 0x0Fu));
        const uint32_t following = (highestBit + 4) / 8;
        const uint32_t first = (stored & 0x0F) | (complement & kComplementFlag) | (following << 5);
        storeLittleEndian64(first | (static_cast<uint64_t>(high) << 8), bytes);
        return static_cast<int32_t>(1 + following);
    }
    // The value of the compact form at the bytes, of which at least
    // kMaxIntBytes lie within the buffer.
    static int32_t decodeWithin(const uint8_t* bytes)
    {
        const uint32_t following = loadLittleEndian32(bytes + 1) & kFollowingMasks[bytes[0] >> 5];
        const uint32_t bits = (bytes[0] & 0x0Fu) | (following << 4);
        return static_cast<int32_t>((bytes[0] & kComplementFlag) ? ~bits : bits);
    }
    static int32_t decodeOneByte(uint8_t byte)
    {
        const uint32_t bits = byte & 0x0Fu;
        return static_cast<int32_t>((byte & kComplementFlag) ? ~bits : bits);
    }
    // The bytes left hold a compact form of at most kMaxIntBytes, and
    // kMaxIntBytes bytes can be loaded. Near the end of the bytes held the
    // load may take bytes of the buffer's spare capacity, which the decoding
    // masks off: they never reach the value.
    bool holdsWholeInt() const
    {
        if (mCapacity - mReadPosition < kMaxIntBytes || remaining() <= 0)
            return false;
        const int32_t following = mBuffer[mReadPosition] >> 5;
        return following <= kMaxFollowingBytes && following < remaining();
    }
    // A compact form decoded, with the bytes a reader consumes for it; when
    // incomplete, the bytes that lay within the buffer.
    struct DecodedInt
    {
        int32_t value = 0;
        int32_t consumed = 0;
        bool complete = false;
    };
    // Fewer than kMaxIntBytes left, or a first byte announcing more than
    // kMaxFollowingBytes.
    [[gnu::pure]] static DecodedInt decodeNearEnd(const uint8_t* bytes, int32_t left);
    // Out of line, so that a call of readInt that is not inlined ends in a
    // jump to them and needs no frame of its own.
    bool readIntNearEnd(int32_t& value);
    bool peekIntNearEnd(int32_t& value) const;
    bool writeIntGrowing(int32_t value);
    bool reserve(int32_t n);

    uint8_t* mBuffer = nullptr;
    int32_t mLength = 0;
    int32_t mCapacity = 0;
    // Never beyond the length; of another type than the integers read, so
    // that storing one cannot change it and a run of reads keeps it in a
    // register.
    int64_t mReadPosition = 0;
};
