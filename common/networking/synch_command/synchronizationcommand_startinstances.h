#pragma once

#include "common/networking/synch_command/synchronizationcommand.h"

// The service announces the transfer of a whole collection of an account:
// its type, the number of archetypes that the pages will cover and the
// modification number the collection takes when the transfer completes.
class SynchronizationCommand_StartInstances : public SynchronizationCommand
{
public:
    static constexpr int32_t kClassID = 84;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 2; }
    // The modification number came with version 2.
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "SynchronizationCommand_StartInstances"; }

    bool execute() override;
    NetworkCommand* clone() const override { return cloneAs<SynchronizationCommand_StartInstances>(); }
    void copyFrom(NetworkCommand& target) const override;
    void describe(std::string& text) const override;
    void getCommandName(std::string& text) const override { text += "Start Instances Synchronization Command"; }

    int32_t getAccountID() const { return mAccountID; }
    void setAccountID(int32_t accountID) { mAccountID = accountID; }
    int32_t getCollectionType() const { return mCollectionType; }
    void setCollectionType(int32_t collectionType) { mCollectionType = collectionType; }
    int32_t getArchetypeCount() const { return mArchetypeCount; }
    void setArchetypeCount(int32_t archetypeCount) { mArchetypeCount = archetypeCount; }
    int32_t getCollectionModID() const { return mCollectionModID; }
    void setCollectionModID(int32_t modID) { mCollectionModID = modID; }

private:
    int32_t mAccountID = 0;
    int32_t mCollectionType = 0;
    int32_t mArchetypeCount = 0;
    int32_t mCollectionModID = 0;
};
