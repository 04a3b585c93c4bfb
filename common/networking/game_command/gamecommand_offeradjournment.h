#pragma once

#include "common/networking/game_command/gamecommand.h"

// A player's offer to adjourn the match, sent by the offering client to the
// authority, which relays it to everybody else. A message id other than 0
// asks instead whether to adjourn now that the player has left.
class GameCommand_OfferAdjournment : public GameCommand
{
public:
    static constexpr int32_t kClassID = 264;

    GameCommand_OfferAdjournment() = default;
    explicit GameCommand_OfferAdjournment(Game* game) : GameCommand(game) {}

    int32_t getClassID() const override { return kClassID; }
    // Version 3 carries the message id; older versions held a text in its
    // place, which is dropped.
    int32_t getVersion() const override { return 3; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "GameCommand_OfferAdjournment"; }

    // The game records the offer and asks its player; the authority then
    // relays a plain offer (message 0) to every other player and observer.
    bool execute() override;
    NetworkCommand* clone() const override;
    void copyFrom(NetworkCommand& target) const override;
    void describe(std::string& text) const override;

    int32_t getMessage() const { return mMessage; }
    void setMessage(int32_t message) { mMessage = message; }

private:
    bool readMessage(BinaryStream& stream, int32_t version);

    int32_t mMessage = 0;
};
