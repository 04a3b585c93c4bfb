#pragma once

#include "common/all/persistentcomponent.h"
#include "common/all/valuedata.h"

#include <cstdint>
#include <map>
#include <vector>

// The attribute store of game elements, cards, commands and accounts: a map
// from property key to an owned value, iterated in ascending key order. Each
// value lives in its map node, where it stays until its key is removed.
class PropertySet : public PersistentComponent
{
public:
    static constexpr int32_t kClassID = 23;

    PropertySet() = default;
    PropertySet(const PropertySet&) = delete;
    PropertySet& operator=(const PropertySet&) = delete;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 1; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "PropertySet"; }

    int32_t getNumProperties() const { return static_cast<int32_t>(mProperties.size()); }
    // Every key present holds a value: both tell whether the key is present.
    bool hasProperty(int32_t key) const;
    bool hasKey(int32_t key) const;
    // Stores the boolean false under a key that has no value yet.
    bool addProperty(int32_t key);
    // Copies the value into the key's value, or stores a copy under a new key.
    bool setProperty(int32_t key, const ValueData& value);
    // Copies the value into the key's value; false when the key has none.
    bool replaceProperty(int32_t key, const ValueData& value);
    // Copies the key's value into the out value; false, leaving it, when the
    // key has none.
    bool getProperty(int32_t key, ValueData& value) const;
    // The stored value itself, still owned by the set.
    bool getPropertyPointer(int32_t key, ValueData*& value) const;
    bool removeProperty(int32_t key);
    // Sets every property of the other set; keys that only this set holds stay.
    void mergeFrom(const PropertySet& other);
    // The same as mergeFrom.
    void copyProperties(const PropertySet& other);
    // Removes every key whose value matches the other set's value of that key
    // and answers whether the other set holds a key that this set does not
    // match.
    bool removeMatching(const PropertySet& other);
    // Appends the keys in ascending order.
    void getKeys(std::vector<int32_t>& keys) const;

    // Writes the set to "hv_properties.log" while the application's debug
    // logging is on (ClientApplication::setDebugLogging).
    void dump() const;

private:
    using Properties = std::map<int32_t, ValueData>;

    // Reads the value of a key that the set already holds, which keeps its
    // first value, or of a new key; false, adding nothing, when it fails.
    bool readProperty(BinaryStream& stream, int32_t key);

    Properties mProperties;
};
