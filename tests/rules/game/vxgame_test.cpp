/*
 * Drives a VXGame through its public calls and compares the results with fixed values, with no
 * archive involved. Each test builds its own game, so no state passes between them. The turn
 * number set on the game decides when a breakthrough is due and under which key an information box
 * is filed. Lanes are tested in two forms, the edge map and the adjacency lists kept beside it,
 * which can differ until the lists are rebuilt.
 */
#include "common/all/valuedata.h"
#include "common/client/displayaction.h"
#include "common/game/game.h"
#include "common/game/player.h"
#include "rules/controller/vxaicontroller.h"
#include "rules/game/vxgame.h"
#include "rules/game/vxgameturn.h"
#include "testsupport/assertions.h"
#include "testsupport/values.h"
#include "vxgamefixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

class VXGameTest : public ::testing::Test
{
protected:
    // Information boxes are copied through their stored form.
    void SetUp() override { registerGameTestFactories(); }
};

TEST_F(VXGameTest, BreakthroughsFallOnTheTurnsOfTheSchedule)
{
    VXGame game;
    std::vector<int32_t> breakthroughTurns;
    for (int32_t turnNumber = 1; turnNumber <= 42; ++turnNumber) {
        // The turn must be set before the query, since the argument 0 asks about the current turn.
        game.setTurnNumber(turnNumber);
        if (game.hasTechBreakthrough(0))
            breakthroughTurns.push_back(turnNumber);
        // From turn 9 with a gap of 3 the next turn is 12, then 16. The gap grows by one after two
        // uses, but the opening gap of 1 is used once, from turn 1 to 2.
        game.advanceBreakthroughSchedule();
        const int32_t next = game.getNextBreakthroughTurn();
        // A second call in the same turn changes nothing.
        game.advanceBreakthroughSchedule();
        EXPECT_EQ(game.getNextBreakthroughTurn(), next);
        EXPECT_FALSE(game.hasTechBreakthrough(turnNumber));
    }
    EXPECT_EQ(breakthroughTurns, (std::vector<int32_t>{1, 2, 4, 6, 9, 12, 16, 20, 25, 30, 36, 42}));
}

TEST_F(VXGameTest, AScheduleSetByACommandGoesOnFromThere)
{
    VXGame game;
    // The arguments are the next turn, the gap and a mark for a gap already used once. With 0 the
    // gap of 3 still serves twice, 10 to 13 to 16, before 4 leads to 20.
    game.setBreakthroughSchedule(10, 3, 0);
    game.setTurnNumber(10);
    EXPECT_TRUE(game.hasTechBreakthrough(0));
    game.advanceBreakthroughSchedule();
    EXPECT_EQ(game.getNextBreakthroughTurn(), 13);
    game.setTurnNumber(13);
    game.advanceBreakthroughSchedule();
    EXPECT_EQ(game.getNextBreakthroughTurn(), 16);
    game.setTurnNumber(16);
    game.advanceBreakthroughSchedule();
    EXPECT_EQ(game.getNextBreakthroughTurn(), 20);
}

TEST_F(VXGameTest, AOneWayLaneLeadsOnlyFromItsOrigin)
{
    VXGame game;
    game.addEdge(50, 1, 2, true);
    EXPECT_EQ(game.getEdgeID(1, 2), 50);
    // An ID of 0 means that no lane leads that way.
    EXPECT_EQ(game.getEdgeID(2, 1), 0);
    std::vector<int32_t> fromOrigin;
    // The 77 is there to show whether the call touches the list.
    std::vector<int32_t> fromDestination = {77};
    game.getAdjacentNodes(1, fromOrigin);
    game.getAdjacentNodes(2, fromDestination);
    EXPECT_EQ(fromOrigin, std::vector<int32_t>{2});
    // A node without lanes leaves the list as it was.
    EXPECT_EQ(fromDestination, std::vector<int32_t>{77});
}

TEST_F(VXGameTest, ALaneAddedTwiceListsItsNeighboursTwiceUntilTheAdjacencyIsRebuilt)
{
    VXGame game;
    game.addEdge(51, 1, 2, false);
    game.addEdge(51, 1, 2, false);
    game.addEdge(52, 3, 1, false);
    std::vector<int32_t> neighbours;
    game.getAdjacentNodes(1, neighbours);
    // The list keeps the order of adding, and the repeated lane 51 counts twice. The next call
    // reuses the vector and gets {1, 1}, so a node with lanes replaces the old contents.
    EXPECT_EQ(neighbours, (std::vector<int32_t>{2, 2, 3}));
    game.getAdjacentNodes(2, neighbours);
    EXPECT_EQ(neighbours, (std::vector<int32_t>{1, 1}));
    EXPECT_EQ(game.getEdgeID(2, 1), 51);

    // A command turns the lane from 3 into a one-way lane from 1.
    game.getEdgeMap().erase({3, 1});
    // The edge map holds one entry for each direction, so rebuilding drops the double 2. Erasing
    // from the map alone would leave node 3 with its old neighbour.
    game.rebuildAdjacency();
    game.getAdjacentNodes(1, neighbours);
    EXPECT_EQ(neighbours, (std::vector<int32_t>{2, 3}));
    std::vector<int32_t> fromThree;
    game.getAdjacentNodes(3, fromThree);
    EXPECT_TRUE(fromThree.empty());
}

TEST_F(VXGameTest, InformationBoxesAreKeptByTurnAndCentredNoticesApart)
{
    VXGame game;
    // The store starts as a plain integer, so the first message has to turn it into a map.
    game.getInfoBoxMessages().setInteger(4);
    game.setTurnNumber(3);
    game.addCenterMessage("Council meets");
    const ValueData box = stringValue("box");
    game.addInfoBoxMessage(&box);
    game.addInfoBoxMessage(&box);
    // The null box adds nothing: the list of turn 3 still has two entries below.
    EXPECT_HV_ASSERT(game.addInfoBoxMessage(nullptr), "value");

    const ValueData& boxes = game.getInfoBoxMessages();
    ASSERT_TRUE(boxes.isIntValueMapValue());
    const IntValueMap& byKey = boxes.getValueAsIntValueMap();
    ASSERT_EQ(byKey.size(), 2u);
    // Centred notices lie under the fixed key -2, whatever the turn, while boxes use the turn
    // number as key.
    const ValueDataList& centred = byKey.at(-2)->getValueAsValueDataList();
    ASSERT_EQ(centred.size(), 1u);
    const IntValueMap& notice = centred[0]->getValueAsIntValueMap();
    ASSERT_EQ(notice.size(), 3u);
    EXPECT_EQ(notice.at(2)->getValueAsString(), "Center");
    EXPECT_EQ(notice.at(3)->getValueAsString(), "Council meets");
    EXPECT_EQ(notice.at(4)->getValueAsString(), "ok");
    const ValueDataList& ofTurn = byKey.at(3)->getValueAsValueDataList();
    ASSERT_EQ(ofTurn.size(), 2u);
    EXPECT_EQ(ofTurn[1]->getValueAsString(), "box");
}

TEST_F(VXGameTest, TheClocksAndThePlaySequence)
{
    VXGame game;
    EXPECT_EQ(game.getClassicTimerGrace(), -1);
    game.setClassicTimer(60);
    game.setClassicTimerLengthIncrement(15);
    game.lengthenClassicTimer();
    game.lengthenClassicTimer();
    // Each lengthening adds the increment: 60 + 15 + 15 = 90.
    EXPECT_EQ(game.getClassicTimer(), 90);
    EXPECT_EQ(game.getExtraTimeLeft(1), 0);
    // The counter is raised before it is returned, so a new match hands out 1 first.
    EXPECT_EQ(game.nextPlaySequence(), 1);
    EXPECT_EQ(game.nextPlaySequence(), 2);
}

TEST_F(VXGameTest, TheComputerOpponentComesWithTheFlagOnceAndStays)
{
    VXGame game;
    game.setAIEnabled(false);
    EXPECT_EQ(game.getAIController(), nullptr);
    game.setAIEnabled(true);
    VXAIController* controller = game.getAIController();
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->getGame(), &game);
    game.setAIEnabled(true);
    EXPECT_EQ(game.getAIController(), controller);
    game.setAIEnabled(false);
    EXPECT_FALSE(game.isAIEnabled());
    // Switching the flag off keeps the controller, so pointers to it stay valid.
    EXPECT_EQ(game.getAIController(), controller);
}

TEST_F(VXGameTest, TheGameOverShowsTheEndOfGamePhaseAndTheGameLogFirst)
{
    VXGame game;
    game.setGameID(4);
    game.setTurnNumber(9);
    game.setGameOver();
    EXPECT_TRUE(game.isGameOver());
    std::vector<std::vector<int32_t>> shown;
    for (const DisplayAction* action : game.getDisplayActions()) {
        std::vector<int32_t> fields = {action->getType()};
        for (size_t i = 0; i < action->getNumArgs(); ++i)
            fields.push_back(action->getArg(i).getValueAsInteger());
        shown.push_back(fields);
    }
    // Each row is an action's type followed by its arguments, and the order of the rows is checked
    // too.
    EXPECT_EQ(shown, (std::vector<std::vector<int32_t>>{{101, 4, 20005}, {20062, 4}, {115, 4, 20042, 9}, {113, 4, 4}}));
}

TEST_F(VXGameTest, TheGameLetsEveryCardActionBeRepeatedAndMakesItsOwnTurns)
{
    // Two seats that both repeat one action past the limit: the platform's
    // game calls that a loop, this game lets it go on.
    const auto repeatBoth = [](Game& game) {
        game.addPlayer(new Player);
        game.addPlayer(new Player);
        for (int i = 0; i < 12; ++i) {
            game.recordActionForLoopCheck(1, 10, 20);
            game.recordActionForLoopCheck(2, 11, 21);
        }
        return game.isRepeatAllowed(1, 10, 20);
    };
    Game platformGame;
    // This shows that twelve rounds do pass the platform's limit. Without it, the result for
    // VXGame below would prove nothing.
    ASSERT_FALSE(repeatBoth(platformGame));
    VXGame game;
    EXPECT_TRUE(repeatBoth(game));
    // The caller owns the new turn, so it is held in a unique_ptr.
    std::unique_ptr<GameTurn> turn(game.createGameTurn());
    EXPECT_NE(dynamic_cast<VXGameTurn*>(turn.get()), nullptr);
}

} // namespace
