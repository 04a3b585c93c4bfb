#pragma once

#include "common/networking/game_command/gamecommand.h"

// A player's concession. The conceding game builds it; the game receiving it
// concedes for that player and passes it on itself.
class GameCommand_ConcedeGame : public GameCommand
{
public:
    static constexpr int32_t kClassID = 160;

    GameCommand_ConcedeGame() = default;
    explicit GameCommand_ConcedeGame(Game* game) : GameCommand(game) {}

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 2; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "GameCommand_ConcedeGame"; }

    // The player concedes the game.
    bool execute() override;
    NetworkCommand* clone() const override;
    void copyFrom(NetworkCommand& target) const override;
    void describe(std::string& text) const override;
};
