/*
 * Carries a delivery id and, when executed, hands it to the synchronisation service as completed.
 */
#include "common/networking/synch_command/synchronizationcommand_complete.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/synchronization/synchronizationservice.h"

bool SynchronizationCommand_Complete::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    if (!readLayers(stream, version))
        return false;
    // Version 1 data ends after the inner layers, so no id is read and a new command keeps 0. The
    // version tested is that of this command's own header, not of an inner one.
    if (version > 1 && !stream.readInt(mDeliveryID))
        return false;
    return endReading(stream);
}

BinaryStream& SynchronizationCommand_Complete::convertComponentToData(BinaryStream& stream) const
{
    writeLayers(stream);
    // Written without a test because this class writes version 2, which readers expect to hold the
    // id.
    stream.writeInt(mDeliveryID);
    return endWriting(stream);
}

bool SynchronizationCommand_Complete::execute()
{
    SynchronizationService::instance()->complete(mDeliveryID);
    return true;
}

void SynchronizationCommand_Complete::copyFrom(NetworkCommand& target) const
{
    auto* synchCommand = dynamic_cast<SynchronizationCommand_Complete*>(&target);
    hv_assert(synchCommand);
    synchCommand->mDeliveryID = mDeliveryID;
}

void SynchronizationCommand_Complete::describe(std::string& text) const
{
    text += "Complete Synchronization Command";
    text += "DeliveryID: " + std::to_string(mDeliveryID) + "\n";
}
