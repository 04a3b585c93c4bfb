#pragma once

#include "common/all/persistentcomponent.h"
#include "common/all/valuedata.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class ActionPlayedState;
class Card;
class CommandObject;
class EvaluationEnvironment;
class Game;
class GameTurn;
class HandleResponseState;
class Player;
class ProcessEventEmissionState;
class ReturnValueMap;
class StateMachineState;

// The control stack of one game turn: a stack of states, whose top is the
// current state that every input of the turn reaches, a stack of evaluation
// environments that carries the rule-evaluation context and a stack of
// return-value maps on which finished states hand their results down. The
// machine owns everything on its three stacks. State ids are handed out in
// increasing order from 1 and kept across save and restore.
class StateMachine : public PersistentComponent
{
public:
    static constexpr int32_t kClassID = 233;
    // Written after the states of an archive.
    static constexpr int32_t kStateStackMarker = 666666;

    StateMachine();
    ~StateMachine() override;
    StateMachine(const StateMachine&) = delete;
    StateMachine& operator=(const StateMachine&) = delete;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 3; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "StateMachine"; }

    // A new response-handling state bound to this machine, for the caller to
    // push; a game's machine makes its own kind.
    virtual HandleResponseState* createHandleResponseState();
    // Event emission: a new emission state bound to this machine, for the
    // caller to push; a game's machine makes its own kind. The second gives
    // it the event to emit as well.
    virtual ProcessEventEmissionState* createProcessEventEmissionState();
    ProcessEventEmissionState* createEventEmissionFor(int32_t eventID);
    // Card plays: a new card-play resolution state bound to this machine, for
    // the caller to push; a game's machine makes its own kind.
    virtual ActionPlayedState* createActionPlayedState();

    // The stack of states. Pushing takes ownership, links the state to the
    // old top and answers the state's enterState. Popping leaves the top
    // (the state below is already current while it leaves), deletes it and
    // answers the uncovered state's restoreState, or true when the stack is
    // left empty. Popping an empty stack is an assertion failure.
    bool pushState(StateMachineState* state);
    bool popState();
    // Pops without restoring the uncovered state; true.
    bool discardTopState();
    // Deletes every state without leaving it, popping one environment for
    // each; true.
    bool clearStates();
    // The top of the stack; null when it is empty.
    StateMachineState* getCurrentState() const;
    // The current state, else the lowest stacked state, else a state
    // recreated by the read in progress with the id; null when none has it.
    StateMachineState* findState(int32_t stateID) const;
    // The state of the id on the stack below the given state, or anywhere on
    // the stack when the given state is not on it; null otherwise.
    StateMachineState* findStateBelow(int32_t stateID, const StateMachineState* state) const;
    // Whether a response state of the stack owns the command.
    bool isOwnedByAResponseState(const CommandObject* command) const;
    int32_t nextStateID() { return ++mTopStateID; }
    // The stack, bottom first, followed by the current state once more.
    void collectStates(std::vector<StateMachineState*>& states) const;
    // The depths of the three stacks.
    size_t getStateCount() const { return mStateStack.size(); }
    size_t getEnvironmentCount() const { return mEnvironmentStack.size(); }
    size_t getReturnValueMapCount() const { return mReturnValueStack.size(); }

    // The environment stack. Pushing takes ownership and asserts that the
    // environment has a game; popping deletes the top and answers the new
    // top. Both getters answer the top, null when the stack is empty.
    bool pushEnvironment(EvaluationEnvironment* environment);
    EvaluationEnvironment* popEnvironment();
    EvaluationEnvironment* getCurrentEnvironment() const;
    EvaluationEnvironment* peekEnvironment() const;
    // Drops a card that is being deleted from every environment's targets.
    void forgetCard(const Card* card);

    // The return-value stack. Pushing takes ownership; a map popped or taken
    // belongs to the caller, who gives it back to deleteReturnValueMap.
    bool pushReturnValueMap(ReturnValueMap* map);
    // The top map, or null.
    ReturnValueMap* popReturnValueMap();
    ReturnValueMap* peekReturnValueMap() const;
    // The highest map that has the key, taken out of the stack; null when no
    // map has it.
    ReturnValueMap* takeReturnValueMapWithKey(int32_t key);
    static void deleteReturnValueMap(ReturnValueMap* map);
    void clearReturnValueMaps();

    Game* getGame() const { return mGame; }
    void setGame(Game* game) { mGame = game; }
    // The game's current turn; asserts the game.
    GameTurn* getCurrentTurn() const;
    // The current turn's active player, which must exist.
    Player* getActivePlayer() const;
    // The current turn's phase advance.
    bool advancePhase();

    // Input, handed to the current state, whose answer is returned: whether
    // it took the input. Each asserts a current state.
    bool cardPlayed(int32_t playerID, int32_t cardID);
    bool cardIntroduced(int32_t playerID, int32_t cardID);
    bool beginCardPlayed(int32_t playerID, int32_t cardID, IntegerList& targetIDs);
    bool actionPlayed(int32_t playerID, int32_t cardID, int32_t actionID);
    bool cardSelected(int32_t playerID, int32_t cardID);
    bool cardDeselected(int32_t playerID, int32_t cardID);
    bool playAreaSelected(int32_t playerID, int32_t playAreaID);
    bool tokensMoved(int32_t first, int32_t second, int32_t third);
    bool donePushed(int32_t playerID);
    bool passPushed(int32_t playerID);
    bool buttonPressed(int32_t playerID, int32_t buttonID);
    bool buttonPressedWithString(int32_t playerID, int32_t buttonID, const std::string& text);
    bool stateSpecificMessage(int32_t playerID, const ValueData* first, const ValueData* second);
    bool deckSetUpForPlayer(int32_t playerID);
    bool dragStopped(int32_t playerID, int32_t cardID);
    bool synchPointReached(int32_t playerID);
    // The current state's updateState and endState; without a current state
    // updating answers true and ending false.
    bool updateState();
    bool endState();

    // The current state's answers about the play in progress; each asserts
    // a current state.
    int32_t getCurrentActionCardID();
    int32_t getCurrentActionPlayerID();
    int32_t getCurrentActionID();
    int32_t spareQuery1();
    int32_t getPlayedCardID();
    int32_t getWhatCardSelected();
    int32_t getWhatCardSelectedWithText(int32_t text);
    int32_t spareQuery2();
    int32_t getWhatCardSelected2();
    int32_t getWhatCardSelected2WithText(int32_t text);
    int32_t spareQuery3();
    int32_t spareQuery4();
    int32_t spareQuery5();
    int32_t getTokenType();
    int32_t getTokenNumber();

    // Whether the current state supplies the hint list, and let it fill the
    // list; both assert a current state.
    bool currentStateHasHints();
    void updateHints(std::vector<Player*>& players);

    // Keeps the texts of the last phase dialog shown.
    void savePhaseDialog(const std::string& phaseName, const std::string& dialogText, const std::string& button1,
                         const std::string& button2, const std::string& waitText);
    // Shows the last phase dialog again, to every player, through the
    // current state, which must exist.
    void repeatPhaseDialog();

    // The current state and the stack of states, for error records: empty
    // when there is no current state.
    void dumpStates(std::string& text) const;
    // The same lines in the game's general log.
    void logStates();

private:
    // The current state; its absence is the assertion "mCurrentState".
    StateMachineState* currentStateOrFail() const;
    // Leaves and deletes the top state; the one below becomes current first.
    void removeTopState();
    void deleteStates();
    void writeStates(BinaryStream& stream) const;
    void readStates(BinaryStream& stream);

    Game* mGame = nullptr;
    std::vector<std::unique_ptr<StateMachineState>> mStateStack;
    std::vector<std::unique_ptr<ReturnValueMap>> mReturnValueStack;
    std::vector<std::unique_ptr<EvaluationEnvironment>> mEnvironmentStack;
    std::string mSavedStateName;
    std::string mSavedPhaseName;
    std::string mSavedPhaseDialogText;
    std::string mSavedWaitDialogText;
    std::string mSavedButton1;
    std::string mSavedButton2;
    int32_t mTopStateID = 0;
    // The states recreated by the read in progress, by id; owns none.
    std::map<int32_t, StateMachineState*> mStateStackMap;
};
