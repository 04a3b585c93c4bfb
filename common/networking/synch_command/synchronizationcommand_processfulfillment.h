#pragma once

#include "common/networking/synch_command/synchronizationcommand.h"

// Asks the service to open one product instance the account owns. The
// series id of the instance is not carried.
class SynchronizationCommand_ProcessFulfillment : public SynchronizationCommand
{
public:
    static constexpr int32_t kClassID = 142;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 1; }
    // The instance reads back with series id 0.
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "SynchronizationCommand_ProcessFulfillment"; }

    NetworkCommand* clone() const override { return cloneAs<SynchronizationCommand_ProcessFulfillment>(); }
    void copyFrom(NetworkCommand& target) const override;
    void describe(std::string& text) const override { describeInstance(text, mInstance); }
    void getCommandName(std::string& text) const override { text += "ProcessFulfillment Synchronization Command"; }

    const InstanceID& getInstance() const { return mInstance; }
    void setInstance(const InstanceID& instance) { mInstance = instance; }

private:
    InstanceID mInstance;
};
