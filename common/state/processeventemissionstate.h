#pragma once

#include "common/game/installedaction.h"
#include "common/state/cancellablestatemachinestate.h"

#include <cstdint>
#include <string>

class Action;
class Card;
class Player;

// Handles one emitted game event. It announces the event to the turn,
// collects from the game every card action that answers it (a response: the
// card, the action and the element on whose account the card responds),
// plays the automatic responses one after the other, each in an action
// resolution state of its own with the card's owner as the active player,
// and sets the manual ones aside. Then it opens the response window, in which
// the players may still respond until both have passed, unless the window is
// already done (a game's own emission never opens it). The authority ends the
// emission at once; a client waits for the authority's synch point.
//
// Emissions nest: a response may emit an event in its turn. Each emission
// raises the game's event-emission depth while it runs and puts the turn's
// current event back when it leaves, so the outer emission sees its own
// event again.
class ProcessEventEmissionState : public CancellableStateMachineState
{
public:
    static constexpr int32_t kClassID = 252;
    // mCurrentState once the response window has been opened.
    static constexpr int32_t kResponseWindowOpened = 1;

    ProcessEventEmissionState();
    explicit ProcessEventEmissionState(StateMachine* machine);

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 1; }
    // Cards, actions and players are stored by id and resolved through the
    // game when read: an id that no longer resolves fails the read.
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "ProcessEventEmissionState"; }

    // Nothing happens once the game is over: the state stays current.
    bool enterState() override;
    // A state this one pushed has ended: the next response, or, when that
    // state was cancelled, the emission is abandoned and the cancellation
    // goes on down.
    bool restoreState() override;
    bool leaveState() override;
    // The players the emission acts for count as active, else the state
    // below decides.
    bool isInputFromActivePlayer(int32_t playerID) override;
    // The state's own texts (those of the response window), shown by the
    // state below.
    void refreshPhaseDialog() override;
    // The authority's synch point ends the emission on a client.
    bool synchPointReached(int32_t playerID) override;

    // Plays one automatic response: pushes the map of the response and an
    // action resolution state.
    virtual bool playResponse(Card* card, Action* action, int32_t originCardID);
    // Fills the responses, player by player in seat order, each asked while
    // that player is active; the active player is put back afterwards.
    virtual void collectResponses();
    // Ends the emission after the responses: the authority pops the state,
    // a client waits for the synch point. True unless the pop says otherwise.
    virtual bool finishResponses();

    // Given by the pusher before the push.
    void setEventID(int32_t eventID) { mEventID = eventID; }
    int32_t getEventID() const { return mEventID; }
    int32_t getOldEventID() const { return mOldEventID; }
    int32_t getCounterEventID() const { return mCounterEventID; }
    int32_t getWindowState() const { return mCurrentState; }
    bool isInitialized() const { return mInitialized; }
    bool isDoneDoublePass() const { return mDoneDoublePass; }
    bool isKeepGoing() const { return mKeepGoing; }
    const InstalledActionList& getResponses() const { return mResponses; }
    const InstalledActionList& getManualResponses() const { return mManualResponses; }
    const InstalledAction& getCurrentResponse() const { return mCurrentResponse; }
    Player* getSavedActivePlayer() const { return mActivePlayer; }

protected:
    // The emission loop, run on entry and after every state it pushed.
    bool nextState();
    // Whether the card may play the action now, asked on behalf of the
    // card's owner, who stays the acting player of the state's environment.
    bool testActionPreconitions(Card* card, Action* action);

    int32_t mCurrentState = 0;
    int32_t mEventID = 0;
    int32_t mOldEventID = 0;
    InstalledActionList mResponses;
    InstalledActionList mManualResponses;
    InstalledAction mCurrentResponse;
    bool mInitialized = false;
    bool mDoneDoublePass = false;
    // The game's event-emission depth while this state runs; 0 until the
    // emission has begun.
    int32_t mCounterEventID = 0;
    bool mKeepGoing = true;
    Player* mActivePlayer = nullptr;
    int32_t mEventEmissionPlayer = 0;
    Player* mTriggeringPlayer = nullptr;

private:
    // Announces the event and collects its responses, once.
    void announceEvent();
    // Makes the first waiting response the current one, in the environment
    // too.
    void takeNextResponse();
    // Plays the current response with its card's owner active.
    bool playCurrentResponse();
    bool openResponseWindow();
    void dropResolutionResult();
    bool readResponses(BinaryStream& stream, InstalledActionList& responses) const;
    bool resolveResponse(int32_t cardID, int32_t actionID, int32_t originCardID, InstalledAction& response) const;
    bool readPlayer(BinaryStream& stream, Player*& player) const;
};
