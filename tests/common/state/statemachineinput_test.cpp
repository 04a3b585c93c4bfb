/*
 * Checks how a state machine hands player input, queries and phase dialogs to its current state,
 * and what the base state does with them when nothing overrides it. The fixture builds a game, a
 * turn with a phase and the turn's machine, and each test pushes a state onto a machine before
 * sending it anything. A recording state shows that arguments and answers pass through, while
 * DialogState notes the dialogs the machine asks for. The game's general log is a second witness:
 * reading it with true also empties it, so a comparison sees just what was logged since the last
 * one.
 */
#include "common/game/recordingstate.h"
#include "common/game/gameturn.h"
#include "common/game/player.h"
#include "common/state/statemachine.h"
#include "common/state/statemachinestate.h"
#include "testsupport/assertions.h"
#include "testsupport/rulestestgame.h"
#include "testsupport/values.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int32_t kInputTestPhase = 20031;

// A turn in a phase of the game layer, whose active player the test sets.
class InputPhaseTurn : public GameTurn
{
public:
    // A state takes its phase from the turn when it is constructed, and the base asserts when a
    // dialog is set without one. The plain GameTurn in the last test lacks this override and runs
    // into that assertion.
    int32_t getCurrentBroadPhaseID() const override { return kInputTestPhase; }
};

// A state of the base's handlers that notes each phase dialog shown, with
// dialog texts and buttons of its own.
class DialogState : public StateMachineState
{
public:
    explicit DialogState(StateMachine* machine) : StateMachineState(machine) { setStateName("DialogState"); }

    void showPhaseDialog(int32_t playerID, const std::string& phaseName, const std::string& dialogText,
                         const std::string& button1, const std::string& button2, const std::string& waitText) override
    {
        // The arguments are noted as they arrive, before the base replaces empty ones with the
        // state's own texts. An entry therefore tells what the caller passed, not what the player
        // would read.
        mShown.push_back(std::to_string(playerID) + "|" + phaseName + "|" + dialogText + "|" + button1 + "|" +
                         button2 + "|" + waitText);
        if (mShowForReal)
            StateMachineState::showPhaseDialog(playerID, phaseName, dialogText, button1, button2, waitText);
    }

    // Sets the base's fallback texts, which are used where a caller passes an empty string.
    void setOwnTexts(const char* phaseName, const char* dialogText, const char* button1, const char* button2,
                     const char* waitText)
    {
        mPhaseName = phaseName;
        mPhaseDialogText = dialogText;
        mButton1 = button1;
        mButton2 = button2;
        mWaitDialogText = waitText;
    }

    std::vector<std::string> mShown;
    // While false, a dialog is noted but not passed to the base, so the general log holds nothing
    // but what the input handler wrote. Tests that check the filled-in text set it to true.
    bool mShowForReal = false;
};

// Two players of a match whose turn, in a phase, has player 1 active; the
// local user is player 1.
class StateMachineInputTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The players go in first because the turn's active player is looked up by id. Ids run
        // from 1 in the order of adding.
        mGame.addPlayer(new Player);
        mGame.addPlayer(new Player);
        mTurn = new InputPhaseTurn;
        mTurn->setGame(&mGame);
        mTurn->setActivePlayer(mGame.getPlayer(1));
        mGame.setCurrentTurn(mTurn);
        mMachine = mTurn->createStateMachine();
        // Empties the log so that nothing written during setup turns up in a test's first
        // comparison.
        mGame.generalLog(true);
    }

    RulesTestGame mGame;
    InputPhaseTurn* mTurn = nullptr;
    StateMachine* mMachine = nullptr;
};

TEST_F(StateMachineInputTest, EachInputGoesToTheCurrentStateWhoseAnswerIsReturned)
{
    // The list and the value below live outside the table because lambdas in it capture them by
    // reference; both must outlast the loop that calls those lambdas.
    IntegerList targets{8};
    const ValueData first = integerValue(3);
    const struct {
        std::function<bool(StateMachine&)> forward;
        // The line the recording state is expected to note: the method's name and its arguments.
        // The list {8} appears as [8]; in stateSpecificMessage the value 3 appears as 3 and the
        // null pointer as -1.
        std::string input;
    } cases[] = {
        {[](StateMachine& m) { return m.cardPlayed(1, 11); }, "cardPlayed 1 11"},
        {[](StateMachine& m) { return m.cardIntroduced(2, 12); }, "cardIntroduced 2 12"},
        {[&](StateMachine& m) { return m.beginCardPlayed(1, 13, targets); }, "beginCardPlayed 1 13 [8]"},
        {[](StateMachine& m) { return m.actionPlayed(1, 14, 40); }, "actionPlayed 1 14 40"},
        {[](StateMachine& m) { return m.cardSelected(2, 15); }, "cardSelected 2 15"},
        {[](StateMachine& m) { return m.cardDeselected(2, 16); }, "cardDeselected 2 16"},
        {[](StateMachine& m) { return m.playAreaSelected(1, 17); }, "playAreaSelected 1 17"},
        {[](StateMachine& m) { return m.tokensMoved(1, 2, 3); }, "tokensMoved 1 2 3"},
        {[](StateMachine& m) { return m.donePushed(2); }, "donePushed 2"},
        {[](StateMachine& m) { return m.passPushed(1); }, "passPushed 1"},
        {[](StateMachine& m) { return m.buttonPressed(1, 6); }, "buttonPressed 1 6"},
        {[](StateMachine& m) { return m.buttonPressedWithString(1, 6, "yes"); }, "buttonPressedWithString 1 6 yes"},
        {[&](StateMachine& m) { return m.stateSpecificMessage(2, &first, nullptr); }, "stateSpecificMessage 2 3 -1"},
        {[](StateMachine& m) { return m.deckSetUpForPlayer(2); }, "deckSetUpForPlayer 2"},
        {[](StateMachine& m) { return m.dragStopped(1, 18); }, "dragStopped 1 18"},
        {[](StateMachine& m) { return m.synchPointReached(2); }, "synchPointReached 2"},
    };
    // No state is pushed here, so forwarding has to stop at the assertion on mCurrentState instead
    // of returning false as if a state had refused.
    StateMachine empty;
    empty.setGame(&mGame);
    auto* state = new InputRecordingState(mMachine);
    mMachine->pushState(state);
    // Both answers are tried because a machine that returned a constant would pass with one of
    // them.
    for (const bool answer : {true, false}) {
        state->mAnswer = answer;
        for (const auto& testCase : cases) {
            SCOPED_TRACE(testCase.input);
            EXPECT_EQ(testCase.forward(*mMachine), answer);
            EXPECT_EQ(state->mInputs.back(), testCase.input);
            EXPECT_HV_ASSERT(testCase.forward(empty), "mCurrentState");
        }
    }
}

TEST_F(StateMachineInputTest, EachQueryIsAnsweredByTheCurrentState)
{
    const std::function<int32_t(StateMachine&)> queries[] = {
        [](StateMachine& m) { return m.getCurrentActionCardID(); },
        [](StateMachine& m) { return m.getCurrentActionPlayerID(); },
        [](StateMachine& m) { return m.getCurrentActionID(); },
        [](StateMachine& m) { return m.spareQuery1(); },
        [](StateMachine& m) { return m.getPlayedCardID(); },
        [](StateMachine& m) { return m.getWhatCardSelected(); },
        [](StateMachine& m) { return m.getWhatCardSelectedWithText(71); },
        [](StateMachine& m) { return m.getWhatCardSelected2(); },
        [](StateMachine& m) { return m.getWhatCardSelected2WithText(72); },
        [](StateMachine& m) { return m.spareQuery3(); },
        [](StateMachine& m) { return m.spareQuery4(); },
        [](StateMachine& m) { return m.spareQuery5(); },
        [](StateMachine& m) { return m.getTokenType(); },
        [](StateMachine& m) { return m.getTokenNumber(); },
        [](StateMachine& m) { return m.spareQuery2(); },
    };
    StateMachine empty;
    auto* state = new InputRecordingState(mMachine);
    mMachine->pushState(state);
    // The expected number rises by one per row, so a row's place in the table matters:
    // getTokenType, the thirteenth, has to give kFirstQueryAnswer + 12. Distinct numbers reveal a
    // query that reached the wrong method.
    int32_t answer = InputRecordingState::kFirstQueryAnswer;
    for (const auto& query : queries) {
        EXPECT_EQ(query(*mMachine), answer++);
        EXPECT_HV_ASSERT(query(empty), "mCurrentState");
    }
    // Text 72 came in with the ninth query, and the six queries after it must leave it alone.
    EXPECT_EQ(state->mPromptText, 72);
}

TEST_F(StateMachineInputTest, TheBaseRefusesInputAndShowsTheLastDialogWhereSomethingElseWasExpected)
{
    const ValueData value = integerValue(1);
    IntegerList targets;
    const struct {
        std::function<bool(StateMachine&)> forward;
        // True in the eight rows where the refusal makes the machine show its saved dialog again;
        // the other seven are refused without it.
        bool repeats;
        // Empty where the refusal writes nothing to the general log. The newline that ends a log
        // entry is added in the comparison.
        std::string logLine;
    } cases[] = {
        {[](StateMachine& m) { return m.cardPlayed(1, 11); }, true, "Card attempted to be played in an invalid state?"},
        {[&](StateMachine& m) { return m.beginCardPlayed(1, 11, targets); }, true,
         "Card attempted to be drug in an invalid state."},
        {[](StateMachine& m) { return m.actionPlayed(1, 11, 40); }, true,
         "Action attempted to be played in an invalid state."},
        {[](StateMachine& m) { return m.cardSelected(1, 11); }, true,
         "Card attempted to be selected in an invalid state."},
        {[](StateMachine& m) { return m.synchPointReached(1); }, true, "Synch point reached in an invalid state."},
        {[](StateMachine& m) { return m.playAreaSelected(1, 11); }, true, ""},
        {[](StateMachine& m) { return m.buttonPressed(1, 6); }, true, ""},
        {[](StateMachine& m) { return m.buttonPressedWithString(1, 6, "yes"); }, true, ""},
        {[](StateMachine& m) { return m.cardDeselected(1, 11); }, false,
         "Card attempted to be deselected in an invalid state."},
        {[](StateMachine& m) { return m.dragStopped(1, 11); }, false, "Got drag stopped, no need for it."},
        {[](StateMachine& m) { return m.tokensMoved(1, 2, 3); }, false, ""},
        {[](StateMachine& m) { return m.donePushed(1); }, false, ""},
        {[&](StateMachine& m) { return m.stateSpecificMessage(1, &value, &value); }, false, ""},
        {[](StateMachine& m) { return m.deckSetUpForPlayer(1); }, false, ""},
        {[](StateMachine& m) { return m.passPushed(1); }, false, ""},
    };
    auto* state = new DialogState(mMachine);
    mMachine->pushState(state);
    // The dialog is saved without a player id and the repeat passes 0, which is why the expected
    // entry begins with 0.
    mMachine->savePhaseDialog("Draw", "Draw a card.", "done", "0", "Waiting for %1.");
    const std::string shown = "0|Draw|Draw a card.|done|0|Waiting for %1.";
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.logLine);
        // The same state serves all rows, so a dialog noted in the row before would otherwise be
        // counted again.
        state->mShown.clear();
        EXPECT_FALSE(testCase.forward(*mMachine));
        EXPECT_EQ(state->mShown, testCase.repeats ? std::vector<std::string>{shown} : std::vector<std::string>{});
        EXPECT_EQ(mGame.generalLog(true), testCase.logLine.empty() ? "" : testCase.logLine + "\n");
    }
    // A card introduced is always welcome.
    EXPECT_TRUE(mMachine->cardIntroduced(1, 11));
    EXPECT_TRUE(state->mShown.empty());
}

TEST_F(StateMachineInputTest, ThePhaseDialogFillsInTheStatesTextsAndShowsButtonsToTheActingPlayerAlone)
{
    auto* state = new DialogState(mMachine);
    mMachine->pushState(state);
    state->mShowForReal = true;
    // An empty argument is replaced by one of these texts, whereas "0" asks for a blank button. In
    // the first row button 1 is "0" and stays blank, while button 2 is empty and becomes "pass",
    // logged as PASS.
    state->setOwnTexts("Combat", "Choose a fleet.", "done", "pass", "Waiting for %1 to choose.");
    const std::string name = mGame.getPlayerName(2);

    const struct {
        int32_t activePlayerID;
        bool aiEnabled;
        // When another seat acts, the wait text takes the place of the dialog text and both
        // buttons go blank. %1 turns into the acting player's name where a space follows it, as in
        // the second and third rows; directly before a full stop, as in the fourth, it is expected
        // to stay.
        std::string waitText;
        std::string logged;
    } cases[] = {
        {1, false, "", "Combat, Choose a fleet., , PASS"},
        {2, false, "", "Combat, Waiting for " + name + " to choose., , "},
        {2, false, "Now %1 plays.", "Combat, Now " + name + " plays., , "},
        {2, false, "Now it is %1.", "Combat, Now it is %1., , "},
        // The computer's dialogs have no buttons, even on its own seat.
        {2, true, "", "Combat, Choose a fleet., , "},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.logged);
        mTurn->setActivePlayer(mGame.getPlayer(testCase.activePlayerID));
        mGame.setAIEnabled(testCase.aiEnabled);
        // With the computer playing, seat 2 is made the local one, so the blank buttons of the
        // last row come from the AI setting and not from waiting for someone else.
        mGame.setMyPlayerID(testCase.aiEnabled ? 2 : 1);
        mMachine->savePhaseDialog("", "", "0", "", testCase.waitText);
        mMachine->repeatPhaseDialog();
        EXPECT_EQ(mGame.generalLog(true), "Setting PhaseDialog for player: 0: " + testCase.logged + "\n");
    }
    // The machine remembers the dialog as it was asked for.
    mMachine->repeatPhaseDialog();
    // Showing the dialog saved it again with its gaps filled: "0" became an empty string, the
    // empty button became "pass", and %1 is still unreplaced. This second repeat in a row passes
    // those saved texts, including the button that the log left blank for the computer.
    EXPECT_EQ(state->mShown.back(), "0|Combat|Choose a fleet.||pass|Waiting for %1 to choose.");
}

TEST_F(StateMachineInputTest, APhaseDialogNeedsAPhaseAndIsQuietWithoutAnActingPlayer)
{
    auto* state = new DialogState(mMachine);
    mMachine->pushState(state);
    state->mShowForReal = true;
    // With nobody acting, the base returns before it logs, even though the dialog is passed on to
    // it for real.
    mTurn->setActivePlayer(nullptr);
    state->showPhaseDialog(0, "Draw", "Draw a card.", "done", "", "");
    EXPECT_EQ(mGame.generalLog(true), "");

    // A state made outside a phase cannot show one.
    RulesTestGame game;
    auto* turn = new GameTurn;
    turn->setGame(&game);
    game.setCurrentTurn(turn);
    StateMachine* machine = turn->createStateMachine();
    auto* outsidePhase = new DialogState(machine);
    machine->pushState(outsidePhase);
    EXPECT_HV_ASSERT(outsidePhase->setPhaseDialog(0, "Draw", "", "", "", ""), "mPhase != kInvalidPhase");
    // The temporary machine has no state to pass a dialog to, and that is what it reports,
    // although no dialog was saved either.
    EXPECT_HV_ASSERT(StateMachine().repeatPhaseDialog(), "mCurrentState");
}

} // namespace
