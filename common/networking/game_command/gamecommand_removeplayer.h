#pragma once

#include "common/networking/game_command/gamecommand.h"

// The authority's order to remove a player from the match, for example when
// the player's time is up (loss type 2). The player id field holds the
// removed player's account id.
class GameCommand_RemovePlayer : public GameCommand
{
public:
    static constexpr int32_t kClassID = 267;

    GameCommand_RemovePlayer() = default;
    explicit GameCommand_RemovePlayer(Game* game) : GameCommand(game) {}

    int32_t getClassID() const override { return kClassID; }
    // Version 4 carries the loss type; version 3 held a text in its place,
    // which is dropped; older versions hold nothing of their own.
    int32_t getVersion() const override { return 4; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "GameCommand_RemovePlayer"; }

    // Removes the player of the account from the game.
    bool execute() override;
    NetworkCommand* clone() const override;
    void copyFrom(NetworkCommand& target) const override;
    void describe(std::string& text) const override;

    int32_t getLossType() const { return mLossType; }
    void setLossType(int32_t lossType) { mLossType = lossType; }

private:
    bool readLossType(BinaryStream& stream, int32_t version);

    int32_t mLossType = 0;
};
