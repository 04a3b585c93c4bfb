#pragma once

#include "common/state/cancellablestatemachinestate.h"

#include <cstdint>
#include <string>

// Asks one player whether to reshuffle the discard pile into the draw deck,
// and ends as soon as that player answers (yes is button 1, no button 2; a
// texted answer counts by its text). The answer goes to the other seats as
// the pressed button; the state moves no card itself, the rule that asked
// does, and nothing is handed to the state below.
class ReshuffleState : public CancellableStateMachineState
{
public:
    static constexpr int32_t kClassID = 310;
    static constexpr int32_t kYesButton = 1;
    static constexpr int32_t kNoButton = 2;

    ReshuffleState();
    explicit ReshuffleState(StateMachine* machine);

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 1; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "ReshuffleState"; }

    // Takes the asked player from the pushed map and asks.
    bool enterState() override;
    bool restoreState() override;
    bool leaveState() override;
    // Only the asked player's yes or no, by button or by its translated
    // text; anything else is refused and the question stays.
    bool buttonPressed(int32_t playerID, int32_t buttonID) override;
    bool buttonPressedWithString(int32_t playerID, int32_t buttonID, const std::string& text) override;

    int32_t getAskedPlayerID() const { return mPlayerID; }

private:
    bool answer(int32_t buttonID);
    // The discard pile goes into the draw deck, which the authority shuffles.

    std::string mOtherPlayerText;
};
