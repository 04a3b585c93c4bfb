/*
 * Maps each element type to its stored form by overload resolution, so writer and reader agree as
 * long as both use the same static type. Pairs, tuples and containers call back into these
 * overloads for their parts, which lets nested types work without code of their own. Success
 * travels back as a bool, and a failure in a part ends the enclosing pair or tuple at once.
 */
#pragma once

// The element writers and readers that the container helpers share. A record
// element is written field by field in its declared order; the reader reads the
// same fields in the same order and stops at the first failure.

#include "common/all/binarystream.h"
#include "common/all/bytebuffer.h"
#include "common/all/persistentio.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

// Keeps the by-value templates from accepting every T: a vector or a unique_ptr does not derive
// from PersistentComponent and goes to its own overload.
template <class T>
concept HeldByValueComponent = std::is_base_of_v<PersistentComponent, T>;

inline bool writeElement(BinaryStream& stream, int32_t value)
{
    return stream.writeInt(value);
}

inline bool readElement(BinaryStream& stream, int32_t& value)
{
    return stream.readInt(value);
}

// Without an exact bool overload, a flag would be promoted to an integer and stored by writeInt
// instead of writeFlag.
inline bool writeElement(BinaryStream& stream, bool flag)
{
    return stream.writeFlag(flag);
}

inline bool readElement(BinaryStream& stream, bool& flag)
{
    return stream.readFlag(flag);
}

inline bool writeElement(BinaryStream& stream, const std::string& text)
{
    return stream.writeString(text);
}

inline bool readElement(BinaryStream& stream, std::string& text)
{
    return stream.readString(text);
}

// A byte block: its length, then its bytes. A length that is negative or that
// runs beyond the bytes remaining fails before anything is allocated.
inline bool writeElement(BinaryStream& stream, const ByteBuffer& block)
{
    // The length is stored as a signed 32-bit integer, so a block must stay below 2^31 bytes.
    const auto n = static_cast<int32_t>(block.bytes.size());
    return stream.writeInt(n) && stream.writeBytes(block.bytes.data(), n);
}

inline bool readElement(BinaryStream& stream, ByteBuffer& block)
{
    int32_t n = 0;
    // The comparison uses what is left after the length itself: with 3 bytes left, a length of 3
    // is read and 4 fails.
    if (!stream.readInt(n) || n < 0 || n > stream.remaining())
        return false;
    block.bytes.resize(static_cast<size_t>(n));
    return stream.readBytes(block.bytes.data(), n);
}

// An object held by value: its own archive, read into the existing element.
template <HeldByValueComponent T>
bool writeElement(BinaryStream& stream, const T& object)
{
    // The conversion returns the stream, not a success flag, so this overload has no failure to
    // pass on.
    object.convertComponentToData(stream);
    return true;
}

template <HeldByValueComponent T>
bool readElement(BinaryStream& stream, T& object)
{
    // The element already exists, so no factory is asked, unlike for an owned pointer.
    return object.reconstructComponentFromData(stream);
}

// An owned object created by its class id when read.
template <class T>
bool writeElement(BinaryStream& stream, const std::unique_ptr<T>& object)
{
    // A null pointer has no stored form here: nothing is written and the write fails. Members that
    // may be absent need writeOwnedPointer, which stores a flag first.
    if (!object)
        return false;
    writeComponent(stream, *object);
    return true;
}

template <class T>
bool readElement(BinaryStream& stream, std::unique_ptr<T>& object)
{
    // Any object held before is dropped first. If the new object's own reader fails, the pointer
    // still holds that partly read object.
    return readComponent(stream, object);
}

template <class A, class B>
bool writeElement(BinaryStream& stream, const std::pair<A, B>& pair)
{
    // The && fixes the order, first then second, and skips the second when the first fails.
    return writeElement(stream, pair.first) && writeElement(stream, pair.second);
}

template <class A, class B>
bool readElement(BinaryStream& stream, std::pair<A, B>& pair)
{
    return readElement(stream, pair.first) && readElement(stream, pair.second);
}

template <class... T>
bool writeElement(BinaryStream& stream, const std::tuple<T...>& fields)
{
    // A fold over && runs left to right, so fields are written in tuple order up to the first
    // failure; an empty tuple writes nothing and succeeds.
    return std::apply([&stream](const auto&... field) { return (writeElement(stream, field) && ...); }, fields);
}

template <class... T>
bool readElement(BinaryStream& stream, std::tuple<T...>& fields)
{
    // Fields read before a failing one keep their new values, so a false result can leave the
    // tuple partly changed.
    return std::apply([&stream](auto&... field) { return (readElement(stream, field) && ...); }, fields);
}

// These declarations come before the two helper headers so that code there can name the container
// overloads, whose definitions in turn need the helper classes and so follow the includes.
template <class T>
bool writeElement(BinaryStream& stream, const std::vector<T>& elements);
template <class T>
bool readElement(BinaryStream& stream, std::vector<T>& elements);
template <class K, class V>
bool writeElement(BinaryStream& stream, const std::map<K, V>& elements);
template <class K, class V>
bool readElement(BinaryStream& stream, std::map<K, V>& elements);
template <class T>
bool writeElement(BinaryStream& stream, const std::set<T>& elements);
template <class T>
bool readElement(BinaryStream& stream, std::set<T>& elements);

#include "common/all/containerreader.h"
#include "common/all/containerwriter.h"

template <class T>
bool writeElement(BinaryStream& stream, const std::vector<T>& elements)
{
    // The writer is a temporary bound to the stream for this one container, so a vector inside a
    // vector gets a writer of its own.
    return ContainerWriter<std::vector<T>>(stream).write(elements);
}

template <class T>
bool readElement(BinaryStream& stream, std::vector<T>& elements)
{
    return ContainerReader<std::vector<T>>(stream).read(elements);
}

template <class K, class V>
bool writeElement(BinaryStream& stream, const std::map<K, V>& elements)
{
    return ContainerWriter<std::map<K, V>>(stream).write(elements);
}

template <class K, class V>
bool readElement(BinaryStream& stream, std::map<K, V>& elements)
{
    // The helper's result goes back unchanged, so a map that fails to read also fails the pair or
    // tuple holding it.
    return ContainerReader<std::map<K, V>>(stream).read(elements);
}

template <class T>
bool writeElement(BinaryStream& stream, const std::set<T>& elements)
{
    return ContainerWriter<std::set<T>>(stream).write(elements);
}

template <class T>
bool readElement(BinaryStream& stream, std::set<T>& elements)
{
    return ContainerReader<std::set<T>>(stream).read(elements);
}
