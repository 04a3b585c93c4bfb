#pragma once

#include "common/networking/game_command/gamecommand.h"

// A client's report to the authority that its game has created the
// start-of-game turn; the one command an observer's client still sends.
class GameCommand_ReadyForStartOfGame : public GameCommand
{
public:
    static constexpr int32_t kClassID = 117;

    GameCommand_ReadyForStartOfGame() = default;
    // Bound to the game, for the game's own player.
    explicit GameCommand_ReadyForStartOfGame(Game* game);

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 2; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "GameCommand_ReadyForStartOfGame"; }

    // Changes nothing, also without a game.
    bool execute() override { return true; }
    NetworkCommand* clone() const override;
    void copyFrom(NetworkCommand& target) const override;
    void describe(std::string& text) const override;
};
