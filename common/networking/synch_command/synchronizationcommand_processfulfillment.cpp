/*
 * Archives and copies the one instance to open, as two numbers after the inner layers: the
 * archetype id, then the instance number.
 */
#include "common/networking/synch_command/synchronizationcommand_processfulfillment.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"

bool SynchronizationCommand_ProcessFulfillment::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    // Read into locals so that mInstance changes only once both numbers have arrived. A failure at
    // the closing endReading still returns false, but with the new instance already in place.
    int32_t archetypeID = 0;
    int32_t instanceNumber = 0;
    if (!readLayers(stream, version) || !stream.readInt(archetypeID) || !stream.readInt(instanceNumber))
        return false;
    mInstance = InstanceID(archetypeID, instanceNumber);
    return endReading(stream);
}

BinaryStream& SynchronizationCommand_ProcessFulfillment::convertComponentToData(BinaryStream& stream) const
{
    writeLayers(stream);
    // The order must match the read: both are plain integers, so a swap would turn (12, 3) into
    // (3, 12) unnoticed.
    stream.writeInt(mInstance.getArchetypeID());
    stream.writeInt(mInstance.getInstanceNumber());
    return endWriting(stream);
}

void SynchronizationCommand_ProcessFulfillment::copyFrom(NetworkCommand& target) const
{
    auto* synchCommand = dynamic_cast<SynchronizationCommand_ProcessFulfillment*>(&target);
    hv_assert(synchCommand);
    synchCommand->mInstance = mInstance;
}
