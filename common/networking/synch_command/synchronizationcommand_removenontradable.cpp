#include "common/networking/synch_command/synchronizationcommand_removenontradable.h"

#include "common/all/hverror.h"
#include "common/all/streamelements.h"
#include "common/property/collectionitem.h"

bool SynchronizationCommand_RemoveNonTradable::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    mInstances.clear();
    return readLayers(stream, version) && readElement(stream, mInstances) && stream.readInt(mAccountID)
        && endReading(stream);
}

BinaryStream& SynchronizationCommand_RemoveNonTradable::convertComponentToData(BinaryStream& stream) const
{
    writeLayers(stream);
    writeElement(stream, mInstances);
    stream.writeInt(mAccountID);
    return endWriting(stream);
}

bool SynchronizationCommand_RemoveNonTradable::execute()
{
    markInstances(mAccountID, mInstances,
                  [](CollectionItem& item, const InstanceID& instance) { item.removeNonTradableInstance(instance); });
    return true;
}

void SynchronizationCommand_RemoveNonTradable::copyFrom(NetworkCommand& target) const
{
    auto* synchCommand = dynamic_cast<SynchronizationCommand_RemoveNonTradable*>(&target);
    hv_assert(synchCommand);
    synchCommand->mInstances = mInstances;
    synchCommand->mAccountID = mAccountID;
}

void SynchronizationCommand_RemoveNonTradable::describe(std::string& text) const
{
    text += "SynchronizationCommand_RemoveNonTradable";
    describeMarkedInstances(text, mAccountID, mInstances);
}
