/*
 * Plays one practice match twice, once straight through and once saved, destroyed and rebuilt in
 * turn 3, and checks that both runs end identically. Each pass of the loop starts the match, plays
 * to the human's planning, queues the same human order and checks that both seats have commands
 * waiting. Only the second pass then goes through the byte stream. Both passes play to the end and
 * leave their record and controller for the comparisons after the loop.
 */
#include "aiseatsmatchfixture.h"

#include "rules/queuedcommands/queuedcommand_changeproduction.h"
#include "testsupport/loopbackmatch.h"
#include "testsupport/streambytes.h"

#include <string>

// A practice match saved in turn 3's planning, while the human has given
// an order and the computer seat has queued its own, restored into a fresh
// controller, plays on as the match does without the save, to the same
// end: the same record, the same match and its random numbers drawn alike,
// the computer seats going on with the course they had chosen.
TEST_F(AISeatsMatchTest, AMatchSavedWithOrdersQueuedOnBothSeatsPlaysOnAsTheUninterruptedOne)
{
    // Indexed by the bool: 0 is the uninterrupted run, 1 the restored one. The controllers are
    // kept past the loop because the last comparisons need both matches alive.
    std::string records[2];
    std::unique_ptr<VXMainController> ends[2];
    for (const bool saved : {false, true}) {
        SCOPED_TRACE(saved ? "saved and restored" : "uninterrupted");
        std::unique_ptr<VXMainController> match = startMatch(true, [](VXMainController& game) {
            game.getAIController()->setAIMode(1);
        });
        ASSERT_NE(match, nullptr);
        {
            // The seat refers to this controller, so its scope closes before the saved run
            // destroys the match. Another one is made further down for whichever controller plays
            // on.
            HumanChairSeat seat(*match);
            ASSERT_TRUE(playUntilHumansOrders(*match, seat, kOrdersSavedTurn));
        }
        const auto* human = static_cast<VXPlayer*>(match->getPlayer(VXMainController::kHumanPlayerID));
        ASSERT_TRUE(match->changeProduction(VXMainController::kHumanPlayerID, human->getHomePlanetID(),
                                            QueuedCommand_ChangeProduction::kBuildQueueScout, 1));
        const auto& queued = ordersStateOf(*match)->getQueuedCommands();
        for (const int32_t playerID : {VXMainController::kHumanPlayerID, VXMainController::kComputerPlayerID}) {
            // Must stop the test when the entry is missing, since at() on the next line would
            // throw.
            ASSERT_TRUE(queued.contains(playerID)) << playerID;
            EXPECT_FALSE(queued.at(playerID).empty()) << playerID;
        }
        // Copied out as plain numbers, because the controller they come from is gone by the time
        // they are compared.
        const int32_t strategy = match->getAIController()->getStrategy();
        const int32_t subStrategy = match->getAIController()->getSubStrategy();
        ASSERT_NE(strategy, kInvalidStrategy);
        if (saved) {
            const std::unique_ptr<BinaryStream> state = match->convertComponentToData();
            ASSERT_NE(state, nullptr);
            const std::vector<uint8_t> bytes = bytesOf(*state);
            // Destroyed before the new controller is made, so that only the copied bytes carry the
            // match over.
            match.reset();
            match = std::make_unique<VXMainController>();
            match->setLoggingEnabled(true);
            match->setAIEnabled(true);
            match->setUseAIValues(true);
            match->setMyPlayerID(VXMainController::kHumanPlayerID);
            match->setServerMode(true);
            BinaryStream stream;
            load(stream, bytes);
            ASSERT_TRUE(match->reconstructComponentFromData(stream));
            // Takes a raw pointer to the rebuilt controller. Moving the unique_ptr into ends later
            // keeps that object at the same address.
            Game::setCurrentGame(match.get());
            ASSERT_NE(match->getAIController(), nullptr);
            match->getAIController()->setAIMode(1);
            // The restored seat's course is the saved one's.
            const Card* holder = match->getPlayer(VXMainController::kComputerPlayerID)->getHolderCard();
            ASSERT_NE(holder, nullptr);
            ASSERT_TRUE(holder->HasProperties::hasProperty(VXAIController::kStrategyKey));
            EXPECT_EQ(holder->getIntegerProperty(VXAIController::kStrategyKey), strategy);
            EXPECT_EQ(holder->getIntegerProperty(VXAIController::kSubStrategyKey), subStrategy);
        }
        HumanChairSeat seat(*match);
        ASSERT_TRUE(playToTheEnd(*match, seat));
        // Both runs use the same match ID, so the record is collected inside the loop, before the
        // next run starts.
        records[saved] = takeRecord(VXMainController::kMatchID);
        ends[saved] = std::move(match);
    }
    EXPECT_EQ(ends[1]->getTurnNumber(), ends[0]->getTurnNumber());
    EXPECT_EQ(ends[1]->getWinMap(), ends[0]->getWinMap());
    EXPECT_EQ(records[1], records[0]);
    EXPECT_EQ(LoopbackMatch::firstDifference(*ends[0], *ends[1], true), "");
    const std::unique_ptr<BinaryStream> uninterrupted = ends[0]->convertComponentToData();
    const std::unique_ptr<BinaryStream> restored = ends[1]->convertComponentToData();
    ASSERT_TRUE(uninterrupted && restored);
    EXPECT_EQ(LoopbackMatch::firstOtherByte(bytesOf(*uninterrupted), bytesOf(*restored)), LoopbackMatch::kSameBytes);
}
