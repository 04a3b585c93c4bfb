/*
 * Declares a command with one number as its whole payload, to be set or read from a stream before
 * the command is executed, since execute passes on whatever it holds, 0 included.
 */
#pragma once

#include "common/networking/synch_command/synchronizationcommand.h"

// The service sets the modification number of the logged-in account's
// online collection.
class SynchronizationCommand_SetModID : public SynchronizationCommand
{
public:
    static constexpr int32_t kClassID = 316;

    int32_t getClassID() const override { return kClassID; }
    // The reader takes one layout and does not look at the version, so a new field needs a higher
    // number here and a test there.
    int32_t getVersion() const override { return 1; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "SynchronizationCommand_SetModID"; }

    bool execute() override;
    NetworkCommand* clone() const override { return cloneAs<SynchronizationCommand_SetModID>(); }
    void copyFrom(NetworkCommand& target) const override;
    void describe(std::string& text) const override;
    void getCommandName(std::string& text) const override { text += "Set Mod ID Synchronization Command"; }

    int32_t getModID() const { return mModID; }
    void setModID(int32_t modID) { mModID = modID; }

private:
    int32_t mModID = 0;
};
