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

    bool writeInt(int32_t value);
    bool readInt(int32_t& value);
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
    bool reserve(int32_t n);
    bool decodeInt(int32_t& value, int32_t& consumed) const;

    uint8_t* mBuffer = nullptr;
    int32_t mLength = 0;
    int32_t mCapacity = 0;
    int32_t mReadPosition = 0;
};
