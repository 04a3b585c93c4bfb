/*
 * Archives and copies a list of instances and, when executed, passes it to the synchronisation
 * service, which does the removal.
 */
#include "common/networking/synch_command/synchronizationcommand_removeinstances.h"

#include "common/all/hverror.h"
#include "common/all/streamelements.h"
#include "common/synchronization/synchronizationservice.h"

bool SynchronizationCommand_RemoveInstances::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    // Emptied before reading, so a failed header leaves an empty list and not the instances of an
    // earlier read.
    mInstances.clear();
    return readLayers(stream, version) && readElement(stream, mInstances) && endReading(stream);
}

BinaryStream& SynchronizationCommand_RemoveInstances::convertComponentToData(BinaryStream& stream) const
{
    writeLayers(stream);
    writeElement(stream, mInstances);
    return endWriting(stream);
}

bool SynchronizationCommand_RemoveInstances::execute()
{
    // The list is passed on as it was read; duplicates and an empty list are not filtered out
    // here.
    SynchronizationService::instance()->removeInstances(mInstances);
    return true;
}

void SynchronizationCommand_RemoveInstances::copyFrom(NetworkCommand& target) const
{
    auto* synchCommand = dynamic_cast<SynchronizationCommand_RemoveInstances*>(&target);
    hv_assert(synchCommand);
    synchCommand->mInstances = mInstances;
}
