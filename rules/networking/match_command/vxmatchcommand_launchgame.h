#pragma once

#include "common/networking/match_command/matchcommand_launchgame.h"

#include <cstdint>
#include <string>

// The launch of a match of this game: the client's game is one of this game.
class VXMatchCommand_LaunchGame : public MatchCommand_LaunchGame
{
public:
    static constexpr int32_t kClassID = 20049;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 1; }
    // Its own header in front of the generic launch.
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "VXMatchCommand_LaunchGame"; }

    // Posts the launch; a client without a game gets a game of this game.
    bool execute() override;
    NetworkCommand* clone() const override;
    void copyFrom(NetworkCommand& target) const override;
    void describe(std::string& text) const override;
    void getCommandName(std::string& text) const override { text += "VXLaunch Game Match Command"; }
};
