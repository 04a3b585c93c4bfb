#include "common/all/propertyset.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/all/streamelements.h"

#include <cinttypes>

namespace {

constexpr const char* kPropertiesLogName = "hv_properties.log";

} // namespace

bool PropertySet::sLoggingEnabled = false;

bool PropertySet::hasProperty(int32_t key) const
{
    const auto found = mProperties.find(key);
    return found != mProperties.end() && found->second;
}

bool PropertySet::hasKey(int32_t key) const
{
    return mProperties.count(key) != 0;
}

bool PropertySet::addProperty(int32_t key)
{
    if (hasProperty(key))
        return false;
    mProperties[key] = std::make_unique<ValueData>();
    return true;
}

bool PropertySet::setProperty(int32_t key, const ValueData& value)
{
    if (!replaceProperty(key, value))
        mProperties[key] = std::make_unique<ValueData>(value);
    return true;
}

bool PropertySet::replaceProperty(int32_t key, const ValueData& value)
{
    if (!hasProperty(key))
        return false;
    mProperties[key]->copyFrom(value);
    return true;
}

bool PropertySet::getProperty(int32_t key, ValueData& value) const
{
    ValueData* stored = nullptr;
    if (!getPropertyPointer(key, stored))
        return false;
    value.copyFrom(*stored);
    return true;
}

bool PropertySet::getPropertyPointer(int32_t key, ValueData*& value) const
{
    const auto found = mProperties.find(key);
    value = found == mProperties.end() ? nullptr : found->second.get();
    return value != nullptr;
}

bool PropertySet::removeProperty(int32_t key)
{
    return mProperties.erase(key) != 0;
}

void PropertySet::mergeFrom(const PropertySet& other)
{
    for (auto iter = other.mProperties.begin(); iter != other.mProperties.end(); ++iter) {
        hv_assert(iter->second);
        setProperty(iter->first, *iter->second);
    }
}

void PropertySet::copyProperties(const PropertySet& other)
{
    for (const auto& [key, value] : other.mProperties) {
        if (value)
            setProperty(key, *value);
    }
}

// The keys are taken first: the other set may be this set.
bool PropertySet::removeMatching(const PropertySet& other)
{
    std::vector<int32_t> keys;
    other.getKeys(keys);
    bool differs = false;
    for (const int32_t key : keys) {
        const ValueData* otherValue = other.mProperties.at(key).get();
        const auto found = mProperties.find(key);
        const bool matches = found != mProperties.end() && !found->second == !otherValue
            && (!otherValue || found->second->equivalentTo(*otherValue));
        if (matches)
            mProperties.erase(found);
        else
            differs = true;
    }
    return differs;
}

void PropertySet::getKeys(std::vector<int32_t>& keys) const
{
    for (const auto& entry : mProperties)
        keys.push_back(entry.first);
}

void PropertySet::dump() const
{
    if (!sLoggingEnabled)
        return;
    const auto address = reinterpret_cast<uintptr_t>(this);
    appendLog(kPropertiesLogName, "PropertySet <begin> 0x%" PRIXPTR, address);
    for (const auto& [key, value] : mProperties) {
        std::string text = "<NULL>";
        if (value) {
            text.clear();
            value->describe(text);
        }
        appendLog(kPropertiesLogName, "\t Property Type = %3d, Value = %s", key, text.c_str());
    }
    appendLog(kPropertiesLogName, "PropertySet <end> 0x%" PRIXPTR, address);
}

BinaryStream& PropertySet::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    ContainerWriter<IntValueMap>(stream).write(mProperties);
    return endWriting(stream);
}

bool PropertySet::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    readHeader(stream, version);
    ContainerReader<IntValueMap>(stream).read(mProperties);
    return endReading(stream);
}
