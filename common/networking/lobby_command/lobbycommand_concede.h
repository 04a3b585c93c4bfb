/*
 * Declares a command that adds one ID to its base class and leaves execute as inherited.
 */
#pragma once

#include "common/networking/lobby_command/lobbycommand.h"

#include <cstdint>
#include <string>

// The user drops out of the current tournament (ID 0).
class LobbyCommand_Concede : public LobbyCommand
{
public:
    static constexpr int32_t kClassID = 298;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 1; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "LobbyCommand_Concede"; }

    NetworkCommand* clone() const override;
    void copyFrom(NetworkCommand& target) const override;
    void describe(std::string& text) const override;
    // Appends to the text and does not replace it, so whatever the caller already put there stays
    // in front.
    void getCommandName(std::string& text) const override { text += "Concede Lobby Command"; }

    int32_t getID() const { return mID; }
    void setID(int32_t id) { mID = id; }

private:
    // Stays 0 until setID or a stream read changes it, so a new command refers to ID 0 by default.
    int32_t mID = 0;
};
