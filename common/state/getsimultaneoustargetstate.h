#pragma once

#include "common/all/valuedata.h"
#include "common/state/cancellablestatemachinestate.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class GameCommand;

// Several players choose one target each at the same time. The state takes
// a candidate list per player from the map on top of the return-value stack
// (key kValidTargetsReturn: player id to a list of element ids), offers each
// client its own player's candidates, and records each choice, or a decline
// with button 1, as it comes in, telling the other seats. Once every player
// with candidates has answered it leaves one map for the state below, whose
// kGetTargetsReturn maps each such player to the chosen element id (0 for a
// decline), and pops itself. A player without candidates is not asked; a
// player with an empty list can only decline.
class GetSimultaneousTargetState : public CancellableStateMachineState
{
public:
    static constexpr int32_t kClassID = 378;

    GetSimultaneousTargetState();
    explicit GetSimultaneousTargetState(StateMachine* machine);

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 2; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "GetSimultaneousTargetState"; }

    bool enterState() override;
    bool updateState() override;
    bool restoreState() override;
    bool leaveState() override;
    // Only a player who has candidates and has not answered yet may choose,
    // and only one of the candidates; anything else is refused. A client
    // records another seat's choice, which the authority took, as it comes.
    bool cardSelected(int32_t playerID, int32_t elementID) override;
    bool playAreaSelected(int32_t playerID, int32_t elementID) override;
    // Button 1 declines, for the same players, unless the choice is forced;
    // any other button changes nothing and offers the choice again.
    bool buttonPressed(int32_t playerID, int32_t buttonID) override;
    bool buttonPressedWithString(int32_t playerID, int32_t buttonID, const std::string& text) override;
    bool hasHints() override { return true; }
    // Offers the local player's candidates again, or clears the offer once
    // that player has answered; the list plays no part.
    void updateHints(std::vector<Player*>& players) override;

    const std::map<int32_t, IntegerList>& getValidTargetLists() const { return mValidTargetLists; }
    const std::map<int32_t, int32_t>& getChosenTargets() const { return mChosenTargets; }

private:
    // The input an answer came with, for the refusal's log line.
    enum class AnswerKind { Selection, Button, ButtonWithString };

    bool allTargetsChosen() const;
    bool showsChoiceHere() const;
    // The local player's candidates, until that player has answered.
    void showOwnCandidates();
    void clearCandidateHints();
    // Whether the player is still to answer; refuses with the log line and
    // the candidates or the cleared offer shown again otherwise.
    bool acceptsAnswerFrom(int32_t playerID, AnswerKind kind);
    bool answerButton(int32_t playerID, bool declines, AnswerKind kind);
    // Sends the player's answer through the game, which owns the command:
    // the authority relays it to every other seat; a client queues every
    // answer, and only its own player's queue ever leaves it.
    void tellOtherSeats(int32_t playerID, GameCommand* command);

    std::map<int32_t, IntegerList> mValidTargetLists;
    std::map<int32_t, int32_t> mChosenTargets;
};
