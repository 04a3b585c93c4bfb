#pragma once

#include "common/networking/game_command/gamecommand.h"

// The authority's message that a player's draw deck ran out: the receiving
// side empties its copy of that deck.
class GameCommand_OutOfCards : public GameCommand
{
public:
    static constexpr int32_t kClassID = 69;

    GameCommand_OutOfCards() = default;
    explicit GameCommand_OutOfCards(Game* game) : GameCommand(game) {}

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 2; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "GameCommand_OutOfCards"; }

    // The draw deck of the player lets go of every card at or below it; a
    // player id that names no player of the game changes nothing.
    bool execute() override;
    NetworkCommand* clone() const override;
    void copyFrom(NetworkCommand& target) const override;
    void describe(std::string& text) const override;
};
