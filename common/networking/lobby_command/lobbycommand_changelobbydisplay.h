/*
 * Declares a command whose only field of its own is the id of the group to show.
 */
#pragma once

#include "common/networking/lobby_command/lobbycommand.h"

#include <cstdint>
#include <string>

// The service tells the client which group to show.
class LobbyCommand_ChangeLobbyDisplay : public LobbyCommand
{
public:
    static constexpr int32_t kClassID = 291;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 1; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "LobbyCommand_ChangeLobbyDisplay"; }

    bool execute() override;
    NetworkCommand* clone() const override;
    void copyFrom(NetworkCommand& target) const override;
    void describe(std::string& text) const override;
    void getCommandName(std::string& text) const override { text += "Change Lobby Display Lobby Command"; }

    int32_t getGroupID() const { return mGroupID; }
    void setGroupID(int32_t groupID) { mGroupID = groupID; }

private:
    // Stays 0 until it is set or read; execute looks up whatever value it finds here, without a
    // special case for 0.
    int32_t mGroupID = 0;
};
