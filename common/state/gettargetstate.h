#pragma once

#include "common/all/valuedata.h"
#include "common/game/cardlist.h"
#include "common/state/cancellablestatemachinestate.h"

#include <cstdint>
#include <string>
#include <vector>

class Card;

// One player chooses a target: a card, or in one form any play element, out
// of a list of candidates. The candidates are handed in, taken from the map
// on top of the machine's return-value stack (a tree that narrows the cards
// of the game, with the prompt), or computed from the action that the state
// below resolves, keeping only the cards whose costs can be paid with them as
// target. The active player's client is offered the candidates (display
// action 111 and a dialog with a Cancel button); the choice, a cancel, a
// press of button 2 (handed to the state below) or an end forced by the
// authority leaves one map for the state below: the choosing player and the
// chosen element id (0 for none). With nothing to choose the state ends at
// once and marks the state below with "no valid targets".
class GetTargetState : public CancellableStateMachineState
{
public:
    static constexpr int32_t kClassID = 250;
    // The receiving game screen offers these element ids as targets, with
    // the prompt that tells the player what to choose.
    static constexpr int32_t kGetTargetDisplayAction = 111;

    // The state the component factory creates before a read.
    GetTargetState();
    // Candidates computed from the action the state below resolves.
    explicit GetTargetState(StateMachine* machine);
    // The given cards are the candidates; a non-empty text is the prompt.
    GetTargetState(StateMachine* machine, const CardList& candidates, const std::string& dialogText = "");
    // Any play elements with the ids are the candidates, cards or not.
    GetTargetState(StateMachine* machine, const IntegerList& elementIDs, const std::string& dialogText);
    // With the flag set, the candidates and the prompt come from the map on
    // top of the return-value stack when the state is entered.
    GetTargetState(StateMachine* machine, bool targetsFromReturnValueMap);

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 2; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "GetTargetState"; }

    void setCancelable(bool cancelable) { mCancelable = cancelable; }
    using StateMachineState::setButton1Text;
    using StateMachineState::setButton2Text;
    // The game's target id when the state was made; the commands that end a
    // choice from outside name it.
    int32_t getGetTargetID() const { return mGetTargetID; }
    // The authority ended the choice: nothing chosen, no valid targets.
    bool forceEndGetTargetState();

    bool enterState() override;
    bool leaveState() override;
    // Only the active player may choose, and only a candidate; anything else
    // offers the choice again and is refused, except that a command's choice
    // answers true for an element it did not offer.
    bool cardSelected(int32_t playerID, int32_t elementID) override;
    bool playAreaSelected(int32_t playerID, int32_t elementID) override;
    // Button 1 cancels (when the choice may be cancelled and is not forced),
    // button 2 goes to the state below and ends the choice.
    bool buttonPressed(int32_t playerID, int32_t buttonID) override;
    bool buttonPressedWithString(int32_t playerID, int32_t buttonID, const std::string& text) override;
    bool hasHints() override { return true; }
    // Offers the last candidates again; the list plays no part.
    void updateHints(std::vector<Player*>& players) override;

    const CardList& getValidTargetsList() const { return mValidTargetsList; }
    const IntegerList& getHintingIDs() const { return mHintingIDs; }

private:
    void setupTargetsFromReturnValueMap();
    // The candidates from the action the state below resolves, or from the
    // played card alone when there is no action; false when the rules fail.
    bool computeCandidates(Card* card, Player* player, int32_t actionID, CardList& candidates);
    bool ownsActiveClient() const;
    void showTargetChoice(const CardList& candidates);
    void queueCandidates(const IntegerList& elementIDs);
    IntegerList candidateIDs() const;
    // Pushes the map for the state below: the player and the target.
    void pushResult(int32_t playerID, int32_t targetID, bool cancelled = false);
    // The state below has no valid targets; the choice ends with none.
    bool endWithoutTarget(int32_t playerID);
    // In server mode, a dependent choice ended here is ended on every other
    // seat but the player's.
    void sendForcedEndIfDependent(int32_t playerID);
    bool acceptsInputFrom(int32_t playerID, const char* input);
    void sendButtonIfDependent(int32_t playerID, int32_t buttonID);

    bool mValidTargets = false;
    CardList mValidTargetsList;
    bool mValidTargetsAsPlayElements = false;
    IntegerList mValidPlayElements;
    bool mCancelable = true;
    bool mGetTargetsFromRVM = false;
    int32_t mGetTargetID = 0;
    IntegerList mHintingIDs;
};
