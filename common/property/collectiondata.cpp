/*
 * Holds one collection's fields and its map from archetype id to owned item, and turns both into a
 * versioned archive and back. Instances reach an item through itemFor, which creates a missing
 * one, while whole items enter through addItem, which refuses an archetype that is already
 * present. The reference count is only kept here and never written: CollectionDB acts on it, and
 * the destructor reports back to that store so its cache keeps no pointer to a deleted object.
 */
#include "common/property/collectiondata.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/all/streamelements.h"
#include "common/property/archetype.h"
#include "common/property/collectiondb.h"

namespace {

// The first versions with the owner and type, and with the mod id.
constexpr int32_t kCollectionDataOwnerVersion = 2;
constexpr int32_t kCollectionDataModIDVersion = 3;

} // namespace

CollectionData::~CollectionData()
{
    // Any count but zero is logged, a negative one included, yet the deletion goes on.
    if (mReferenceCount != 0)
        logError("Collection data for %d still has refcount %d", mOwnerAccountID, mReferenceCount);
    // existingInstance is used because instance() would create a new store when a collection is
    // deleted after the old one was torn down.
    if (CollectionDB* store = CollectionDB::existingInstance())
        store->forgetCollection(this);
}

CollectionItem* CollectionData::getItem(int32_t archetypeID) const
{
    const auto found = mItems.find(archetypeID);
    return found == mItems.end() ? nullptr : found->second.get();
}

CollectionItem* CollectionData::getItemForArchetype(const Archetype& archetype) const
{
    return getItem(archetype.getArchetypeID());
}

bool CollectionData::addItem(int32_t archetypeID, std::unique_ptr<CollectionItem>& item)
{
    // Both checks come before the move, so a refused item is still in the caller's pointer.
    if (!item || mItems.count(archetypeID) != 0)
        return false;
    mItems.emplace(archetypeID, std::move(item));
    return true;
}

CollectionItem& CollectionData::itemFor(int32_t archetypeID)
{
    if (CollectionItem* item = getItem(archetypeID))
        return *item;
    auto item = std::make_unique<CollectionItem>();
    item->setArchetypeID(archetypeID);
    // The reference is taken before the pointer moves into the map; the item itself stays where it
    // is on the heap, so the reference holds until the item is removed.
    CollectionItem& added = *item;
    mItems.emplace(archetypeID, std::move(item));
    return added;
}

void CollectionData::addInstances(const InstanceIDList& instances)
{
    // Instances of archetypes 7, 7 and 9 end up in two items: 7 with two instances and 9 with one.
    for (const InstanceID& instance : instances)
        itemFor(instance.getArchetypeID()).addInstance(instance);
}

void CollectionData::removeItem(int32_t archetypeID)
{
    mItems.erase(archetypeID);
}

void CollectionData::removeEmptyItems()
{
    std::erase_if(mItems, [](const auto& entry) { return entry.second->getQuantityOwned() == 0; });
}

void CollectionData::clearAllInstances()
{
    for (const auto& [archetypeID, item] : mItems) {
        item->clearInstances();
        item->clearNonTradableInstances();
    }
}

bool CollectionData::hasInstance(const InstanceID& instance) const
{
    const CollectionItem* item = getItem(instance.getArchetypeID());
    return item && item->hasInstance(instance);
}

int64_t CollectionData::getTotalQuantityOwned() const
{
    // The sum is kept in 64 bits so that many 32-bit item counts cannot overflow it.
    int64_t total = 0;
    for (const auto& [archetypeID, item] : mItems)
        total += item->getQuantityOwned();
    return total;
}

void CollectionData::mergeFrom(const CollectionData* collection)
{
    hv_assert(collection);
    for (const auto& [archetypeID, other] : collection->mItems) {
        // An item held by both sides gains only what it lacks: own instances A and B merged with B
        // and C give A, B and C.
        if (CollectionItem* own = getItem(archetypeID)) {
            for (const InstanceID& instance : other->getInstances())
                own->addInstance(instance);
            continue;
        }
        auto item = std::make_unique<CollectionItem>();
        item->setArchetypeID(archetypeID);
        item->setInstances(other->getInstances());
        addItem(archetypeID, item);
    }
}

void CollectionData::copyItemsFrom(const CollectionData* other)
{
    if (!other)
        return;
    for (const auto& [archetypeID, otherItem] : other->mItems) {
        auto item = std::make_unique<CollectionItem>();
        item->copyFrom(otherItem.get());
        // An archetype that already has an item keeps it unchanged: addItem refuses the copy,
        // which is then destroyed at the end of the step. Nothing is combined here, unlike in
        // mergeFrom.
        addItem(archetypeID, item);
    }
}

BinaryStream& CollectionData::convertComponentToData(BinaryStream& stream) const
{
    // The order of the writes is the archive format, and reconstructComponentFromData must read in
    // the same order. A new field goes at the end, with a higher version and a version check in
    // the reader.
    writeHeader(stream);
    stream.writeString(mCollectionID);
    stream.writeString(mCollectionName);
    stream.writeString(mNotes);
    writeElement(stream, mItems);
    stream.writeInt(mOwnerAccountID);
    stream.writeString(mOwnerAccountName);
    stream.writeInt(mCollectionType);
    stream.writeInt(mModID);
    return endWriting(stream);
}

std::unique_ptr<BinaryStream> CollectionData::convertComponentToData() const
{
    auto stream = std::make_unique<BinaryStream>();
    convertComponentToData(*stream);
    return stream;
}

bool CollectionData::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    if (!readHeader(stream, version) || !stream.readString(mCollectionID) || !stream.readString(mCollectionName)
        || !stream.readString(mNotes) || !readElement(stream, mItems))
        return false;
    // Fields an older archive lacks keep their present values. In a new object read from version 1
    // that means owner 0, an empty owner name, no type and mod id -1; version 2 leaves only the
    // mod id at -1.
    if (version >= kCollectionDataOwnerVersion
        && (!stream.readInt(mOwnerAccountID) || !stream.readString(mOwnerAccountName)
            || !stream.readInt(mCollectionType)))
        return false;
    if (version >= kCollectionDataModIDVersion && !stream.readInt(mModID))
        return false;
    return endReading(stream);
}
