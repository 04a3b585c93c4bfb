/*
 * Keeps property values in an ordered map and builds lookup, merging, difference and archiving on
 * it. Merging passes each entry through setProperty, so it overwrites shared keys and adds new
 * ones. Reading passes each key through readProperty, which reads the value directly into its map
 * node and takes the node out again if that fails.
 */
#include "common/all/propertyset.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/all/streamelements.h"
#include "common/client/clientapplication.h"

#include <cinttypes>

namespace {

constexpr const char* kPropertiesLogName = "hv_properties.log";

} // namespace

bool PropertySet::hasProperty(int32_t key) const
{
    return hasKey(key);
}

bool PropertySet::hasKey(int32_t key) const
{
    return mProperties.count(key) != 0;
}

bool PropertySet::addProperty(int32_t key)
{
    // try_emplace leaves an existing entry alone, so adding a present key answers false and keeps
    // its value.
    return mProperties.try_emplace(key).second;
}

bool PropertySet::setProperty(int32_t key, const ValueData& value)
{
    // A new key's value is built from the value before it enters the set,
    // which leaves the set's other values, the value among them, untouched.
    const auto [stored, added] = mProperties.try_emplace(key, value);
    // A new key already got its value from try_emplace; only an existing one still needs the copy.
    if (!added)
        stored->second.copyFrom(value);
    return true;
}

bool PropertySet::replaceProperty(int32_t key, const ValueData& value)
{
    const auto found = mProperties.find(key);
    if (found == mProperties.end())
        return false;
    found->second.copyFrom(value);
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
    // The set hands out its own values for editing in place.
    const auto found = mProperties.find(key);
    // A missing key sets the pointer to null, so a caller may test either the pointer or the
    // result.
    value = found == mProperties.end() ? nullptr : const_cast<ValueData*>(&found->second);
    return value != nullptr;
}

bool PropertySet::removeProperty(int32_t key)
{
    return mProperties.erase(key) != 0;
}

void PropertySet::mergeFrom(const PropertySet& other)
{
    // Merging a set into itself inserts nothing, since each key is already present.
    for (const auto& [key, value] : other.mProperties)
        setProperty(key, value);
}

void PropertySet::copyProperties(const PropertySet& other)
{
    mergeFrom(other);
}

// The keys are taken first: the other set may be this set.
bool PropertySet::removeMatching(const PropertySet& other)
{
    std::vector<int32_t> keys;
    other.getKeys(keys);
    bool differs = false;
    for (const int32_t key : keys) {
        // When the other set is this set, each pass erases only the key it is on, so the later
        // keys are still found here.
        const ValueData& otherValue = other.mProperties.at(key);
        const auto found = mProperties.find(key);
        const bool matches = found != mProperties.end() && found->second.equivalentTo(otherValue);
        // If this set holds 1 and 2 and the other holds an equal 1 and also 3, key 1 is erased, 2
        // stays, and the missing 3 makes the answer true.
        if (matches)
            mProperties.erase(found);
        else
            differs = true;
    }
    return differs;
}

void PropertySet::getKeys(std::vector<int32_t>& keys) const
{
    // The vector is not cleared, so earlier contents stay in front.
    for (const auto& entry : mProperties)
        keys.push_back(entry.first);
}

void PropertySet::dump() const
{
    const ClientApplication* application = ClientApplication::existingInstance();
    // Checked before any formatting, so a dump costs little while logging is off or no application
    // exists.
    if (!application || !application->isDebugLogging())
        return;
    // The address ties the begin and end lines of one set together in a shared log.
    const auto address = reinterpret_cast<uintptr_t>(this);
    appendLog(kPropertiesLogName, "PropertySet <begin> 0x%" PRIXPTR, address);
    for (const auto& [key, value] : mProperties) {
        std::string text;
        value.describe(text);
        appendLog(kPropertiesLogName, "\t Property Type = %3d, Value = %s", key, text.c_str());
    }
    appendLog(kPropertiesLogName, "PropertySet <end> 0x%" PRIXPTR, address);
}

BinaryStream& PropertySet::convertComponentToData(BinaryStream& stream) const
{
    // The header goes first because the reader takes it before the count.
    writeHeader(stream);
    ContainerWriter<Properties>(stream).write(mProperties);
    return endWriting(stream);
}

bool PropertySet::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    readHeader(stream, version);
    // A count and that many keys, each followed by its value's archive, in
    // ascending order as written: each key is tried at the end first. The
    // properties read before one that fails stay.
    int32_t count = 0;
    if (stream.readCount(count)) {
        for (int32_t i = 0; i < count; ++i) {
            int32_t key = 0;
            // After a failed key or value the start of the next pair is unknown, so the loop ends
            // instead of trying the next one.
            if (!stream.readInt(key) || !readProperty(stream, key))
                break;
        }
    }
    return endReading(stream);
}

bool PropertySet::readProperty(BinaryStream& stream, int32_t key)
{
    // try_emplace with a hint returns only an iterator; comparing sizes is how an insertion is
    // told from a key already held.
    const size_t held = mProperties.size();
    // The end hint makes ascending keys cheap to insert; a key out of order still lands in its
    // right place.
    const auto stored = mProperties.try_emplace(mProperties.end(), key);
    if (mProperties.size() == held) {
        // The repeated value must still be consumed to bring the stream to the next key, so it is
        // read into a temporary. With key 5 stored twice, the first value stays.
        ValueData repeated;
        return readComponentInPlace(stream, repeated);
    }
    bool read = false;
    // A nested read can throw, for instance from an assertion; the half-read value must leave the
    // set before the exception goes on.
    try {
        read = readComponentInPlace(stream, stored->second);
    } catch (...) {
        mProperties.erase(stored);
        throw;
    }
    if (!read)
        mProperties.erase(stored);
    return read;
}
