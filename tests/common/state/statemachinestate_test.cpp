/*
 * Pins down what a state does when it leaves the base's behaviour in place: its id and phase, its
 * place on the machine's stack, its fixed answers, its dialogs, and the bytes it is archived to.
 * The fixture makes a game whose current turn has the machine, and push() puts a FieldState on it,
 * a base state whose fields the test can write. Reading an archive back leans on that setup: the
 * state finds its game by id, the machine through the game's turn and the state below by id, and
 * its environment goes onto the machine. Whatever a test pushes, it takes off again before it
 * ends.
 */
#include "common/all/binarystream.h"
#include "common/all/componentfactory.h"
#include "common/all/persistentio.h"
#include "common/game/gameturn.h"
#include "common/game/player.h"
#include "common/rules/evaluationenvironment.h"
#include "common/state/statemachine.h"
#include "common/state/stackbalance.h"
#include "common/state/statemachinestate.h"
#include "testsupport/assertions.h"
#include "testsupport/logdirectory.h"
#include "testsupport/rulestestgame.h"
#include "testsupport/streambytes.h"
#include "testsupport/testfactories.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int32_t kBaseStatePhase = 20042;
// Written into the archives and used by a read to find the game, so the fixture's game has to
// carry this id.
constexpr int32_t kBaseStateGameID = 5;

class BaseStatePhaseTurn : public GameTurn
{
public:
    int32_t getCurrentBroadPhaseID() const override { return kBaseStatePhase; }
};

// A base state whose own fields the test sets, and which counts the dialogs
// it was told about.
class FieldState : public StateMachineState
{
public:
    // Makes a state without machine or phase, to serve as the target of a read. The machine then
    // comes from the game's turn and the phase from the archive.
    FieldState() = default;
    explicit FieldState(StateMachine* machine) : StateMachineState(machine) {}

    // Writes the base's fields directly, so a test can give a state values without playing a card
    // or choosing tokens.
    void setFields(int32_t activeCard, int32_t tokenType, int32_t tokenNumber, int32_t playerID)
    {
        mActiveCard = activeCard;
        mTokenType = tokenType;
        mTokenNumber = tokenNumber;
        mPlayerID = playerID;
    }
    void setTexts(const char* state, const char* phase, const char* dialog, const char* wait, const char* button1,
                  const char* button2, const char* button3)
    {
        setStateName(state);
        setPhaseName(phase);
        setPhaseDialogText(dialog);
        setWaitDialogText(wait);
        setButton1Text(button1);
        setButton2Text(button2);
        setButton3Text(button3);
    }
    // Goes up by one per dialog that is really shown; a dialog dropped for want of an active
    // player leaves the count unchanged.
    void phaseDialogChanged() override { ++mDialogsChanged; }

    int mDialogsChanged = 0;
};

// Two players in a turn of a phase whose active player is player 1, the
// local player.
class StateMachineStateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The factory has to know the classes before a test asks it for a state by class id.
        registerTestFactories();
        mGame.setGameID(kBaseStateGameID);
        mGame.addPlayer(new Player);
        mGame.addPlayer(new Player);
        mGame.setMyPlayerID(1);
        mTurn = new BaseStatePhaseTurn;
        mTurn->setGame(&mGame);
        mTurn->setActivePlayer(mGame.getPlayer(1));
        mGame.setCurrentTurn(mTurn);
        mMachine = mTurn->createStateMachine();
        mGame.generalLog(true);
    }

    // The returned pointer is good while the state is on the machine. One pop can take off more
    // than the top state, because a base state that is uncovered pops itself.
    FieldState* push()
    {
        auto* state = new FieldState(mMachine);
        mMachine->pushState(state);
        return state;
    }

    // Declared first and so destroyed last: the log directory outlasts the game and anything
    // logged while the game is torn down.
    TemporaryLogDirectory mLogs;
    RulesTestGame mGame;
    BaseStatePhaseTurn* mTurn = nullptr;
    StateMachine* mMachine = nullptr;
};

TEST_F(StateMachineStateTest, AStateOfAMachineTakesTheTurnsPhaseAndTheNextIDAndTheFactorysStateHasNeither)
{
    // Neither state is pushed. The id is taken on construction, so a state uses one up even if it
    // does not reach the stack.
    const FieldState first(mMachine);
    const FieldState second(mMachine);
    EXPECT_EQ(first.getStateID(), 1);
    EXPECT_EQ(second.getStateID(), 2);
    EXPECT_EQ(first.getStateName(), "Basic StateMachineState");

    std::unique_ptr<PersistentComponent> created(ComponentFactory::instance().create(StateMachineState::kClassID));
    // The cast does not move ownership; created still deletes the state at the end of the test.
    auto* unbound = dynamic_cast<StateMachineState*>(created.get());
    ASSERT_NE(unbound, nullptr);
    EXPECT_EQ(unbound->getStateID(), 0);
    EXPECT_EQ(unbound->getStateName(), "Basic StateMachineState");
    EXPECT_EQ(unbound->getEnvironment(), nullptr);
    EXPECT_HV_ASSERT(unbound->getGame(), "mMachine");
    EXPECT_HV_ASSERT(unbound->getCurrentTurn(), "mMachine");
    EXPECT_HV_ASSERT(unbound->getActivePlayer(), "mMachine");
    EXPECT_HV_ASSERT(unbound->setStateMachine(nullptr), "state");
    // From here on the game and the active player are found through the machine, so calls that
    // asserted above now give an answer.
    unbound->setStateMachine(mMachine);
    EXPECT_EQ(unbound->getGame(), &mGame);
    EXPECT_EQ(unbound->getActivePlayer(), mGame.getPlayer(1));
    // Made outside a phase, it has none to show a dialog in.
    EXPECT_HV_ASSERT(unbound->refreshPhaseDialog(), "mPhase != kInvalidPhase");
}

TEST_F(StateMachineStateTest, TheBaseEndsItselfWhenEndedOrUncoveredAndItsEnvironmentBelongsToTheMachine)
{
    const StackBalance balance(*mMachine);
    FieldState* lower = push();
    EXPECT_FALSE(lower->enterState());
    EXPECT_FALSE(lower->updateState());
    // Making the environment also puts it on the machine, which counts environments apart from
    // states. That is how it can outlast the state that made it.
    ASSERT_TRUE(lower->createEnvironment());
    EXPECT_EQ(mMachine->getCurrentEnvironment(), lower->getEnvironment());
    EXPECT_EQ(lower->getEnvironment()->getGame(), &mGame);

    // Uncovered, the lower state pops itself: both are gone. Its environment
    // stays with the machine until someone pops it.
    push();
    // Two states go with this one call: the state count falls from 2 to 0, while the environment
    // count stays at 1.
    EXPECT_FALSE(mMachine->popState());
    EXPECT_EQ(mMachine->getStateCount(), 0u);
    EXPECT_EQ(mMachine->getEnvironmentCount(), 1u);
    mMachine->popEnvironment();

    push();
    EXPECT_FALSE(mMachine->updateState());
    EXPECT_FALSE(mMachine->endState());
    EXPECT_EQ(mMachine->getCurrentState(), nullptr);
    // Without a current state there is nothing to update or end.
    EXPECT_TRUE(mMachine->updateState());
    // endState answers false with or without a state, so its result does not tell the two apart.
    // updateState's does: false with a base state, true with none.
    EXPECT_FALSE(mMachine->endState());
}

TEST_F(StateMachineStateTest, TheBaseKnowsOfNoActionAndAnswersTheTokenChoiceAndTheBottomPlayer)
{
    const StackBalance balance(*mMachine);
    FieldState* bottom = push();
    FieldState* middle = push();
    FieldState* top = push();
    // Player 2 is set on the bottom state alone, so both getOriginalPlayerID calls below have to
    // look past the two states that hold player 1.
    bottom->setFields(0, 0, 0, 2);
    middle->setFields(0, 0, 0, 1);
    // With a non-zero active card on the state, a query that returned the card in place of 0 would
    // be caught.
    top->setFields(100006, 4, 3, 1);
    const std::function<int32_t(StateMachineState&)> zeroQueries[] = {
        [](StateMachineState& s) { return s.getCurrentActionCardID(); },
        [](StateMachineState& s) { return s.getCurrentActionPlayerID(); },
        [](StateMachineState& s) { return s.getCurrentActionID(); },
        [](StateMachineState& s) { return s.spareQuery1(); },
        [](StateMachineState& s) { return s.getPlayedCardID(); },
        [](StateMachineState& s) { return s.getWhatCardSelected(); },
        [](StateMachineState& s) { return s.getWhatCardSelectedWithText(3); },
        [](StateMachineState& s) { return s.spareQuery2(); },
        [](StateMachineState& s) { return s.getWhatCardSelected2(); },
        [](StateMachineState& s) { return s.getWhatCardSelected2WithText(3); },
        [](StateMachineState& s) { return s.spareQuery3(); },
        [](StateMachineState& s) { return s.spareQuery4(); },
        [](StateMachineState& s) { return s.spareQuery5(); },
    };
    for (const auto& query : zeroQueries)
        EXPECT_EQ(query(*top), 0);
    // Asked through the machine, which passes the question to its current state, here top with
    // token type 4 and number 3.
    EXPECT_EQ(mMachine->getTokenType(), 4);
    EXPECT_EQ(mMachine->getTokenNumber(), 3);
    EXPECT_TRUE(top->shouldDoExpireEvent());
    EXPECT_EQ(top->getOriginalPlayerID(false), 2);
    EXPECT_EQ(top->getOriginalPlayerID(true), 2);

    // Only the turn's active player gives input; a turn without one, none.
    EXPECT_TRUE(top->isInputFromActivePlayer(1));
    EXPECT_FALSE(top->isInputFromActivePlayer(2));
    mTurn->setActivePlayer(nullptr);
    EXPECT_FALSE(top->isInputFromActivePlayer(1));
    mMachine->clearStates();
}

TEST_F(StateMachineStateTest, PlayStopsOnceAPlayerHasWonAndOnceAfterACancelledCommand)
{
    const StackBalance balance(*mMachine);
    FieldState* state = push();
    EXPECT_TRUE(state->canContinue());
    mTurn->setCanceledCommand(true);
    EXPECT_FALSE(state->canContinue());
    // Answering false used up the cancellation: the call above cleared the flag, so the next one
    // lets play go on.
    EXPECT_FALSE(mTurn->isCanceledCommand());
    EXPECT_TRUE(state->canContinue());
    mGame.setGameEnded(true);
    mTurn->setCanceledCommand(true);
    EXPECT_FALSE(state->canContinue());
    // The ended game is checked first, so the pending cancellation is still there. Checking the
    // flag first would have cleared it.
    EXPECT_TRUE(mTurn->isCanceledCommand());
    mMachine->popState();
}

TEST_F(StateMachineStateTest, ButtonKeysAreTranslatedAndAnUnknownKeyIsReportedAndShownAsItIs)
{
    const struct {
        std::string key;
        // Keys are matched by case, so "done" is known and "Done" is reported. "0" and the empty
        // key pass without a report.
        bool reported;
    } cases[] = {{"done", false}, {"pass", false}, {"draw", false}, {"0", false},
                 {"", false},     {"fight", true}, {"Done", true}};
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.key);
        EXPECT_EQ(StateMachineState::translateButtonText(testCase.key), testCase.key);
        const std::string errors = mLogs.read("hv_error.log");
        // The newline closes the match. Without it the empty key would be found in any report of
        // an untranslated button, and a key in the report of a longer one that begins with it.
        EXPECT_EQ(errors.find("Untranslated button: " + testCase.key + "\n") != std::string::npos,
                  testCase.reported);
    }
}

TEST_F(StateMachineStateTest, OnlyPlayerTwoOfAServerGameWithAComputerOpponentIsTheComputersSeat)
{
    const StackBalance balance(*mMachine);
    FieldState* state = push();
    const struct {
        bool serverMode;
        bool aiEnabled;
        int32_t playerID;
        // The first row meets all three conditions and each later row breaks one: the seat, the
        // server mode, the computer opponent.
        bool computerSeat;
    } cases[] = {{true, true, 2, true}, {true, true, 1, false}, {false, true, 2, false}, {true, false, 2, false}};
    for (const auto& testCase : cases) {
        mGame.setServerMode(testCase.serverMode);
        mGame.setAIEnabled(testCase.aiEnabled);
        EXPECT_EQ(state->isServerComputerSeat(testCase.playerID), testCase.computerSeat);
    }
    // The AI flag needs no reset, since the last row left it off.
    mGame.setServerMode(false);
    mMachine->popState();
}

TEST_F(StateMachineStateTest, TheThreeButtonDialogFillsInTheStatesTextsAndTheMachineKeepsTwoButtons)
{
    const StackBalance balance(*mMachine);
    FieldState* state = push();
    state->setTexts("DialogState", "Combat", "Choose.", "Wait for %1.", "done", "pass", "move");
    // The arguments are the player, phase name, dialog text, three buttons and wait text. "0" asks
    // for a blank first button, while the empty arguments are filled from the state.
    state->showPhaseDialogWithThreeButtons(0, "", "Pick a fleet.", "0", "", "", "");
    EXPECT_EQ(state->mDialogsChanged, 1);
    EXPECT_EQ(mGame.generalLog(true), "");
    // What the machine saved is shown again, its empty first button filled
    // from the state's once more.
    mMachine->repeatPhaseDialog();
    EXPECT_EQ(state->mDialogsChanged, 2);
    // The "0" was saved as an empty string, which the repeat fills with "done", so a button that
    // was blank at first comes back as DONE. The third button is gone, since the machine keeps
    // two.
    EXPECT_EQ(mGame.generalLog(true), "Setting PhaseDialog for player: 0: Combat, Pick a fleet., DONE, PASS\n");

    // A refresh starts from the state's own texts, so the dialog text is "Choose." again and not
    // the "Pick a fleet." passed earlier.
    state->refreshPhaseDialog();
    state->refreshPhaseDialogFor(2);
    EXPECT_EQ(mGame.generalLog(true), "Setting PhaseDialog for player: 0: Combat, Choose., DONE, PASS\n"
                                      "Setting PhaseDialog for player: 2: Combat, Choose., DONE, PASS\n");
    // With no one acting nothing is shown, but the texts are kept.
    mTurn->setActivePlayer(nullptr);
    state->setPhaseDialogWithThreeButtons(0, "Draw", "Draw.", "yes", "no", "move", "");
    // One for the first dialog, one for the repeat and two for the refreshes make 4; the call
    // without an active player added none.
    EXPECT_EQ(state->mDialogsChanged, 4);
    mTurn->setActivePlayer(mGame.getPlayer(1));
    mMachine->repeatPhaseDialog();
    EXPECT_EQ(mGame.generalLog(true), "Setting PhaseDialog for player: 0: Draw, Draw., YES, NO\n");
    mMachine->popState();
}

// The archive of state 2 of game 5 over state 1, with every field set and
// an empty environment.
std::vector<uint8_t> fieldStateBytes(const std::vector<uint8_t>& environment)
{
    std::vector<uint8_t> bytes{
        0x2A, 0x0E, 0x01,                           // class 234, version 1
        0x05,                                       // game id
        0x02,                                       // state id
        0x01,                                       // previous state id
        0x46, 0x6A, 0x18,                           // active card 100006
        0x04, 0x03,                                 // token type, token number
        0x4A, 0xE4, 0x04,                           // phase 20042
        0x02, 'S', 't', 0x00,                       // state name "St"
        0x01, 'P', 0x00,                            // phase name
        0x01, 'D', 0x00,                            // dialog text
        0x01, 'W', 0x00,                            // wait text
        0x01, '1', 0x00, 0x01, '2', 0x00, 0x01, '3', 0x00, // buttons
        0x02,                                       // player id
        0x01,                                       // no valid targets
    };
    // The environment follows the state's own fields, so positions counted from the front, such as
    // the game id at index 3 and the previous state's id at index 5, do not depend on it.
    bytes.insert(bytes.end(), environment.begin(), environment.end());
    return bytes;
}

TEST_F(StateMachineStateTest, ArchiveOfEveryFieldAndItsReadBack)
{
    const StackBalance balance(*mMachine);
    push();
    // The second state pushed gets id 2 and has state 1 below it, as the expected bytes require.
    FieldState* state = push();
    state->setFields(100006, 4, 3, 2);
    state->setTexts("St", "P", "D", "W", "1", "2", "3");
    state->setNoValidTargets(true);
    EvaluationEnvironment empty;
    empty.setGame(&mGame);
    // The state has no environment, yet it is written as if it had an empty one of the same game,
    // so such a one is archived here to complete the expected bytes.
    const std::vector<uint8_t> expected = fieldStateBytes(archiveBytes(empty));
    // The empty environment the state was written with is not kept.
    EXPECT_EQ(archiveBytes(*state), expected);
    EXPECT_EQ(state->getEnvironment(), nullptr);

    // Read back into the machine of the game's turn: the state below is
    // found by id and the environment is pushed.
    FieldState restored;
    BinaryStream stream;
    load(stream, expected);
    {
        // Covers the read alone: both pushed states are still on the machine, which the lookup of
        // state 1 needs, and the environment pushed by the read is popped before the block closes.
        const StackBalance environmentPushed(*mMachine);
        ASSERT_TRUE(restored.reconstructComponentFromData(stream));
        EXPECT_FALSE(stream.hasMoreData());
        EXPECT_EQ(mMachine->getCurrentEnvironment(), restored.getEnvironment());
        EXPECT_EQ(restored.getPreviousState(), mMachine->findState(1));
        EXPECT_EQ(restored.getTokenType(), 4);
        EXPECT_EQ(restored.getStateName(), "St");
        // The read state is written with the environment it read.
        EXPECT_EQ(archiveBytes(restored), expected);
        // Comes after the last use of the environment through restored, because it belongs to the
        // machine and not to the state.
        mMachine->popEnvironment();
    }
    mMachine->clearStates();
}

TEST_F(StateMachineStateTest, APreviousStateTheMachineDoesNotKnowFailsAndNoneLeavesItNull)
{
    const StackBalance balance(*mMachine);
    FieldState* bottom = push();
    std::vector<uint8_t> bytes = archiveBytes(*bottom);
    // Index 5 is the previous state's id, after three bytes of class and version, the game id and
    // the state id; 0 means no state below. The check ends the test if the layout shifts, before a
    // wrong byte is overwritten further down.
    ASSERT_EQ(bytes[5], 0x00);
    {
        FieldState restored;
        BinaryStream stream;
        load(stream, bytes);
        ASSERT_TRUE(restored.reconstructComponentFromData(stream));
        EXPECT_EQ(restored.getPreviousState(), nullptr);
        // A successful read has pushed an environment, even though the archived state had none of
        // its own.
        mMachine->popEnvironment();
    }
    // The machine holds state 1 alone, so id 9 matches nothing. The rest of the bytes were just
    // read successfully, which leaves this id as the cause of the failure.
    bytes[5] = 0x09;
    FieldState unknownBelow;
    BinaryStream stream;
    load(stream, bytes);
    EXPECT_HV_ASSERT(unknownBelow.reconstructComponentFromData(stream), "false");
    mMachine->popState();
}

// A state of game 7, which nobody holds, read while no game is current has no
// game, whether the machine's read has already given it its machine or it has
// none to take from a turn.
TEST_F(StateMachineStateTest, AStateOfAGameNobodyHoldsFailsTheAssertionGame)
{
    const StackBalance balance(*mMachine);
    std::vector<uint8_t> bytes = archiveBytes(*push());
    mMachine->popState();
    ASSERT_EQ(bytes[3], kBaseStateGameID);
    bytes[3] = 0x07;
    for (const bool withMachine : {true, false}) {
        SCOPED_TRACE(withMachine ? "machine set" : "no machine");
        FieldState restored;
        if (withMachine)
            restored.setStateMachine(mMachine);
        BinaryStream stream;
        load(stream, bytes);
        Game::setCurrentGame(nullptr);
        EXPECT_HV_ASSERT(restored.reconstructComponentFromData(stream), "game");
        // Restored inside the loop, so that the second round starts like the first and the fixture
        // is torn down with its game current.
        Game::setCurrentGame(&mGame);
    }
}

TEST_F(StateMachineStateTest, EveryCutShortArchiveFailsToRead)
{
    const StackBalance balance(*mMachine);
    FieldState* state = push();
    state->setTexts("St", "P", "D", "W", "1", "2", "3");
    const std::vector<uint8_t> bytes = archiveBytes(*state);
    // Runs from the empty stream to one byte short of the whole; the full length is left out
    // because it is a complete archive. Cuts fall between fields, inside the texts and in the
    // trailing environment, and a half-read state must end in an exception in all of these places.
    for (size_t length = 0; length < bytes.size(); ++length) {
        // A new target for each length keeps fields set by one failed read out of the next.
        FieldState restored;
        BinaryStream stream;
        load(stream, std::vector<uint8_t>(bytes.begin(), bytes.begin() + length));
        EXPECT_NE(catchException([&] { restored.reconstructComponentFromData(stream); }), nullptr) << length;
    }
    mMachine->popState();
}

} // namespace
