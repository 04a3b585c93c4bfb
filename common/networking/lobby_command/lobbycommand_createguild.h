/*
 * Declares a command that holds one string, the title, and keeps the inherited execute.
 */
#pragma once

#include "common/networking/lobby_command/lobbycommand.h"

#include <cstdint>
#include <string>

// A request to found a guild of the title; only the service acts on it.
class LobbyCommand_CreateGuild : public LobbyCommand
{
public:
    static constexpr int32_t kClassID = 353;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 1; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "LobbyCommand_CreateGuild"; }

    NetworkCommand* clone() const override;
    void copyFrom(NetworkCommand& target) const override;
    void describe(std::string& text) const override;
    void getCommandName(std::string& text) const override { text += "Create Guild Lobby Command"; }

    // The pointer belongs to mTitle, so it is valid only until the title is next changed or the
    // command is destroyed. Copy the text to keep it longer.
    const char* getTitle() const { return mTitle.c_str(); }
    // Accepts the text as given, an empty one included.
    void setTitle(const std::string& title) { mTitle = title; }

private:
    std::string mTitle;
};
