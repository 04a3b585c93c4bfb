/*
 * Tracks the copies of one archetype in a collection: the instances held, the subset marked
 * non-tradable, and the quantities owned and wanted. Changes to the instance list go through
 * methods that also adjust the owned quantity, while the non-tradable list is separate and has no
 * effect on it. Reading accepts several older archive layouts chosen by version number, and
 * writing produces the newest one only.
 */
#include "common/property/collectionitem.h"

#include "common/all/binarystream.h"
#include "common/all/streamelements.h"
#include "common/property/archetype.h"
#include "common/property/archetypedb.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// The first versions with an instance list, with a non-tradable list, with a
// foil flag in place of a list of flags, and with instance-id objects in place
// of (archetype id, instance number) pairs.
constexpr int32_t kCollectionItemInstanceListVersion = 2;
constexpr int32_t kCollectionItemNonTradableListVersion = 3;
constexpr int32_t kCollectionItemFoilFlagVersion = 4;
constexpr int32_t kCollectionItemInstanceObjectVersion = 6;

bool collectionItemHolds(const InstanceIDList& instances, const InstanceID& instance)
{
    // This is a linear search by equality, so the cost of a look-up grows with the list.
    return std::find(instances.begin(), instances.end(), instance) != instances.end();
}

// A list of (archetype id, instance number) pairs, read as instances of
// series 0.
bool readCollectionItemPairs(BinaryStream& stream, InstanceIDList& instances)
{
    std::vector<std::pair<int32_t, int32_t>> pairs;
    if (!readElement(stream, pairs))
        return false;
    // The old list is emptied only after all pairs were read, so a failed read leaves it as it
    // was.
    instances.clear();
    for (const auto& [archetypeID, instanceNumber] : pairs)
        instances.emplace_back(archetypeID, instanceNumber);
    return true;
}

} // namespace

bool CollectionItem::hasInstance(const InstanceID& instance) const
{
    return collectionItemHolds(mInstances, instance);
}

void CollectionItem::setInstances(const InstanceIDList& instances)
{
    // The list is taken as given, without the duplicate check that addInstance makes.
    mInstances = instances;
    countInstances();
}

void CollectionItem::addInstance(const InstanceID& instance)
{
    if (!hasInstance(instance))
        mInstances.push_back(instance);
    // The recount runs for a duplicate too, although the list has not changed.
    countInstances();
}

void CollectionItem::addInstance(int32_t archetypeID, int32_t instanceNumber)
{
    addInstance(InstanceID(archetypeID, instanceNumber));
}

void CollectionItem::removeInstance(const InstanceID& instance)
{
    const auto found = std::find(mInstances.begin(), mInstances.end(), instance);
    // The quantity falls only when an instance was really taken out: 3 becomes 2, while removing
    // an unknown instance leaves 3.
    if (found != mInstances.end()) {
        mInstances.erase(found);
        --mQuantityOwned;
    }
    // The mark goes even when the instance was not in the list; otherwise isNonTradable would keep
    // answering true for something no longer held.
    removeNonTradableInstance(instance);
}

void CollectionItem::clearInstances()
{
    mInstances.clear();
    countInstances();
}

bool CollectionItem::isNonTradable(const InstanceID& instance) const
{
    return collectionItemHolds(mNonTradableInstances, instance);
}

bool CollectionItem::isTradable(const InstanceID& instance) const
{
    // An instance that is not held is not tradable, whether it is marked or not.
    return hasInstance(instance) && !isNonTradable(instance);
}

void CollectionItem::addNonTradableInstance(const InstanceID& instance)
{
    // There is no check for duplicates or for ownership. Removal takes out one entry per call, so
    // an instance marked twice needs two removals before it is unmarked.
    mNonTradableInstances.push_back(instance);
}

void CollectionItem::addNonTradableInstance(int32_t archetypeID, int32_t instanceNumber)
{
    addNonTradableInstance(InstanceID(archetypeID, instanceNumber));
}

void CollectionItem::removeNonTradableInstance(const InstanceID& instance)
{
    const auto found = std::find(mNonTradableInstances.begin(), mNonTradableInstances.end(), instance);
    if (found != mNonTradableInstances.end())
        mNonTradableInstances.erase(found);
}

int32_t CollectionItem::getDisplayStyle() const
{
    const Archetype* archetype = ArchetypeDB::instance().getArchetype(mArchetypeID);
    // An archetype the database does not know gives 0, which a caller cannot tell from a real
    // style of 0. The look-up is made on each call, so nothing has to be refreshed when
    // mArchetypeID changes.
    return archetype ? archetype->getDisplayStyle() : 0;
}

int32_t CollectionItem::getCategory() const
{
    const Archetype* archetype = ArchetypeDB::instance().getArchetype(mArchetypeID);
    return archetype ? archetype->getCategory() : 0;
}

void CollectionItem::copyFrom(const CollectionItem* other)
{
    if (!other)
        return;
    mArchetypeID = other->mArchetypeID;
    // The quantity is copied as a number and not recounted from the list, so the copy matches the
    // source even where the two differ.
    mQuantityOwned = other->mQuantityOwned;
    mQuantityDesired = other->mQuantityDesired;
    mFoils = other->mFoils;
    mInstances = other->mInstances;
    mNonTradableInstances = other->mNonTradableInstances;
}

BinaryStream& CollectionItem::convertComponentToData(BinaryStream& stream) const
{
    // The reader depends on this order. The foil flag and the instance objects are always written
    // in the current form, never as the older flag list or pairs.
    writeHeader(stream);
    stream.writeInt(mArchetypeID);
    stream.writeInt(mQuantityOwned);
    stream.writeInt(mQuantityDesired);
    stream.writeFlag(mFoils);
    writeElement(stream, mInstances);
    writeElement(stream, mNonTradableInstances);
    return endWriting(stream);
}

bool CollectionItem::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    if (!readHeader(stream, version) || !stream.readInt(mArchetypeID) || !stream.readInt(mQuantityOwned)
        || !stream.readInt(mQuantityDesired))
        return false;
    // Quantities from the stream are forced into range before use: a stored -5 becomes 0, and a
    // number above kMaxQuantity becomes kMaxQuantity. The owned quantity then stands as read,
    // since the lists below are loaded without a recount.
    mQuantityOwned = std::clamp(mQuantityOwned, 0, kMaxQuantity);
    mQuantityDesired = std::clamp(mQuantityDesired, 0, kMaxQuantity);
    if (version < kCollectionItemFoilFlagVersion) {
        // Before version 4 a list of flags stood here. It has to be read to bring the stream to
        // the next field, but its content is dropped and mFoils keeps its value.
        std::vector<bool> discarded;
        if (!readElement(stream, discarded))
            return false;
    } else if (!stream.readFlag(mFoils)) {
        return false;
    }
    // Version 6 and later hold both lists as instance objects. Versions 3 to 5 hold both as pairs,
    // version 2 has pairs for the held instances only, and version 1 has no list, so it passes
    // through both tests without reading anything.
    if (version >= kCollectionItemInstanceObjectVersion) {
        // Both lists are emptied first, so an object that is read into a second time does not
        // depend on its earlier instances.
        mInstances.clear();
        mNonTradableInstances.clear();
        if (!readElement(stream, mInstances) || !readElement(stream, mNonTradableInstances))
            return false;
    } else if ((version >= kCollectionItemInstanceListVersion && !readCollectionItemPairs(stream, mInstances))
               || (version >= kCollectionItemNonTradableListVersion
                   && !readCollectionItemPairs(stream, mNonTradableInstances))) {
        return false;
    }
    return endReading(stream);
}
