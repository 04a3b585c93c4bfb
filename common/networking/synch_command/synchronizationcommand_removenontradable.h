#pragma once

#include "common/networking/synch_command/synchronizationcommand.h"

// The service clears the not-tradable mark of instances of an account's
// collection.
class SynchronizationCommand_RemoveNonTradable : public SynchronizationCommand
{
public:
    static constexpr int32_t kClassID = 302;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 1; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "SynchronizationCommand_RemoveNonTradable"; }

    // Takes one not-tradable mark off each instance in the owner's stored
    // collection.
    bool execute() override;
    NetworkCommand* clone() const override { return cloneAs<SynchronizationCommand_RemoveNonTradable>(); }
    void copyFrom(NetworkCommand& target) const override;
    void describe(std::string& text) const override;
    void getCommandName(std::string& text) const override { text += "Remove Instances Synchronization Command"; }

    int32_t getAccountID() const { return mAccountID; }
    void setAccountID(int32_t accountID) { mAccountID = accountID; }
    const InstanceIDList& getInstances() const { return mInstances; }
    void setInstances(const InstanceIDList& instances) { mInstances = instances; }
    // Appends an instance of series 0.
    void addInstance(int32_t archetypeID, int32_t instanceNumber)
    {
        mInstances.emplace_back(archetypeID, instanceNumber);
    }

private:
    InstanceIDList mInstances;
    int32_t mAccountID = 0;
};
