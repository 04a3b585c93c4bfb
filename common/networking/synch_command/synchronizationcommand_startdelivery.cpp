/*
 * Carries the announcement of a delivery from a stream to the synchronisation service. The reader
 * takes only the fields that the stream's version has, while the writer puts out all eight.
 * Executing passes all eight to the service in the service's own order.
 */
#include "common/networking/synch_command/synchronizationcommand_startdelivery.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/synchronization/synchronizationservice.h"

bool SynchronizationCommand_StartDelivery::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    if (!readLayers(stream, version) || !stream.readInt(mArchetypeCount))
        return false;
    // Each test lets in the fields of one version: a version 2 stream gives the archetype count
    // and the modification number, then goes straight to the end, with the silent flag and the
    // delivery fields untouched, which in a new command means false, 0 and an empty string.
    if (version > 1 && !stream.readInt(mCollectionModID))
        return false;
    if (version > 2 && !stream.readFlag(mSilent))
        return false;
    if (version > 3
        && !(stream.readInt(mDeliveryID) && stream.readInt(mTransactionID) && stream.readString(mTransactionSource)
             && stream.readInt(mTransactionSourceID) && stream.readInt(mTransactionSourceID2)))
        return false;
    return endReading(stream);
}

BinaryStream& SynchronizationCommand_StartDelivery::convertComponentToData(BinaryStream& stream) const
{
    writeLayers(stream);
    // The order follows the versions, not the members' declaration. A new field goes last, behind
    // a higher version, because one placed earlier would shift the fields that older layouts have
    // at fixed places.
    stream.writeInt(mArchetypeCount);
    stream.writeInt(mCollectionModID);
    stream.writeFlag(mSilent);
    stream.writeInt(mDeliveryID);
    stream.writeInt(mTransactionID);
    stream.writeString(mTransactionSource);
    stream.writeInt(mTransactionSourceID);
    stream.writeInt(mTransactionSourceID2);
    return endWriting(stream);
}

bool SynchronizationCommand_StartDelivery::execute()
{
    // The delivery id goes first here though it comes fourth in the stream. Since bool and int32_t
    // convert to each other, a misplaced argument could still compile.
    SynchronizationService::instance()->startDelivery(mDeliveryID, mArchetypeCount, mCollectionModID, mSilent,
                                                      mTransactionID, mTransactionSource, mTransactionSourceID,
                                                      mTransactionSourceID2);
    return true;
}

void SynchronizationCommand_StartDelivery::copyFrom(NetworkCommand& target) const
{
    auto* synchCommand = dynamic_cast<SynchronizationCommand_StartDelivery*>(&target);
    hv_assert(synchCommand);
    synchCommand->mArchetypeCount = mArchetypeCount;
    synchCommand->mDeliveryID = mDeliveryID;
    synchCommand->mTransactionID = mTransactionID;
    synchCommand->mTransactionSource = mTransactionSource;
    synchCommand->mTransactionSourceID = mTransactionSourceID;
    synchCommand->mTransactionSourceID2 = mTransactionSourceID2;
    synchCommand->mCollectionModID = mCollectionModID;
    synchCommand->mSilent = mSilent;
}

void SynchronizationCommand_StartDelivery::describe(std::string& text) const
{
    text += "SynchronizationCommand Start Delivery";
    text += "Archetype Count: " + std::to_string(mArchetypeCount) + "\n";
    text += "DeliveryID: " + std::to_string(mDeliveryID) + "\n";
    text += "TransactionID: " + std::to_string(mTransactionID) + "\n";
    text += "TransactionSource: " + mTransactionSource + "\n";
    text += "TransactionSourceID: " + std::to_string(mTransactionSourceID) + "\n";
    text += "TransactionSourceID2: " + std::to_string(mTransactionSourceID2) + "\n";
    text += "CollectionModID: " + std::to_string(mCollectionModID) + "\n";
    text += "Silent: " + std::to_string(mSilent ? 1 : 0) + "\n";
}
