#include "common/all/binarystream.h"
#include "common/state/cancellablestatemachinestate.h"
#include "common/state/handleresponsestate.h"
#include "common/state/multiplayerstate.h"
#include "common/state/playerchoicefixture.h"
#include "common/state/stackbalance.h"
#include "common/state/storedstate.h"
#include "testsupport/assertions.h"
#include "testsupport/streambytes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

class MultiPlayerStateTest : public PlayerChoiceTest
{
protected:
    // Pushes the state for the players, restoring player `restored` at the
    // end.
    bool pushFor(const IntegerList& playerIDs, int32_t restored)
    {
        auto* map = new ReturnValueMap;
        map->setIntegerValue(kPlayerReturn, restored);
        ValueData players;
        players.ensureIntegerList();
        players.getValueAsIntegerList() = playerIDs;
        map->setValue(kValueListReturn, players);
        map->setValue(kMultiActionCommandObjectReturn, *mEffect);
        mMachine->pushReturnValueMap(map);
        return mMachine->pushState(new MultiPlayerState(mMachine));
    }

    static std::string servedBy(int32_t playerID)
    {
        const std::string id = std::to_string(playerID);
        return "actor " + id + " selected " + id + " target 0 number 0";
    }

    std::unique_ptr<ValueData> mEffect = NotingTestNode::tree();
};

} // namespace

// The players are served from the last listed to the first; ids of nobody
// are skipped; the player the map named is active again at the end.
TEST_F(MultiPlayerStateTest, TheEffectRunsForEachListedPlayerFromTheLastToTheFirst)
{
    StackBalance balance(*mMachine);
    EXPECT_TRUE(pushFor({1, 9, 2, 3}, 2));
    EXPECT_EQ(NotingTestNode::sNotes, (std::vector<std::string>{servedBy(3), servedBy(2), servedBy(1)}));
    EXPECT_EQ(mMachine->getCurrentState(), mBottom);
    EXPECT_EQ(ChoiceBottomState::sRestored, 1);
    EXPECT_EQ(mGame.getCurrentTurn()->getActivePlayer(), mGame.getPlayer(2));
}

TEST_F(MultiPlayerStateTest, AListOfNobodyEndsAtOnce)
{
    StackBalance balance(*mMachine);
    EXPECT_TRUE(pushFor({7, 8}, 1));
    EXPECT_TRUE(NotingTestNode::sNotes.empty());
    EXPECT_EQ(mMachine->getCurrentState(), mBottom);
    EXPECT_EQ(mGame.getCurrentTurn()->getActivePlayer(), mGame.getPlayer(1));
}

TEST_F(MultiPlayerStateTest, AMissingOrMistypedArgumentFails)
{
    auto* map = new ReturnValueMap;
    map->setIntegerValue(kPlayerReturn, 1);
    map->setIntegerValue(kValueListReturn, 3);
    mMachine->pushReturnValueMap(map);
    EXPECT_HV_ASSERT(mMachine->pushState(new MultiPlayerState(mMachine)), "valueList->isIntegerListValue()");
}

// On a client each player's commands wait for the authority's random
// targets. Saved after the last player was served and read back, the
// machine goes on with the others.
TEST_F(MultiPlayerStateTest, ASavedMachineResumesWithTheNextPlayer)
{
    ValueData randomTargets;
    randomTargets.setType(kIntValueMapTypeID);
    mBottom->getEnvironment()->setRandomTargets(randomTargets);
    pushFor({1, 2, 3}, 1);
    ASSERT_NE(dynamic_cast<HandleResponseState*>(mMachine->getCurrentState()), nullptr);
    EXPECT_EQ(NotingTestNode::sNotes, (std::vector<std::string>{servedBy(3)}));
    const std::vector<StateMachineState*> before = [this] {
        std::vector<StateMachineState*> states;
        mMachine->collectStates(states);
        return states;
    }();
    auto* saved = dynamic_cast<MultiPlayerState*>(before[1]);
    ASSERT_NE(saved, nullptr);

    // After the base part: the effect, step 3, the players 1, 2, 3, one
    // served, player 1 to restore.
    BinaryStream base;
    saved->CancellableStateMachineState::convertComponentToData(base);
    // The state's copy of the effect does not own the tree (flag 0 after the
    // value's header and type); read back, it does.
    const std::vector<uint8_t> baseBytes = bytesOf(base);
    std::vector<uint8_t> expected{0x23, 0x10, 0x01};
    for (const std::vector<uint8_t>& part : {baseBytes, archiveBytes(*mEffect)})
        expected.insert(expected.end(), part.begin(), part.end());
    for (const uint8_t byte : {0x03, 0x03, 0x01, 0x02, 0x03, 0x01, 0x01})
        expected.push_back(byte);
    const size_t owningFlag = 3 + baseBytes.size() + 4;
    ASSERT_EQ(expected[owningFlag], 0x01);
    std::vector<uint8_t> notOwning = expected;
    notOwning[owningFlag] = 0x00;
    EXPECT_EQ(archiveBytes(*saved), notOwning);

    const std::vector<uint8_t> bytes = archiveBytes(*mMachine);
    auto* restored = new StateMachine;
    restored->setGame(&mGame);
    BinaryStream stream;
    load(stream, bytes);
    ASSERT_TRUE(restored->reconstructComponentFromData(stream));
    mGame.getCurrentTurn()->setCurrentStateMachine(restored);
    ASSERT_EQ(machine(), restored);
    auto* resumed = dynamic_cast<MultiPlayerState*>(restored->getCurrentState()->getPreviousState());
    ASSERT_NE(resumed, nullptr);
    EXPECT_EQ(resumed->getServedCount(), 1);
    EXPECT_EQ(archiveBytes(*resumed), expected);

    for (int answer = 0; answer < 3; ++answer)
        EXPECT_TRUE(restored->stateSpecificMessage(1, nullptr, nullptr));
    EXPECT_EQ(NotingTestNode::sNotes, (std::vector<std::string>{servedBy(3), servedBy(2), servedBy(1)}));
    EXPECT_EQ(restored->getStateCount(), 1u);
    EXPECT_EQ(ChoiceBottomState::sRestored, 1);
    EXPECT_EQ(restored->getEnvironmentCount(), 1u);
    EXPECT_EQ(restored->getReturnValueMapCount(), 0u);
}

// A player id that names nobody fails the read; all served is stored as -1.
TEST_F(MultiPlayerStateTest, AStoredPlayerOfNobodyFailsTheRead)
{
    ValueData randomTargets;
    randomTargets.setType(kIntValueMapTypeID);
    mBottom->getEnvironment()->setRandomTargets(randomTargets);
    pushFor({3}, 1);
    std::vector<StateMachineState*> states;
    mMachine->collectStates(states);
    std::vector<uint8_t> bytes = archiveBytes(*states[1]);
    // One player 3, all served (-1), player 1 to restore.
    EXPECT_EQ((std::vector<uint8_t>{bytes.end() - 4, bytes.end()}), (std::vector<uint8_t>{0x01, 0x03, 0x10, 0x01}));
    bytes[bytes.size() - 3] = 0x07;
    bool read = false;
    std::unique_ptr<MultiPlayerState> restored =
        readStoredState<MultiPlayerState>(mMachine, MultiPlayerState::kClassID, bytes, read);
    EXPECT_FALSE(read);
    bytes[bytes.size() - 3] = 0x03;
    restored = readStoredState<MultiPlayerState>(mMachine, MultiPlayerState::kClassID, bytes, read);
    EXPECT_TRUE(read);
}
