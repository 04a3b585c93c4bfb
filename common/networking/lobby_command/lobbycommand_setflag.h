/*
 * Declares a command that holds one integer, 0 by default, and does not override execute, so it
 * adds no action of its own when run.
 */
#pragma once

#include "common/networking/lobby_command/lobbycommand.h"

#include <cstdint>
#include <string>

// A flag of the service for the account; the client keeps nothing of it.
class LobbyCommand_SetFlag : public LobbyCommand
{
public:
    static constexpr int32_t kClassID = 364;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 1; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "LobbyCommand_SetFlag"; }

    // Implemented in the source file with new and copyFrom; whoever calls it has to take over the
    // returned object.
    NetworkCommand* clone() const override;
    void copyFrom(NetworkCommand& target) const override;
    void describe(std::string& text) const override;
    void getCommandName(std::string& text) const override { text += "Set Flag Lobby Command"; }

    int32_t getFlag() const { return mFlag; }
    // The whole integer is kept as given; nothing here limits it to 0 and 1.
    void setFlag(int32_t flag) { mFlag = flag; }

private:
    int32_t mFlag = 0;
};
