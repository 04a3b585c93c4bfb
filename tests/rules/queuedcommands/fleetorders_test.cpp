/*
 * Tests the two orders a player gives to fleets: moving a ship into a fleet and setting a fleet's
 * waypoint. The fixture builds a small map, and order() makes a command bound to that game. A
 * command is then either validated, as while the players plan, or run, as in the deploy phase;
 * both can change the game at once. The tests read the outcome from the unit's fleet, the fleet's
 * properties, the display actions and the general log. The log and the display actions pile up in
 * the shared game, so they are emptied before the step under test.
 */
#include "rules/game/vxcardfixture.h"
#include "rules/queuedcommands/queuedcommand_moveentitytofleet.h"
#include "rules/queuedcommands/queuedcommand_setwaypointforfleet.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

// Two seats of a server-mode match; nodes A, B and C, a two-way lane of
// Distance 5 from A (its origin) to B and a one-way lane from B to C.
class FleetOrdersTest : public VXCardTest
{
protected:
    void SetUp() override
    {
        VXCardTest::SetUp();
        // The authority's view is the default here; tests of an ordinary seat switch it off
        // themselves.
        mGame.setServerMode(true);
        addPlayer();
        addPlayer();
        const int32_t node = define(1, {{Card::kCardTypeKey, integerValue(VXCard::kNodeType)}});
        mNodeA = addNode(0, node);
        mNodeB = addNode(0, node);
        mNodeC = addNode(0, node);
        mLane = addNode(0, define(2, {{VXCard::kDistanceKey, integerValue(5)}}));
        // Positions on the lane count from this end, which is why a fleet that leaves B shows a
        // falling number.
        mLane->setProperty(VXCard::kOriginKey, integerValue(mNodeA->getElementID()));
        // The last argument marks a one-way lane: false here, true for the lane from B to C below.
        mGame.addEdge(mLane->getElementID(), mNodeA->getElementID(), mNodeB->getElementID(), false);
        VXCard* oneWay = addNode(0, define(3, {{VXCard::kDistanceKey, integerValue(1)}}));
        mGame.addEdge(oneWay->getElementID(), mNodeB->getElementID(), mNodeC->getElementID(), true);
        startGeneralLog();
    }

    // Every ship gets a definition of its own, so each can have its own jump factor, the distance
    // it covers in one move.
    VXCard* ship(VXCard* node, int32_t playerID, int32_t jumpFactor = 2)
    {
        return addOn(node, playerID, define(mNextNumber++, {{Card::kCardTypeKey, integerValue(VXCard::kShipType)},
                                                            {VXCard::kJumpFactorKey, integerValue(jumpFactor)}}));
    }
    VXFleet* fleetOf(VXCard* card)
    {
        // Follows the unit's current fleet attribute, so the result changes once an order has
        // moved the unit. It is null when the id leads to no fleet.
        return dynamic_cast<VXFleet*>(mGame.getPlayElement(card->getAttributeValue(VXCard::kFleetKey, nullptr)));
    }
    // Puts the member into a new fleet of its own player and looks the fleet up by the element id
    // that the game returns.
    VXFleet* fleetWith(VXCard* member, VXCard* node)
    {
        return dynamic_cast<VXFleet*>(
            mGame.getPlayElement(mGame.addEnittyToNewFleet(member, node, member->getPlayerID(), false)));
    }
    // The meaning of the two numbers depends on the command: unit and fleet for a move, fleet and
    // waypoint for a course. Nothing is checked until the caller validates or runs the order.
    template <class T>
    std::unique_ptr<T> order(int32_t playerID, int32_t first, int32_t second)
    {
        auto made = std::make_unique<T>();
        made->setGame(&mGame);
        made->setPlayerID(playerID);
        made->setParameters(first, second);
        return made;
    }
    // The courses shown since the last call, without the game id.
    std::vector<std::vector<int32_t>> takeCourses()
    {
        std::vector<std::vector<int32_t>> courses;
        for (const DisplayAction* action : mGame.getDisplayActions()) {
            if (action->getType() != QueuedCommand_SetWaypointForFleet::kCourseDisplayType)
                continue;
            std::vector<int32_t> course;
            // Starts at 1 to pass over the game id in argument 0.
            for (size_t index = 1; index < action->getNumArgs(); ++index)
                course.push_back(action->getArg(index).getValueAsInteger());
            courses.push_back(course);
        }
        // The numbers are copied out by now, so the actions can go, and the next call sees newer
        // ones alone.
        mGame.deleteDisplayActions();
        return courses;
    }
    // Takes the log as it searches it, so a second call doesn't find the same text again.
    bool logged(const std::string& text) { return takeGeneralLog().find(text) != std::string::npos; }

    VXCard* mNodeA = nullptr;
    VXCard* mNodeB = nullptr;
    VXCard* mNodeC = nullptr;
    VXCard* mLane = nullptr;
    // Starts above 1, 2 and 3, the numbers SetUp gives to the node and lane definitions.
    int32_t mNextNumber = 10;
};

TEST_F(FleetOrdersTest, MovesIntoAnExistingFleet)
{
    VXCard* leader = ship(mNodeA, 1);
    VXFleet* fleet = fleetWith(leader, mNodeA);
    VXCard* joining = ship(mNodeA, 1);
    VXCard* elsewhere = ship(mNodeB, 1);
    fleetWith(elsewhere, mNodeB);
    VXCard* foreign = ship(mNodeA, 2);
    fleetWith(foreign, mNodeA);
    ASSERT_TRUE(fleet);
    const int32_t fleetID = fleet->getElementID();
    takeGeneralLog();

    // The order of the cases matters: the unit called joining must be refused for player 2 before
    // player 1 moves it, since afterwards it would already be in the fleet.
    const struct {
        VXCard* unit;
        int32_t playerID;
        bool accepted;
        const char* logged;
    } cases[] = {
        {leader, 1, true, "is already in fleet"},
        {elsewhere, 1, false, "entity is not at fleet's location!"},
        {foreign, 1, false, "wrong player"},
        {joining, 2, false, "wrong player"},
        {joining, 1, true, "QueuedCommand_MoveEntityToFleet::validateCommand"},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.logged);
        // Read before the order, because a refused move has to leave the unit in exactly this
        // fleet.
        VXFleet* before = fleetOf(testCase.unit);
        auto move = order<QueuedCommand_MoveEntityToFleet>(testCase.playerID, testCase.unit->getElementID(), fleetID);
        EXPECT_EQ(move->validateCommandAndDisplay(&mEnvironment), testCase.accepted);
        EXPECT_TRUE(logged(testCase.logged));
        EXPECT_EQ(fleetOf(testCase.unit), testCase.accepted ? fleet : before);
    }
    // The leader and the one accepted newcomer. The leader's move into its own fleet was accepted
    // too but must not count it twice.
    EXPECT_EQ(fleet->getMemberCount(), 2);
}

// At deploy a seat carries out only the fleet moves it has not made itself:
// the authority made every one as it checked it, and a seat made its own as
// its player gave it.
TEST_F(FleetOrdersTest, AFleetMoveIsCarriedOutAtDeployOnlyOnTheOtherSeats)
{
    const struct {
        const char* name;
        bool serverMode;
        int32_t myPlayerID;
        bool moved;
    } cases[] = {
        {"the authority, an order of its own seat", true, 1, false},
        {"the authority, an order of another seat", true, 2, false},
        {"a seat, its own order", false, 1, false},
        {"a seat, another seat's order", false, 2, true},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        mGame.setServerMode(testCase.serverMode);
        mGame.setMyPlayerID(testCase.myPlayerID);
        // A new fleet for each case, so that its count starts at 1 and shows this case's move
        // alone.
        VXFleet* fleet = fleetWith(ship(mNodeA, 1), mNodeA);
        VXCard* joining = ship(mNodeA, 1);
        ASSERT_TRUE(fleet);
        takeGeneralLog();
        CommandObjectList commands;
        auto move = order<QueuedCommand_MoveEntityToFleet>(1, joining->getElementID(), fleet->getElementID());
        // Running succeeds and is logged in all four cases, also where the seat has nothing left
        // to do, so the return value doesn't tell whether the unit moved.
        EXPECT_TRUE(move->runCommand(commands, &mEnvironment));
        EXPECT_TRUE(commands.empty());
        EXPECT_TRUE(logged("QueuedCommand_MoveEntityToFleet runCommand elementID: "
                           + std::to_string(joining->getElementID()) + ", fleetID: "
                           + std::to_string(fleet->getElementID()) + "\n"));
        EXPECT_EQ(fleetOf(joining) == fleet, testCase.moved);
        EXPECT_EQ(fleet->getMemberCount(), testCase.moved ? 2 : 1);
    }
}

TEST_F(FleetOrdersTest, ANewFleetIsRememberedAndReusedOnAnotherSeat)
{
    VXCard* unit = ship(mNodeA, 1);
    fleetWith(unit, mNodeA);
    auto move = order<QueuedCommand_MoveEntityToFleet>(1, unit->getElementID(), QueuedCommand_MoveEntityToFleet::kNewFleet);
    // Validating already makes the fleet and writes its id into the order, under kNewFleetIDKey.
    ASSERT_TRUE(move->validateCommand(&mEnvironment));
    VXFleet* created = fleetOf(unit);
    ASSERT_TRUE(created);
    EXPECT_EQ(move->getValue().getValueAsIntIntMap().at(QueuedCommand_MoveEntityToFleet::kNewFleetIDKey),
              created->getElementID());

    // A seat where that fleet exists adds the unit to it.
    VXCard* second = ship(mNodeA, 1);
    // The second unit starts in another fleet, so finding it in the created one proves that the
    // order moved it.
    fleetWith(second, mNodeA);
    ValueData parameters(move->getValue());
    // Swaps the unit and keeps the remembered fleet id. The order still asks for a new fleet, yet
    // it has to use the one named there.
    parameters.getValueAsIntIntMap()[QueuedCommand_MoveEntityToFleet::kElementIDKey] = second->getElementID();
    move->setValue(parameters);
    EXPECT_TRUE(move->validateCommand(&mEnvironment));
    EXPECT_EQ(fleetOf(second), created);

    auto foreign = order<QueuedCommand_MoveEntityToFleet>(2, unit->getElementID(), QueuedCommand_MoveEntityToFleet::kNewFleet);
    EXPECT_FALSE(foreign->validateCommand(&mEnvironment));
    EXPECT_EQ(fleetOf(unit), created);
}

// A seat's own new fleet is numbered by that seat alone: the order it sends
// names none, so that the authority makes a fleet of its own instead of
// adding the unit to whatever fleet it holds under that element id.
TEST_F(FleetOrdersTest, OnlyTheAuthorityRemembersTheNewFleet)
{
    mGame.setServerMode(false);
    VXCard* unit = ship(mNodeA, 1);
    fleetWith(unit, mNodeA);
    // The emptied fleet is deleted, and its block may hold the new one.
    const int32_t formerFleetID = fleetOf(unit)->getElementID();
    auto move = order<QueuedCommand_MoveEntityToFleet>(1, unit->getElementID(), QueuedCommand_MoveEntityToFleet::kNewFleet);
    ASSERT_TRUE(move->validateCommandAndDisplay(&mEnvironment));
    VXFleet* created = fleetOf(unit);
    ASSERT_TRUE(created);
    EXPECT_NE(created->getElementID(), formerFleetID);
    // The new fleet starts where the unit stood, although the order names no place.
    EXPECT_EQ(created->getLocationID(), mNodeA->getElementID());
    EXPECT_FALSE(move->getValue().getValueAsIntIntMap().contains(QueuedCommand_MoveEntityToFleet::kNewFleetIDKey));
}

TEST_F(FleetOrdersTest, WaypointsAreOneLaneAwayInTheLanesDirection)
{
    VXFleet* atA = fleetWith(ship(mNodeA, 1), mNodeA);
    VXFleet* atC = fleetWith(ship(mNodeC, 1), mNodeC);
    VXFleet* foreign = fleetWith(ship(mNodeA, 2), mNodeA);
    const int32_t a = mNodeA->getElementID();
    const int32_t b = mNodeB->getElementID();
    const int32_t c = mNodeC->getElementID();
    // From A, B is one lane away. With jump factor 2 the fleet gets 2 along the lane of 5, the
    // last number of its course. Its own node A gives a course of -1, which ends the earlier one.
    // C is two lanes from A, the lane between B and C can't be taken backwards, and the last fleet
    // belongs to player 2.
    const struct {
        VXFleet* fleet;
        int32_t wayPointID;
        bool accepted;
        std::vector<std::vector<int32_t>> courses;
    } cases[] = {
        {atA, b, true, {{atA->getElementID(), b, mLane->getElementID(), 2}}},
        {atA, a, true, {{atA->getElementID(), -1}}},
        {atA, b, true, {{atA->getElementID(), b, mLane->getElementID(), 2}}},
        {atA, c, false, {}},
        {atC, b, false, {}},
        {foreign, b, false, {}},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.wayPointID);
        mGame.deleteDisplayActions();
        auto waypoint = order<QueuedCommand_SetWaypointForFleet>(1, testCase.fleet->getElementID(), testCase.wayPointID);
        EXPECT_EQ(waypoint->validateCommandAndDisplay(&mEnvironment), testCase.accepted);
        // The order shows the course, and so does the fleet's trip estimate.
        std::vector<std::vector<int32_t>> shown = testCase.courses;
        // Doubles the expected list: one accepted order shows its course twice, a refused one
        // shows nothing.
        shown.insert(shown.end(), testCase.courses.begin(), testCase.courses.end());
        EXPECT_EQ(takeCourses(), shown);
        // An accepted waypoint is pending on the fleet, its own location too.
        if (testCase.accepted) {
            EXPECT_EQ(testCase.fleet->getIntegerProperty(VXFleet::kWaypointKey), testCase.wayPointID);
        }
    }
    EXPECT_TRUE(logged("couldn't get edge"));
    ValueData pending;
    ASSERT_TRUE(atA->getProperty(VXFleet::kWaypointKey, pending));
    // The refused order to C came after the last accepted one to B and must not have replaced it.
    EXPECT_EQ(pending.getValueAsInteger(), b);
}

TEST_F(FleetOrdersTest, TheDeployGivesTheDestinationAndTheCourseOnTheLane)
{
    // One fleet travels against the lane's direction and needs several moves; the other covers the
    // whole distance of 5 in a single move.
    VXFleet* atB = fleetWith(ship(mNodeB, 1, 2), mNodeB);
    VXFleet* fast = fleetWith(ship(mNodeA, 1, 5), mNodeA);
    CommandObjectList commands;
    mGame.deleteDisplayActions();
    ASSERT_TRUE(order<QueuedCommand_SetWaypointForFleet>(1, atB->getElementID(), mNodeA->getElementID())
                    ->runCommand(commands, &mEnvironment));
    ASSERT_TRUE(order<QueuedCommand_SetWaypointForFleet>(1, fast->getElementID(), mNodeB->getElementID())
                    ->runCommand(commands, &mEnvironment));
    // From B the first move of 2 ends at 5 - 2 = 3 from the origin A. The fast fleet reaches B at
    // once, so its course has no lane and no position. Unlike the validation, the deploy shows
    // each course once.
    EXPECT_EQ(takeCourses(), (std::vector<std::vector<int32_t>>{
                                 {atB->getElementID(), mNodeA->getElementID(), mLane->getElementID(), 3},
                                 {fast->getElementID(), mNodeB->getElementID()}}));
    ValueData destination;
    ASSERT_TRUE(atB->getProperty(20637, destination));
    EXPECT_EQ(destination.getValueAsInteger(), mNodeA->getElementID());
    EXPECT_TRUE(commands.empty());
    // The movement phase moves the fleets in the order their waypoints came.
    auto* turn = dynamic_cast<VXGameTurn*>(mGame.getCurrentTurn());
    ASSERT_NE(turn, nullptr);
    EXPECT_EQ(turn->getWaypointFleets(1), (std::vector<int32_t>{atB->getElementID(), fast->getElementID()}));
    // A repeated order moves the fleet to the end of the list instead of entering it a second
    // time.
    ASSERT_TRUE(order<QueuedCommand_SetWaypointForFleet>(1, atB->getElementID(), mNodeA->getElementID())
                    ->runCommand(commands, &mEnvironment));
    EXPECT_EQ(turn->getWaypointFleets(1), (std::vector<int32_t>{fast->getElementID(), atB->getElementID()}));
    EXPECT_TRUE(turn->getWaypointFleets(2).empty());
    // 999 is no fleet: the order fails and reports it.
    EXPECT_FALSE(order<QueuedCommand_SetWaypointForFleet>(1, 999, 1)->runCommand(commands, &mEnvironment));
}

} // namespace
