/*
 * Checks what the commands that carry a player's input do to a match when they are executed on the
 * receiving side. Most tests build a command, pass it through receive(), which archives it, reads
 * it back and executes the copy, and then inspect what arrived. The recording state on top of the
 * state machine notes the inputs it is given and can be told to refuse them, while the game, its
 * cards and the command log show the other effects. Commands copy card and turn data while they
 * are built, so many tests change the match between building and receiving to tell carried values
 * from local ones.
 */
#include "common/game/gameturn.h"
#include "common/game/pileplayarea.h"
#include "common/game/playerplayarea.h"
#include "common/game/recordingstate.h"
#include "gamecommandfixture.h"
#include "testsupport/assertions.h"
#include "testsupport/temporaryworkingdirectory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Relative to the temporary working directory. The 7 in the name is not the game ID, which the
// base fixture sets to 9.
constexpr const char* kInputCommandsLog = "hv_game_7.log";

// The match of the command tests, seen from player 2, in its fourth turn,
// whose state machine holds a recording state: the input commands arrive
// from player 1, whose card 100006 is a Scout, and a second card, 100007,
// whose face this side does not know.
class GameCommandInputTest : public GameCommandTest
{
protected:
    void SetUp() override
    {
        GameCommandTest::SetUp();
        mGame.addPlayer(new Player);
        // Replaces the local player 1 chosen by the base fixture. Commands with player ID 1
        // thereby come from the other side.
        mGame.setMyPlayerID(2);
        mGame.setTurnNumber(4);
        // Archetype 0 stands for a card whose face is unknown. It is the second card added, which
        // gives it ID 100007.
        mHidden = addCard(0);
        auto* turn = new GameTurn;
        turn->setGame(&mGame);
        mGame.setCurrentTurn(turn);
        mMachine = turn->createStateMachine();
        mState = new InputRecordingState(mMachine);
        // Inputs reach the state on top of the machine, so this one records them until a test
        // pushes another state over it.
        mMachine->pushState(mState);
    }

    // Executes a copy of the command made from its archive, as a received
    // command is.
    bool receive(const GameCommand& command)
    {
        bool complete = false;
        std::unique_ptr<GameCommand> received = readBack(archiveBytes(command), complete);
        EXPECT_TRUE(complete);
        // A failed expectation above does not end the function, so a null command is caught here
        // and counts as a refusal.
        return received && received->execute();
    }

    std::string commandLog() const { return mWorkingDirectory.read(kInputCommandsLog); }

    // As a member it exists before SetUp runs and lasts for the whole test, so the log files of
    // the match are written and read in the same place.
    TemporaryWorkingDirectory mWorkingDirectory;
    Card* mHidden = nullptr;
    StateMachine* mMachine = nullptr;
    InputRecordingState* mState = nullptr;
};

// With a first selection of 2, target 2 (100007) is fed before target 1 (100006); with 0 or 1,
// target 1 goes first. The action itself precedes both. The refusing case has to stay last, since
// all cases share one match and that case ends it.
TEST_F(GameCommandInputTest, AnActionPlayedIsFedWithItsTargetsInTheOrderTheyWereChosen)
{
    const struct {
        int32_t firstCardSelected;
        std::string refused;
        std::vector<std::string> inputs;
        bool result;
    } cases[] = {
        {0, "", {"actionPlayed 1 100006 40", "cardSelected 1 100006", "cardSelected 1 100007"}, true},
        {1, "", {"actionPlayed 1 100006 40", "cardSelected 1 100006", "cardSelected 1 100007"}, true},
        {2, "", {"actionPlayed 1 100006 40", "cardSelected 1 100007", "cardSelected 1 100006"}, true},
        // A refused selection is the sender's error and stops the second
        // one; the match is then over.
        {2, "cardSelected", {"actionPlayed 1 100006 40", "cardSelected 1 100007"}, false},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.firstCardSelected);
        GameCommand_ActionPlayed command(&mGame);
        command.setPlayerID(1);
        command.setOrigin(mCard);
        command.setTarget1(mCard);
        command.setTarget2(mHidden);
        command.setActionID(40);
        command.setFirstCardSelected(testCase.firstCardSelected);
        // The recording state is shared by the cases, so inputs left from the previous one would
        // spoil the comparison.
        mState->mInputs.clear();
        mState->mRefusedHandler = testCase.refused;
        EXPECT_EQ(receive(command), testCase.result);
        EXPECT_EQ(mState->mInputs, testCase.inputs);
    }
}

// The commands are built while the card's face is known and so carry archetype 1000012. Receiving
// them puts it back on a card that has lost it.
TEST_F(GameCommandInputTest, TheCardsNamedLearnTheirArchetypesBeforeTheInputIsFed)
{
    GameCommand_ActionPlayed action(&mGame);
    action.setPlayerID(1);
    action.setOrigin(mCard);
    action.setTarget2(mCard);
    GameCommand_CardSelected selection(&mGame);
    selection.setPlayerID(1);
    selection.setSelectedCard(mCard->getElementID());
    for (const GameCommand* command : {static_cast<GameCommand*>(&action), static_cast<GameCommand*>(&selection)}) {
        // Cleared in each round, because receiving the first command has already restored the
        // archetype.
        mCard->clearArchetype();
        EXPECT_TRUE(receive(*command));
        EXPECT_EQ(mCard->getArchetypeID(), 1000012);
    }
}

// A card named without an archetype keeps the face this side knows, and an
// action's target so named is not looked up: an unknown one is not made.
TEST_F(GameCommandInputTest, ACardNamedWithoutAnArchetypeKeepsItsFace)
{
    GameCommand_ActionPlayed action(&mGame);
    action.setPlayerID(1);
    action.setOrigin(mHidden);
    action.setTarget1(mHidden);
    action.setTarget2(mHidden);
    GameCommand_CardSelected selection(&mGame);
    selection.setPlayerID(1);
    selection.setSelectedCard(mHidden->getElementID());
    for (const GameCommand* command : {static_cast<GameCommand*>(&action), static_cast<GameCommand*>(&selection)}) {
        // Both commands were built while the card had no archetype. The face is given to it
        // afterwards, so an archetype of 0 copied from a command would show up as a change.
        mHidden->setArchetypeID(mCard->getArchetypeID());
        EXPECT_TRUE(receive(*command));
        EXPECT_EQ(mHidden->getArchetypeID(), mCard->getArchetypeID());
    }

    // Target 1 becomes 100008, which this side does not know.
    mHidden->clearArchetype();
    GameCommand_ActionPlayed unknownTarget(&mGame);
    unknownTarget.setPlayerID(1);
    unknownTarget.setOrigin(mCard);
    unknownTarget.setTarget1(mHidden);
    std::vector<uint8_t> bytes = archiveBytes(unknownTarget);
    // 100007 is 0x186A7 and 100008 is 0x186A8, so changing the first byte is enough to turn one ID
    // into the other without altering the length of the archive.
    const std::vector<uint8_t> known = {0x47, 0x6a, 0x18};  // 100007
    const auto at = std::search(bytes.begin(), bytes.end(), known.begin(), known.end());
    ASSERT_NE(at, bytes.end());
    *at = 0x48;  // 100008
    mState->mInputs.clear();
    bool complete = false;
    std::unique_ptr<GameCommand> received = readBack(bytes, complete);
    ASSERT_TRUE(complete);
    EXPECT_TRUE(received->execute());
    // The unknown ID is still fed as a selection. The action ID was never set and is therefore 0,
    // and the unset target 2 adds no input.
    EXPECT_EQ(mState->mInputs, (std::vector<std::string>{"actionPlayed 1 100006 0", "cardSelected 1 100008"}));
    EXPECT_EQ(mGame.getPlayElement(100008), nullptr);
    EXPECT_FALSE(mGame.isGameOver());
}

// The command replaces the holder card by the draw deck of its owner and carries no archetype for
// it, hence the 0, 0 in the description.
TEST_F(GameCommandInputTest, AHolderCardIsNamedByItsOwnersDrawDeck)
{
    GameCommand_ActionPlayed command(&mGame);
    command.setOrigin(dynamic_cast<Card*>(mGame.getPlayElement(kHolderCardID)));
    EXPECT_EQ(command.getOriginCardID(), mPlayer->getPlayArea()->getDrawDeck()->getElementID());
    std::string text;
    command.describe(text);
    EXPECT_NE(text.find("Origin Instance ID: 0, 0\n"), std::string::npos);
}

// Setting the card by its ID leaves the carried archetype at 0, and receiving the command writes
// that 0 over the known face. This differs from actions and selections, which leave the face alone
// in that case.
TEST_F(GameCommandInputTest, ACardPlayedTakesTheCarriedArchetypeEvenWhenThereIsNone)
{
    GameCommand_CardPlayed command(&mGame);
    command.setPlayerID(1);
    command.setCardID(mCard->getElementID());
    command.setTargetID(mHidden->getElementID());
    EXPECT_TRUE(receive(command));
    EXPECT_EQ(mCard->getArchetypeID(), 0);
    EXPECT_EQ(mState->mInputs, (std::vector<std::string>{"cardPlayed 1 100006", "cardSelected 1 100007"}));
    EXPECT_EQ(mState->mSelectSets, (std::vector<bool>{false, false}));
}

// The commands run one after another in the same match, so each check looks at the newest input
// and searches the log for its line. The selection comes first because the check of the first
// recorded flag after the loop depends on it.
TEST_F(GameCommandInputTest, TheOtherInputCommandsReachTheirEntryPointsAsRemoteInput)
{
    GameCommand_CardSelected selected(&mGame);
    selected.setSelectedCard(100006);
    selected.setSelectSet(true);
    GameCommand_BeginCardPlayed begun(&mGame);
    begun.setCardID(100006);
    GameCommand_CardDeSelected deselected(&mGame);
    deselected.setCardID(100007);
    GameCommand_DragStopped dragStopped(&mGame);
    dragStopped.setCardID(100006);
    GameCommand_ButtonPressed pressed(&mGame);
    pressed.setButtonID(7);
    const struct {
        GameCommand* command;
        std::string input;
        std::string logLine;
    } cases[] = {
        {&selected, "cardSelected 1 100006", "cardSelected\t1\t100006"},
        {&begun, "beginCardPlayed 1 100006 []", "beginCardPlayed\t1\t100006"},
        {&deselected, "cardDeselected 1 100007", "cardDeselected\t1\t100007"},
        {&dragStopped, "dragStopped 1 100006", "dragStopped\t1\t100006"},
        {&pressed, "buttonPressed 1 7", "buttonPressed\t1\t7"},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.input);
        testCase.command->setPlayerID(1);
        EXPECT_TRUE(receive(*testCase.command));
        EXPECT_EQ(mState->mInputs.back(), testCase.input);
        EXPECT_NE(commandLog().find(testCase.logLine + "\n"), std::string::npos);
    }
    EXPECT_TRUE(mState->mSelectSets.front());
    // A refused one is its sender's error.
    mState->mAnswer = false;
    // The button command is received a second time in an unchanged turn and state, so it does
    // reach the state, whose refusal makes execute return false and ends the match.
    EXPECT_FALSE(receive(pressed));
    EXPECT_TRUE(mGame.isGameOver());
}

// The command keeps turn 4 and the recording state's class ID from when it was built, and the
// match then moves on. Both mismatches are logged, the match's value first: (5 != 4) means turn 5
// now, turn 4 carried. Dropping the press counts as success.
TEST_F(GameCommandInputTest, AButtonPressedInAnotherTurnOrStateIsDropped)
{
    GameCommand_ButtonPressed pressed(&mGame);
    pressed.setPlayerID(1);
    pressed.setButtonID(7);
    EXPECT_EQ(pressed.getTurnNumber(), 4);
    EXPECT_EQ(pressed.getStateClassID(), InputRecordingState::kClassID);

    mGame.setTurnNumber(5);
    mMachine->pushState(new StateMachineState(mMachine));
    // Should the press reach the recording state after all, it would be refused, and the
    // expectations below would fail.
    mState->mAnswer = false;
    EXPECT_TRUE(receive(pressed));
    EXPECT_TRUE(mState->mInputs.empty());
    EXPECT_EQ(commandLog(), "# buttonPressed with wrong turnNumber received from player 1: (5 != 4)\n"
                            "# buttonPressed with wrong state received from player 1: (234 != 19982)\n");
    EXPECT_FALSE(mGame.isGameOver());
}

TEST_F(GameCommandInputTest, AnIntroducedCardBecomesTheCarriedArchetypeAndTheGameHearsOfIt)
{
    GameCommand_IntroduceCard command(&mGame);
    command.setPlayerID(1);
    command.setIntroducedCard(mCard);
    // The command has already copied the archetype, so it can restore what is cleared here.
    mCard->clearArchetype();
    EXPECT_TRUE(receive(command));
    EXPECT_EQ(mCard->getArchetypeID(), 1000012);
    EXPECT_EQ(mState->mInputs, (std::vector<std::string>{"cardIntroduced 1 100006"}));
    EXPECT_EQ(commandLog(), "cardIntroduced\t1\t100006\n");
    EXPECT_FALSE(mGame.isGameOver());

    GameCommand_IntroduceCard withoutPlayer(&mGame);
    // Without a player ID the command raises an assertion instead of returning false.
    EXPECT_HV_ASSERT(withoutPlayer.execute(), "mPlayerID");
}

// The authority is a second match that hands out the same sequence of IDs. Its first two cards
// take 100006 and 100007, so the third is 100008, an ID that does not exist in mGame. Executing
// the command creates the card there with the carried player and archetype, and also leaves an
// entry in the error log.
TEST_F(GameCommandInputTest, AnUnknownCardIsIntroducedUnderItsIDAfterTheMismatchIsReported)
{
    // Card 100008 of player 1 exists in the authority's match only.
    RulesTestGame authority;
    authority.addPlayer(new Player);
    for (int32_t count = 0; count < 2; ++count)
        authority.addCard(1);
    Card* drawn = authority.addCard(1);
    drawn->setArchetypeID(1000012);
    ASSERT_EQ(drawn->getElementID(), 100008);
    GameCommand_IntroduceCard command(&mGame);
    command.setPlayerID(1);
    command.setIntroducedCard(drawn);
    ASSERT_EQ(mGame.getPlayElement(100008), nullptr);

    EXPECT_TRUE(command.execute());
    auto* introduced = dynamic_cast<Card*>(mGame.getPlayElement(100008));
    ASSERT_NE(introduced, nullptr);
    EXPECT_EQ(introduced->getPlayerID(), 1);
    EXPECT_EQ(introduced->getArchetypeID(), 1000012);
    EXPECT_EQ(mState->mInputs, (std::vector<std::string>{"cardIntroduced 1 100008"}));
    EXPECT_NE(mLogs.read("hv_error.log").find("getOrCreateCardForForcedID"), std::string::npos);
}

// The game remembers the flag of its latest input, and new commands copy it when they are
// constructed. It still applies after cardPlayed has returned, which is when the last two commands
// are built.
TEST_F(GameCommandInputTest, CommandsBuiltWhileAnInputIsHandledCarryItsSelectSetFlag)
{
    EXPECT_FALSE(GameCommand_ActionPlayed(&mGame).getSelectSet());
    EXPECT_TRUE(mGame.cardPlayed(2, 100006, false, true));
    EXPECT_TRUE(GameCommand_ActionPlayed(&mGame).getSelectSet());
    EXPECT_TRUE(GameCommand_CardSelected(&mGame).getSelectSet());
}

// The flag is the last byte of the archive. The test removes it and lowers the version from 3 to 2
// in all three headers, at offsets 2, 5 and 8. The reader must then finish without that byte and
// report false, although the command was archived with true.
TEST_F(GameCommandInputTest, ASelectionOfAnOlderVersionHasNoSelectSetFlag)
{
    GameCommand_CardSelected command(&mGame);
    command.setSelectedCard(100006);
    command.setSelectSet(true);
    std::vector<uint8_t> bytes = archiveBytes(command);
    ASSERT_EQ(bytes.back(), 0x01);
    bytes.pop_back();
    for (size_t versionByte : {2u, 5u, 8u}) {
        ASSERT_EQ(bytes[versionByte], 0x03);
        bytes[versionByte] = 0x02;
    }
    bool complete = false;
    std::unique_ptr<GameCommand> read = readBack(bytes, complete);
    ASSERT_TRUE(complete);
    auto* selection = dynamic_cast<GameCommand_CardSelected*>(read.get());
    ASSERT_NE(selection, nullptr);
    EXPECT_EQ(selection->getSelectedCardID(), 100006);
    EXPECT_FALSE(selection->getSelectSet());
}

} // namespace
