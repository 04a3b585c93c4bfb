/*
 * Keeps one owned ValueData per integer key and hands results out by pointer, by copy or as plain
 * typed values. Writes end in setValue, which stores a fresh copy, while the type checks, typed
 * getters and copy methods all look the key up through getValue and build on its null for a
 * missing key. Saving and restoring move the whole storage through a stream between a header and
 * an end mark, in the same order both ways.
 */
#include "common/rules/returnvaluemap.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/all/streamelements.h"

#include <memory>

ReturnValueMap::ReturnValueMap(const ReturnValueMap& other)
{
    // Going through setValue gives this map its own ValueData for each key, so replacing an entry
    // in one map leaves the other's alone.
    for (const auto& [key, value] : other.mStorage)
        setValue(key, *value);
}

bool ReturnValueMap::hasKey(int32_t key) const
{
    return mStorage.contains(key);
}

bool ReturnValueMap::hasIntegerKey(int32_t key) const
{
    const ValueData* value = getValue(key);
    return value && value->isIntegerValue();
}

bool ReturnValueMap::hasBooleanKey(int32_t key) const
{
    const ValueData* value = getValue(key);
    return value && value->isBooleanValue();
}

bool ReturnValueMap::hasStringKey(int32_t key) const
{
    const ValueData* value = getValue(key);
    return value && value->isStringValue();
}

void ReturnValueMap::setValue(int32_t key, const ValueData& value)
{
    // The new copy replaces an earlier value under the key, so a pointer getValue gave out for
    // that key must not be used afterwards.
    mStorage[key] = std::make_unique<ValueData>(value);
}

void ReturnValueMap::setIntegerValue(int32_t key, int32_t value)
{
    ValueData integer;
    integer.setInteger(value);
    setValue(key, integer);
}

void ReturnValueMap::setBooleanValue(int32_t key, bool value)
{
    ValueData boolean;
    boolean.setBoolean(value);
    setValue(key, boolean);
}

ValueData* ReturnValueMap::getValue(int32_t key) const
{
    const auto found = mStorage.find(key);
    return found == mStorage.end() ? nullptr : found->second.get();
}

bool ReturnValueMap::copyValue(int32_t key, ValueData& value) const
{
    const ValueData* stored = getValue(key);
    // On a missing key the caller's value stays as it was.
    if (!stored)
        return false;
    value.copyFrom(*stored);
    return true;
}

bool ReturnValueMap::copyOwnedValue(int32_t key, ValueData& value) const
{
    const ValueData* stored = getValue(key);
    if (!stored)
        return false;
    value.copyOwnedFrom(*stored);
    return true;
}

int32_t ReturnValueMap::getIntegerValue(int32_t key) const
{
    // A stored 0 and a missing key answer alike; hasIntegerKey tells them apart.
    return hasIntegerKey(key) ? getValue(key)->getValueAsInteger() : 0;
}

bool ReturnValueMap::getBooleanValue(int32_t key) const
{
    return hasBooleanKey(key) && getValue(key)->getValueAsBoolean();
}

std::string ReturnValueMap::getStringValue(int32_t key) const
{
    return hasStringKey(key) ? getValue(key)->getValueAsString() : std::string();
}

BinaryStream& ReturnValueMap::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    ContainerWriter<IntValueMap>(stream).write(mStorage);
    return endWriting(stream);
}

bool ReturnValueMap::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    if (!readHeader(stream, version))
        hv_assert(false);
    IntValueMap pairs;
    if (!ContainerReader<IntValueMap>(stream).read(pairs))
        hv_assert(false);
    // Entries are merged in: a key already present is overwritten, and one absent from the stream
    // keeps its value.
    for (auto& [key, value] : pairs)
        mStorage[key] = std::move(value);
    return endReading(stream);
}
