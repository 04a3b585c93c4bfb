#pragma once

#include "common/client/displayaction.h"
#include "common/state/statemachine.h"
#include "common/state/statemachinestate.h"
#include "rules/controller/vxaicontroller.h"
#include "rules/game/vxgame.h"
#include "rules/game/vxgameturn.h"
#include "rules/state/listchoices.h"
#include "rules/state/vxlistselectstate.h"
#include "rules/state/vxplanningphasestate.h"
#include "rules/state/vxsimultaneousqueuedplaystate.h"
#include "rules/state/vxvotingphasestate.h"

#include <cstdint>
#include <utility>
#include <vector>

constexpr int32_t kTechChoiceDialog = 20025;
constexpr int32_t kArtifactChoiceDialog = 20026;
constexpr int32_t kPowerPlayChoiceDialog = 20030;

inline StateMachineState* topStateOf(Game& game)
{
    StateMachine* machine = game.getCurrentTurn() ? game.getCurrentTurn()->findCurrentStateMachine() : nullptr;
    return machine ? machine->getCurrentState() : nullptr;
}

// The orders state on top of the match's state stack, or null.
inline VXSimultaneousQueuedPlayState* ordersStateOf(Game& game)
{
    return dynamic_cast<VXSimultaneousQueuedPlayState*>(topStateOf(game));
}

// What the seat's board does when it shows the planning phase: while the
// match's planning waits for the seat, the seat's synch point is reported to
// the game, which sends it on. False when the planning does not wait for it.
inline bool reachPlanningSynchPoint(VXGame& game, int32_t playerID)
{
    const auto* planning = dynamic_cast<const VXPlanningPhaseState*>(topStateOf(game));
    if (!planning || planning->getStep() != VXPlanningPhaseState::kWaitForClientSyncPlanningState)
        return false;
    const auto synched = planning->getClientSynched().find(playerID);
    if (synched == planning->getClientSynched().end() || synched->second)
        return false;
    return game.synchPointReached(playerID);
}

// The power plays the list choice on top of the match offers the player (the
// choices its dialog shows; the dialog's action names those it leaves out).
inline IntegerList powerPlayChoicesOf(Game& game, int32_t playerID)
{
    const auto* choice = dynamic_cast<const VXListSelectState*>(topStateOf(game));
    return choice ? choice->powerPlayChoicesFor(playerID) : IntegerList();
}

// A computer opponent bound to the game of a seat, playing as the seat's
// user does: it answers where the match waits for the seat, its list
// choices as their dialogs show them, then its planning turn or its voters
// in the council vote, and the choices of its cards; as its board does, it
// reports that it has reached the planning phase. On a client its answers
// travel to the authority as the seat's messages.
class ComputerSeat
{
public:
    ComputerSeat(VXGame& match, int32_t playerID) : mMatch(match), mPlayerID(playerID)
    {
        mSeat.setGame(&match);
        mSeat.setPlayerID(playerID);
        mSeat.setAIMode(1);
    }
    virtual ~ComputerSeat() = default;
    ComputerSeat(const ComputerSeat&) = delete;
    ComputerSeat& operator=(const ComputerSeat&) = delete;

    // False when the match does not wait for the human. An answer may run
    // the match on to new dialogs (a power play to the next turn's
    // breakthrough), so a call that answers dialogs does nothing more: the
    // orders are planned only when every dialog is answered.
    bool playTurn()
    {
        if (answerDialogs())
            return true;
        if (reachPlanningSynchPoint(mMatch, mPlayerID))
            return true;
        if (mSeat.answerChoice()) {
            ++mChoicesAnswered;
            choiceAnswered();
            return true;
        }
        if (const auto* vote = dynamic_cast<const VXVotingPhaseState*>(topStateOf(mMatch))) {
            if (vote->getStep() != VXVotingPhaseState::kPlaceVotesVotingState
                || vote->isPlayerDone(mPlayerID))
                return false;
            ++mVotesPlaced;
            mSeat.doVoterDrag();
            return true;
        }
        const VXSimultaneousQueuedPlayState* orders = ordersStateOf(mMatch);
        if (!orders || orders->getStep() != VXSimultaneousQueuedPlayState::kWaitForCommandsPlayState
            || orders->isPlayerDone(mPlayerID))
            return false;
        ++mTurnsPlanned;
        mSeat.doPlanningPhase();
        return true;
    }

    // Mode 0 plans nothing of its own: the seat only ends the planning, so
    // the orders are the test's.
    void setAIMode(int32_t mode) { mSeat.setAIMode(mode); }
    int32_t getTurnsPlanned() const { return mTurnsPlanned; }
    int32_t getVotesPlaced() const { return mVotesPlaced; }
    int32_t getPowerPlaysChosen() const { return mPowerPlaysChosen; }
    // The choices of the seat's cards it answered: picks and shots' targets.
    int32_t getChoicesAnswered() const { return mChoicesAnswered; }

protected:
    // After an answer to a card's choice, which the seat gives straight to
    // the state: what the match's input would do after it.
    virtual void choiceAnswered() {}

    // The list choice a dialog action asks of the seat's user, as (list
    // key, items); false for any other action.
    static bool readChoiceDialog(const DisplayAction& dialog, std::pair<int32_t, IntegerList>& choice)
    {
        if (dialog.getType() == kTechChoiceDialog)
            choice = {dialog.getArg(3).getValueAsInteger(), dialog.getArg(2).getValueAsIntegerList()};
        else if (dialog.getType() == kArtifactChoiceDialog)
            choice = {dialog.getArg(1).getValueAsInteger(), dialog.getArg(2).getValueAsIntegerList()};
        else if (dialog.getType() == kPowerPlayChoiceDialog)
            choice = {kPowerPlayListKey, dialog.getArg(1).getValueAsIntegerList()};
        else
            return false;
        return true;
    }

    // The choice dialogs shown to the seat's user since the last call; here
    // read off the match's display queue, which they leave emptied.
    virtual std::vector<std::pair<int32_t, IntegerList>> takeChoiceDialogs()
    {
        std::vector<std::pair<int32_t, IntegerList>> lists;
        std::pair<int32_t, IntegerList> choice;
        for (const DisplayAction* dialog : mMatch.getDisplayActions()) {
            if (readChoiceDialog(*dialog, choice))
                lists.push_back(choice);
        }
        mMatch.deleteDisplayActions();
        return lists;
    }

private:
    // Answers the choice dialogs shown to the human; false for none.
    bool answerDialogs()
    {
        const std::vector<std::pair<int32_t, IntegerList>> lists = takeChoiceDialogs();
        for (const auto& [listKey, items] : lists) {
            if (listKey == kPowerPlayListKey) {
                ++mPowerPlaysChosen;
                mSeat.doListSelected(listKey, powerPlayChoicesOf(mMatch, mPlayerID));
            } else {
                mSeat.doListSelected(listKey, items);
            }
        }
        return !lists.empty();
    }

    VXGame& mMatch;
    int32_t mPlayerID;
    VXAIController mSeat;
    int32_t mTurnsPlanned = 0;
    int32_t mVotesPlaced = 0;
    int32_t mPowerPlaysChosen = 0;
    int32_t mChoicesAnswered = 0;
};
