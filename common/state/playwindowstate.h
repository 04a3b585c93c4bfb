#pragma once

#include "common/state/cancellablestatemachinestate.h"

#include <cstdint>
#include <string>

class Card;
class ReturnValueMap;

// The common ground of the windows in which the active player plays cards:
// only the active player's input is taken; a card clicked or dragged is
// played when exactly one of its play actions may be played now, as the
// window's environment sees it; Done tells the other seats and ends the
// window. The windows show the dialog of the state below them. The class adds
// nothing to the stored form.
class PlayWindowState : public CancellableStateMachineState
{
public:
    using CancellableStateMachineState::CancellableStateMachineState;

    // Drops the window's environment.
    bool leaveState() override;
    // The player's clicked card, played from hand only; refused unless the
    // player is active and the window takes the card.
    bool cardPlayed(int32_t playerID, int32_t cardID) override;
    // A drag of the card, from anywhere: the element ids it may be dropped
    // on, when it has exactly one valid action.
    bool beginCardPlayed(int32_t playerID, int32_t cardID, IntegerList& targetIDs) override;
    // Sends button 1 of the player to the other seats and ends the window,
    // whoever the player is; true.
    bool donePushed(int32_t playerID) override;

protected:
    // Plays the one valid action of the clicked card; the answer is the
    // handler's.
    virtual bool playClickedCard(int32_t playerID, int32_t cardID, int32_t actionID) = 0;
    // Whether the window lets the card be played; a window that does not
    // logs why, shows its dialog again and answers false.
    virtual bool takesCard(int32_t cardID) { return true; }

    // Whether the input is the active player's. Another player's is
    // refused: "Got an <handler> from <sender> instead of <active>." in the
    // match log, and the dialog is shown again.
    bool isFromActivePlayer(const char* handler, int32_t playerID);
    // Shows the dialog again; false.
    bool refuse();
    // The card an action is chosen for, or null when the element is unknown
    // or no card (logged, dialog shown again).
    Card* cardOfChosenAction(int32_t cardID);
    // A map naming the player, the card and the action of a play.
    static ReturnValueMap* createPlayMap(int32_t playerID, int32_t cardID, int32_t actionID);
    // Pushes the map and then the resolution state; the push's answer.
    bool pushPlay(ReturnValueMap* playMap, StateMachineState* resolution);

private:
    // The card's valid play actions and what the input makes of them: none
    // refuses, several tell the player to choose, one is played (a click) or
    // names the drop targets (a drag).
    bool handleCardInput(int32_t playerID, int32_t cardID, IntegerList* dragTargets);
};
