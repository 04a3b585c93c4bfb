#pragma once

#include "common/networking/game_command/gamecommand.h"

// Tells a seat that the authority reshuffled a pile; the seat learns the new order from the cards introduced afterwards.
class GameCommand_Reshuffle : public GameCommand
{
public:
    static constexpr int32_t kClassID = 308;

    GameCommand_Reshuffle() = default;
    explicit GameCommand_Reshuffle(Game* game) : GameCommand(game) {}

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 2; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "GameCommand_Reshuffle"; }

    // Applies only what every game command carries.
    bool execute() override;
    NetworkCommand* clone() const override;
    void copyFrom(NetworkCommand& target) const override;
    void describe(std::string& text) const override;
};
