/*
 * Checks how a card is made known to the seats by an IntroduceCardState. startIntroduction pushes
 * the map of an introduce command and then the state. The authority queues the introduction
 * followed by a synch point and leaves the state within the push, while a seat with server mode
 * off waits and goes on only when a synch point is executed. takeCommands empties a seat's queue
 * and gives the order of what was sent. The rest covers a standalone game, parameters that are
 * missing, and storing a waiting state.
 */
#include "common/state/playstatefixture.h"
#include "common/state/stackbalance.h"
#include "common/state/storedstate.h"

#include "common/all/persistentio.h"
#include "common/command/commandobject_introducecard.h"
#include "common/networking/game_command/gamecommand_introducecard.h"
#include "common/networking/game_command/gamecommand_statespecificmessage.h"
#include "common/networking/game_command/gamecommand_synchpoint.h"
#include "common/property/archetype.h"
#include "common/property/archetypedb.h"
#include "common/property/formatspecificdata.h"
#include "common/state/introducecardstate.h"
#include "testsupport/assertions.h"
#include "testsupport/networkdefaults.h"
#include "testsupport/streambytes.h"
#include "testsupport/values.h"

#include <memory>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Player 2's Herald, of a definition of the store, is to be made known to
// every seat; this side is the authority of an online match unless a test
// says otherwise.
class IntroduceCardStateTest : public PlayStateTest
{
protected:
    // The game from the base fixture comes first, and the definition must have its computed id
    // before the card can be given it.
    void SetUp() override
    {
        PlayStateTest::SetUp();
        setTestNetworkDefaults();
        mGame.setMyPlayerID(1);
        mGame.setServerMode(true);
        auto archetype = std::make_unique<Archetype>();
        auto data = std::make_unique<FormatSpecificData>();
        data->setProperty(Archetype::kSetKey, integerValue(1));
        data->setProperty(Archetype::kCardNumberKey, integerValue(6));
        data->setProperty(Archetype::kTitleKey, stringValue("Herald"));
        archetype->setFormatSpecificData(std::move(data));
        archetype->computeArchetypeID();
        // Without the definition in the store the tests have no meaning, so a failure here stops
        // the set-up.
        ASSERT_TRUE(ArchetypeDB::instance().addToCache(archetype.get()));
        mArchetypeID = archetype.release()->getArchetypeID();
        mCard = mGame.addCard(2);
        mCard->setArchetypeID(mArchetypeID);
    }

    // The store is a singleton; destroying it keeps the Herald out of the next test.
    void TearDown() override { ArchetypeDB::destroyInstance(); }

    // The state, pushed with the map of an introduce command whose target
    // is the card.
    bool startIntroduction(Card* card)
    {
        // Player 1 plays the command while the card is player 2's, so the tests can tell the owner
        // from the player of the command.
        EvaluationEnvironment* environment = mBottom->getEnvironment();
        environment->setPlayer(mGame.getPlayer(1));
        environment->setTarget(card);
        // The command lives only until this function returns. Its map is handed to the machine, so
        // a waiting state has to manage with the values in the map.
        CommandObject_IntroduceCard command(environment);
        mMachine->pushReturnValueMap(command.takeReturnValueMap());
        // Good for comparing only while the state waits; on the authority's side it has left the
        // machine when the push returns.
        mState = new IntroduceCardState(mMachine);
        return mMachine->pushState(mState);
    }

    // The class names of the commands queued for the player, in order.
    std::vector<std::string> takeCommands(int32_t playerID, GameCommand_IntroduceCard* introduction = nullptr)
    {
        // Popping until nothing is left also clears the queue for the next check.
        std::vector<std::string> names;
        while (GameCommand* command = mGame.popOutgoingCommand(playerID)) {
            const std::unique_ptr<GameCommand> owned(command);
            names.push_back(command->getClassName());
            // The popped command is deleted at the end of the turn, so its contents are copied
            // into the caller's object for reading afterwards.
            if (const auto* introduced = dynamic_cast<GameCommand_IntroduceCard*>(command); introduced && introduction)
                introduced->copyFrom(*introduction);
        }
        return names;
    }

    int32_t mArchetypeID = 0;
    Card* mCard = nullptr;
    IntroduceCardState* mState = nullptr;
};

// A seat that is not the authority.
class WaitingIntroductionTest : public IntroduceCardStateTest
{
protected:
    // Must follow the base SetUp, which turns server mode on.
    void SetUp() override
    {
        IntroduceCardStateTest::SetUp();
        mGame.setServerMode(false);
    }

    // Executes a synch point command here, which is how the authority's signal acts on a seat.
    bool receiveSynchPoint()
    {
        GameCommand_SynchPoint synchPoint(&mGame);
        return synchPoint.execute();
    }
};

} // namespace

TEST_F(IntroduceCardStateTest, TheAuthoritySendsTheIntroductionThenTheSynchPointAndPops)
{
    const StackBalance balance(*mMachine);
    EXPECT_TRUE(startIntroduction(mCard));
    EXPECT_EQ(mMachine->getCurrentState(), mBottom);
    // The introduction has to come first, because the synch point releases the waiting seats.
    const std::vector<std::string> sent{"GameCommand_IntroduceCard", "GameCommand_SynchPoint"};
    for (const int32_t playerID : {1, 2}) {
        SCOPED_TRACE(playerID);
        GameCommand_IntroduceCard introduction;
        EXPECT_EQ(takeCommands(playerID, &introduction), sent);
        // The player named is the card's owner, 2, and not player 1, who plays the command.
        EXPECT_EQ(introduction.getPlayerID(), 2);
        EXPECT_EQ(introduction.getIntroducedCardID(), mCard->getElementID());
        EXPECT_EQ(introduction.getIntroducedPropertyInstanceID().first, mArchetypeID);
    }
}

TEST_F(IntroduceCardStateTest, WithoutTheCardOnlyTheSynchPointIsSent)
{
    const StackBalance balance(*mMachine);
    // An ordinary introduction runs first, and its commands are taken out so that the queues start
    // empty.
    EXPECT_TRUE(startIntroduction(mCard));
    takeCommands(1);
    takeCommands(2);
    auto* map = new ReturnValueMap;
    // An id 50 above the Herald's belongs to no card. The key is there, so the state does not
    // assert but finds nothing to introduce.
    map->setIntegerValue(kCardPlayedReturn, mCard->getElementID() + 50);
    mMachine->pushReturnValueMap(map);
    EXPECT_TRUE(mMachine->pushState(new IntroduceCardState(mMachine)));
    EXPECT_EQ(mMachine->getCurrentState(), mBottom);
    // The synch point goes out all the same, since the other seats wait for it whether or not
    // there is a card.
    EXPECT_EQ(takeCommands(2), std::vector<std::string>{"GameCommand_SynchPoint"});
}

TEST_F(IntroduceCardStateTest, AStandaloneIntroductionWaitsForNothing)
{
    // Server mode is still on, so the empty queue below is due to the standalone setting.
    mGame.setStandaloneGame(true);
    const StackBalance balance(*mMachine);
    EXPECT_TRUE(startIntroduction(mCard));
    EXPECT_EQ(mMachine->getCurrentState(), mBottom);
    EXPECT_EQ(mGame.peekOutgoingCommand(2), nullptr);
}

TEST_F(IntroduceCardStateTest, AnIntroductionNeedsItsCardInTheMap)
{
    // A command built without a target card leads here.
    mBottom->getEnvironment()->setTarget(nullptr);
    EXPECT_HV_ASSERT(startIntroduction(nullptr), "returnValueMap->hasIntegerKey(kCardPlayedReturn)");
    // The failed state stays on the machine after the assertion and is removed before the next
    // push.
    mMachine->discardTopState();
    // With no map pushed, the assertion is about the map itself and not about its key.
    EXPECT_HV_ASSERT(mMachine->pushState(new IntroduceCardState(mMachine)), "returnValueMap");
    mMachine->discardTopState();
    // A card without an owner cannot be introduced.
    Card* unowned = mGame.addCard(0);
    // Player 0 is no owner, so the condition on the card's player is zero and the assertion fires.
    EXPECT_HV_ASSERT(startIntroduction(unowned), "card->getPlayerID()");
    mMachine->discardTopState();
}

TEST_F(WaitingIntroductionTest, AWaitingSeatGoesOnOnlyAtTheSynchPoint)
{
    const StackBalance balance(*mMachine);
    // The wait is needed by the checks that follow, so a failure ends the test.
    ASSERT_TRUE(startIntroduction(mCard));
    EXPECT_EQ(mMachine->getCurrentState(), mState);
    EXPECT_EQ(mGame.peekOutgoingCommand(2), nullptr);

    // The introduction itself and other words leave it waiting.
    GameCommand_IntroduceCard introduction(&mGame);
    introduction.setPlayerID(2);
    introduction.setIntroducedCard(mCard);
    // The introduction is carried out while the state waits, and its success alone does not end
    // the wait.
    EXPECT_TRUE(introduction.execute());
    const ValueData number = integerValue(1);
    // This state takes no state-specific message: the answer is false and the wait goes on.
    EXPECT_FALSE(mMachine->stateSpecificMessage(2, &number, &number));
    EXPECT_EQ(mMachine->getCurrentState(), mState);

    EXPECT_TRUE(receiveSynchPoint());
    EXPECT_EQ(mMachine->getCurrentState(), mBottom);
    EXPECT_NE(mGame.generalLog().find("IntroduceCardState::synchPointReached"), std::string::npos);
}

// Class 372, version 1: the base part alone.
TEST_F(WaitingIntroductionTest, AWaitingIntroductionIsStoredAndReadBackStillWaiting)
{
    ASSERT_TRUE(startIntroduction(mCard));
    BinaryStream base;
    // The base part is written by the waiting state itself, so the expected bytes hold whatever
    // the base stores for it.
    mState->CancellableStateMachineState::convertComponentToData(base);
    Bytes bytes{0x24, 0x17, 0x01};
    const Bytes basePart = bytesOf(base);
    bytes.insert(bytes.end(), basePart.begin(), basePart.end());
    EXPECT_EQ(archiveBytes(*mState), bytes);
    bool read = false;
    Bytes rewritten;
    readStoredState<IntroduceCardState>(mMachine, 372, bytes, read, &rewritten);
    ASSERT_TRUE(read);
    EXPECT_EQ(rewritten, bytes);
    // Cutting off the last byte shortens the base part, and the read must report the failure.
    readStoredState<IntroduceCardState>(mMachine, 372, Bytes{bytes.begin(), bytes.end() - 1}, read);
    EXPECT_FALSE(read);
    // No synch point reaches the fixture's machine in this test, so the state is taken off by
    // hand.
    mMachine->popState();

    // A saved machine with the waiting state pops at the next synch point.
    StateMachine saved;
    saved.setGame(&mGame);
    auto* map = new ReturnValueMap;
    // The card's id is the one key the state asks for, so no command is needed to build the map.
    map->setIntegerValue(kCardPlayedReturn, mCard->getElementID());
    saved.pushReturnValueMap(map);
    saved.pushState(new IntroduceCardState(&saved));
    BinaryStream stream;
    load(stream, archiveBytes(saved));
    std::unique_ptr<StateMachine> machine;
    ASSERT_TRUE(readComponent(stream, machine));
    ASSERT_NE(dynamic_cast<IntroduceCardState*>(machine->getCurrentState()), nullptr);
    // The signal goes straight to the machine that was read back, which is not the one the game's
    // commands act on.
    EXPECT_TRUE(machine->synchPointReached(0));
    EXPECT_EQ(machine->getStateCount(), 0u);
    // The saved machine got no signal and still holds its state.
    saved.clearStates();
}
