/*
 * Declares a request that holds a list of whole instances, where the single fulfilment command
 * holds one. Callers fill the list with setInstances or addInstance before the command is written.
 */
#pragma once

#include "common/networking/synch_command/synchronizationcommand.h"

// Asks the service to open product instances the account owns.
class SynchronizationCommand_ProcessBulkFulfillment : public SynchronizationCommand
{
public:
    static constexpr int32_t kClassID = 313;

    // Overridden so that the headers carry 313; the inherited one would give the base's 82.
    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 1; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "SynchronizationCommand_ProcessBulkFulfillment"; }

    NetworkCommand* clone() const override { return cloneAs<SynchronizationCommand_ProcessBulkFulfillment>(); }
    void copyFrom(NetworkCommand& target) const override;
    // Gives the name only; the listed instances do not appear in the text.
    void describe(std::string& text) const override { text += "ProcessBulkFulfillment Synchronization Command"; }
    void getCommandName(std::string& text) const override
    {
        text += "ProcessBulkFulfillment Synchronization Command";
    }

    const InstanceIDList& getInstances() const { return mInstances; }
    void setInstances(const InstanceIDList& instances) { mInstances = instances; }
    // Appends after what is there and does not look for duplicates, whereas setInstances replaces
    // the list.
    void addInstance(const InstanceID& instance) { mInstances.push_back(instance); }

private:
    InstanceIDList mInstances;
};
