#include "common/all/hverror.h"
#include "common/state/statemachine.h"
#include "rules/queuedcommands/queuedcommand_changeproduction.h"
#include "rules/queuedcommands/queuedcommand_playcard.h"
#include "rules/state/planningfixture.h"
#include "rules/state/vxvotingphasestate.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int32_t kScout = PlanningMatch::kScout;
constexpr int32_t kCitizen = PlanningMatch::kCitizen;

// A production order that counts its deletions.
class CountedProduction : public QueuedCommand_ChangeProduction
{
public:
    CountedProduction(PlanningMatch& match, int32_t playerID, int& deletions) : mDeletions(deletions)
    {
        setGame(&match.game);
        setPlayerID(playerID);
    }
    ~CountedProduction() override { ++mDeletions; }

private:
    int& mDeletions;
};

// A vote whose every voter drag raises an error.
class RaisingVote : public VXVotingPhaseState
{
public:
    using VXVotingPhaseState::VXVotingPhaseState;
    bool voterDrag(int32_t playerID, int32_t category, int32_t voterID) override
    {
        hv_assert(!"the vote refuses the voter");
        return true;
    }
};

using EntryPointTest = PlanningTest;

std::string lastLine(const std::string& text)
{
    const size_t end = text.find_last_not_of('\n');
    if (end == std::string::npos)
        return {};
    const size_t start = text.rfind('\n', end);
    return text.substr(start == std::string::npos ? 0 : start + 1, end - (start == std::string::npos ? 0 : start + 1) + 1);
}

// Makes a fresh machine of the turn current, in the council vote, which
// waits for the players' done at the Vexhall system, player 1's node.
template <class Vote = VXVotingPhaseState>
Vote* startVote(PlanningMatch& match)
{
    match.nodes[0]->setProperty(VXCard::kSystemTypeKey, integerValue(VXCard::kVexhallSystem));
    StateMachine* machine = match.turn->createStateMachine();
    auto* vote = new Vote(machine);
    machine->pushState(vote);
    return vote;
}

TEST_F(EntryPointTest, OnceTheGameIsOverEveryInputIsOnlyRecorded)
{
    PlanningMatch match(7, mNodeArchetype);
    match.game.setGeneralLogEnabled(true);
    match.game.setGameOver();
    const int32_t node = match.nodeID(1);
    int deletions = 0;
    const struct {
        std::function<bool()> call;
        std::string line;
        const char* trace;
    } cases[] = {
        {[&] { return match.game.changeProduction(1, node, kScout, 1); },
         "changeProduction\t1\t" + std::to_string(node) + "\t20743\t1", "changeProduction"},
        {[&] { return match.game.moveEntityToFleet(1, node, -1); },
         "moveEntityToFleet\t1\t" + std::to_string(node) + "\t-1", "moveEntityToFleet"},
        {[&] { return match.game.setWaypointForFleet(1, 40, 41); }, "setWaypointForFleet\t1\t40\t41",
         "setWaypointForFleet"},
        {[&] { return match.game.cancelCardPlay(1, node); }, "cancelCardPlay\t1\t" + std::to_string(node),
         "cancelCardPlay"},
        {[&] { return match.game.listItemSelected(1, 0, 20002, true); }, "listItemSelected\t1\t0\t20002",
         "listItemSelected"},
        {[&] { return match.game.voterDrag(1, 20003, node); }, "voterDrag\t1\t20003\t" + std::to_string(node),
         "voterDrag"},
        {[&] {
             auto* order = new CountedProduction(match, 2, deletions);
             order->setParameters(match.nodeID(2), kScout, 1);
             return match.game.receiveQueuedCommand(2, order);
         },
         "queuedCommand\t2\t20021\t0\t" + std::to_string(match.nodeID(2)) + "\t20743\t1", "receiveQueuedCommand"},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.trace);
        EXPECT_TRUE(testCase.call());
        EXPECT_EQ(lastLine(match.commandLog()), testCase.line);
        EXPECT_NE(takeGeneralLog().find(std::string("Game is ended, not doing ") + testCase.trace), std::string::npos);
    }
    EXPECT_EQ(deletions, 1);
    EXPECT_TRUE(match.orders->getQueuedCommands().empty());
}

TEST_F(EntryPointTest, OrdersAndCancelsOutsideThePlanningOrdersAreErrorsOfTheInput)
{
    const struct {
        std::function<bool(VXGame&, int32_t)> call;
        std::string message;
    } cases[] = {
        {[](VXGame& game, int32_t node) { return game.changeProduction(1, node, kScout, 2); },
         "changeProduction returned false! playerid: 1, cardID: %d type: 20743 number: 2, matchID: 7"},
        {[](VXGame& game, int32_t node) { return game.moveEntityToFleet(1, node, 30); },
         "moveEntityttoFleet returned false! playerid: 1, cardID: %d fleetID: 30, matchID: 7"},
        {[](VXGame& game, int32_t node) { return game.setWaypointForFleet(1, node, 31); },
         "setWaypointForFleet returned false! playerid: 1, fleetID: %d, waypointID: 31matchID: 7"},
        {[](VXGame& game, int32_t node) { return game.cancelCardPlay(1, node); },
         "cancelCardPlay returned false! playerid: 1, elementID: %d matchID: 7"},
    };
    for (const bool serverMode : {false, true}) {
        for (const auto& testCase : cases) {
            SCOPED_TRACE(testCase.message + (serverMode ? " on the authority" : " on a client"));
            PlanningMatch match(7, mNodeArchetype);
            match.game.setServerMode(serverMode);
            match.game.setMyPlayerID(2);
            startVote(match);
            const int32_t node = match.nodeID(1);
            EXPECT_FALSE(testCase.call(match.game, node));
            char message[200];
            std::snprintf(message, sizeof message, testCase.message.c_str(), node);
            // The error names the local player on a client; the authority's
            // own error ends the match for everybody.
            const std::string error = std::string("#ERROR: MatchID 7, Player ") + (serverMode ? "0" : "2") + ", "
                + message + ": Game.cpp: ";
            const std::string log = match.commandLog();
            EXPECT_NE(log.find(error), std::string::npos) << log;
            EXPECT_NE(log.find("VXVotingPhaseState"), std::string::npos);
            EXPECT_TRUE(match.game.isGameOver());
        }
    }
}

TEST_F(EntryPointTest, ListChoicesVotesAndQueuedOrdersReachOnlyTheirStates)
{
    PlanningMatch match(7, mNodeArchetype);
    int deletions = 0;
    // In the planning orders the vote is not open.
    EXPECT_TRUE(match.game.voterDrag(1, 20003, match.nodeID(1)));
    EXPECT_EQ(lastLine(match.commandLog()), "# voterDrag rejected.");
    // In the vote, a list choice and an order reach no state.
    VXVotingPhaseState* vote = startVote(match);
    vote->getVoteMap()[1][20002] = {match.nodeID(1)};
    const std::string before = match.commandLog();
    EXPECT_TRUE(match.game.listItemSelected(1, 0, 20002, true));
    EXPECT_EQ(match.commandLog(), before + "listItemSelected\t1\t0\t20002\n");
    auto* order = new CountedProduction(match, 1, deletions);
    order->setParameters(match.nodeID(1), kScout, 1);
    EXPECT_TRUE(match.game.receiveQueuedCommand(1, order));
    EXPECT_EQ(lastLine(match.commandLog()), "# queuedCommand receieved in wrong state.");
    EXPECT_EQ(deletions, 1);
    // The vote takes the voter.
    EXPECT_TRUE(match.game.voterDrag(1, 20003, match.nodeID(1)));
    EXPECT_EQ(vote->getVoteMap()[1][20003], std::vector<int32_t>{match.nodeID(1)});
    EXPECT_FALSE(match.game.isGameOver());

    // An error in the vote is no accepted drag.
    PlanningMatch raising(7, mNodeArchetype);
    startVote<RaisingVote>(raising);
    EXPECT_FALSE(raising.game.voterDrag(1, 20003, raising.nodeID(1)));
    const std::string log = raising.commandLog();
    EXPECT_NE(log.find("#ERROR: MatchID 7"), std::string::npos) << log;
    EXPECT_NE(log.find("the vote refuses the voter"), std::string::npos) << log;
}

// Orders handed to the game: kept by the orders state when they join a
// list, deleted otherwise, also after an error.
TEST_F(EntryPointTest, AReceivedOrderIsKeptOnlyByTheListItJoins)
{
    // The count outlives the match, whose end deletes the order kept.
    int deletions = 0;
    PlanningMatch match(7, mNodeArchetype);
    const auto order = [&](int32_t playerID, int32_t nodeOwner, int32_t number, bool withParameters = true) {
        auto* made = new CountedProduction(match, playerID, deletions);
        if (withParameters)
            made->setParameters(match.nodeID(nodeOwner), kScout, number);
        return made;
    };
    const struct {
        const char* name;
        std::function<bool()> call;
        bool result;
        int deleted;
        const char* comment;
    } cases[] = {
        {"joins the list", [&] { return match.game.receiveQueuedCommand(2, order(2, 2, 1)); }, true, 0, nullptr},
        {"absorbed", [&] { return match.game.receiveQueuedCommand(2, order(2, 2, 2)); }, true, 1, nullptr},
        {"refused", [&] { return match.game.receiveQueuedCommand(2, order(2, 1, 1)); }, true, 1,
         "# queuedCommand returned false!"},
        {"an error in its check", [&] { return match.game.receiveQueuedCommand(2, order(2, 2, 0, false)); }, false,
         1, nullptr},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        const int before = deletions;
        EXPECT_EQ(testCase.call(), testCase.result);
        EXPECT_EQ(deletions - before, testCase.deleted);
        if (testCase.comment) {
            EXPECT_EQ(lastLine(match.commandLog()), testCase.comment);
        }
    }
    EXPECT_EQ(match.listOf(2).size(), 1u);
}

TEST_F(EntryPointTest, WithoutATurnEveryEntryPointFails)
{
    PlanningMatch match(7, mNodeArchetype);
    match.game.setCurrentTurn(nullptr);
    int deletions = 0;
    EXPECT_FALSE(match.game.changeProduction(1, 2, kScout, 1));
    EXPECT_FALSE(match.game.moveEntityToFleet(1, 2, 3));
    EXPECT_FALSE(match.game.setWaypointForFleet(1, 2, 3));
    EXPECT_FALSE(match.game.cancelCardPlay(1, 2));
    EXPECT_FALSE(match.game.listItemSelected(1, 2, 3, false));
    EXPECT_FALSE(match.game.voterDrag(1, 2, 3));
    EXPECT_FALSE(match.game.receiveQueuedCommand(1, new CountedProduction(match, 1, deletions)));
    EXPECT_EQ(deletions, 1);
    EXPECT_NE(match.commandLog().find("mCurrentTurn"), std::string::npos);
}

TEST_F(EntryPointTest, PlanningOrdersReplayedIntoAFreshGameGiveTheSameLists)
{
    PlanningMatch played(7, mNodeArchetype);
    VXGame& game = played.game;
    const int32_t node = played.nodeID(1);
    EXPECT_TRUE(game.changeProduction(1, node, kScout, 1));
    EXPECT_TRUE(game.changeProduction(1, node, kCitizen, 1));
    EXPECT_TRUE(game.changeProduction(1, node, kScout, 2));
    EXPECT_TRUE(game.changeProduction(1, played.nodeID(2), kScout, 1));
    EXPECT_TRUE(game.setWaypointForFleet(1, 40, 41));
    auto* received = new QueuedCommand_ChangeProduction;
    received->setGame(&game);
    received->setPlayerID(2);
    received->setParameters(played.nodeID(2), kScout, 2);
    EXPECT_TRUE(game.receiveQueuedCommand(2, received));
    EXPECT_TRUE(game.voterDrag(2, 20003, node));
    EXPECT_TRUE(game.cancelCardPlay(1, node));
    ASSERT_EQ(played.listOf(1).size(), 2u);
    ASSERT_EQ(played.listOf(2).size(), 1u);

    PlanningMatch replayed(8, mNodeArchetype);
    EXPECT_TRUE(replayed.game.replayCommandLog(played.commandLog()));
    for (const int32_t playerID : {1, 2}) {
        SCOPED_TRACE(playerID);
        EXPECT_EQ(replayed.listOf(playerID), played.listOf(playerID));
    }
    // The replay gave every input again, in the same order.
    EXPECT_EQ(replayed.commandLog(), played.commandLog());
}

// A card action chosen with its origin card reaches only the planning
// orders, which answer for themselves; elsewhere it is refused, an error
// when it came from another seat.
TEST_F(EntryPointTest, AChosenActionReachesOnlyThePlanningOrders)
{
    constexpr int32_t kRepeatedAction = 4711;
    addAction(kRepeatedAction);
    PlanningMatch match(7, mNodeArchetype);
    VXGame& game = match.game;
    const int32_t node = match.nodeID(1);
    match.nodes[0]->addQueuedAction(kRepeatedAction, node);
    const std::string line = "actionPlayed\t1\t" + std::to_string(node) + "\t4711\t" + std::to_string(node);

    // A repeat of an action queued this turn becomes the player's order.
    EXPECT_TRUE(game.actionPlayed(1, node, kRepeatedAction, node, false, true));
    EXPECT_EQ(lastLine(match.commandLog()), line);
    ASSERT_EQ(match.listOf(1).size(), 1u);
    EXPECT_EQ(match.listOf(1)[0].first, QueuedCommand_PlayCard::kClassID);
    EXPECT_TRUE(game.getSelectSet());
    EXPECT_EQ(game.getWhoSelectedCard(), 0);
    // An action on another target waits for the queued play's check, which
    // it passes: it joins the orders as well.
    EXPECT_TRUE(game.actionPlayed(1, node, kRepeatedAction, match.nodeID(2), true, false));
    ASSERT_EQ(match.listOf(1).size(), 2u);
    EXPECT_EQ(match.listOf(1)[1].first, QueuedCommand_PlayCard::kClassID);

    // In the vote the action is refused; from another seat that is an error.
    startVote(match);
    EXPECT_FALSE(game.actionPlayed(1, node, kRepeatedAction, node, false, false));
    EXPECT_EQ(lastLine(match.commandLog()), line);
    EXPECT_EQ(match.commandLog().find("actionPlayed returned false!"), std::string::npos);
    EXPECT_FALSE(game.actionPlayed(1, node, kRepeatedAction, node, true, false));
    EXPECT_NE(match.commandLog().find("actionPlayed returned false! playerid: 1, cardID: " + std::to_string(node)
                                      + " actionID: 4711 originCardID: " + std::to_string(node) + " matchID: 7"),
              std::string::npos);

    // Once the game is over the action is only recorded.
    game.setGameOver();
    const std::string before = match.commandLog();
    EXPECT_TRUE(game.actionPlayed(2, node, 12, 13, true, false));
    EXPECT_EQ(match.commandLog().substr(before.size()),
              "actionPlayed\t2\t" + std::to_string(node) + "\t12\t13\n");
}

// The record's input words hand their fields, in the order written, to the
// entry points, which record them again; a list choice is no local input.
TEST_F(EntryPointTest, ReplayedInputWordsReachTheEntryPointsWithTheirFields)
{
    constexpr int32_t kRepeatedAction = 4711;
    addAction(kRepeatedAction);
    PlanningMatch match(7, mNodeArchetype);
    match.game.setGeneralLogEnabled(true);
    const int32_t node = match.nodeID(1);
    match.nodes[0]->addQueuedAction(kRepeatedAction, node);
    const std::string actionLine = "actionPlayed\t1\t" + std::to_string(node) + "\t4711\t" + std::to_string(node);
    takeGeneralLog();
    EXPECT_TRUE(match.game.replayCommandLog("listItemSelected\t2\t11\t4\n" + actionLine + "\n"));
    // List 11 was never offered: the orders refuse the choice.
    EXPECT_EQ(match.commandLog(),
              "listItemSelected\t2\t11\t4\n# listItemSelected returned false!\n" + actionLine + "\n");
    const std::string trace = takeGeneralLog();
    EXPECT_NE(trace.find("VXSimultaneousQueuedPlayState::listItemSelected 2, 11, 4, 0\n"), std::string::npos);
    EXPECT_NE(trace.find("listItemSelected(2, 11, 4) => 1\n"), std::string::npos);
    EXPECT_NE(trace.find("actionPlayed(1, " + std::to_string(node) + ", 4711, " + std::to_string(node) + ") => 1\n"),
              std::string::npos);
    ASSERT_EQ(match.listOf(1).size(), 1u);
    EXPECT_EQ(match.listOf(1)[0].first, QueuedCommand_PlayCard::kClassID);
}

// A player whose time runs out in the planning orders has Done pressed for
// him; the orders wait for the other player.
TEST_F(EntryPointTest, ATimeOutInThePlanningOrdersPressesDoneForThePlayer)
{
    PlanningMatch match(7, mNodeArchetype);
    match.game.timeUpForPlayer(2);
    EXPECT_TRUE(match.orders->isPlayerDone(2));
    EXPECT_FALSE(match.orders->isPlayerDone(1));
    EXPECT_EQ(match.machine->getCurrentState(), match.orders);
    EXPECT_EQ(lastLine(match.commandLog()), "buttonPressed\t2\t1");
}

} // namespace
