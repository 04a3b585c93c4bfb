#pragma once

#include "common/networking/lobby_command/lobbycommand_join.h"

#include <cstdint>
#include <string>

// The request by which a player joins a league: the fields of a
// LobbyCommand_Join after a header of its own. The service acts on it; on
// the client executing it changes nothing.
class LobbyCommand_JoinLeague : public LobbyCommand_Join
{
public:
    static constexpr int32_t kClassID = 340;

    int32_t getClassID() const override { return kClassID; }
    // The version of the base, so that its part keeps its full layout.
    int32_t getVersion() const override { return 3; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "LobbyCommand_JoinLeague"; }

    bool execute() override { return true; }
    NetworkCommand* clone() const override { return cloneAs<LobbyCommand_JoinLeague>(); }
    void getCommandName(std::string& text) const override { text += "Join League Lobby Command"; }
    // The league's title line, then the whole description of the join.
    void describe(std::string& text) const override
    {
        text += "Join League Lobby Command\n";
        LobbyCommand_Join::describe(text);
    }
};
