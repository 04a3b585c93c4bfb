#pragma once

#include "common/networking/synch_command/synchronizationcommand.h"
#include "common/synchronization/synchronizationservice.h"

// The quantity of each card that the player wants, reported by the binder to
// the service. Executed, it sets the wanted quantities of the collection
// that the synchronisation service has open.
class SynchronizationCommand_SetDesired : public SynchronizationCommand
{
public:
    static constexpr int32_t kClassID = 271;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 2; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "SynchronizationCommand_SetDesired"; }

    bool execute() override;
    NetworkCommand* clone() const override { return cloneAs<SynchronizationCommand_SetDesired>(); }
    void copyFrom(NetworkCommand& target) const override;
    void describe(std::string& text) const override;
    void getCommandName(std::string& text) const override { text += "Set Desired Synchronization Command"; }

    void addDesired(int32_t archetypeID, int32_t quantity) { mDesired.emplace_back(archetypeID, quantity); }
    DesiredQuantityList getDesired() const { return mDesired; }

private:
    DesiredQuantityList mDesired;
};
