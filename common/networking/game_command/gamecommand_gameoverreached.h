#pragma once

#include "common/networking/game_command/gamecommand.h"

// A client's report to the authority that its board has shown the end of the
// game.
class GameCommand_GameOverReached : public GameCommand
{
public:
    static constexpr int32_t kClassID = 383;

    GameCommand_GameOverReached() = default;
    explicit GameCommand_GameOverReached(Game* game) : GameCommand(game) {}

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 2; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "GameCommand_GameOverReached"; }

    // Changes nothing, also without a game.
    bool execute() override { return true; }
    NetworkCommand* clone() const override;
    void copyFrom(NetworkCommand& target) const override;
    void describe(std::string& text) const override;
};
