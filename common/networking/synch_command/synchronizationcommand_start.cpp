/*
 * Carries the opening values of a synchronisation from a stream to the service. A stream of
 * version 1 ends after the base layers, a later one adds three numbers, and writing always adds
 * them.
 */
#include "common/networking/synch_command/synchronizationcommand_start.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/synchronization/synchronizationservice.h"

bool SynchronizationCommand_Start::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    if (!readLayers(stream, version))
        return false;
    if (version > 1 && !(stream.readInt(mCount) && stream.readInt(mModID) && stream.readInt(mAccountID)))
        return false;
    return endReading(stream);
}

BinaryStream& SynchronizationCommand_Start::convertComponentToData(BinaryStream& stream) const
{
    writeLayers(stream);
    stream.writeInt(mCount);
    stream.writeInt(mModID);
    stream.writeInt(mAccountID);
    return endWriting(stream);
}

bool SynchronizationCommand_Start::execute()
{
    // The service takes account, modification number and count, the reverse of the stream order;
    // all three members are int32_t, so the compiler would not catch a swap.
    SynchronizationService::instance()->start(mAccountID, mModID, mCount);
    return true;
}

void SynchronizationCommand_Start::copyFrom(NetworkCommand& target) const
{
    auto* synchCommand = dynamic_cast<SynchronizationCommand_Start*>(&target);
    hv_assert(synchCommand);
    synchCommand->mCount = mCount;
    synchCommand->mModID = mModID;
    synchCommand->mAccountID = mAccountID;
}
