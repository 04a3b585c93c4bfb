#pragma once

#include "common/networking/game_command/gamecommand.h"

#include <cstdint>

// The authority's end of a multi-action: the seats still offering the acting
// player a target of that multi-action close the choice as if the player had
// pressed its first button. The choice is named by the game's target id when
// the authority's multi-action ended.
class GameCommand_FinishMultiaction : public GameCommand
{
public:
    static constexpr int32_t kClassID = 165;

    GameCommand_FinishMultiaction() = default;
    explicit GameCommand_FinishMultiaction(Game* game) : GameCommand(game) {}

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 2; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "GameCommand_FinishMultiaction"; }

    // When the current state is a target choice with the carried id, presses
    // button 1 for the player as a local input; anything else is dropped.
    // Always true.
    bool execute() override;
    NetworkCommand* clone() const override;
    void copyFrom(NetworkCommand& target) const override;
    void describe(std::string& text) const override;

    int32_t getGetTargetStateID() const { return mGetTargetStateID; }
    void setGetTargetStateID(int32_t stateID) { mGetTargetStateID = stateID; }

private:
    int32_t mGetTargetStateID = 0;
};
