#pragma once

#include "common/networking/lobby_command/lobbycommand_leave.h"

#include <cstdint>
#include <string>

// The request by which a player leaves a league: the fields of a
// LobbyCommand_Leave after a header of its own. The service acts on it; on
// the client executing it changes nothing.
class LobbyCommand_LeaveLeague : public LobbyCommand_Leave
{
public:
    static constexpr int32_t kClassID = 341;

    int32_t getClassID() const override { return kClassID; }
    // The version of the base, so that its part keeps its full layout.
    int32_t getVersion() const override { return 2; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "LobbyCommand_LeaveLeague"; }

    bool execute() override { return true; }
    NetworkCommand* clone() const override { return cloneAs<LobbyCommand_LeaveLeague>(); }
    void getCommandName(std::string& text) const override { text += "Leave League Lobby Command"; }
    // The league's title line, then the whole description of the leave.
    void describe(std::string& text) const override
    {
        text += "Leave League Lobby Command\n";
        LobbyCommand_Leave::describe(text);
    }
};
