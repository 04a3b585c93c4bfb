#pragma once

#include "common/networking/game_command/gamecommand.h"

// A player's offer to draw the match, sent by the offering client to the
// authority, which relays it to everybody else.
class GameCommand_OfferDraw : public GameCommand
{
public:
    static constexpr int32_t kClassID = 162;

    GameCommand_OfferDraw() = default;
    explicit GameCommand_OfferDraw(Game* game) : GameCommand(game) {}

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 2; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "GameCommand_OfferDraw"; }

    // The game records the offer and asks its player; the authority then
    // relays a new offer to every other player and observer.
    bool execute() override;
    NetworkCommand* clone() const override;
    void copyFrom(NetworkCommand& target) const override;
    void describe(std::string& text) const override;
};
