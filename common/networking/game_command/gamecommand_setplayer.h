#pragma once

#include "common/networking/game_command/gamecommand.h"

// The authority tells a client which seat is its own.
class GameCommand_SetPlayer : public GameCommand
{
public:
    static constexpr int32_t kClassID = 65;

    GameCommand_SetPlayer() = default;
    explicit GameCommand_SetPlayer(Game* game) : GameCommand(game) {}

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 2; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "GameCommand_SetPlayer"; }

    // The seat becomes the game's own player; a client given a seat past the players also becomes that observer.
    bool execute() override;
    NetworkCommand* clone() const override;
    void copyFrom(NetworkCommand& target) const override;
    void describe(std::string& text) const override;
};
