/*
 * Forwards property calls to the one set that the holder owns. The constructor creates that set,
 * but a deriving class may remove it, so the single-key calls assert that it exists while merging
 * and key listing quietly do nothing without it.
 */
#include "common/all/hasproperties.h"

#include "common/all/hverror.h"
#include "common/all/propertyset.h"

HasProperties::HasProperties() : mPropertySet(std::make_unique<PropertySet>()) {}

// Defined here because the header only forward-declares PropertySet, and unique_ptr needs the
// complete type to delete it.
HasProperties::~HasProperties() = default;

bool HasProperties::getProperty(int32_t key, ValueData& value) const
{
    hv_assert(mPropertySet);
    return mPropertySet->getProperty(key, value);
}

bool HasProperties::getPropertyPointer(int32_t key, ValueData*& value) const
{
    hv_assert(mPropertySet);
    return mPropertySet->getPropertyPointer(key, value);
}

bool HasProperties::setProperty(int32_t key, const ValueData& value)
{
    hv_assert(mPropertySet);
    // The key is added first so that the replacement has an entry to fill.
    mPropertySet->addProperty(key);
    return mPropertySet->replaceProperty(key, value);
}

bool HasProperties::hasProperty(int32_t key) const
{
    hv_assert(mPropertySet);
    return mPropertySet->hasProperty(key);
}

bool HasProperties::removeProperty(int32_t key)
{
    hv_assert(mPropertySet);
    return mPropertySet->removeProperty(key);
}

PropertySet* HasProperties::getPropertySet() const
{
    // The holder keeps ownership; the pointer is null when it has no set.
    return mPropertySet.get();
}

void HasProperties::mergeProperties(const PropertySet& propertySet)
{
    if (mPropertySet)
        mPropertySet->mergeFrom(propertySet);
}

void HasProperties::getPropertyKeys(std::vector<int32_t>& keys) const
{
    if (mPropertySet)
        mPropertySet->getKeys(keys);
}

void HasProperties::mergePropertiesFrom(const HasProperties& other)
{
    // Goes through the virtual mergeProperties, so an override in this holder's class also sees
    // properties merged from another holder.
    if (other.mPropertySet)
        mergeProperties(*other.mPropertySet);
}
