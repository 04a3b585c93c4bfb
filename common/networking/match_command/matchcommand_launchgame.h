#pragma once

#include "common/networking/match_command/matchcommand.h"

#include <cstdint>
#include <string>

class Game;

// The match is launched: the client makes sure a client-side game exists for
// the game commands that follow.
class MatchCommand_LaunchGame : public MatchCommand
{
public:
    static constexpr int32_t kClassID = 116;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 1; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "MatchCommand_LaunchGame"; }

    bool execute() override;
    NetworkCommand* clone() const override;
    void describe(std::string& text) const override;
    void getCommandName(std::string& text) const override { text += "Launch Game Match Command"; }

protected:
    // Posts the launch with the match id and, when the client has no game,
    // makes one with the function, which must become the current game.
    bool launch(Game* (*createGame)()) const;
};
