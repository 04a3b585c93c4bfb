#pragma once

#include "common/networking/game_command/gamecommand.h"

#include <cstdint>

// Another seat ended the drag of a card. No code of this client builds it;
// it exists to be received.
class GameCommand_DragStopped : public GameCommand
{
public:
    static constexpr int32_t kClassID = 71;

    GameCommand_DragStopped() = default;
    explicit GameCommand_DragStopped(Game* game) : GameCommand(game) {}

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 2; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "GameCommand_DragStopped"; }

    // The game's end of the drag.
    bool execute() override;
    NetworkCommand* clone() const override;
    void copyFrom(NetworkCommand& target) const override;
    void describe(std::string& text) const override;

    void setCardID(int32_t cardID) { mCardID = cardID; }
    int32_t getCardID() const { return mCardID; }

private:
    int32_t mCardID = 0;
};
