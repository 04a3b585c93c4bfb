/*
 * Declares the request that carries one typed name to the service. A sender calls setIgnoreName
 * before the command is written. The outcome comes back separately, as a
 * LobbyCommand_AddIgnoreByNameResponse with the account id or an explanation.
 */
#pragma once

#include "common/networking/lobby_command/lobbycommand.h"

#include <cstdint>
#include <string>

// The user asks the service to ignore the account of a typed name.
class LobbyCommand_AddIgnoreByName : public LobbyCommand
{
public:
    static constexpr int32_t kClassID = 285;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 1; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "LobbyCommand_AddIgnoreByName"; }

    NetworkCommand* clone() const override;
    void copyFrom(NetworkCommand& target) const override;
    void describe(std::string& text) const override;
    void getCommandName(std::string& text) const override { text += "Add Ignore By Name Lobby Command"; }

    const std::string& getIgnoreName() const { return mIgnoreName; }
    // Stores the name as given; an empty one is not rejected here.
    void setIgnoreName(const std::string& name) { mIgnoreName = name; }

private:
    std::string mIgnoreName;
};
