#pragma once

#include "common/networking/game_command/gamecommand.h"

#include <cstdint>

// The authority ended a target choice for lack of targets; the seats end the
// same choice, named by the game's target id, on their side.
class GameCommand_ForceEndGetTarget : public GameCommand
{
public:
    static constexpr int32_t kClassID = 322;

    GameCommand_ForceEndGetTarget() = default;
    explicit GameCommand_ForceEndGetTarget(Game* game) : GameCommand(game) {}

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 2; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "GameCommand_ForceEndGetTarget"; }

    // Ends the current target choice when the game's target id is the one
    // carried; any other state or id is left alone. Always true.
    bool execute() override;
    NetworkCommand* clone() const override;
    void copyFrom(NetworkCommand& target) const override;
    void describe(std::string& text) const override;

    int32_t getStateID() const { return mStateID; }
    void setStateID(int32_t stateID) { mStateID = stateID; }

private:
    int32_t mStateID = 0;
};
