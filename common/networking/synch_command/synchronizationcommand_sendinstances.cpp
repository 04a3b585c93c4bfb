/*
 * Carries one page of a collection: the instances and not-tradable instances of a run of
 * archetypes. On the sending side populate fills the page from the owner's stored collection and
 * returns where the next page starts; on the receiving side execute gives the page to the
 * synchronisation service. The owner's account id only selects the collection, and is neither
 * archived nor copied.
 */
#include "common/networking/synch_command/synchronizationcommand_sendinstances.h"

#include "common/all/exception.h"
#include "common/all/hverror.h"
#include "common/all/streamelements.h"
#include "common/property/collectiondata.h"
#include "common/property/collectiondb.h"
#include "common/synchronization/synchronizationservice.h"

#include <memory>

bool SynchronizationCommand_SendInstances::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    // Both lists are emptied up front, since version 1 data has no second list to replace an old
    // one.
    mInstances.clear();
    mNonTradableInstances.clear();
    if (!readLayers(stream, version) || !stream.readInt(mBaseArchetypeID) || !stream.readInt(mArchetypeCount)
        || !readElement(stream, mInstances))
        return false;
    // Version 1 data ends after the instances; the not-tradable list then stays empty and the
    // delivery id keeps its value.
    if (version > 1 && !(readElement(stream, mNonTradableInstances) && stream.readInt(mDeliveryID)))
        return false;
    return endReading(stream);
}

BinaryStream& SynchronizationCommand_SendInstances::convertComponentToData(BinaryStream& stream) const
{
    writeLayers(stream);
    stream.writeInt(mBaseArchetypeID);
    stream.writeInt(mArchetypeCount);
    writeElement(stream, mInstances);
    writeElement(stream, mNonTradableInstances);
    stream.writeInt(mDeliveryID);
    return endWriting(stream);
}

bool SynchronizationCommand_SendInstances::execute()
{
    SynchronizationService::instance()->sendInstances(mDeliveryID, mBaseArchetypeID, mArchetypeCount, mInstances,
                                                      mNonTradableInstances);
    return true;
}

void SynchronizationCommand_SendInstances::copyFrom(NetworkCommand& target) const
{
    auto* synchCommand = dynamic_cast<SynchronizationCommand_SendInstances*>(&target);
    hv_assert(synchCommand);
    synchCommand->mDeliveryID = mDeliveryID;
    synchCommand->mBaseArchetypeID = mBaseArchetypeID;
    synchCommand->mArchetypeCount = mArchetypeCount;
    synchCommand->mInstances = mInstances;
    synchCommand->mNonTradableInstances = mNonTradableInstances;
}

void SynchronizationCommand_SendInstances::describe(std::string& text) const
{
    text += "SendInstances Command\n";
    text += "Delivery ID: " + std::to_string(mDeliveryID) + "\n";
    text += "Base ArchetypeID: " + std::to_string(mBaseArchetypeID) + "\n";
    text += "Archetype Count: " + std::to_string(mArchetypeCount) + "\n";
    for (const InstanceID& instance : mInstances)
        text += "Archetype: " + std::to_string(instance.getArchetypeID()) + "\n";
    text += "NonTradableInstances: \n";
    for (const InstanceID& instance : mNonTradableInstances)
        text += "Archetype: " + std::to_string(instance.getArchetypeID()) + "\n";
}

// Returns the archetype id to pass as firstArchetypeID for the next page, or -1 when there is
// none. An exception also gives -1, so nothing is thrown to the caller.
int32_t SynchronizationCommand_SendInstances::populate(int32_t firstArchetypeID, int32_t archetypeCount)
{
    try {
        return fillPage(firstArchetypeID, archetypeCount);
    } catch (Exception* thrown) {
        // The exception is thrown by pointer, so the handler takes ownership and deletes it after
        // logging.
        const std::unique_ptr<Exception> owned(thrown);
        logError("caught exception in SynchronziationCommand_SendInstances::populate: %s",
                 owned->getExpression().c_str());
    } catch (...) {
    }
    return -1;
}

int32_t SynchronizationCommand_SendInstances::fillPage(int32_t firstArchetypeID, int32_t archetypeCount)
{
    // This is the size asked for, not the number found: a last page with one item left still
    // carries 2 when 2 were requested.
    mArchetypeCount = archetypeCount;
    CollectionDB* store = CollectionDB::instance();
    CollectionData* collection = store->findCollectionByOwner(mOwnerAccountID);
    hv_assert(collection);
    const CollectionData::ItemMap& items = collection->getItems();
    // Finds the first item at or after the requested id, which need not exist. With items 10, 20,
    // 30 and 40, a start of 15 and a count of 2, the page begins at 20, takes 20 and 30, and 40 is
    // returned.
    auto entry = items.lower_bound(firstArchetypeID);
    if (entry == items.end()) {
        store->releaseCollection(collection);
        return -1;
    }
    mBaseArchetypeID = entry->first;
    // The count limits archetypes, not instances, and an entry with a null item uses up a place. A
    // count of 0 takes nothing and returns the page's own start, so paging would not advance.
    for (int32_t paged = 0; paged < archetypeCount && entry != items.end(); ++paged, ++entry) {
        if (const CollectionItem* item = entry->second.get()) {
            // Appended to what the command already holds, so a page should start from an empty
            // command.
            mInstances.insert(mInstances.end(), item->getInstances().begin(), item->getInstances().end());
            mNonTradableInstances.insert(mNonTradableInstances.end(), item->getNonTradableInstances().begin(),
                                         item->getNonTradableInstances().end());
        }
    }
    // Read before the release, which may delete the collection and with it the map that entry
    // points into.
    const int32_t next = entry == items.end() ? -1 : entry->first;
    store->releaseCollection(collection);
    return next;
}

void SynchronizationCommand_SendInstances::addInstance(int32_t archetypeID, int32_t instanceNumber)
{
    mInstances.emplace_back(archetypeID, instanceNumber);
}

void SynchronizationCommand_SendInstances::addNonTradableInstance(int32_t archetypeID, int32_t instanceNumber)
{
    // Goes into the second list only; the instance is not added to mInstances as well.
    mNonTradableInstances.emplace_back(archetypeID, instanceNumber);
}
