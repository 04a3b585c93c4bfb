/*
 * Carries the announcement of a collection transfer from a stream to the synchronisation service.
 * Three numbers are read whatever the version and the modification number from version 2 on, while
 * the writer puts out all four. Executing passes them on in stream order.
 */
#include "common/networking/synch_command/synchronizationcommand_startinstances.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/synchronization/synchronizationservice.h"

bool SynchronizationCommand_StartInstances::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    if (!readLayers(stream, version) || !stream.readInt(mAccountID) || !stream.readInt(mCollectionType)
        || !stream.readInt(mArchetypeCount))
        return false;
    // A version 1 stream leaves the modification number as it was, 0 in a new command, and execute
    // then hands that 0 to the service.
    if (version > 1 && !stream.readInt(mCollectionModID))
        return false;
    return endReading(stream);
}

BinaryStream& SynchronizationCommand_StartInstances::convertComponentToData(BinaryStream& stream) const
{
    writeLayers(stream);
    stream.writeInt(mAccountID);
    stream.writeInt(mCollectionType);
    stream.writeInt(mArchetypeCount);
    stream.writeInt(mCollectionModID);
    return endWriting(stream);
}

bool SynchronizationCommand_StartInstances::execute()
{
    SynchronizationService::instance()->startInstances(mAccountID, mCollectionType, mArchetypeCount,
                                                       mCollectionModID);
    return true;
}

void SynchronizationCommand_StartInstances::copyFrom(NetworkCommand& target) const
{
    auto* synchCommand = dynamic_cast<SynchronizationCommand_StartInstances*>(&target);
    // Copying needs a target of this class or one derived from it; any other makes the cast null.
    hv_assert(synchCommand);
    synchCommand->mAccountID = mAccountID;
    synchCommand->mCollectionType = mCollectionType;
    synchCommand->mArchetypeCount = mArchetypeCount;
    synchCommand->mCollectionModID = mCollectionModID;
}

void SynchronizationCommand_StartInstances::describe(std::string& text) const
{
    text += "Account ID: " + std::to_string(mAccountID) + "\n";
    text += "Collection Type: " + std::to_string(mCollectionType) + "\n";
    text += "Archetype Count: " + std::to_string(mArchetypeCount) + "\n";
    text += "Collection Mod ID: " + std::to_string(mCollectionModID) + "\n";
}
