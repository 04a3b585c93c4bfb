/*
 * Declares a command whose only state of its own is a status number; the account it applies to
 * comes from the base class through getAccountID.
 */
#pragma once

#include "common/networking/lobby_command/lobbycommand.h"

#include <cstdint>
#include <string>

// An account's online status changed, or the user's request to change it.
class LobbyCommand_ChangeStatus : public LobbyCommand
{
public:
    static constexpr int32_t kClassID = 137;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 1; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "LobbyCommand_ChangeStatus"; }

    bool execute() override;
    NetworkCommand* clone() const override;
    void copyFrom(NetworkCommand& target) const override;
    void describe(std::string& text) const override;
    void getCommandName(std::string& text) const override { text += "Change Status Lobby Command"; }

    int32_t getStatus() const { return mStatus; }
    // Stores the number without a range check, and nothing changes for the account until execute
    // runs.
    void setStatus(int32_t status) { mStatus = status; }

private:
    // A new field here must also go into the stream methods and copyFrom, or clones would lose it.
    int32_t mStatus = 0;
};
