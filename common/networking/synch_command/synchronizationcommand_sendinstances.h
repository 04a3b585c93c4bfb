#pragma once

#include "common/networking/synch_command/synchronizationcommand.h"

// One page of a collection transfer or a delivery: every owned instance of a
// run of archetypes, and those among them that may not be traded.
class SynchronizationCommand_SendInstances : public SynchronizationCommand
{
public:
    static constexpr int32_t kClassID = 85;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 2; }
    // A stored version 1 ends after the instances: no non-tradable
    // instances, delivery id 0.
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "SynchronizationCommand_SendInstances"; }

    bool execute() override;
    NetworkCommand* clone() const override { return cloneAs<SynchronizationCommand_SendInstances>(); }
    // Every field but the owner account id.
    void copyFrom(NetworkCommand& target) const override;
    void describe(std::string& text) const override;
    void getCommandName(std::string& text) const override { text += "Send Instances Synchronization Command"; }

    // Fills the page from the stored collection of the owner account: the
    // count of items from the first item at or above the first archetype id.
    // Answers the archetype id at which the next page starts, or -1 when
    // this page reaches the end of the collection or nothing is left to page.
    int32_t populate(int32_t firstArchetypeID, int32_t archetypeCount);

    int32_t getDeliveryID() const { return mDeliveryID; }
    void setDeliveryID(int32_t deliveryID) { mDeliveryID = deliveryID; }
    int32_t getBaseArchetypeID() const { return mBaseArchetypeID; }
    void setBaseArchetypeID(int32_t archetypeID) { mBaseArchetypeID = archetypeID; }
    int32_t getArchetypeCount() const { return mArchetypeCount; }
    void setArchetypeCount(int32_t archetypeCount) { mArchetypeCount = archetypeCount; }
    int32_t getOwnerAccountID() const { return mOwnerAccountID; }
    void setOwnerAccountID(int32_t accountID) { mOwnerAccountID = accountID; }
    const InstanceIDList& getInstances() const { return mInstances; }
    const InstanceIDList& getNonTradableInstances() const { return mNonTradableInstances; }
    // Append an instance of series 0.
    void addInstance(int32_t archetypeID, int32_t instanceNumber);
    void addNonTradableInstance(int32_t archetypeID, int32_t instanceNumber);

private:
    // Appends the page's instances; answers the next archetype id or -1.
    int32_t fillPage(int32_t firstArchetypeID, int32_t archetypeCount);

    int32_t mDeliveryID = 0;
    int32_t mBaseArchetypeID = 0;
    int32_t mArchetypeCount = 0;
    InstanceIDList mInstances;
    InstanceIDList mNonTradableInstances;
    int32_t mOwnerAccountID = 0;
};
