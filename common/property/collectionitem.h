#pragma once

#include "common/all/persistentcomponent.h"
#include "common/property/instanceid.h"

#include <cstdint>
#include <string>

// What a collection holds of one archetype: the quantities owned and wanted,
// the foil flag, the owned instances and those of them that may not be
// traded. The instance operations keep the quantity owned equal to the
// number of instances.
class CollectionItem : public PersistentComponent
{
public:
    static constexpr int32_t kClassID = 52;
    // The most copies of one card a collection read from a file or record
    // holds, owned or wanted; quantities read are held to 0 to this, so that
    // the surplus and shortfall of a damaged or hostile record cannot
    // overflow.
    static constexpr int32_t kMaxQuantity = 1'000'000;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 6; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "CollectionItem"; }

    int32_t getArchetypeID() const { return mArchetypeID; }
    void setArchetypeID(int32_t archetypeID) { mArchetypeID = archetypeID; }
    int32_t getQuantityOwned() const { return mQuantityOwned; }
    void setQuantityOwned(int32_t quantity) { mQuantityOwned = quantity; }
    int32_t getQuantityDesired() const { return mQuantityDesired; }
    void setQuantityDesired(int32_t quantity) { mQuantityDesired = quantity; }
    bool getFoils() const { return mFoils; }
    void setFoils(bool foils) { mFoils = foils; }
    // Owned minus desired, and desired minus owned; either may be negative.
    int32_t getSurplus() const { return mQuantityOwned - mQuantityDesired; }
    int32_t getShortfall() const { return mQuantityDesired - mQuantityOwned; }

    const InstanceIDList& getInstances() const { return mInstances; }
    bool hasInstance(const InstanceID& instance) const;
    void setInstances(const InstanceIDList& instances);
    // Appends the instance unless it is held already.
    void addInstance(const InstanceID& instance);
    void addInstance(int32_t archetypeID, int32_t instanceNumber);
    // Also drops the instance from the non-tradable ones.
    void removeInstance(const InstanceID& instance);
    void clearInstances();

    const InstanceIDList& getNonTradableInstances() const { return mNonTradableInstances; }
    bool isNonTradable(const InstanceID& instance) const;
    bool isTradable(const InstanceID& instance) const;
    void setNonTradableInstances(const InstanceIDList& instances) { mNonTradableInstances = instances; }
    // Appends without looking for a copy already there.
    void addNonTradableInstance(const InstanceID& instance);
    void addNonTradableInstance(int32_t archetypeID, int32_t instanceNumber);
    void removeNonTradableInstance(const InstanceID& instance);
    void clearNonTradableInstances() { mNonTradableInstances.clear(); }

    // Of the item's archetype in the archetype store; 0 when it has none.
    int32_t getDisplayStyle() const;
    int32_t getCategory() const;

    // Copies every field of the other item; nothing for null.
    void copyFrom(const CollectionItem* other);

private:
    void countInstances() { mQuantityOwned = static_cast<int32_t>(mInstances.size()); }

    int32_t mArchetypeID = 0;
    int32_t mQuantityOwned = 0;
    int32_t mQuantityDesired = 0;
    bool mFoils = false;
    InstanceIDList mInstances;
    InstanceIDList mNonTradableInstances;
};
