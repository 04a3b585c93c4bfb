#pragma once

#include "common/all/persistentcomponent.h"
#include "common/all/valuedata.h"

#include <cstdint>
#include <string>
#include <vector>

class EvaluationEnvironment;
class Game;
class GameTurn;
class Player;
class StateMachine;

// The base of every state of the rules engine. A state lives on the stack of
// its StateMachine, which owns it and calls its lifecycle operations: it is
// entered when pushed, restored when the state it pushed has ended and left
// when it is popped. A state keeps its id within the machine for life and
// across save and restore; the environment it creates belongs to the
// machine's environment stack.
class StateMachineState : public PersistentComponent
{
public:
    static constexpr int32_t kClassID = 234;
    static constexpr int32_t kInvalidPhase = 0;

    // The state the component factory creates before a read: no machine, no
    // phase and no id yet.
    StateMachineState();
    // A state of the machine, in the turn's broad phase, with the machine's
    // next state id.
    explicit StateMachineState(StateMachine* machine);
    // Forgets the machine and the environment; the machine's environment
    // stack owns the environment.
    ~StateMachineState() override;
    StateMachineState(const StateMachineState&) = delete;
    StateMachineState& operator=(const StateMachineState&) = delete;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 1; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "StateMachineState"; }

    // Lifecycle. The base does no work when entered or updated; ended or
    // uncovered, it pops itself and answers false.
    virtual bool enterState() { return false; }
    virtual bool updateState() { return false; }
    virtual bool endState();
    virtual bool restoreState();
    virtual bool leaveState() { return true; }
    // Creates an empty environment bound to the game and pushes it onto the
    // machine, which owns it.
    virtual bool createEnvironment();
    virtual void setStateMachine(StateMachine* machine);

    // Player input and server messages. Each handler answers whether the
    // state took the input; the base refuses all but the introduction of a
    // card, and where a player was expected to do something else it shows
    // the last phase dialog again.
    virtual bool cardPlayed(int32_t playerID, int32_t cardID);
    virtual bool cardIntroduced(int32_t playerID, int32_t cardID) { return true; }
    virtual bool beginCardPlayed(int32_t playerID, int32_t cardID, IntegerList& targetIDs);
    virtual bool dragStopped(int32_t playerID, int32_t cardID);
    virtual bool actionPlayed(int32_t playerID, int32_t cardID, int32_t actionID);
    virtual bool cardSelected(int32_t playerID, int32_t cardID);
    virtual bool cardDeselected(int32_t playerID, int32_t cardID);
    virtual bool playAreaSelected(int32_t playerID, int32_t playAreaID);
    virtual bool tokensMoved(int32_t first, int32_t second, int32_t third) { return false; }
    // Whether the turn has an active player and it is this one.
    virtual bool isInputFromActivePlayer(int32_t playerID);
    virtual bool donePushed(int32_t playerID) { return false; }
    virtual bool passPushed(int32_t playerID) { return false; }

    // The phase dialog: what the acting player is asked to do and what the
    // others are told meanwhile. Refreshing shows the state's own texts to
    // every player (player 0). Showing fills each empty text from the
    // state's own and turns a button "0" into no button. Setting it is
    // remembered by the machine, needs a phase, and gives the buttons to the
    // acting player of this client alone, upper-cased; the other players see
    // the wait text, with " %1 " standing for the acting player's name.
    virtual void refreshPhaseDialog();
    virtual void showPhaseDialog(int32_t playerID, const std::string& phaseName, const std::string& dialogText,
                                 const std::string& button1, const std::string& button2,
                                 const std::string& waitText);
    virtual void showPhaseDialogWithThreeButtons(int32_t playerID, const std::string& phaseName,
                                                 const std::string& dialogText, const std::string& button1,
                                                 const std::string& button2, const std::string& button3,
                                                 const std::string& waitText);
    virtual void setPhaseDialog(int32_t playerID, const std::string& phaseName, const std::string& dialogText,
                                const std::string& button1, const std::string& button2, const std::string& waitText);
    virtual void setPhaseDialogWithThreeButtons(int32_t playerID, const std::string& phaseName,
                                                const std::string& dialogText, const std::string& button1,
                                                const std::string& button2, const std::string& button3,
                                                const std::string& waitText);
    // Called once the dialog is set; the base shows nothing.
    virtual void phaseDialogChanged() {}

    virtual bool buttonPressed(int32_t playerID, int32_t buttonID);
    virtual bool buttonPressedWithString(int32_t playerID, int32_t buttonID, const std::string& text);
    virtual bool stateSpecificMessage(int32_t playerID, const ValueData* first, const ValueData* second)
    {
        return false;
    }
    virtual bool deckSetUpForPlayer(int32_t playerID) { return false; }
    virtual bool synchPointReached(int32_t playerID);
    // Kept by the states that can be cancelled; the base ignores it.
    virtual void setCancelStrategy(int32_t strategy) {}

    // What the state tells about the play in progress: the card action being
    // resolved, the cards chosen in its target steps (element ids) and the
    // token choice. The base knows of no action and answers 0.
    virtual int32_t getCurrentActionCardID() { return 0; }
    virtual int32_t getCurrentActionPlayerID() { return 0; }
    virtual int32_t getCurrentActionID() { return 0; }
    virtual int32_t spareQuery1() { return 0; }
    virtual int32_t getPlayedCardID() { return 0; }
    virtual int32_t getWhatCardSelected() { return 0; }
    virtual int32_t getWhatCardSelectedWithText(int32_t text) { return 0; }
    virtual int32_t spareQuery2() { return 0; }
    virtual int32_t getWhatCardSelected2() { return 0; }
    virtual int32_t getWhatCardSelected2WithText(int32_t text) { return 0; }
    virtual int32_t spareQuery3() { return 0; }
    virtual int32_t spareQuery4() { return 0; }
    virtual int32_t spareQuery5() { return 0; }
    virtual int32_t getTokenType() { return mTokenType; }
    virtual int32_t getTokenNumber() { return mTokenNumber; }
    virtual bool shouldDoExpireEvent() { return true; }
    // The player of the lowest state of the chain: the previous state's
    // answer when there is one, else this state's player.
    virtual int32_t getOriginalPlayerID(bool fromBelow);

    virtual void setPreviousState(StateMachineState* state) { mPreviousState = state; }
    virtual void setWaitDialogText(const char* text) { mWaitDialogText = text; }
    virtual void setPhaseDialogText(const char* text) { mPhaseDialogText = text; }
    // Sets the state's own dialog for the one player.
    virtual void refreshPhaseDialogFor(int32_t playerID);

    // The hint list (the players with something to play). A state that
    // supplies it answers true here and fills the list in updateHints, which
    // the base must never be asked.
    virtual bool hasHints() { return false; }
    virtual void updateHints(std::vector<Player*>& players);
    virtual void spareHook1(int32_t value) {}
    virtual void spareHook2(int32_t value) {}

    virtual EvaluationEnvironment* getEnvironment() const { return mEnvironment; }
    // Whether play may go on: not once a player has won the game, and not
    // once after a command was cancelled (the turn's flag is cleared).
    virtual bool canContinue();

    // The machine's game, turn and active player; each asserts the machine.
    Game* getGame() const;
    GameTurn* getCurrentTurn() const;
    Player* getActivePlayer() const;
    StateMachineState* getPreviousState() const { return mPreviousState; }
    int32_t getStateID() const { return mStateID; }
    void setStateID(int32_t stateID) { mStateID = stateID; }
    void setNoValidTargets(bool noValidTargets) { mNoValidTargets = noValidTargets; }
    const std::string& getStateName() const { return mStateName; }
    // The label of a button key, translated in the context "Game"; "0" and
    // the empty key stay as they are, and an unknown key is reported to the
    // error log and shown as it is.
    static std::string translateButtonText(const std::string& key);
    // Whether the player is the computer opponent of a game run as server.
    bool isServerComputerSeat(int32_t playerID) const;

protected:
    void setStateName(const char* name) { mStateName = name; }
    void setPhaseName(const char* name) { mPhaseName = name; }
    void setButton1Text(const char* text) { mButton1 = text; }
    void setButton2Text(const char* text) { mButton2 = text; }
    void setButton3Text(const char* text) { mButton3 = text; }
    // Refuses an input the state does not take: the line to the game's
    // general log, then the last phase dialog once more.
    bool refuseAndRepeat(const char* line);

    StateMachineState* mPreviousState = nullptr;
    StateMachine* mMachine = nullptr;
    // Element id of the card the state is about; 0 when none.
    int32_t mActiveCard = 0;
    int32_t mTokenType = 0;
    int32_t mTokenNumber = 0;
    // The turn's broad phase when the state was made; 0 is no phase.
    int32_t mPhase = kInvalidPhase;
    std::string mStateName = "Basic StateMachineState";
    std::string mPhaseName;
    std::string mPhaseDialogText;
    std::string mWaitDialogText;
    std::string mButton1;
    std::string mButton2;
    std::string mButton3;
    int32_t mPlayerID = 0;
    bool mNoValidTargets = false;
    EvaluationEnvironment* mEnvironment = nullptr;
    int32_t mStateID = 0;

private:
    // The dialog as this client shows it: no buttons unless this client's
    // player acts (and is no computer opponent), the wait text for the
    // others, upper-cased buttons. False when the turn has no active player.
    bool prepareShownDialog(std::string& dialogText, std::vector<std::string>& buttons,
                            const std::string& waitText) const;
};
