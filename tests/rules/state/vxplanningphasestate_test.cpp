#include "common/all/binarystream.h"
#include "common/all/propertyset.h"
#include "common/client/displayaction.h"
#include "common/networking/game_command/gamecommand_synchpoint.h"
#include "common/state/statemachine.h"
#include "rules/game/vxcardfixture.h"
#include "rules/networking/game_command/vxgamecommand_clockcommand.h"
#include "rules/state/statefactories.h"
#include "rules/state/vxplanningphasestate.h"
#include "rules/state/vxsimultaneousqueuedplaystate.h"
#include "testsupport/assertions.h"
#include "testsupport/streambytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int32_t kTimeBarTextAction = 20077;
const std::string kWaiting = "Waiting for opponent.";

// Two seats of a match whose planning phase starts on the turn's machine.
class PlanningPhaseTest : public VXCardTest
{
protected:
    void SetUp() override
    {
        VXCardTest::SetUp();
        registerStateFactories();
        addPlayer();
        addPlayer();
        mMachine = mGame.getCurrentTurn()->createStateMachine();
    }

    VXPlanningPhaseState* startPlanning()
    {
        auto* planning = new VXPlanningPhaseState(mMachine);
        mMachine->pushState(planning);
        return planning;
    }

    bool ordersStarted() const
    {
        return dynamic_cast<VXSimultaneousQueuedPlayState*>(mMachine->getCurrentState()) != nullptr;
    }

    // The players of the synch points queued for the seat, forgotten.
    std::vector<int32_t> takeSynchPoints(int32_t seat)
    {
        std::vector<int32_t> players;
        for (const auto& point : takeCommandsSent<GameCommand_SynchPoint>(mGame, seat))
            players.push_back(point->getPlayerID());
        return players;
    }

    // (player, text) of every time-bar text, forgotten with the other
    // display actions.
    std::vector<std::pair<int32_t, std::string>> takeTimeBarTexts()
    {
        std::vector<std::pair<int32_t, std::string>> texts;
        for (const DisplayAction* action : mGame.getDisplayActions()) {
            if (action->getType() == kTimeBarTextAction)
                texts.emplace_back(action->getArg(1).getValueAsInteger(), action->getArg(2).getValueAsString());
        }
        mGame.deleteDisplayActions();
        return texts;
    }

    StateMachine* mMachine = nullptr;
};

TEST_F(PlanningPhaseTest, TheWaitForTheSeatsHoldsOnlyAnOnlineMatchWithoutDurationOrGrace)
{
    struct Case {
        bool standalone;
        int32_t duration;
        int32_t grace;
        bool waits;
    };
    const Case cases[] = {
        {true, 0, -1, false},
        {false, 600, -1, false},
        {false, 0, 10, false},
        {false, 0, -1, true},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testing::Message() << testCase.standalone << " " << testCase.duration << " " << testCase.grace);
        mGame.setServerMode(true);
        mGame.setStandaloneGame(testCase.standalone);
        mGame.setDuration(testCase.duration);
        mGame.setClassicTimerGrace(testCase.grace);
        VXPlanningPhaseState* planning = startPlanning();
        EXPECT_EQ(ordersStarted(), !testCase.waits);
        EXPECT_EQ(planning->getStep(), testCase.waits ? VXPlanningPhaseState::kWaitForClientSyncPlanningState
                                                      : VXPlanningPhaseState::kDonePlanningState);
        mMachine->clearStates();
        takeSynchPoints(1);
        takeSynchPoints(2);
    }
}

// The authority's own seat reaches its point when its board reports the
// phase; every point is relayed once to the other seat, with one waiting
// text, and the last one ends the wait.
TEST_F(PlanningPhaseTest, TheAuthorityRelaysEachPointOnceAndGoesOnWithTheLast)
{
    mGame.setServerMode(true);
    mGame.setMyPlayerID(1);
    VXPlanningPhaseState* planning = startPlanning();
    EXPECT_EQ(planning->getStep(), VXPlanningPhaseState::kWaitForClientSyncPlanningState);
    EXPECT_TRUE(takeSynchPoints(2).empty());
    EXPECT_EQ(planning->getClientSynched(), (std::map<int32_t, bool>{{1, false}, {2, false}}));
    mGame.deleteDisplayActions();

    EXPECT_TRUE(mGame.synchPointReached(1));
    EXPECT_EQ(takeSynchPoints(2), std::vector<int32_t>{1});
    EXPECT_EQ(takeTimeBarTexts(), (std::vector<std::pair<int32_t, std::string>>{{1, kWaiting}}));
    EXPECT_EQ(planning->getClientSynched(), (std::map<int32_t, bool>{{1, true}, {2, false}}));
    // Its board reporting the phase again relays nothing more.
    EXPECT_TRUE(mGame.synchPointReached(1));
    EXPECT_TRUE(takeSynchPoints(2).empty());
    mGame.deleteDisplayActions();

    EXPECT_TRUE(mGame.synchPointReached(2));
    EXPECT_TRUE(ordersStarted());
    EXPECT_EQ(takeSynchPoints(1), std::vector<int32_t>{2});
    EXPECT_TRUE(takeSynchPoints(2).empty());
    // The waiting text, then the texts cleared as the wait ends.
    EXPECT_EQ(takeTimeBarTexts(), (std::vector<std::pair<int32_t, std::string>>{{2, kWaiting}, {1, ""}, {2, ""}}));
}

// A client sends nothing when the phase starts: its own point leaves when
// its board reports the phase, once however often the board reports it, and
// the points relayed to it are not sent back.
TEST_F(PlanningPhaseTest, AClientSendsItsOwnPointOnceAndNoRelayedOne)
{
    mGame.setMyPlayerID(2);
    VXPlanningPhaseState* planning = startPlanning();
    EXPECT_TRUE(takeSynchPoints(2).empty());
    EXPECT_EQ(planning->getStep(), VXPlanningPhaseState::kWaitForClientSyncPlanningState);
    EXPECT_TRUE(mGame.synchPointReached(2));
    EXPECT_EQ(takeSynchPoints(2), std::vector<int32_t>{2});
    EXPECT_EQ(planning->getStep(), VXPlanningPhaseState::kWaitForClientSyncPlanningState);
    EXPECT_TRUE(mGame.synchPointReached(2));
    EXPECT_TRUE(takeSynchPoints(2).empty());
    EXPECT_EQ(planning->getStep(), VXPlanningPhaseState::kWaitForClientSyncPlanningState);
    EXPECT_TRUE(mGame.synchPointReached(1));
    EXPECT_TRUE(ordersStarted());
    EXPECT_TRUE(takeSynchPoints(1).empty());
    EXPECT_TRUE(takeSynchPoints(2).empty());
}

// What the board is told: the hand area shows the cards, every seat's
// orders are not done and, while the seats are awaited, the controls are
// closed; they open as the wait ends, and the hand area shows the log once
// the orders are in. A client then shows the other seat's tech values
// afresh; the authority, whose tech values are its own, does not.
TEST_F(PlanningPhaseTest, TheBoardSeesTheHandTheSeatsNotDoneAndTheWaitThenTheLog)
{
    const std::set<int32_t> boardTypes = {20061, 20062, 20075, 20076};
    const auto board = [&] {
        std::vector<std::string> shown;
        for (const DisplayAction* action : mGame.getDisplayActions()) {
            if (!boardTypes.contains(action->getType()) && action->getType() != 103)
                continue;
            // Past the game id; of the tech values only the player.
            const size_t end = action->getType() == 103 ? 2 : action->getNumArgs();
            const std::string text = describeDisplayAction(*action, 1, end);
            // One line for each player's tech values.
            if (action->getType() != 103 || std::find(shown.begin(), shown.end(), text) == shown.end())
                shown.push_back(text);
        }
        mGame.deleteDisplayActions();
        return shown;
    };
    for (const bool authority : {true, false}) {
        SCOPED_TRACE(authority ? "authority" : "client");
        mGame.setServerMode(authority);
        const int32_t own = authority ? 1 : 2;
        const int32_t other = 3 - own;
        mGame.setMyPlayerID(own);
        mGame.deleteDisplayActions();
        startPlanning();
        EXPECT_EQ(board(), (std::vector<std::string>{"20061", "20076|1|false", "20076|2|false", "20075|true"}));
        // Still waiting for the other seat.
        EXPECT_TRUE(mGame.synchPointReached(own));
        EXPECT_EQ(board(), std::vector<std::string>{"20075|true"});
        EXPECT_TRUE(mGame.synchPointReached(other));
        ASSERT_TRUE(ordersStarted());
        // The planning's, then the orders' for a player without choices.
        EXPECT_EQ(board(), (std::vector<std::string>{"20075|false", "20075|false"}));
        EXPECT_TRUE(mGame.donePushed(1));
        EXPECT_TRUE(mGame.donePushed(2));
        EXPECT_EQ(mMachine->getStateCount(), 0u);
        std::vector<std::string> done = {"20062"};
        if (!authority)
            done.push_back("103|" + std::to_string(other));
        EXPECT_EQ(board(), done);
        takeSynchPoints(1);
        takeSynchPoints(2);
    }
}

// With the classic clocks and no grace a client tells the authority its
// clock once the wait ends; the authority, and a match without the
// classic clocks, send none. Once the orders are in, the authority starts
// the classic clocks again and tells every seat.
TEST_F(PlanningPhaseTest, TheClassicClocksAreSentAsTheWaitEndsAndStartedOnceTheOrdersAreIn)
{
    const struct {
        bool authority;
        int32_t classicTimer;
        size_t clockCommands;
    } cases[] = {{false, 300, 1}, {true, 300, 0}, {false, 0, 0}};
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testing::Message() << testCase.authority << " " << testCase.classicTimer);
        mGame.setServerMode(testCase.authority);
        mGame.setClassicTimer(testCase.classicTimer);
        mGame.setClassicTimerGrace(-1);
        mGame.setMyPlayerID(2);
        startPlanning();
        const auto clockCommands = [&] { return countCommandsSent<VXGameCommand_ClockCommand>(mGame, {1, 2}); };
        EXPECT_TRUE(mGame.synchPointReached(2));
        EXPECT_EQ(clockCommands(), 0u);
        EXPECT_TRUE(mGame.synchPointReached(1));
        ASSERT_TRUE(ordersStarted());
        EXPECT_EQ(clockCommands(), testCase.clockCommands);
        EXPECT_TRUE(mGame.donePushed(1));
        EXPECT_TRUE(mGame.donePushed(2));
        ASSERT_EQ(mMachine->getStateCount(), 0u);
        const bool restarted = testCase.authority && testCase.classicTimer != 0;
        EXPECT_EQ(clockCommands(), restarted ? 2u : 0u);
        mMachine->clearStates();
        mGame.deleteDisplayActions();
    }
}

TEST_F(PlanningPhaseTest, ASynchPointOfPlayerZeroIsFatal)
{
    mGame.setServerMode(true);
    startPlanning();
    auto* planning = static_cast<VXPlanningPhaseState*>(mMachine->getCurrentState());
    const std::unique_ptr<Exception> fatal = catchException([&] { planning->synchPointReached(0); });
    ASSERT_NE(fatal, nullptr);
    EXPECT_EQ(fatal->getErrorMsg(), "Synch point reached in PlanningPhaseState got pID 0 !?!?");
}

// An industrial planet shows its build points and four empty queues; a
// planet of another type keeps its planning values.
TEST_F(PlanningPhaseTest, IndustrialPlanetsShowTheirBuildPointsAndEmptyQueues)
{
    const std::vector<int32_t> planningKeys = {24031, 24032, 24033, 24034};
    VXCard* industrial = addNode(1, define(30, {{Card::kCardTypeKey, integerValue(VXCard::kNodeType)},
                                                {VXCard::kSystemTypeKey, integerValue(20003)}}));
    VXCard* artifact = addNode(1, define(31, {{VXCard::kSystemTypeKey, integerValue(20002)}}));
    VXCard* othersIndustrial = addNode(2, define(32, {{VXCard::kSystemTypeKey, integerValue(20003)}}));
    for (VXCard* system : {industrial, artifact, othersIndustrial}) {
        system->setProperty(VXCard::kBuildPointsKey, integerValue(7));
        for (const int32_t key : planningKeys)
            system->setProperty(key, integerValue(3));
    }
    // The points are the attribute's, modifiers included; its own change
    // is told before the phase starts.
    modify(industrial, VXCard::kBuildPointsKey, 2);
    mGame.incrementChangeCounter();
    ASSERT_EQ(industrial->getAttributeValue(VXCard::kBuildPointsKey, nullptr), 9);
    mGame.setMyPlayerID(1);
    mGame.setStandaloneGame(true);
    mGame.setServerMode(true);
    mGame.deleteDisplayActions();
    startPlanning();

    EXPECT_EQ(industrial->getIntegerProperty(VXCard::kPlanningBuildPointsKey), 9);
    EXPECT_EQ(othersIndustrial->getIntegerProperty(VXCard::kPlanningBuildPointsKey), 7);
    EXPECT_FALSE(artifact->hasProperty(VXCard::kPlanningBuildPointsKey));
    for (const int32_t key : planningKeys) {
        EXPECT_FALSE(industrial->hasProperty(key)) << key;
        EXPECT_TRUE(artifact->hasProperty(key)) << key;
    }
    std::vector<std::vector<int32_t>> queues;
    // Only the local player's system shows its points (and that no unit
    // costs more than they buy).
    std::vector<std::vector<int32_t>> buildPoints;
    const PropertySet* update = nullptr;
    for (const DisplayAction* action : mGame.getDisplayActions()) {
        if (action->getType() == 20020)
            buildPoints.push_back({action->getArg(1).getValueAsInteger(), action->getArg(2).getValueAsInteger(),
                                   action->getArg(3).getValueAsBoolean() ? 1 : 0});
        if (action->getType() == 20032 && action->getArg(1).getValueAsInteger() == industrial->getElementID())
            queues.push_back({action->getArg(1).getValueAsInteger(), action->getArg(2).getValueAsInteger(),
                              action->getArg(3).getValueAsInteger()});
        if (action->getType() == 100 && action->getArg(1).getValueAsInteger() == industrial->getElementID())
            update = &action->getArg(2).getValueAsPropertySet();
        EXPECT_FALSE(action->getType() == 100 && action->getArg(1).getValueAsInteger() == artifact->getElementID());
    }
    const int32_t id = industrial->getElementID();
    const std::vector<std::vector<int32_t>> emptied{{id, 20740, 0}, {id, 20742, 0}, {id, 20741, 0}, {id, 20743, 0}};
    EXPECT_EQ(queues, emptied);
    EXPECT_EQ(buildPoints, (std::vector<std::vector<int32_t>>{{id, 9, 1}}));
    ASSERT_NE(update, nullptr);
    for (const int32_t key : planningKeys) {
        ValueData shown;
        ASSERT_TRUE(update->getProperty(key, shown)) << key;
        EXPECT_EQ(shown.getValueAsInteger(), 0);
    }
}

// A state stored before the seats were recorded waits for nobody once read.
TEST_F(PlanningPhaseTest, AStateOfVersionTwoReadsNoSeatsAndGoesOnAtOnce)
{
    mGame.setServerMode(true);
    VXPlanningPhaseState* waiting = startPlanning();
    ASSERT_EQ(waiting->getStep(), VXPlanningPhaseState::kWaitForClientSyncPlanningState);
    const std::vector<uint8_t> bytes = archiveBytes(*waiting);
    // Both headers say 2 and the two seats' map, last in the stream (a
    // count of 2 and two pairs of a seat and a flag), is cut.
    const std::vector<uint8_t> header = compactInteger(VXPlanningPhaseState::kClassID) + compactInteger(3);
    const std::vector<uint8_t> olderHeader = compactInteger(VXPlanningPhaseState::kClassID) + compactInteger(2);
    ASSERT_EQ(bytes[bytes.size() - 5], 2);
    const std::vector<uint8_t> older =
        olderHeader + olderHeader
        + std::vector<uint8_t>(bytes.begin() + static_cast<std::ptrdiff_t>(2 * header.size()), bytes.end() - 5);
    mMachine->clearStates();

    VXPlanningPhaseState restored(mMachine);
    BinaryStream stream;
    load(stream, older);
    ASSERT_TRUE(restored.reconstructComponentFromData(stream));
    EXPECT_TRUE(restored.getClientSynched().empty());
    EXPECT_EQ(restored.getStep(), VXPlanningPhaseState::kWaitForClientSyncPlanningState);
    restored.updateState();
    EXPECT_EQ(restored.getStep(), VXPlanningPhaseState::kDonePlanningState);
    EXPECT_TRUE(ordersStarted());
    mMachine->clearStates();
}

} // namespace
