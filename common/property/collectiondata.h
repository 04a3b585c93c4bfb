#pragma once

#include "common/all/persistentroot.h"
#include "common/property/collectionitem.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

class Archetype;

// The kinds of collection. A trade collection lives for one trade and is never
// saved with the others; a limited one is the card pool of a league or a
// tournament.
enum CollectionType : int32_t {
    kCollectionTypeNotSet = 0,
    kOnlineCollection = 1,
    kOfflineCollection = 2,
    kTradeCollection = 3,
    kLimitedCollection = 4,
};

// One player's binder of cards: its id (the key in the collection store), name,
// notes, owner and kind, and one item per archetype, which the collection
// owns. Holders that got it from the collection store count their references
// on it and give them back through the store.
class CollectionData : public PersistentRoot
{
public:
    static constexpr int32_t kClassID = 51;

    using ItemMap = std::map<int32_t, std::unique_ptr<CollectionItem>>;

    CollectionData() = default;
    // Warns when references remain and drops the store's cache entry that
    // points to this collection.
    ~CollectionData() override;
    CollectionData(const CollectionData&) = delete;
    CollectionData& operator=(const CollectionData&) = delete;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 3; }
    // An element that is not a collection item fails the read: entered as a
    // null item, it would be dereferenced by every user of the items.
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    // A new stream holding the archive alone: the form of a stored record.
    std::unique_ptr<BinaryStream> convertComponentToData() const;

    void addReference() { ++mReferenceCount; }
    // The count left.
    int32_t releaseReference() { return --mReferenceCount; }
    int32_t getReferenceCount() const { return mReferenceCount; }

    const std::string& getCollectionID() const { return mCollectionID; }
    void setCollectionID(const std::string& collectionID) { mCollectionID = collectionID; }
    const std::string& getCollectionName() const { return mCollectionName; }
    void setCollectionName(const std::string& collectionName) { mCollectionName = collectionName; }
    const std::string& getNotes() const { return mNotes; }
    void setNotes(const std::string& notes) { mNotes = notes; }
    int32_t getOwnerAccountID() const { return mOwnerAccountID; }
    void setOwnerAccountID(int32_t accountID) { mOwnerAccountID = accountID; }
    const std::string& getOwnerAccountName() const { return mOwnerAccountName; }
    void setOwnerAccountName(const std::string& accountName) { mOwnerAccountName = accountName; }
    int32_t getCollectionType() const { return mCollectionType; }
    void setCollectionType(int32_t collectionType) { mCollectionType = collectionType; }
    int32_t getModID() const { return mModID; }
    void setModID(int32_t modID) { mModID = modID; }

    const ItemMap& getItems() const { return mItems; }
    int32_t getItemCount() const { return static_cast<int32_t>(mItems.size()); }
    // Null when the collection has no item of the archetype.
    CollectionItem* getItem(int32_t archetypeID) const;
    CollectionItem* getItemForArchetype(const Archetype& archetype) const;
    // Takes the item, unless it is null or the archetype has an item already:
    // then false, and the caller keeps it.
    bool addItem(int32_t archetypeID, std::unique_ptr<CollectionItem>& item);
    // The item of the archetype, created empty when the collection has none.
    CollectionItem& itemFor(int32_t archetypeID);
    // Adds each instance to the item of its archetype (itemFor); an instance
    // the item holds already is not added twice.
    void addInstances(const InstanceIDList& instances);
    void removeItem(int32_t archetypeID);
    void clearItems() { mItems.clear(); }
    // Removes the items of which nothing is owned, wanted or not.
    void removeEmptyItems();
    // Every item stays, holding no instance.
    void clearAllInstances();
    bool hasInstance(const InstanceID& instance) const;
    int64_t getTotalQuantityOwned() const;

    // Adds the other collection's instances (asserts "collection"): to the
    // item of the same archetype, or to a new one. Wants, foil flags and
    // non-tradable instances are not merged.
    void mergeFrom(const CollectionData* collection);
    // Adds a copy of each of the other's items; nothing for null.
    void copyItemsFrom(const CollectionData* other);

private:
    std::string mCollectionID;
    std::string mCollectionName;
    std::string mNotes;
    ItemMap mItems;
    int32_t mOwnerAccountID = 0;
    std::string mOwnerAccountName;
    int32_t mCollectionType = kCollectionTypeNotSet;
    int32_t mModID = -1;
    int32_t mReferenceCount = 0;
};
