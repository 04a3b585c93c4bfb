/*
 * Declares a command that holds only a list of instances and no account id, unlike the commands
 * for not-tradable marks. It can be filled by a caller or read from a stream, and executing it
 * gives the list to the synchronisation service.
 */
#pragma once

#include "common/networking/synch_command/synchronizationcommand.h"

// The service takes instances out of the logged-in account's online
// collection.
class SynchronizationCommand_RemoveInstances : public SynchronizationCommand
{
public:
    // Hides the base's 82. getClassID returns this value, and it has to differ from the other
    // commands' ids, such as 142 for the single fulfilment.
    static constexpr int32_t kClassID = 143;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 1; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "SynchronizationCommand_RemoveInstances"; }

    bool execute() override;
    NetworkCommand* clone() const override { return cloneAs<SynchronizationCommand_RemoveInstances>(); }
    void copyFrom(NetworkCommand& target) const override;
    void describe(std::string& text) const override { describeInstances(text, mInstances); }
    void getCommandName(std::string& text) const override { text += "Remove Instances Synchronization Command"; }

    const InstanceIDList& getInstances() const { return mInstances; }
    // Replaces the whole list, dropping instances added before; addInstance keeps them and
    // appends.
    void setInstances(const InstanceIDList& instances) { mInstances = instances; }
    // Appends an instance of series 0.
    void addInstance(int32_t archetypeID, int32_t instanceNumber)
    {
        mInstances.emplace_back(archetypeID, instanceNumber);
    }

private:
    InstanceIDList mInstances;
};
