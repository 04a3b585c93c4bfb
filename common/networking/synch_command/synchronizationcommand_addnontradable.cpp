#include "common/networking/synch_command/synchronizationcommand_addnontradable.h"

#include "common/all/hverror.h"
#include "common/all/streamelements.h"
#include "common/property/collectionitem.h"

bool SynchronizationCommand_AddNonTradable::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    mInstances.clear();
    return readLayers(stream, version) && readElement(stream, mInstances) && stream.readInt(mAccountID)
        && endReading(stream);
}

BinaryStream& SynchronizationCommand_AddNonTradable::convertComponentToData(BinaryStream& stream) const
{
    writeLayers(stream);
    writeElement(stream, mInstances);
    stream.writeInt(mAccountID);
    return endWriting(stream);
}

bool SynchronizationCommand_AddNonTradable::execute()
{
    markInstances(mAccountID, mInstances,
                  [](CollectionItem& item, const InstanceID& instance) { item.addNonTradableInstance(instance); });
    return true;
}

void SynchronizationCommand_AddNonTradable::copyFrom(NetworkCommand& target) const
{
    auto* synchCommand = dynamic_cast<SynchronizationCommand_AddNonTradable*>(&target);
    hv_assert(synchCommand);
    synchCommand->mInstances = mInstances;
    synchCommand->mAccountID = mAccountID;
}

void SynchronizationCommand_AddNonTradable::describe(std::string& text) const
{
    text += "SynchronizationCommand_AddNonTradable";
    describeMarkedInstances(text, mAccountID, mInstances);
}
