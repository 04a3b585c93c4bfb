#pragma once

#include "common/networking/game_command/gamecommand.h"

#include <cstdint>

// The authority's end of a custom choice: the button the choosing player
// pressed and the game's target id when the choice ended. A seat still
// showing that choice presses the button for the player.
class GameCommand_FinishCustomChoice : public GameCommand
{
public:
    static constexpr int32_t kClassID = 314;

    GameCommand_FinishCustomChoice() = default;
    explicit GameCommand_FinishCustomChoice(Game* game) : GameCommand(game) {}

    int32_t getClassID() const override { return kClassID; }
    // Version 3 added the state id; an older command reads back with 0.
    int32_t getVersion() const override { return 3; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "GameCommand_FinishCustomChoice"; }

    // Presses the button, as a local input, when the current state is a
    // custom choice and the game's target id is the state id; any other
    // state ignores it. Always true.
    bool execute() override;
    NetworkCommand* clone() const override;
    void copyFrom(NetworkCommand& target) const override;
    void describe(std::string& text) const override;

    void setButtonID(int32_t buttonID) { mButtonID = buttonID; }
    int32_t getButtonID() const { return mButtonID; }
    void setStateID(int32_t stateID) { mStateID = stateID; }
    int32_t getStateID() const { return mStateID; }

private:
    int32_t mButtonID = 0;
    int32_t mStateID = 0;
};
