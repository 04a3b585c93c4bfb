#pragma once

#include "common/all/valuedata.h"
#include "common/command/commandobjectlist.h"
#include "common/state/cancellablestatemachinestate.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

class CommandObject;
class CommandResult;
class Player;

// Runs a list of command objects, one after the other. For each command it
// lets the command push the state that does its interactive part, lets the
// players answer the command's pre-event, runs the command, emits its event
// and then hands the command to the game for its duration or deletes it.
// Follow-up commands a command produces run next, ahead of the rest of the
// list; replacement commands take the place of the rest. The state pops
// itself when the list is done, when a response ends the whole effect, on a
// pass, or when a state it pushed was cancelled.
//
// Around the commands it resolves random targets (drawn by the authority and
// sent to the other seats), gathers the cost cards the commands collect for
// the environment below, gives control back to the active player after a
// command handed it to another, and keeps the turn's current event.
//
// The state owns its commands: those still waiting when it ends are deleted
// with it.
class HandleResponseState : public CancellableStateMachineState
{
public:
    static constexpr int32_t kClassID = 253;

    // Steps of the current command, in the order a command runs them:
    // start, pre-event, execute, event, finish (start, event, finish when
    // the command pushes a state).
    enum Step : int32_t {
        kStartHandleResponseState = 0,
        kPreEventHandleResponseState = 1,
        kEventHandleResponseState = 2,
        kExecuteHandleResponseState = 3,
        kFinishHandleResponseState = 4,
    };
    // What the state waits for.
    enum Waiting : int32_t {
        kRunningHandleResponseState = 5,
        kWaitPreEventHandleResponseState = 6,
        // The event's emission state is outstanding.
        kWaitEventHandleResponseState = 7,
        kWaitRevealHandleResponseState = 8,
    };
    // Outcome of the last pre-event.
    enum Response : int32_t {
        kNoResponse = 0,
        kEndAllResponse = 1,
        kDropCommandResponse = 2,
        kCommandDroppedResponse = 3,
    };

    HandleResponseState();
    explicit HandleResponseState(StateMachine* machine);
    ~HandleResponseState() override;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 3; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "HandleResponseState"; }

    // The commands to run, first to run first; the state takes them over.
    // Given after construction, before the state is pushed.
    void setCommands(const CommandObjectList& commands) { mCommands = commands; }
    void setSendPhaseDialog(bool sendPhaseDialog) { mSendPhaseDialog = sendPhaseDialog; }

    // A new state, bound to this machine, for a command that asks for the
    // class id; null, after a log line, for a class it does not know.
    virtual StateMachineState* getPushClass(int32_t classID);

    bool enterState() override;
    bool restoreState() override;
    bool leaveState() override;

    // A pass ends the state; the commands still waiting do not run.
    bool passPushed(int32_t playerID) override;
    bool buttonPressed(int32_t playerID, int32_t buttonID) override;
    bool buttonPressedWithString(int32_t playerID, int32_t buttonID, const std::string& text) override;
    // The authority's random targets (an int-to-int map from play-area target
    // code to element id) start the list.
    bool stateSpecificMessage(int32_t playerID, const ValueData* first, const ValueData* second) override;

    const CommandObjectList& getCommands() const { return mCommands; }
    CommandObject* getCurrentCommand() const { return mCurrentCommand; }
    // Whether the command is one the state owns: processed, waiting or current.
    bool ownsCommand(const CommandObject* command) const;
    int32_t getNextStep() const { return mNextState; }
    int32_t getWaiting() const { return mCurrentState; }
    const std::vector<int32_t>& getCostCards() const { return mCostCards; }
    const ValueData& getRandomTargets() const { return mRandomTargets; }

private:
    void deleteOwnedCommands();
    // The command loop.
    bool nextState();
    // What a state of the class needs of this one before it is created.
    void prepareForPushClass(int32_t classID);
    bool pushCommandState();
    // The machine's emission of the event, over a fresh return-value map.
    bool pushEventEmission(int32_t eventID);
    // Follow-ups go to the front of the waiting list; replacements take the
    // place of every waiting command, which is deleted with the follow-ups.
    void insertFollowUpCommands(CommandResult& result);
    // Hands the current command to the game for its duration, or deletes it.
    void finishCurrentCommand();
    void handCurrentCommandToGame(int32_t duration);
    void deleteCurrentCommand();
    void gatherCostCards();
    void drawRandomTargets(const ValueData& candidates);
    void reapplyRandomTargets();
    void setTurnPreventByPreventedWhenPreventing();
    void nameRevealedCardInNextMessage(int32_t cardID);
    bool readCommand(BinaryStream& stream, std::set<int32_t>& seen, CommandObject*& command);
    bool readCommands(BinaryStream& stream, std::set<int32_t>& seen, CommandObjectList& commands);

    CommandObjectList mProcessedCommands;
    CommandObjectList mCommands;
    CommandObject* mCurrentCommand = nullptr;
    int32_t mNextState = kStartHandleResponseState;
    int32_t mCurrentState = kRunningHandleResponseState;
    int32_t mResponseState = kNoResponse;
    int32_t mLastEvent = 0;
    bool mSendPhaseDialog = true;
    Player* mActivePlayerHolder = nullptr;
    std::vector<int32_t> mCostCards;
    ValueData mRandomTargets;
};
