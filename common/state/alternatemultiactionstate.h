#pragma once

#include "common/state/multiactionstate.h"

#include <cstdint>
#include <string>

// A multi-action in which the players take turns: after each action the
// owner of the card just targeted acts next, and the dialog texts of the
// acting and the waiting player change places. The targets are a list of
// two values, the first naming the acting player's candidates and the second
// the other player's; they change places with the texts. A value is a tree
// over the cards or an element id (with the "draw" button). There is no
// count: the actions go on until a choice ends with nothing chosen and no
// button, a rule ends the multi-action, a cancellation comes down from a
// command, or nothing is left to choose. The state hands nothing back.
//
// The arguments come in the map on top of the machine's return-value stack:
// the player, the played card and action, the kind of command, the custom
// commands (for the custom kinds), the two targets and the two texts.
class AlternateMultiActionState : public MultiActionState
{
public:
    static constexpr int32_t kClassID = 275;
    // The step the state ends in when nothing is left to choose.
    static constexpr int32_t kNoTargetsAlternateMultiActionState = 3;

    // The state the component factory creates before a read.
    AlternateMultiActionState();
    explicit AlternateMultiActionState(StateMachine* machine);

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 5; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "AlternateMultiActionState"; }

    bool enterState() override;
    bool restoreState() override;
    bool leaveState() override;
    // The offered "draw" button, from the acting player alone; it is read
    // when the choice ends without a target.
    bool buttonPressed(int32_t playerID, int32_t buttonID) override;
    bool buttonPressedWithString(int32_t playerID, int32_t buttonID, const std::string& text) override;
    bool nextState() override;

    // The text of the acting player, and that of the other one.
    const std::string& getDialogText() const { return mPhaseDialogText; }
    const std::string& getOtherPlayerText() const { return mOtherPlayerText; }

protected:
    bool offersDrawButton() const override;

private:
    void readTurnArguments(const ReturnValueMap* returnValueMap);
    // The targets value of the acting player.
    const ValueData& actingTargets() const;
    // Offers the choice of the first (or the second) target; ends the state
    // when no candidate is left.
    bool targetStep(bool secondTarget);
    bool actionStep();
    // A choice ended: takes its target and goes on with the next step.
    bool restoreAfterChoice(bool secondTarget);
    bool restoreAfterAction();
    void takeDynamicCard();
    bool recordButton(int32_t playerID, int32_t buttonID);
    // The owner of the targeted card acts next.
    void passTurn();

    std::string mOtherPlayerText;
};
