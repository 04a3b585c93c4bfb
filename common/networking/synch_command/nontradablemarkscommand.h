#pragma once

#include "common/networking/synch_command/synchronizationcommand.h"

class CollectionItem;

// The common part of the two commands that put the not-tradable mark on
// instances of an account's collection and take it off: the instances, the
// owner, their archive and description. Each subclass applies its mark.
class NonTradableMarksCommand : public SynchronizationCommand
{
public:
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;

    bool execute() override;
    // The target must be of this very class.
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

protected:
    // Applies the command's mark to the item of the instance's archetype.
    virtual void mark(CollectionItem& item, const InstanceID& instance) const = 0;

private:
    InstanceIDList mInstances;
    int32_t mAccountID = 0;
};
