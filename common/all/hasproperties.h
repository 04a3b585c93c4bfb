#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class PropertySet;
class ValueData;

// The mix-in through which a class owns one property set and offers get, set,
// test, remove, merge and key listing by property key. Deriving classes may
// override each of these.
class HasProperties
{
public:
    HasProperties();
    HasProperties(const HasProperties&) = delete;
    HasProperties& operator=(const HasProperties&) = delete;
    virtual ~HasProperties();

    // These five assert that the holder has its set. A second getProperty of
    // the same arguments and effect is left out: this one serves for both.
    virtual bool getProperty(int32_t key, ValueData& value) const;
    virtual bool getPropertyPointer(int32_t key, ValueData*& value) const;
    // Adds the key when it has no value, then copies the value into it.
    virtual bool setProperty(int32_t key, const ValueData& value);
    virtual bool hasProperty(int32_t key) const;
    virtual bool removeProperty(int32_t key);

    virtual PropertySet* getPropertySet() const;
    // Merges the set into the holder's set; a holder without a set ignores it.
    virtual void mergeProperties(const PropertySet& propertySet);
    // Appends the keys in ascending order; nothing without a set.
    virtual void getPropertyKeys(std::vector<int32_t>& keys) const;

    // Merges the other holder's properties through this holder's own
    // mergeProperties; nothing when the other holder has no set.
    void mergePropertiesFrom(const HasProperties& other);

protected:
    // A deriving class's reader may replace the set, or leave none.
    std::unique_ptr<PropertySet> mPropertySet;
};
