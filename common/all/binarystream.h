#pragma once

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
    int32_t getReadPosition() const { return mReadPosition; }
    bool setLength(int32_t n);
    uint8_t*& getBufferRef() { return mBuffer; }
    void rewind() { mReadPosition = 0; }
    bool hasMoreData() const { return mReadPosition < mLength; }
    int32_t remaining() const { return mLength - mReadPosition; }
    void freeBuffer();

    // The compact integer. Both take a fast path inline: writing when the
    // buffer has room for the longest form, reading a one-byte form.
    bool writeInt(int32_t value)
    {
        if (mCapacity - mLength < kMaxIntBytes || !mBuffer)
            return writeIntGrowing(value);
        mLength += encodeInt(value, mBuffer + mLength);
        return true;
    }
    bool readInt(int32_t& value)
    {
        if (mReadPosition < mLength && mBuffer[mReadPosition] < kFirstByteWithFollowing) {
            value = composeInt(mBuffer[mReadPosition++], 0);
            return true;
        }
        return readLongInt(value);
    }
    bool peekInt(int32_t& value) const;
    bool writeString(const std::string& text);
    bool readString(std::string& text);
    bool writeCount(int32_t n) { return writeInt(n); }
    bool readCount(int32_t& n) { return readInt(n); }
    bool endWriteContainer() { return true; }
    bool endReadContainer() { return true; }
    bool writeIntPair(int32_t first, int32_t second);
    bool readIntPair(std::pair<int32_t, int32_t>& pair);
    bool writeFlag(bool flag) { return writeInt(flag ? 1 : 0); }
    bool readFlag(bool& flag);

    // Fixed-width little-endian readers for foreign deck files.
    bool readByte(uint8_t& value);
    bool readInt16(int16_t& value);
    bool readInt32(int32_t& value);
    bool readByteString(std::string& text);

    // Raw bytes taken from the read position: false, reading nothing, when
    // fewer than n remain.
    bool readBytes(void* bytes, int32_t n);

private:
    // The longest form that writeInt produces.
    static constexpr int32_t kMaxIntBytes = 5;
    // Bits 5 to 7 of the first byte count the bytes that follow it.
    static constexpr uint8_t kFirstByteWithFollowing = 0x20;
    static constexpr uint8_t kComplementFlag = 0x10;

    // Writes the compact form of the value, always kMaxIntBytes bytes of
    // which only the returned number belong to it.
    static int32_t encodeInt(int32_t value, uint8_t* bytes);
    // The value of a first byte and the bits that its following bytes carry.
    static int32_t composeInt(uint8_t first, uint32_t following)
    {
        const uint32_t bits = (first & 0x0Fu) | (following << 4);
        return static_cast<int32_t>((first & kComplementFlag) ? ~bits : bits);
    }
    bool writeIntGrowing(int32_t value);
    bool readLongInt(int32_t& value);
    bool reserve(int32_t n);
    bool decodeInt(int32_t& value, int32_t& consumed) const;

    uint8_t* mBuffer = nullptr;
    int32_t mLength = 0;
    int32_t mCapacity = 0;
    int32_t mReadPosition = 0;
};
