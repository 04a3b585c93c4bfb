#pragma once

#include "common/networking/game_command/gamecommand.h"

#include <cstdint>

// A seat pressed a dialog button. The command carries the turn and the class
// of the state it was pressed in, so that a press that arrives after the
// receiving game has moved on is dropped instead of reaching another
// dialog.
class GameCommand_ButtonPressed : public GameCommand
{
public:
    static constexpr int32_t kClassID = 62;

    GameCommand_ButtonPressed() = default;
    // Bound to the game, with its turn number and the class id of its
    // current state (0 when there is none).
    explicit GameCommand_ButtonPressed(Game* game);

    int32_t getClassID() const override { return kClassID; }
    // Version 3 added the turn number and the state.
    int32_t getVersion() const override { return 3; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "GameCommand_ButtonPressed"; }

    // A press from another turn or another state is noted in the command
    // log and dropped, which counts as executed; any other is pressed as a
    // remote input.
    bool execute() override;
    NetworkCommand* clone() const override;
    void copyFrom(NetworkCommand& target) const override;
    void describe(std::string& text) const override;

    void setButtonID(int32_t buttonID) { mButtonID = buttonID; }
    int32_t getButtonID() const { return mButtonID; }
    int32_t getTurnNumber() const { return mTurnNumber; }
    int32_t getStateClassID() const { return mState; }

private:
    // Whether the press was made in the game's present turn and state,
    // noting each difference.
    bool isCurrent() const;

    int32_t mButtonID = 0;
    int32_t mTurnNumber = 0;
    int32_t mState = 0;
};
