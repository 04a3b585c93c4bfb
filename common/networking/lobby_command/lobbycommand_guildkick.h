/*
 * Declares a command that identifies a member by guild ID and name, not by account ID, and leaves
 * execute as inherited.
 */
#pragma once

#include "common/networking/lobby_command/lobbycommand.h"

#include <cstdint>
#include <string>

// A guild officer expels the member of the name; only the service acts on it.
class LobbyCommand_GuildKick : public LobbyCommand
{
public:
    static constexpr int32_t kClassID = 357;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 1; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "LobbyCommand_GuildKick"; }

    NetworkCommand* clone() const override;
    void copyFrom(NetworkCommand& target) const override;
    void describe(std::string& text) const override;
    void getCommandName(std::string& text) const override { text += "Guild Kick Lobby Command"; }

    int32_t getGuildID() const { return mGuildID; }
    void setGuildID(int32_t guildID) { mGuildID = guildID; }
    // Returns a copy, so the caller's string stays valid after the command changes or is
    // destroyed.
    std::string getName() const { return mName; }
    void setName(const std::string& name) { mName = name; }

private:
    // The initial 0 is sent as it is if setGuildID was not called; there is no check before
    // writing.
    int32_t mGuildID = 0;
    std::string mName;
};
