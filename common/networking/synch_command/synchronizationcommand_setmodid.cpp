/*
 * Moves a single modification number from a stream to the service: the number follows the base
 * layers in the stream, and executing passes it on unchanged.
 */
#include "common/networking/synch_command/synchronizationcommand_setmodid.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/synchronization/synchronizationservice.h"

bool SynchronizationCommand_SetModID::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    return readLayers(stream, version) && stream.readInt(mModID) && endReading(stream);
}

BinaryStream& SynchronizationCommand_SetModID::convertComponentToData(BinaryStream& stream) const
{
    writeLayers(stream);
    stream.writeInt(mModID);
    return endWriting(stream);
}

bool SynchronizationCommand_SetModID::execute()
{
    SynchronizationService::instance()->setModID(mModID);
    return true;
}

void SynchronizationCommand_SetModID::copyFrom(NetworkCommand& target) const
{
    // The cast gives null when the target is not of this class or derived from it, so the caller
    // must pass a matching command.
    auto* synchCommand = dynamic_cast<SynchronizationCommand_SetModID*>(&target);
    hv_assert(synchCommand);
    synchCommand->mModID = mModID;
}

void SynchronizationCommand_SetModID::describe(std::string& text) const
{
    text += "SynchronizationCommand_SetModID";
    text += "Mod ID: " + std::to_string(mModID);
}
