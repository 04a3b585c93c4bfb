#pragma once

#include "common/all/binarystream.h"
#include "common/all/persistentcomponent.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

// The bytes a stream holds.
inline std::vector<uint8_t> bytesOf(const BinaryStream& stream)
{
    const uint8_t* data = nullptr;
    int32_t length = 0;
    if (!stream.getData(data, length))
        return {};
    return std::vector<uint8_t>(data, data + length);
}

// Replaces what the stream holds by the bytes; the read position stays at 0.
inline void load(BinaryStream& stream, const std::vector<uint8_t>& bytes)
{
    stream.setData(bytes.data(), static_cast<int32_t>(bytes.size()));
}

// The bytes of the value written as a compact integer.
inline std::vector<uint8_t> compactInteger(int32_t value)
{
    BinaryStream stream;
    stream.writeInt(value);
    return bytesOf(stream);
}

// The first bytes followed by the second.
inline std::vector<uint8_t> joinedBytes(std::vector<uint8_t> first, const std::vector<uint8_t>& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

inline std::vector<uint8_t> operator+(std::vector<uint8_t> first, const std::vector<uint8_t>& second)
{
    return joinedBytes(std::move(first), second);
}

// The bytes of the object's archive.
inline std::vector<uint8_t> archiveBytes(const PersistentComponent& object)
{
    BinaryStream stream;
    object.convertComponentToData(stream);
    return bytesOf(stream);
}

// A copy of the object made the way a restore makes it: written out and read
// back into a fresh object, which owns everything it read.
template <class Component>
std::unique_ptr<Component> restoredCopy(const Component& object)
{
    BinaryStream stream;
    object.convertComponentToData(stream);
    stream.rewind();
    auto copy = std::make_unique<Component>();
    copy->reconstructComponentFromData(stream);
    return copy;
}
