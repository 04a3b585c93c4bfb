/*
 * Declares a lobby command whose single field of its own is a guild ID, which travels after the
 * layers of LobbyCommand.
 */
#pragma once

#include "common/networking/lobby_command/lobbycommand.h"

#include <cstdint>
#include <string>

// The user leaves the guild; only the service acts on it.
class LobbyCommand_LeaveGuild : public LobbyCommand
{
public:
    static constexpr int32_t kClassID = 354;

    int32_t getClassID() const override { return kClassID; }
    // A change to the stream layout needs a higher number here and a branch on the version in
    // reconstructComponentFromData.
    int32_t getVersion() const override { return 1; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "LobbyCommand_LeaveGuild"; }

    NetworkCommand* clone() const override;
    void copyFrom(NetworkCommand& target) const override;
    void describe(std::string& text) const override;
    void getCommandName(std::string& text) const override { text += "Leave Guild Lobby Command"; }

    int32_t getGuildID() const { return mGuildID; }
    void setGuildID(int32_t guildID) { mGuildID = guildID; }

private:
    // Stays 0 until setGuildID or a stream sets it.
    int32_t mGuildID = 0;
};
