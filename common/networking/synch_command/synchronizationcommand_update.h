#pragma once

#include "common/networking/synch_command/synchronizationcommand.h"

// The client's request for the next step of a synchronisation. It carries
// nothing and does nothing when executed.
class SynchronizationCommand_Update : public SynchronizationCommand
{
public:
    static constexpr int32_t kClassID = 87;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 1; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "SynchronizationCommand_Update"; }

    NetworkCommand* clone() const override { return cloneAs<SynchronizationCommand_Update>(); }
    void describe(std::string& text) const override { text += "Update Synchronization Command"; }
    void getCommandName(std::string& text) const override { text += "Update Synchronization Command"; }
};
