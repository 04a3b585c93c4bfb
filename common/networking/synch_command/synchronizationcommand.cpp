/*
 * Supplies the archive layers the synchronisation commands share, the text for instances, and the
 * walk that marks items of a stored collection. A derived command calls readLayers or writeLayers
 * first, then handles its own fields, then ends its own layer.
 */
#include "common/networking/synch_command/synchronizationcommand.h"

#include "common/all/binarystream.h"
#include "common/property/collectiondata.h"
#include "common/property/collectiondb.h"

bool SynchronizationCommand::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    return readHeader(stream, version) && NetworkCommand::reconstructComponentFromData(stream) && endReading(stream);
}

BinaryStream& SynchronizationCommand::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    NetworkCommand::convertComponentToData(stream);
    return endWriting(stream);
}

NetworkCommand* SynchronizationCommand::clone() const
{
    return cloneAs<SynchronizationCommand>();
}

bool SynchronizationCommand::readLayers(BinaryStream& stream, int32_t& version)
{
    // The qualified call turns off virtual dispatch. An unqualified one would reach the derived
    // override, which calls readLayers again, without end. The version returned is the one from
    // the outermost header, which the derived class tests for its optional fields.
    return readHeader(stream, version) && SynchronizationCommand::reconstructComponentFromData(stream);
}

BinaryStream& SynchronizationCommand::writeLayers(BinaryStream& stream) const
{
    writeHeader(stream);
    // Qualified for the same reason as in readLayers. The inner layer is ended inside this call,
    // so the caller still has to end the outer one after its fields.
    return SynchronizationCommand::convertComponentToData(stream);
}

void SynchronizationCommand::describeInstance(std::string& text, const InstanceID& instance)
{
    text += "Instance: (" + std::to_string(instance.getArchetypeID()) + ", "
        + std::to_string(instance.getInstanceNumber()) + ")\n";
}

void SynchronizationCommand::describeInstances(std::string& text, const InstanceIDList& instances)
{
    for (const InstanceID& instance : instances)
        describeInstance(text, instance);
}

void SynchronizationCommand::describeMarkedInstances(std::string& text, int32_t accountID,
                                                     const InstanceIDList& instances)
{
    text += "AccountID: " + std::to_string(accountID);
    describeInstances(text, instances);
}

void SynchronizationCommand::markInstances(
    int32_t ownerAccountID, const InstanceIDList& instances,
    const std::function<void(CollectionItem& item, const InstanceID& instance)>& mark)
{
    CollectionDB* store = CollectionDB::instance();
    CollectionData* collection = store->findCollectionByOwner(ownerAccountID);
    // Leaves before the save and the release, as there is no collection to hand back.
    if (!collection)
        return;
    for (const InstanceID& instance : instances) {
        // The item is looked up by archetype only; the instance itself goes to the callback, once
        // for each time it is listed.
        if (CollectionItem* item = collection->getItem(instance.getArchetypeID()))
            mark(*item, instance);
    }
    // Saved at once: the release may delete the collection, and a start that
    // finds the collection in step would not bring the marks back.
    store->saveAll();
    store->releaseCollection(collection);
}
