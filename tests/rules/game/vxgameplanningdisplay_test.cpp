/*
 * Checks how orders in the planning phase enter a player's command list and how resetQueueMode
 * shows that list again as display actions. The fixture supplies archetypes for nodes and ships,
 * and each test builds its own PlanningMatch from them. Orders get into the lists by queueing
 * through a card, by the ordinary intake, or directly as already validated commands. Before each
 * repost the display actions are deleted, so that what is read afterwards comes from the repost.
 */
#include "rules/queuedcommands/queuedcommand_moveentitytofleet.h"
#include "rules/queuedcommands/queuedcommand_playcard.h"
#include "rules/state/planningfixture.h"

#include <memory>
#include <vector>

// Planning matches whose nodes are star-system nodes, with a ship
// definition.
class PlanningOrdersTest : public PlanningTest
{
protected:
    // The base SetUp runs first and the archetypes are defined after it. Matches are built later,
    // inside the tests, because they take the node archetype as an argument.
    void SetUp() override
    {
        PlanningTest::SetUp();
        mNodeArchetype = define(30, {{Card::kCardTypeKey, integerValue(VXCard::kNodeType)}});
        mShipArchetype = define(31, {{Card::kCardTypeKey, integerValue(VXCard::kShipType)}});
    }

    // A ship of the player at the node, in a fleet of its own.
    VXCard* shipAt(PlanningMatch& match, VXCard* node, int32_t playerID)
    {
        auto* ship = new VXCard;
        ship->addCardToGameForPlayer(&match.game, playerID);
        ship->setArchetypeID(mShipArchetype);
        ship->moveTo(node, kBorneContainmentType);
        ship->setInPlay(true);
        // Gives the ship a fleet of its own, whose id the tests then read from its fleet property.
        match.game.addEnittyToNewFleet(ship, node, playerID, false);
        // Placing the ship queues display actions of its own, which would mix with those a test
        // looks for.
        match.game.deleteDisplayActions();
        return ship;
    }

    // Zero until SetUp has run, so shipAt can be used from the test bodies but not from a
    // constructor.
    int32_t mShipArchetype = 0;
};

TEST_F(PlanningOrdersTest, AUnitQueuesItsMoveIntoAFleetOrANewOneForItsController)
{
    PlanningMatch match(7, mNodeArchetype);
    VXCard* first = shipAt(match, match.nodes[0], 1);
    VXCard* second = shipAt(match, match.nodes[0], 1);
    const int32_t secondFleet = second->getIntegerProperty(VXCard::kFleetKey);
    first->queueMoveToFleet(secondFleet);
    // The exact parameters expected. The whole map is compared, so an additional key would fail as
    // well.
    const IntIntMap intoFleet{{QueuedCommand_MoveEntityToFleet::kElementIDKey, first->getElementID()},
                              {QueuedCommand_MoveEntityToFleet::kFleetIDKey, secondFleet}};
    ASSERT_EQ(match.listOf(1).size(), 1u);
    EXPECT_EQ(match.listOf(1).front(), std::make_pair(QueuedCommand_MoveEntityToFleet::kClassID, intoFleet));

    // The move takes effect locally at once: the ship already carries the id of a fleet that
    // exists in this game.
    const int32_t newFleet = second->queueMoveToNewFleet();
    EXPECT_NE(newFleet, secondFleet);
    EXPECT_NE(dynamic_cast<VXFleet*>(match.game.getPlayElement(newFleet)), nullptr);
    EXPECT_EQ(second->getIntegerProperty(VXCard::kFleetKey), newFleet);
    ASSERT_EQ(match.listOf(1).size(), 2u);
    // The queued command holds the marker kNewFleet and not the local id returned above.
    EXPECT_EQ(match.listOf(1).back().second.at(QueuedCommand_MoveEntityToFleet::kFleetIDKey),
              QueuedCommand_MoveEntityToFleet::kNewFleet);
    EXPECT_TRUE(match.listOf(2).empty());
}

TEST_F(PlanningOrdersTest, TheRepostShowsTheLocalPlayersQueuedTargetsAndDone)
{
    PlanningMatch match(8, mNodeArchetype);
    VXCard* blackHole = shipAt(match, match.nodes[1], 2);
    // A ditched card has no target of its own, so the repost points it at the black hole. Without
    // this id the second expected entry would have nothing to name.
    match.game.setBlackHoleID(blackHole->getElementID());
    const int32_t targeted = match.nodeID(1);
    struct Order {
        int32_t playerID;
        int32_t cardID;
        int32_t actionID;
        int32_t target;
    };
    // A targeted play, a ditch, a play without target, and another seat's.
    // They go straight into the lists the repost reads: the intake would
    // refuse the ditch of a card that is in no hand.
    for (const Order& entry : {Order{1, 501, 600, targeted}, Order{1, 502, 9000, 0}, Order{1, 503, 600, 0},
                               Order{2, 504, 600, targeted}}) {
        auto play = std::make_unique<QueuedCommand_PlayCard>();
        play->setGame(&match.game);
        play->setPlayerID(entry.playerID);
        play->setParameters(entry.cardID, entry.actionID, entry.cardID, entry.target, 0);
        // Ownership passes to a pointer of the base type, which is the type the command lists
        // take.
        std::unique_ptr<QueuedCommand> order(play.release());
        ASSERT_TRUE(match.orders->addValidatedCommand(entry.playerID, order));
    }
    // All three orders of player 1 are in the list, so an entry absent from the repost was left
    // out there and not lost on the way in.
    ASSERT_EQ(match.orders->getQueuedCommands().at(1).size(), 3u);
    // Takes the shown actions and keeps the types 20069, 20073 and 20075, so that unrelated
    // actions of the repost do not disturb the comparison.
    auto targets = [&] {
        std::vector<std::vector<int32_t>> shown = takeShown(match.game);
        std::erase_if(shown, [](const std::vector<int32_t>& action) {
            return action[0] != 20069 && action[0] != 20073 && action[0] != 20075;
        });
        return shown;
    };
    match.game.deleteDisplayActions();
    match.game.resetQueueMode();
    // The play of 501 shows its target and the ditch of 502 shows the black hole. Card 503 has no
    // target and 504 belongs to player 2, so neither appears.
    const std::vector<std::vector<int32_t>> queued{{20069, 501, targeted, 0, 0},
                                                   {20069, 502, blackHole->getElementID(), 0, 0}};
    EXPECT_EQ(targets(), queued);
    ASSERT_TRUE(match.orders->donePushed(1));
    match.game.deleteDisplayActions();
    match.game.resetQueueMode();
    std::vector<std::vector<int32_t>> done = queued;
    // After done is pushed the same targets come first, followed by the two entries for the done
    // state.
    done.insert(done.end(), {{20073}, {20075, 1}});
    EXPECT_EQ(targets(), done);
}

// The repost puts the local player's open choices back after his queued
// targets: a research list still open is offered again behind them.
TEST_F(PlanningOrdersTest, TheRepostOffersTheOpenChoicesAfterTheQueuedTargets)
{
    PlanningMatch match(8, mNodeArchetype, [](PlanningMatch& m) {
        // Schedules a breakthrough for the current turn while the match is being built, so that a
        // research choice is open by the time the test starts.
        m.game.setBreakthroughSchedule(m.game.getTurnNumber(), 3, 1);
    });
    auto play = std::make_unique<QueuedCommand_PlayCard>();
    play->setGame(&match.game);
    play->setPlayerID(1);
    play->setParameters(501, 600, 501, match.nodeID(1), 0);
    std::unique_ptr<QueuedCommand> order(play.release());
    // This order takes the ordinary intake, unlike the direct entries of the test before.
    ASSERT_TRUE(match.orders->receiveQueuedCommand(1, order));
    match.game.deleteDisplayActions();
    match.game.resetQueueMode();
    std::vector<int32_t> types;
    for (const std::vector<int32_t>& action : takeShown(match.game)) {
        if (action[0] == 20069 || action[0] == 20073 || action[0] == 20075 || action[0] == 20025)
            types.push_back(action[0]);
    }
    // Compares the sequence, not just which types occur: the target has to precede the offer
    // 20025.
    EXPECT_EQ(types, (std::vector<int32_t>{20069, 20075, 20025}));
}
