/*
 * Holds the three numbers that open a synchronisation and supplies this command's identity,
 * copying and execution to the code that handles commands through the base class. The sender sets
 * the numbers before writing; on the receiving side reading fills them and execute passes them to
 * the service.
 */
#pragma once

#include "common/networking/synch_command/synchronizationcommand.h"

// The service opens a synchronisation of an account's online collection,
// telling how many instances it holds and its modification number.
class SynchronizationCommand_Start : public SynchronizationCommand
{
public:
    static constexpr int32_t kClassID = 83;

    int32_t getClassID() const override { return kClassID; }
    // Must stay above 1 while the writer adds the three numbers, because the reader takes them
    // only from version 2 on.
    int32_t getVersion() const override { return 2; }
    // A stored version 1 carries no fields.
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "SynchronizationCommand_Start"; }

    bool execute() override;
    NetworkCommand* clone() const override { return cloneAs<SynchronizationCommand_Start>(); }
    void copyFrom(NetworkCommand& target) const override;
    void describe(std::string& text) const override { text += "Start Synchronization Command"; }
    void getCommandName(std::string& text) const override { text += "Start Synchronization Command"; }

    int32_t getCount() const { return mCount; }
    void setCount(int32_t count) { mCount = count; }
    int32_t getModID() const { return mModID; }
    void setModID(int32_t modID) { mModID = modID; }
    int32_t getAccountID() const { return mAccountID; }
    void setAccountID(int32_t accountID) { mAccountID = accountID; }

private:
    // All three stay 0 in a new command read from version 1.
    int32_t mCount = 0;
    int32_t mModID = 0;
    int32_t mAccountID = 0;
};
