#pragma once

#include "common/networking/game_command/gamecommand.h"

// A player's answer to a draw offer. The answering game builds it; the game
// receiving it takes the answer as that player's and passes it on itself.
class GameCommand_AcceptDraw : public GameCommand
{
public:
    static constexpr int32_t kClassID = 161;

    GameCommand_AcceptDraw() = default;
    explicit GameCommand_AcceptDraw(Game* game) : GameCommand(game) {}

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 2; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "GameCommand_AcceptDraw"; }

    // The player's answer to the game's draw offer.
    bool execute() override;
    NetworkCommand* clone() const override;
    void copyFrom(NetworkCommand& target) const override;
    void describe(std::string& text) const override;

    bool getAccept() const { return mAccept; }
    void setAccept(bool accept) { mAccept = accept; }

private:
    bool mAccept = false;
};
