/*
 * Holds what is announced of a delivery before its pages: how many archetypes it covers, the
 * modification number, whether it is silent and which transaction it comes from. The setters store
 * plain values without checking them, so the sender fills them before writing, and reading fills
 * them on the other side. Execute then hands them all to the service in one call.
 */
#pragma once

#include "common/networking/synch_command/synchronizationcommand.h"

#include <string>

// The service announces a delivery of bought, won or given instances into the
// account's online collection, with the transaction it comes from. Its pages
// and its end carry the same delivery id.
class SynchronizationCommand_StartDelivery : public SynchronizationCommand
{
public:
    static constexpr int32_t kClassID = 141;

    int32_t getClassID() const override { return kClassID; }
    // The writer puts out the full version 4 layout. A lower number here would make the reader
    // stop before the delivery fields and leave them unread.
    int32_t getVersion() const override { return 4; }
    // Version 2 added the modification number, 3 the silent flag, 4 the
    // delivery and transaction fields.
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "SynchronizationCommand_StartDelivery"; }

    bool execute() override;
    NetworkCommand* clone() const override { return cloneAs<SynchronizationCommand_StartDelivery>(); }
    void copyFrom(NetworkCommand& target) const override;
    void describe(std::string& text) const override;
    void getCommandName(std::string& text) const override { text += "Start Delivery Synchronization Command"; }

    int32_t getArchetypeCount() const { return mArchetypeCount; }
    void setArchetypeCount(int32_t archetypeCount) { mArchetypeCount = archetypeCount; }
    int32_t getDeliveryID() const { return mDeliveryID; }
    void setDeliveryID(int32_t deliveryID) { mDeliveryID = deliveryID; }
    int32_t getTransactionID() const { return mTransactionID; }
    void setTransactionID(int32_t transactionID) { mTransactionID = transactionID; }
    // The reference is to the member, so its text changes with the next setTransactionSource or
    // read, and it ends with the command.
    const std::string& getTransactionSource() const { return mTransactionSource; }
    void setTransactionSource(const std::string& source) { mTransactionSource = source; }
    int32_t getTransactionSourceID() const { return mTransactionSourceID; }
    void setTransactionSourceID(int32_t sourceID) { mTransactionSourceID = sourceID; }
    int32_t getTransactionSourceID2() const { return mTransactionSourceID2; }
    void setTransactionSourceID2(int32_t sourceID) { mTransactionSourceID2 = sourceID; }
    int32_t getCollectionModID() const { return mCollectionModID; }
    void setCollectionModID(int32_t modID) { mCollectionModID = modID; }
    bool isSilent() const { return mSilent; }
    void setSilent(bool silent) { mSilent = silent; }

private:
    int32_t mArchetypeCount = 0;
    // Stays 0 in a new command read from a stream below version 4, as do the transaction ids, and
    // the transaction source stays empty.
    int32_t mDeliveryID = 0;
    int32_t mTransactionID = 0;
    std::string mTransactionSource;
    int32_t mTransactionSourceID = 0;
    int32_t mTransactionSourceID2 = 0;
    int32_t mCollectionModID = 0;
    bool mSilent = false;
};
