#pragma once

#include "common/networking/game_command/gamecommand.h"

// The authority tells a seat that a player passed ahead of time.
class GameCommand_PrePass : public GameCommand
{
public:
    static constexpr int32_t kClassID = 325;

    GameCommand_PrePass() = default;
    explicit GameCommand_PrePass(Game* game) : GameCommand(game) {}

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 2; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "GameCommand_PrePass"; }

    // Marks the player's early pass. The carried times and the description are not applied.
    bool execute() override;
    NetworkCommand* clone() const override;
    void copyFrom(NetworkCommand& target) const override;
    void describe(std::string& text) const override;
};
