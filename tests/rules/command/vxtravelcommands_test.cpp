/*
 * Tests how a fleet travels along a lane: it sets off as a travel group card, moves by its jump
 * factor per step, and lands at the destination, while groups can also be placed directly or
 * reversed and one-way lanes switched. The fixture offers three views of a run: the changed
 * properties, the follow-up commands in mFollowUps, and the shown actions fetched with takeShown
 * and takeShownOf. Follow-ups are inspected as queued work, so a test steps a group itself to see
 * it move. Shown actions pile up until they are taken, which is why tests empty them before the
 * call they examine.
 */
#include "common/command/commandobject_dummyevent.h"
#include "common/command/commandobject_move.h"
#include "mapmotionfixture.h"
#include "rules/command/vxcommandobject_createcard.h"
#include "rules/command/vxcommandobject_createtravelgroup.h"
#include "rules/command/vxcommandobject_createtravelgroupcard.h"
#include "rules/command/vxcommandobject_destroy.h"
#include "rules/command/vxcommandobject_movetravelgroup.h"
#include "rules/command/vxcommandobject_reversedirection.h"
#include "rules/command/vxcommandobject_switchjumplane.h"

#include <string>
#include <vector>

namespace {

// Each of these ids leads a row of shown values, and what follows depends on the action. A
// waypoint row has fleet, lane, waypoint and duration; a turns row has fleet and turns left; a
// pause row has a length and the phase; a direction row has lane and direction.
constexpr int32_t kLaneWaypointAction = 20011;
constexpr int32_t kTripTurnsAction = 20012;
constexpr int32_t kCourseAction = 20013;
constexpr int32_t kLaneDirectionAction = 20018;
constexpr int32_t kPauseAction = 95;

using FollowUps = std::vector<std::pair<std::string, int32_t>>;

// What an event of the travel tells the rules that answer it: its id, then
// the values of the keys, among them its source and target (51, 52) or the
// unit and what it moves into (20003, 20004).
std::vector<int32_t> told(CommandObject_DummyEvent* event, std::initializer_list<int32_t> keys)
{
    // The event's values are copied into a fresh environment, so nothing left in the test's own
    // mEnvironment can pass for something the event carries.
    EvaluationEnvironment seen;
    event->copyEnvironmentTo(&seen);
    std::vector<int32_t> values = {event->getEmittedEvent()};
    for (const int32_t key : keys)
        values.push_back(seen.getInt(key));
    return values;
}

} // namespace

// Builds groups by hand and runs the travel commands on them. A hand-made group lets a test start
// anywhere on a lane without setting off first, but it creates no lane: the two nodes must already
// be joined, or the step is refused.
class TravelTest : public MapMotionTest
{
protected:
    // A travel group of the fleet on the lane from the one node to the other.
    VXCard* group(VXCard* from, VXCard* to, int32_t travelled, int32_t jumpFactor, VXFleet* fleet)
    {
        VXCard* card = addNode(0, kTravelGroupArchetypeID);
        card->setProperty(VXCard::kOriginKey, integerValue(from->getElementID()));
        card->setProperty(VXCard::kDestinationKey, integerValue(to->getElementID()));
        card->setProperty(VXCard::kDistanceKey, integerValue(travelled));
        card->setProperty(VXCard::kJumpFactorKey, integerValue(jumpFactor));
        // Group and fleet are linked both ways: the card names its fleet, and the fleet's location
        // is the card rather than a node. Without a fleet the card has no fleet property at all.
        if (fleet) {
            card->setProperty(VXCard::kFleetKey, integerValue(fleet->getElementID()));
            fleet->setLocationID(card->getElementID());
        }
        return card;
    }
    // The group is passed by ID on the command, the fleet separately as the second target. A null
    // fleet is allowed and overwrites the one from an earlier step.
    bool step(VXCard* travelGroup, VXFleet* fleet)
    {
        mEnvironment.setTarget2(fleet);
        auto* command = new VXCommandObject_MoveTravelGroup(&mEnvironment);
        command->setTravelGroupID(travelGroup->getElementID());
        return run(command);
    }
    // Hands over the group alone. The fleet that shows up in the resulting course row is not
    // passed in.
    bool reverse(VXCard* travelGroup)
    {
        mEnvironment.setTarget(travelGroup);
        return run(new VXCommandObject_ReverseDirection(&mEnvironment));
    }
    // The fleet is the second target and the destination node the first; the starting point is not
    // given, as it is the fleet's own location.
    bool setOff(VXFleet* fleet, VXCard* destination)
    {
        mEnvironment.setTarget2(fleet);
        mEnvironment.setTarget(destination);
        return run(new VXCommandObject_CreateTravelGroup(&mEnvironment));
    }
};

TEST_F(TravelTest, AGroupStepsAlongItsLaneShowingWaypointsAndTurnsLeft)
{
    // The fields up to laneFromDestination set up the group, the rest is what one step must give.
    // The waypoint is counted from the lane's own start: one less than the distance reached when
    // the group comes from there, and length - reached - 1 when it comes from the other end, so 5
    // - 2 - 1 = 2 in the last row.
    struct Case {
        int32_t length;
        int32_t jumpFactor;
        int32_t travelled;
        bool laneFromDestination;
        int32_t reached;
        int32_t waypoint;
        int32_t duration;
        int32_t turnsLeft;
    };
    // Turns left are the remaining distance divided by the jump factor, rounded up. For 10/3/0 the
    // group reaches 3, has 7 to go and needs 3 more turns; for 5/2/2 it reaches 4 and needs 1.
    const Case cases[] = {
        {5, 2, 0, false, 2, 1, 600, 2},
        {5, 2, 2, false, 4, 3, 1800, 1},
        {10, 3, 0, false, 3, 2, 1000, 3},
        {20, 7, 0, false, 7, 6, 600, 2},
        {20, 9, 0, false, 9, 8, 800, 2}, // no faster than 7 on the board
        {5, 2, 0, true, 2, 2, 1200, 2},  // the lane starts at the destination
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(testing::Message() << entry.length << "/" << entry.jumpFactor << "/" << entry.travelled);
        VXCard* from = addNode(0, mNodeDefinition);
        VXCard* to = addNode(0, mNodeDefinition);
        VXCard* lane = entry.laneFromDestination ? addLane(to, from, entry.length, false)
                                                 : addLane(from, to, entry.length, false);
        VXFleet* fleet = fleetOf(from, {ship(from, entry.jumpFactor)});
        VXCard* travelGroup = group(from, to, entry.travelled, entry.jumpFactor, fleet);
        // Drops what is already waiting, so the rows compared below come from the step alone.
        takeShown(mGame);
        ASSERT_TRUE(step(travelGroup, fleet));
        EXPECT_EQ(travelGroup->getIntegerProperty(VXCard::kDistanceKey), entry.reached);
        EXPECT_EQ(fleet->getLocationID(), travelGroup->getElementID());
        // A step that ends on the lane queues nothing: no event is raised and no unit is moved,
        // since the units stay on the group.
        EXPECT_TRUE(mFollowUps.empty());
        // The rows must come in this order, with the pause last. It lasts 100 longer than the
        // movement, so 700 for a movement of 600.
        const std::vector<std::vector<int32_t>> expected = {
            {kLaneWaypointAction, fleet->getElementID(), lane->getElementID(), entry.waypoint, entry.duration},
            {kTripTurnsAction, fleet->getElementID(), entry.turnsLeft},
            {kPauseAction, entry.duration + 100, shownPhase()}};
        EXPECT_EQ(takeShownOf(mGame, {kLaneWaypointAction, kTripTurnsAction, kPauseAction}), expected);
    }
}

TEST_F(TravelTest, AGroupArrivesOnTheStepThatReachesTheLanesEnd)
{
    // The lane between mNodeA and mNodeB is 5 long. With a jump factor of 2 the group stands at 2,
    // then 4, and the third step would reach 6, which counts as arriving.
    VXFleet* fleet = fleetOf(mNodeA, {ship(mNodeA, 2)});
    VXCard* travelGroup = group(mNodeA, mNodeB, 0, 2, fleet);
    ASSERT_TRUE(step(travelGroup, fleet));
    ASSERT_TRUE(step(travelGroup, fleet));
    EXPECT_EQ(travelGroup->getIntegerProperty(VXCard::kDistanceKey), 4);
    EXPECT_TRUE(followUpsOf<VXCommandObject_Destroy>().empty());
    ASSERT_TRUE(step(travelGroup, fleet));
    EXPECT_EQ(fleet->getLocationID(), mNodeB->getElementID());
    const auto removals = followUpsOf<VXCommandObject_Destroy>();
    ASSERT_EQ(removals.size(), 1u);
    // The group itself is taken off the lane, by itself: silently.
    EvaluationEnvironment removal;
    removals.front()->copyEnvironmentTo(&removal);
    EXPECT_EQ(removal.getTargetCard(), travelGroup);
    EXPECT_EQ(removal.getOriginCard(), travelGroup);

    // An exact fit arrives as well.
    VXFleet* exact = fleetOf(mNodeA, {ship(mNodeA, 5)});
    ASSERT_TRUE(step(group(mNodeA, mNodeB, 0, 5, exact), exact));
    EXPECT_EQ(exact->getLocationID(), mNodeB->getElementID());
}

TEST_F(TravelTest, ArrivingUnitsLandWithTheirEventsAndAPersonaNotesTheShipsBesideIt)
{
    VXCard* persona = unit(mNodeA, VXCard::kPersonaType);
    VXCard* first = ship(mNodeA);
    VXCard* second = ship(mNodeA);
    VXFleet* fleet = fleetOf(mNodeA, {persona, first, second});
    // A destination is set on the fleet so that its reset to 0 on landing can be seen further
    // down.
    fleet->setDestination(mNodeB->getElementID());
    // At 4 of 5 with a jump factor of 2, a single step lands the group.
    VXCard* travelGroup = group(mNodeA, mNodeB, 4, 2, fleet);
    takeShown(mGame);
    ASSERT_TRUE(step(travelGroup, fleet));

    // The order matters to rules that answer these events. The group's own arrival 20145 comes
    // first, then the moves of the three members, and after them a pair of 20141 and 20101 per
    // member, so that the whole fleet is moved before a member's event is answered. The group is
    // destroyed last.
    const FollowUps expected = {
        {"CommandObject_DummyEvent", 20145}, {"CommandObject_Move", 0},         {"CommandObject_Move", 0},
        {"CommandObject_Move", 0},           {"CommandObject_DummyEvent", 20141}, {"CommandObject_DummyEvent", 20101},
        {"CommandObject_DummyEvent", 20141}, {"CommandObject_DummyEvent", 20101}, {"CommandObject_DummyEvent", 20141},
        {"CommandObject_DummyEvent", 20101}, {"VXCommandObject_Destroy", 0}};
    // For commands other than the dummy events the second value is blanked, as this test compares
    // event ids just for those. Names and order still count.
    FollowUps seen = mFollowUps;
    for (auto& [name, event] : seen) {
        if (name != "CommandObject_DummyEvent")
            event = 0;
    }
    EXPECT_EQ(seen, expected);
    for (CommandObject_Move* move : followUpsOf<CommandObject_Move>()) {
        EXPECT_EQ(move->getMoveProperty(), CommandObject_Move::kExpiringMove);
        EXPECT_EQ(move->getDestination(), mNodeB);
    }
    const int32_t node = mNodeB->getElementID();
    const auto events = followUpsOf<CommandObject_DummyEvent>();
    ASSERT_EQ(events.size(), 7u);
    EXPECT_EQ(told(events[0], {51, 52}), (std::vector<int32_t>{20145, travelGroup->getElementID(), node}));
    // Index 0 was the group's event, so the members' pairs start at 1: persona at 1 and 2, first
    // at 3 and 4, second at 5 and 6.
    size_t next = 1;
    for (VXCard* member : {persona, first, second}) {
        const int32_t id = member->getElementID();
        for (const int32_t event : {20141, 20101})
            EXPECT_EQ(told(events[next++], {51, 52, 20003, 20004}), (std::vector<int32_t>{event, id, node, id, node}));
    }
    // The persona gets the IDs of the ships that landed with it, in fleet order and without its
    // own. The ship checked below gets no such property.
    ValueData ships;
    ASSERT_TRUE(persona->getProperty(24039, ships));
    EXPECT_EQ(ships.getValueAsIntegerList(), (IntegerList{first->getElementID(), second->getElementID()}));
    EXPECT_FALSE(first->hasProperty(24039));
    EXPECT_EQ(fleet->getIntegerProperty(VXCard::kDestinationKey), 0);
    const std::vector<std::vector<int32_t>> shown = {{kCourseAction, fleet->getElementID(), -1},
                                                     {kTripTurnsAction, fleet->getElementID(), 0},
                                                     {kPauseAction, 1000, shownPhase()}};
    const auto actual = takeShownOf(mGame, {kCourseAction, kTripTurnsAction, kPauseAction});
    // Other rows of these actions may come before the landing ones, so just the last three are
    // compared. The assertion also keeps end() - 3 inside the vector.
    ASSERT_GE(actual.size(), shown.size());
    EXPECT_EQ(std::vector<std::vector<int32_t>>(actual.end() - 3, actual.end()), shown);

    // A persona arriving without ships gets an empty list.
    VXCard* alone = unit(mNodeA, VXCard::kPersonaType);
    VXFleet* lonely = fleetOf(mNodeA, {alone});
    ASSERT_TRUE(step(group(mNodeA, mNodeB, 4, 2, lonely), lonely));
    ASSERT_TRUE(alone->getProperty(24039, ships));
    EXPECT_TRUE(ships.getValueAsIntegerList().empty());
}

TEST_F(TravelTest, AGroupWithoutJumpOrLaneStaysWhereItIs)
{
    VXFleet* fleet = fleetOf(mNodeA, {ship(mNodeA)});
    // The two groups fail for different reasons: stalled has a lane but a jump factor of 0, while
    // lost could jump 2 but has no lane between its nodes. Both must keep their distance of 1.
    VXCard* stalled = group(mNodeA, mNodeB, 1, 0, fleet);
    VXCard* lost = group(mNodeA, addNode(0, mNodeDefinition), 1, 2, nullptr);
    for (VXCard* travelGroup : {stalled, lost}) {
        takeShown(mGame);
        EXPECT_FALSE(step(travelGroup, fleet));
        EXPECT_EQ(travelGroup->getIntegerProperty(VXCard::kDistanceKey), 1);
        EXPECT_TRUE(mFollowUps.empty());
        EXPECT_TRUE(takeShownOf(mGame, {kLaneWaypointAction, kTripTurnsAction, kCourseAction}).empty());
    }
    // One that has already gone the whole lane still arrives.
    VXFleet* landing = fleetOf(mNodeA, {ship(mNodeA)});
    // A jump factor of 0 stops a group only while distance is left. Here 5 of 5 is already
    // covered, so the step lands it.
    VXCard* covered = group(mNodeA, mNodeB, 5, 0, landing);
    EXPECT_TRUE(step(covered, landing));
    EXPECT_EQ(landing->getLocationID(), mNodeB->getElementID());
    EXPECT_EQ(followUpsOf<VXCommandObject_Destroy>().size(), 1u);

    // Without a fleet the group moves on unseen.
    VXCard* unseen = group(mNodeA, mNodeB, 0, 2, nullptr);
    // The distance still grows from 0 to 2, but the waypoint and turns rows name a fleet, and with
    // none they are left out.
    takeShown(mGame);
    EXPECT_TRUE(step(unseen, nullptr));
    EXPECT_EQ(unseen->getIntegerProperty(VXCard::kDistanceKey), 2);
    EXPECT_TRUE(takeShownOf(mGame, {kLaneWaypointAction, kTripTurnsAction}).empty());
}

TEST_F(TravelTest, AFleetSetsOffAsATravelGroupThatMakesItsFirstStep)
{
    // The jump factors differ on purpose: 3 and 2 must give a group of 2, so that no ship is
    // outrun.
    VXCard* first = ship(mNodeA, 3);
    VXCard* second = ship(mNodeA, 2);
    VXFleet* fleet = fleetOf(mNodeA, {first, second});
    ASSERT_TRUE(setOff(fleet, mNodeB));

    const auto created = followUpsOf<VXCommandObject_CreateCard>();
    ASSERT_EQ(created.size(), 1u);
    // The queued create command knows the new card's ID, and the card can already be looked up in
    // the game. This is how the test gets hold of a group it did not build.
    auto* travelGroup = dynamic_cast<VXCard*>(mGame.getPlayElement(created.front()->getNewCardID()));
    ASSERT_NE(travelGroup, nullptr);
    EXPECT_EQ(travelGroup->getArchetypeID(), kTravelGroupArchetypeID);
    // Created by the fleet's system and played onto the lane.
    EXPECT_EQ(created.front()->getTarget(), mLane);
    EXPECT_EQ(travelGroup->getIntegerProperty(20714), mNodeA->getElementID());
    EXPECT_EQ(fleet->getLocationID(), travelGroup->getElementID());
    EXPECT_EQ(travelGroup->getIntegerProperty(VXCard::kOriginKey), mNodeA->getElementID());
    EXPECT_EQ(travelGroup->getIntegerProperty(VXCard::kDestinationKey), mNodeB->getElementID());
    // Still 0, because the first step is queued as the last follow-up and has not moved the group
    // yet. The fleet's location, in contrast, is already the group.
    EXPECT_EQ(travelGroup->getIntegerProperty(VXCard::kDistanceKey), 0);
    EXPECT_EQ(travelGroup->getIntegerProperty(VXCard::kJumpFactorKey), 2) << "the slowest ship";
    EXPECT_EQ(travelGroup->getIntegerProperty(VXCard::kFleetKey), fleet->getElementID());

    // Unlike on landing, each member's move is followed at once by its own 20101. The departure
    // event 20130 comes after the last member, and the step must follow it, when the units are
    // already on the group.
    const FollowUps expected = {{"VXCommandObject_CreateCard", 20122},      {"CommandObject_Move", 0},
                                {"CommandObject_DummyEvent", 20101},         {"CommandObject_Move", 0},
                                {"CommandObject_DummyEvent", 20101},         {"CommandObject_DummyEvent", 20130},
                                {"VXCommandObject_MoveTravelGroup", 0}};
    // Just the moves are blanked here, so 20122 on the create command is compared as well.
    FollowUps seen = mFollowUps;
    for (auto& [name, event] : seen) {
        if (name == "CommandObject_Move")
            event = 0;
    }
    EXPECT_EQ(seen, expected);
    for (CommandObject_Move* move : followUpsOf<CommandObject_Move>())
        EXPECT_EQ(move->getDestination(), travelGroup);
    const int32_t groupID = travelGroup->getElementID();
    const auto events = followUpsOf<CommandObject_DummyEvent>();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(told(events[0], {20003, 20004}), (std::vector<int32_t>{20101, first->getElementID(), groupID}));
    EXPECT_EQ(told(events[1], {20003, 20004}), (std::vector<int32_t>{20101, second->getElementID(), groupID}));
    EXPECT_EQ(told(events[2], {51, 52}), (std::vector<int32_t>{20130, groupID, mNodeB->getElementID()}));
    const auto steps = followUpsOf<VXCommandObject_MoveTravelGroup>();
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps.front()->getTravelGroupID(), travelGroup->getElementID());
}

TEST_F(TravelTest, FleetsThatCannotSetOffChangeNothing)
{
    VXCard* elsewhere = addNode(0, mNodeDefinition);
    // The members list encodes units as numbers: 0 is a persona, -1 a ship with jump factor 0, and
    // a positive number a ship with that factor. The second row thus does contain a ship and fails
    // over its factor, unlike the first row.
    struct Case {
        const char* name;
        std::initializer_list<int32_t> members; // jump factors of ships, 0 a persona
        VXCard* destination;
        bool located;
    };
    const Case cases[] = {
        {"no ship", {0}, mNodeB, true},
        {"jump factor 0", {0, -1}, mNodeB, true},
        {"no lane", {2}, elsewhere, true},
        {"no destination", {2}, nullptr, true},
        {"no location", {2}, mNodeB, false},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        VXFleet* fleet = nullptr;
        for (int32_t jumpFactor : entry.members) {
            VXCard* member = jumpFactor == 0 ? unit(mNodeA, VXCard::kPersonaType)
                                             : ship(mNodeA, jumpFactor < 0 ? 0 : jumpFactor);
            // The first member founds the fleet, later ones are added to it; the comma expression
            // adds the member and then yields the same fleet.
            fleet = fleet ? (fleet->addEntity(member), fleet) : fleetOf(mNodeA, {member});
        }
        if (!entry.located)
            fleet->setLocationID(0);
        // Read after the location may have been cleared, so the check below expects mNodeA's ID in
        // most rows and 0 in the last one.
        const int32_t location = fleet->getLocationID();
        EXPECT_FALSE(setOff(fleet, entry.destination));
        EXPECT_TRUE(mFollowUps.empty());
        EXPECT_EQ(fleet->getLocationID(), location);
    }
    EXPECT_FALSE(setOff(nullptr, mNodeB));
}

TEST_F(TravelTest, APlacedGroupTakesItsNumbersAndNamesItself)
{
    // This command takes plain numbers and no fleet: the group is placed at distance 3 of the
    // lane, and its ID is stored as the game option given as result name, where later lookups by
    // that name find it.
    auto* command = new VXCommandObject_CreateTravelGroupCard(&mEnvironment);
    command->setOriginID(mNodeA->getElementID());
    command->setDestinationID(mNodeB->getElementID());
    command->setDistance(3);
    command->setJumpFactor(1);
    command->setResultName("convoy");
    ASSERT_TRUE(run(command));
    const auto created = followUpsOf<VXCommandObject_CreateCard>();
    ASSERT_EQ(created.size(), 1u);
    VXCard* travelGroup = dynamic_cast<VXCard*>(mGame.getPlayElement(created.front()->getNewCardID()));
    ASSERT_NE(travelGroup, nullptr);
    EXPECT_EQ(mGame.getGameOption("convoy"), travelGroup->getElementID());
    EXPECT_EQ(created.front()->getTarget(), mLane);
    EXPECT_EQ(travelGroup->getIntegerProperty(20714), mNodeA->getElementID());
    EXPECT_EQ(travelGroup->getIntegerProperty(VXCard::kOriginKey), mNodeA->getElementID());
    EXPECT_EQ(travelGroup->getIntegerProperty(VXCard::kDestinationKey), mNodeB->getElementID());
    EXPECT_EQ(travelGroup->getIntegerProperty(VXCard::kDistanceKey), 3);
    EXPECT_EQ(travelGroup->getIntegerProperty(VXCard::kJumpFactorKey), 1);
    EXPECT_FALSE(travelGroup->hasProperty(VXCard::kFleetKey));

    // The new node has no lane to mNodeA, so there is nothing to place a group on. The empty
    // mFollowUps also shows that it holds the latest run alone, as the successful run before had
    // queued a create command.
    auto* nowhere = new VXCommandObject_CreateTravelGroupCard(&mEnvironment);
    nowhere->setOriginID(mNodeA->getElementID());
    nowhere->setDestinationID(addNode(0, mNodeDefinition)->getElementID());
    EXPECT_FALSE(run(nowhere));
    EXPECT_TRUE(mFollowUps.empty());
}

TEST_F(TravelTest, ReversingTwiceRestoresTheGroupAndOneWayOrLostGroupsAreRefused)
{
    VXFleet* fleet = fleetOf(mNodeA, {ship(mNodeA)});
    // Reversing swaps origin and destination and turns the distance into what was left: 5 - 3 = 2,
    // and on the second call 5 - 2 = 3 again.
    VXCard* travelGroup = group(mNodeA, mNodeB, 3, 2, fleet);
    takeShown(mGame);
    ASSERT_TRUE(reverse(travelGroup));
    EXPECT_EQ(travelGroup->getIntegerProperty(VXCard::kOriginKey), mNodeB->getElementID());
    EXPECT_EQ(travelGroup->getIntegerProperty(VXCard::kDestinationKey), mNodeA->getElementID());
    EXPECT_EQ(travelGroup->getIntegerProperty(VXCard::kDistanceKey), 2);
    EXPECT_EQ(takeShownOf(mGame, {kCourseAction}), (std::vector<std::vector<int32_t>>{
                                                {kCourseAction, fleet->getElementID(), mNodeA->getElementID(),
                                                 mLane->getElementID(), 1}}));
    // Back on its first course, the group is shown with fleet and destination alone, without the
    // lane and waypoint that the first reversal added.
    ASSERT_TRUE(reverse(travelGroup));
    EXPECT_EQ(travelGroup->getIntegerProperty(VXCard::kOriginKey), mNodeA->getElementID());
    EXPECT_EQ(travelGroup->getIntegerProperty(VXCard::kDestinationKey), mNodeB->getElementID());
    EXPECT_EQ(travelGroup->getIntegerProperty(VXCard::kDistanceKey), 3);
    EXPECT_EQ(takeShownOf(mGame, {kCourseAction}),
              (std::vector<std::vector<int32_t>>{{kCourseAction, fleet->getElementID(), mNodeB->getElementID()}}));

    // Coming from the lane's far end, the waypoint is counted past the
    // distance covered.
    VXFleet* inbound = fleetOf(mNodeB, {ship(mNodeB)});
    VXCard* returning = group(mNodeB, mNodeA, 3, 1, inbound);
    takeShown(mGame);
    ASSERT_TRUE(reverse(returning));
    EXPECT_EQ(returning->getIntegerProperty(VXCard::kDistanceKey), 2);
    EXPECT_EQ(takeShownOf(mGame, {kCourseAction}), (std::vector<std::vector<int32_t>>{
                                                {kCourseAction, inbound->getElementID(), mNodeB->getElementID(),
                                                 mLane->getElementID(), 4}}));

    VXCard* far = addNode(0, mNodeDefinition);
    // The last argument makes the lane one-way, so a group from mNodeA cannot turn back on it,
    // although the lane itself exists.
    addLane(mNodeA, far, 6, true);
    VXCard* oneWay = group(mNodeA, far, 2, 1, nullptr);
    VXCard* lost = group(mNodeA, addNode(0, mNodeDefinition), 2, 1, nullptr);
    VXCard* notAGroup = ship(mNodeA);
    for (VXCard* refused : {oneWay, lost, notAGroup}) {
        // Origin and distance are read before the call, so the same comparison works for the two
        // groups and for the ship, which is not a travel group.
        const int32_t origin = refused->getIntegerProperty(VXCard::kOriginKey);
        const int32_t travelled = refused->getIntegerProperty(VXCard::kDistanceKey);
        EXPECT_FALSE(reverse(refused));
        EXPECT_EQ(refused->getIntegerProperty(VXCard::kOriginKey), origin);
        EXPECT_EQ(refused->getIntegerProperty(VXCard::kDistanceKey), travelled);
    }
    EXPECT_TRUE(takeShownOf(mGame, {kCourseAction}).empty());
}

TEST_F(TravelTest, SwitchingAOneWayLaneTwiceRestoresIt)
{
    VXCard* far = addNode(0, mNodeDefinition);
    VXCard* lane = addLane(mNodeA, far, 4, true);
    // A copy of the map, which later switches cannot change. Edges are keyed by start and end
    // node, so a one-way lane has an entry for its forward pair and none for the backward one.
    const VXGame::EdgeMap before = mGame.getEdgeMap();
    const std::pair<int32_t, int32_t> forward{mNodeA->getElementID(), far->getElementID()};
    const std::pair<int32_t, int32_t> backward{far->getElementID(), mNodeA->getElementID()};
    auto switchLane = [&](int32_t nodeA, int32_t nodeB) {
        auto* command = new VXCommandObject_SwitchJumpLane(&mEnvironment);
        command->setNodes(nodeA, nodeB);
        return run(command);
    };
    takeShown(mGame);
    // Switching sets the direction from 1 to 2 and replaces the forward edge with a backward one
    // of the same lane. Path finding must follow, so the neighbours of far are checked too.
    ASSERT_TRUE(switchLane(forward.first, forward.second));
    EXPECT_EQ(lane->getIntegerProperty(VXCard::kDirectionKey), 2);
    EXPECT_EQ(mGame.getEdgeMap().count(forward), 0u);
    EXPECT_EQ(mGame.getEdgeID(backward.first, backward.second), lane->getElementID());
    std::vector<int32_t> neighbours;
    mGame.getAdjacentNodes(far->getElementID(), neighbours);
    EXPECT_EQ(neighbours, std::vector<int32_t>{mNodeA->getElementID()});
    // Named the other way round, the lane is found all the same.
    ASSERT_TRUE(switchLane(forward.first, forward.second));
    EXPECT_EQ(lane->getIntegerProperty(VXCard::kDirectionKey), 1);
    EXPECT_EQ(mGame.getEdgeMap(), before);
    EXPECT_EQ(takeShownOf(mGame, {kLaneDirectionAction}),
              (std::vector<std::vector<int32_t>>{{kLaneDirectionAction, lane->getElementID(), 2},
                                                 {kLaneDirectionAction, lane->getElementID(), 1}}));

    // No lane joins these two nodes; the command is refused and leaves the edges as they were.
    EXPECT_FALSE(switchLane(far->getElementID(), mNodeB->getElementID()));
    EXPECT_EQ(mGame.getEdgeMap(), before);
}

TEST_F(TravelTest, TravelIsNotTakenBack)
{
    VXFleet* fleet = fleetOf(mNodeA, {ship(mNodeA)});
    VXCard* travelGroup = group(mNodeA, mNodeB, 0, 2, fleet);
    ASSERT_TRUE(step(travelGroup, fleet));
    // Undo reports success but leaves the group at 2. A caller cannot take its result as a sign
    // that the group has gone back.
    EXPECT_TRUE(mCommands.back()->undoCommand());
    EXPECT_EQ(travelGroup->getIntegerProperty(VXCard::kDistanceKey), 2);
}
