/*
 * Archives and copies the list of instances to open. The class has no execute of its own, so its
 * content is what the receiver acts on.
 */
#include "common/networking/synch_command/synchronizationcommand_processbulkfulfillment.h"

#include "common/all/hverror.h"
#include "common/all/streamelements.h"

bool SynchronizationCommand_ProcessBulkFulfillment::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    // Emptied first, so that instances from earlier use do not remain when a header fails to read.
    mInstances.clear();
    return readLayers(stream, version) && readElement(stream, mInstances) && endReading(stream);
}

BinaryStream& SynchronizationCommand_ProcessBulkFulfillment::convertComponentToData(BinaryStream& stream) const
{
    writeLayers(stream);
    writeElement(stream, mInstances);
    return endWriting(stream);
}

void SynchronizationCommand_ProcessBulkFulfillment::copyFrom(NetworkCommand& target) const
{
    auto* synchCommand = dynamic_cast<SynchronizationCommand_ProcessBulkFulfillment*>(&target);
    hv_assert(synchCommand);
    synchCommand->mInstances = mInstances;
}
