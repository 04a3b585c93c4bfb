/*
 * Checks how a message command records the current state's class, the phase and the event of a
 * match, travels as bytes and hands its two optional values to that state. The fixture gives the
 * game a turn whose state machine holds one recording state, and message() relies on that setup
 * because the command takes its moment from the game. The tests then follow commands through
 * archiving and reading, an older form with two plain integers, copying, and execution, where the
 * recording state's answer decides whether the match goes on.
 */
#include "common/game/gameturn.h"
#include "common/game/recordingstate.h"
#include "common/state/stackbalance.h"
#include "gamecommandfixture.h"
#include "testsupport/assertions.h"
#include "testsupport/temporaryworkingdirectory.h"
#include "testsupport/values.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

// The match of the command tests in phase 20 of its turn, at event 31, with
// a recording state current; the messages come from player 1.
class StateSpecificMessageCommandTest : public GameCommandTest
{
protected:
    void SetUp() override
    {
        // The base class prepares mGame first. The turn's machine must exist before the state
        // built on it can be pushed.
        GameCommandTest::SetUp();
        auto* turn = new GameTurn;
        turn->setGame(&mGame);
        mGame.setCurrentTurn(turn);
        mMachine = turn->createStateMachine();
        mState = new InputRecordingState(mMachine);
        mMachine->pushState(mState);
        // 20 and 31 differ from each other and from 0, so a mixed-up field or a missing turn shows
        // in the results.
        turn->setPhase(20);
        turn->setCurrentEvent(31);
    }

    // Call it after SetUp, when state 19982, phase 20 and event 31 are there to be recorded. The
    // caller owns the command, which needs mGame again when it executes.
    std::unique_ptr<GameCommand_StateSpecificMessage> message()
    {
        auto command = std::make_unique<GameCommand_StateSpecificMessage>(&mGame);
        command->setPlayerID(1);
        return command;
    }

    // As a member it is in place before SetUp runs and stays until after TearDown.
    TemporaryWorkingDirectory mWorkingDirectory;
    // The fixture never deletes these two. After clearStates() a test should treat mState as gone.
    StateMachine* mMachine = nullptr;
    InputRecordingState* mState = nullptr;
};

// Three headers and the common fields of player 1 in match 9.
const std::vector<uint8_t> kMessageCommonBytes{
    0x2f, 0x03, 0x03, 0x2f, 0x03, 0x03, 0x2f, 0x03, 0x03, // class id 63, version 3, three times
    0x01, 0x09, 0x00, 0x00,                               // PlayerID, GameID, TimeStamp
    0x02, 0x03, 0x28, 0x02, 0x05, 0x0c,                   // time used: 3 -> 40, 5 -> 12
};

// Works on a copy, so the shared common bytes stay the same for the next case. Larger integers
// keep their low four bits in the first byte: 0x28, 0x02 is 2 * 16 + 8 = 40.
std::vector<uint8_t> messageBytes(const std::vector<uint8_t>& ownFields)
{
    std::vector<uint8_t> bytes = kMessageCommonBytes;
    bytes.insert(bytes.end(), ownFields.begin(), ownFields.end());
    return bytes;
}

TEST_F(StateSpecificMessageCommandTest, TheValuesAreArchivedAsNullableObjectsBeforeTheStateAndItsMoment)
{
    // A flag byte stands before each value: 0x01 for an absent one, 0x00 when the object's bytes
    // follow. Both rows end alike: 0x4e, 0xe0, 0x04 is 0x4e0 * 16 + 14 = 19982, then 0x24, 0x01 is
    // phase 20 and 0x2f, 0x01 is event 31.
    const struct {
        const char* name;
        std::function<void(GameCommand_StateSpecificMessage&)> fill;
        std::vector<uint8_t> ownFields;
        std::string valueLines;
    } cases[] = {
        {"no values", [](GameCommand_StateSpecificMessage&) {},
         {0x01, 0x01, 0x4e, 0xe0, 0x04, 0x24, 0x01, 0x2f, 0x01}, "Value 1: NULL\nValue 2: NULL\n"},
        {"first value 7", [](GameCommand_StateSpecificMessage& m) { m.setNumber1(7); },
         {0x00, 0x26, 0x01, 0x04, 0x02, 0x01, 0x07, 0x01, 0x4e, 0xe0, 0x04, 0x24, 0x01, 0x2f, 0x01},
         "Value 1: 7\nValue 2: NULL\n"},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        std::unique_ptr<GameCommand_StateSpecificMessage> command = message();
        testCase.fill(*command);
        const std::vector<uint8_t> expected = messageBytes(testCase.ownFields);
        EXPECT_EQ(archiveBytes(*command), expected);

        bool complete = false;
        std::unique_ptr<GameCommand> read = readBack(expected, complete);
        ASSERT_TRUE(complete);
        // Writing the read command again shows that reading lost neither the absent values nor the
        // recorded moment.
        EXPECT_EQ(archiveBytes(*read), expected);
        std::string text;
        read->describe(text);
        EXPECT_EQ(text, "State Specific Message Game Command\nGameID: 9\nPlayerID: 1\nOriginatingClassID: 19982\n" +
                            testCase.valueLines);
    }
}

TEST_F(StateSpecificMessageCommandTest, AMessageRecordsTheCurrentStatesClassAndTheTurnsPhaseAndEvent)
{
    std::unique_ptr<GameCommand_StateSpecificMessage> command = message();
    EXPECT_EQ(command->getOriginatingClassID(), InputRecordingState::kClassID);
    EXPECT_EQ(command->getCurrentPhase(), 20);
    EXPECT_EQ(command->getCurrentEvent(), 31);

    // With an empty machine the turn still supplies the phase, so just the class id falls to 0.
    // Without a turn the event is 0 as well.
    mMachine->clearStates();
    GameCommand_StateSpecificMessage withoutState(&mGame);
    EXPECT_EQ(withoutState.getOriginatingClassID(), 0);
    EXPECT_EQ(withoutState.getCurrentPhase(), 20);
    Game withoutTurn;
    GameCommand_StateSpecificMessage beforeTurns(&withoutTurn);
    EXPECT_EQ(beforeTurns.getCurrentEvent(), 0);
}

TEST_F(StateSpecificMessageCommandTest, AnOldMessageHoldsTwoIntegersAndNoStateFields)
{
    BinaryStream stream;
    // Version 2 in the headers selects the older layout: its last two bytes are the plain integers
    // 4 and 9, without null flags, and the stream must end there.
    load(stream, {0x2f, 0x03, 0x02, 0x2f, 0x03, 0x02, 0x2f, 0x03, 0x02, 0x01, 0x09, 0x00, 0x00, 0x00, 0x04, 0x09});
    GameCommand_StateSpecificMessage command;
    ASSERT_TRUE(command.reconstructComponentFromData(stream));
    EXPECT_FALSE(stream.hasMoreData());
    ASSERT_NE(command.getValue1(), nullptr);
    ASSERT_NE(command.getValue2(), nullptr);
    EXPECT_TRUE(command.getValue1()->isIntegerValue());
    EXPECT_EQ(command.getValue1()->getValueAsInteger(), 4);
    EXPECT_EQ(command.getValue2()->getValueAsInteger(), 9);
    EXPECT_EQ(command.getOriginatingClassID(), 0);
    EXPECT_EQ(command.getCurrentPhase(), 0);
    EXPECT_EQ(command.getCurrentEvent(), 0);
}

TEST_F(StateSpecificMessageCommandTest, TheSettersCopyTheValueOrDropIt)
{
    std::unique_ptr<GameCommand_StateSpecificMessage> command = message();
    ValueData source = stringValue("north");
    command->setValue1(&source);
    source.setString("south");
    EXPECT_EQ(command->getValue1()->toString(), "north");
    command->setValue1(nullptr);
    EXPECT_EQ(command->getValue1(), nullptr);
    command->setNumber2(5);
    ASSERT_NE(command->getValue2(), nullptr);
    EXPECT_EQ(command->getValue2()->getValueAsInteger(), 5);
    // A copy drops what the source does not hold.
    GameCommand_StateSpecificMessage target(&mGame);
    target.setNumber1(8);
    // copyFrom() copies from the object it is called on into its argument, so target is the
    // destination. Its 8 goes because command holds no first value, and command's 5 arrives as the
    // second.
    command->copyFrom(target);
    EXPECT_EQ(target.getValue1(), nullptr);
    EXPECT_EQ(target.getValue2()->getValueAsInteger(), 5);
}

TEST_F(StateSpecificMessageCommandTest, OnArrivalTheValuesGoToTheCurrentStateAndARefusalIsTheSendersError)
{
    const StackBalance balance(*mMachine);
    std::unique_ptr<GameCommand_StateSpecificMessage> command = message();
    command->setNumber1(7);
    EXPECT_TRUE(command->execute());
    // Player 1, the first value 7, and -1 in place of the absent second value.
    EXPECT_EQ(mState->mInputs, std::vector<std::string>{"stateSpecificMessage 1 7 -1"});
    EXPECT_FALSE(mGame.isGameOver());

    // A refusal ends the match, so this step must follow the check that the match still runs.
    mState->mAnswer = false;
    EXPECT_FALSE(command->execute());
    EXPECT_TRUE(mGame.isGameOver());
    // A command made without a game must stop at the assertion that names mGame.
    EXPECT_HV_ASSERT(GameCommand_StateSpecificMessage().execute(), "mGame");
}

} // namespace
