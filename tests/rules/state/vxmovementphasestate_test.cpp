/*
 * Drives the movement phase on small hand-built maps and checks who wanders, which fleets set off
 * and in what order, and what a client accepts. As authority the phase runs to its end in one
 * push, and the tests then read the moves the machine noted as strings such as "leave" and
 * "depart", the messages sent and the fleets left behind. As client it stops and waits, so
 * wandering messages are handed to it through the game. Random results are predicted with a second
 * source on the same seed, so the seed is set just before the phase draws. Options, edge player
 * and units must likewise be in place before the phase is entered.
 */
#include "common/networking/game_command/gamecommand_statespecificmessage.h"
#include "rules/state/movementfixture.h"
#include "rules/state/vxbeginturnphasestate.h"
#include "rules/state/vxmovementphasestate.h"
#include "rules/state/vxprocesseventemissionstate.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {


// The lists one after the other.
std::vector<std::string> commandsInOrder(std::initializer_list<std::vector<std::string>> lists)
{
    // Order and repeats are kept, because the result is compared whole with the noted moves.
    std::vector<std::string> joined;
    for (const std::vector<std::string>& list : lists)
        joined.insert(joined.end(), list.begin(), list.end());
    return joined;
}

} // namespace

// The map of two nodes, seats 1 and 2 and the neutral seat 3, in turn 3 of
// the movement phase.
class MovementPhaseTest : public MapPhaseMachineTest
{
protected:
    void SetUp() override
    {
        MapPhaseMachineTest::SetUp();
        // The turn is taken from the game, so the base set-up has to come first.
        mGame.getCurrentTurn()->setPhase(20030);
    }

    // On a client, the phase entered and waiting for the emission of its
    // opening event.
    VXMovementPhaseState* enterWaiting()
    {
        // The mode is set before the push because entering the phase already depends on it: a
        // client stops to wait, while the authority runs on.
        mGame.setServerMode(false);
        auto* movement = new VXMovementPhaseState(mMachine);
        mMachine->pushState(movement);
        // The emission state lies on top of the phase here, so the returned pointer is not the
        // current state. Callers reach the phase through it and take the states off themselves.
        EXPECT_EQ(mMachine->getCurrentState()->getClassID(), VXProcessEventEmissionState::kClassID);
        return movement;
    }
    // On the authority, whose events nobody answers, the phase runs through;
    // the turn is held in it instead of going on to combat.
    void runAsAuthority()
    {
        // Mode and phase number are set again on each call, since a test may run the phase several
        // times and may have been a client before. The suspension must precede the push, which
        // runs the whole phase, and the resume gives the turn back as it was found.
        mGame.setServerMode(true);
        mGame.getCurrentTurn()->setPhase(20030);
        mGame.getCurrentTurn()->suspendPhase();
        mMachine->pushState(new VXMovementPhaseState(mMachine));
        // An empty stack shows that the phase finished and took itself off, with nothing left
        // waiting for an answer.
        EXPECT_EQ(mMachine->getStateCount(), 0u);
        mGame.getCurrentTurn()->resumePhase();
    }
    // A node joined to the other by a lane that starts there.
    VXCard* nodeNextTo(VXCard* other)
    {
        VXCard* node = addNode(0, mNodeDefinition);
        // With false as last argument the lane is not one-way; true makes it so.
        addLane(node, other, 4, false);
        return node;
    }
    VXCard* neutralUnit(VXCard* node, int32_t cardType, int32_t wanderlust)
    {
        return unitOf(node, 3, cardType, {{VXMovementPhaseState::kWanderlustKey, integerValue(wanderlust)}});
    }
    std::vector<std::string> notedList(size_t index = 0)
    {
        // An index past the end gives a list that matches no expectation, so a phase that noted
        // nothing fails the comparison instead of reading out of range.
        return index < mMachine->noted.size() ? mMachine->noted[index] : std::vector<std::string>{"no list"};
    }
    // A null element reads as 0, so a missing fleet shows up as a mismatch in the text rather than
    // a crash.
    static std::string id(const PlayElement* element) { return std::to_string(element ? element->getElementID() : 0); }
};

TEST_F(MovementPhaseTest, ANeutralUnitWandersWhenItsWanderlustReachesTheDraw)
{
    // A unit wanders when its draw, from 0 to 99, is not above its wanderlust: with wanderlust 1,
    // draws 0 and 1 send it off and 2 does not. The turn is 3, so enteredTurn 3 means new this
    // turn, which holds back a ship but not a persona. A draw of -1 marks the rows ruled out
    // before chance is asked.
    struct Case {
        const char* name;
        int32_t playerID;
        int32_t cardType;
        int32_t wanderlust;
        int32_t enteredTurn;
        bool stationary;
        int32_t draw; // the first draw over 100; -1 when none is taken
        bool wanders;
    };
    const Case cases[] = {
        {"wanderlust 1, draw 0", 3, VXCard::kShipType, 1, 1, false, 0, true},
        {"wanderlust 1, draw 1", 3, VXCard::kShipType, 1, 1, false, 1, true},
        {"wanderlust 1, draw 2", 3, VXCard::kShipType, 1, 1, false, 2, false},
        {"wanderlust 99, draw 99", 3, VXCard::kShipType, 99, 1, false, 99, true},
        {"wanderlust 0", 3, VXCard::kShipType, 0, 1, false, -1, false},
        {"a ship new this turn", 3, VXCard::kShipType, 99, 3, false, -1, false},
        {"a persona new this turn", 3, VXCard::kPersonaType, 99, 3, false, 50, true},
        {"stationary", 3, VXCard::kShipType, 99, 1, true, -1, false},
        {"a seat's ship", 1, VXCard::kShipType, 99, 1, false, -1, false},
    };
    // One waiting phase serves all the rows; its getWanderingShips is called directly, so no fleet
    // is formed or moved between them.
    VXMovementPhaseState* movement = enterWaiting();
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        // One neighbour: the destination takes no draw.
        VXCard* next = addNode(0, mNodeDefinition);
        VXCard* system = nodeNextTo(next);
        VXCard* unit = unitOf(system, entry.playerID, entry.cardType,
                              {{VXMovementPhaseState::kWanderlustKey, integerValue(entry.wanderlust)},
                               {Card::kTurnEnteredPlayKey, integerValue(entry.enteredTurn)}});
        if (entry.stationary)
            unit->setProperty(Card::kKeywordsKey, integerListValue({VXCard::kStationaryKeyword}));
        // Rows that take no draw are seeded as if 0 came first. That draw would let even
        // wanderlust 0 pass, so these units stay only because they are sorted out earlier.
        const int32_t seed = seedDrawing(100, std::max(entry.draw, 0));
        mGame.seedRandomSource(seed);
        // The twin takes the same draws as expected of the phase, and the counts are compared. The
        // test thus need not know how many raw numbers one nextInt uses up.
        MTRandomSource twin = twinSource(seed);
        if (entry.draw >= 0)
            MTRandom(&twin, nullptr).nextInt(100);

        VXMovementPhaseState::LocationMap locations;
        VXMovementPhaseState::DestinationMap destinations;
        movement->getWanderingShips(locations, destinations);
        EXPECT_EQ(drawsTaken(), twin.getDrawCount());
        using Locations = VXMovementPhaseState::LocationMap;
        using Destinations = VXMovementPhaseState::DestinationMap;
        // Both maps are keyed by the system: one lists the units leaving it, the other gives their
        // shared destination. A row without wanderers expects no entry at all, not an entry with
        // an empty list.
        Locations expectedLocations;
        Destinations expectedDestinations;
        if (entry.wanders) {
            expectedLocations[system->getElementID()] = {unit->getElementID()};
            expectedDestinations[system->getElementID()] = next->getElementID();
        }
        // Whole maps are compared, so units left over from earlier rows would show up here too.
        EXPECT_EQ(locations, expectedLocations);
        EXPECT_EQ(destinations, expectedDestinations);
        // The unit keeps still for the cases after it.
        unit->setProperty(Card::kKeywordsKey, integerListValue({VXCard::kStationaryKeyword}));
    }

    // Under the option nobody wanders and nothing is drawn.
    mGame.setGameOption("nowanderlust", 1);
    VXCard* system = nodeNextTo(mNodeA);
    // Wanderlust 99 passes every draw from 0 to 99 and the system has a neighbour, so only the
    // option can keep this unit at home.
    neutralUnit(system, VXCard::kShipType, 99);
    mGame.seedRandomSource(1);
    VXMovementPhaseState::LocationMap locations;
    VXMovementPhaseState::DestinationMap destinations;
    movement->getWanderingShips(locations, destinations);
    EXPECT_TRUE(locations.empty());
    EXPECT_TRUE(destinations.empty());
    EXPECT_EQ(drawsTaken(), 0u);
    // The phase is still waiting for its event, so its states are cleared by hand.
    mMachine->clearStates();
}

// The authority draws the wandering, sends it, and the wanderers of one
// system set off together, in a new neutral fleet, in the same phase.
TEST_F(MovementPhaseTest, TheWanderersOfASystemLeaveTogetherForADrawnNeighbour)
{
    VXCard* system = addNode(0, mNodeDefinition);
    std::vector<VXCard*> neighbours;
    for (int index = 0; index < 3; ++index) {
        // The neighbours are kept in the order their lanes are added, because the destination draw
        // is used as an index into that order.
        neighbours.push_back(addNode(0, mNodeDefinition));
        addLane(system, neighbours.back(), 4, false);
    }
    // A one-way lane into the system leads nowhere from it.
    addLane(addNode(0, mNodeDefinition), system, 4, true);
    // The ship gets a jump factor because a fleet without a ship that can jump does not depart.
    // The persona has none and travels along. Wanderlust 99 makes both leave whatever the seed
    // gives.
    VXCard* ship =
        unitOf(system, 3, VXCard::kShipType,
               {{VXMovementPhaseState::kWanderlustKey, integerValue(99)}, {VXCard::kJumpFactorKey, integerValue(2)}});
    VXCard* persona = neutralUnit(system, VXCard::kPersonaType, 99);
    VXFleet* old = fleetOf(system, 3, {ship, persona});
    // The id is kept because the old fleet is gone after the run, when its pointer may no longer
    // be used.
    const int32_t oldID = old->getElementID();
    const int32_t seed = 4242;
    mGame.seedRandomSource(seed);
    MTRandomSource twin = twinSource(seed);
    MTRandom predicted(&twin, nullptr);
    // The order of draws is part of what is tested: one over 100 for each unit, then a single one
    // over the 3 neighbours for the whole system. If the one-way lane counted, the last would be
    // over 4 and the prediction would fail.
    predicted.nextInt(100);
    predicted.nextInt(100);
    VXCard* destination = neighbours[static_cast<size_t>(predicted.nextInt(3))];

    runAsAuthority();
    // Equal counts over the complete run show that nothing else in the phase draws, which matters
    // for anything using the same source later.
    EXPECT_EQ(drawsTaken(), twin.getDrawCount());
    VXFleet* fleet = fleetOfUnit(ship);
    ASSERT_NE(fleet, nullptr);
    EXPECT_NE(fleet->getElementID(), oldID) << "a new fleet";
    EXPECT_EQ(fleetWithID(oldID), nullptr) << "the emptied fleet is gone";
    EXPECT_EQ(fleetOfUnit(persona), fleet);
    EXPECT_EQ(fleet->getPlayerID(), 3);
    EXPECT_EQ(fleet->getNextDestinationID(), destination->getElementID());
    EXPECT_EQ(mGame.getPlayerFleetIDs(3), std::vector<int32_t>{fleet->getElementID()});
    // Each member leaves in the order of the list, and the fleet departs once after the last of
    // them.
    EXPECT_EQ(notedList(), (std::vector<std::string>{"leave " + id(ship) + " of " + id(fleet),
                                                     "leave " + id(persona) + " of " + id(fleet),
                                                     "depart " + id(fleet)}));

    // Each seat is sent the wandering.
    for (int32_t seat : {1, 2}) {
        const auto messages = takeMessages(seat);
        // The shape is asserted before the values are read, so a wrong message ends the test here
        // instead of failing inside the accessors.
        ASSERT_EQ(messages.size(), 1u) << seat;
        const GameCommand_StateSpecificMessage* message = messages.front().get();
        ASSERT_TRUE(message->getValue1()->isIntValueMapValue());
        const IntValueMap& wanderers = message->getValue1()->getValueAsIntValueMap();
        ASSERT_EQ(wanderers.size(), 1u);
        EXPECT_EQ(wanderers.begin()->first, system->getElementID());
        // The units are listed in the order they were placed in the system, and a client carries
        // out the move from this list and the destination map alone.
        EXPECT_EQ(wanderers.begin()->second->getValueAsIntegerList(),
                  (IntegerList{ship->getElementID(), persona->getElementID()}));
        EXPECT_EQ(message->getValue2()->getValueAsIntIntMap(),
                  (IntIntMap{{system->getElementID(), destination->getElementID()}}));
    }
}

// Travel groups under way step first; then the fleets of the players from
// the edge player on, of those before him and of the neutral player, each
// player's waypoint fleets first in the order their waypoints were last set.
TEST_F(MovementPhaseTest, FleetsSetOffInTheOrderOfTheEdgeAndOfTheirWaypoints)
{
    // Each fleet has one ship that can jump and is bound from node A to B, so all could set off
    // and only their order is in question.
    const auto fleetAt = [this](int32_t playerID) {
        VXFleet* fleet = fleetOf(mNodeA, playerID, {unitOf(mNodeA, playerID, VXCard::kShipType,
                                                           {{VXCard::kJumpFactorKey, integerValue(2)}})});
        fleet->setDestination(mNodeB->getElementID());
        return fleet;
    };
    VXFleet* first = fleetAt(1);
    VXFleet* second = fleetAt(1);
    VXFleet* third = fleetAt(1);
    VXFleet* other = fleetAt(2);
    VXFleet* neutral = fleetAt(3);
    auto* turn = static_cast<VXGameTurn*>(mGame.getCurrentTurn());
    // Setting a waypoint again moves the fleet to the end: third, second, third leaves second
    // before third. The first fleet never had one and follows them, which gives second, third,
    // first.
    turn->addWaypointFleet(1, third->getElementID());
    turn->addWaypointFleet(1, second->getElementID());
    turn->addWaypointFleet(1, third->getElementID());
    // A group under way steps; one that keeps still does not.
    VXFleet* travelling = fleetAt(2);
    VXCard* group = addNode(0, kTravelGroupArchetypeID);
    // Both groups name the same fleet, so the stationary keyword alone decides that only one step
    // is noted.
    group->setProperty(VXCard::kFleetKey, integerValue(travelling->getElementID()));
    VXCard* stillGroup = addNode(0, kTravelGroupArchetypeID);
    stillGroup->setProperty(VXCard::kFleetKey, integerValue(travelling->getElementID()));
    stillGroup->setProperty(Card::kKeywordsKey, integerListValue({VXCard::kStationaryKeyword}));
    // The fleet's location is the group and not a node. It therefore steps but is not expected to
    // depart, although it has a destination like the others.
    travelling->setLocationID(group->getElementID());

    const auto departs = [](VXFleet* fleet) {
        return std::vector<std::string>{"leave " + std::to_string(membersOf(fleet).front()) + " of " + id(fleet),
                                        "depart " + id(fleet)};
    };
    const std::vector<std::string> seatOne = commandsInOrder({departs(second), departs(third), departs(first)});
    const std::vector<std::string> step{"step " + id(group) + " of " + id(travelling)};
    // Edge player 2 puts seat 2 before seat 1. Edge player 1 gives seat 1, then seat 2, and 9,
    // which is no seat here, gives the same because both seats come before it. The neutral fleet
    // is last each time.
    const struct {
        int32_t edgePlayer;
        std::vector<std::string> expected;
    } cases[] = {
        {2, commandsInOrder({step, departs(other), seatOne, departs(neutral)})},
        {1, commandsInOrder({step, seatOne, departs(other), departs(neutral)})},
        {9, commandsInOrder({step, seatOne, departs(other), departs(neutral)})},
    };
    mGame.setGameOption("nowanderlust", 1);
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.edgePlayer);
        // The notes of the run before are dropped, since notedList reads the first list. The
        // fleets are reused, and each row expects them all to set off again.
        mMachine->noted.clear();
        mGalaxy->setProperty(VXBeginTurnPhaseState::kEdgePlayerKey, integerValue(entry.edgePlayer));
        runAsAuthority();
        EXPECT_EQ(notedList(), entry.expected);
    }
}

// A fleet that cannot travel keeps still, and one that can leaves its
// stationary members behind.
TEST_F(MovementPhaseTest, FleetsThatCannotTravelStayAndOnlyTheirMobileShipsLeave)
{
    // This node has its own definition because the off-limits keyword belongs to the definition.
    // The lane to it exists, so the keyword is the only obstacle.
    VXCard* offLimits = addNode(
        0, define(mNextNumber++, {{Card::kCardTypeKey, integerValue(VXCard::kNodeType)},
                                  {Card::kKeywordsKey, integerListValue({VXMovementPhaseState::kOffLimitsKeyword})}}));
    addLane(mNodeA, offLimits, 3, false);
    VXCard* unreachable = addNode(0, mNodeDefinition);
    const auto ship = [this](int32_t jumpFactor, bool stationary = false) {
        VXCard* card = unitOf(mNodeA, 1, VXCard::kShipType, {{VXCard::kJumpFactorKey, integerValue(jumpFactor)}});
        if (stationary)
            card->setProperty(Card::kKeywordsKey, integerListValue({VXCard::kStationaryKeyword}));
        return card;
    };
    // destinationAfter tells two kinds of staying apart. A fleet with no ship able to jump loses
    // its destination, shown as 0, while one whose way is barred or missing keeps it.
    struct Case {
        const char* name;
        std::vector<VXCard*> members;
        VXCard* destination;
        bool departs;
        int32_t destinationAfter;
    };
    VXCard* personaOnly = unitOf(mNodeA, 1, VXCard::kPersonaType);
    VXCard* mobile = ship(2);
    // It has the same jump factor as the mobile ship, so it is left behind for its keyword and not
    // for lack of a jump.
    VXCard* stationary = ship(2, true);
    const Case cases[] = {
        {"only a persona", {personaOnly}, mNodeB, false, 0},
        {"ships without a jump", {ship(0), ship(0)}, mNodeB, false, 0},
        {"a stationary and a mobile ship", {stationary, mobile}, mNodeB, true, mNodeB->getElementID()},
        {"off limits", {ship(2)}, offLimits, false, offLimits->getElementID()},
        {"no lane", {ship(2)}, unreachable, false, unreachable->getElementID()},
    };
    std::vector<VXFleet*> fleets;
    for (const Case& entry : cases) {
        // If the fleet without members comes back null, the first member founds one instead and
        // the rest are added to it. Each row therefore needs at least one member, or the
        // destination would be set through a null pointer.
        VXFleet* fleet = fleetOf(mNodeA, 1, {});
        for (VXCard* member : entry.members)
            fleet = fleet ? (fleet->addEntity(member), fleet) : fleetOf(mNodeA, 1, {member});
        fleet->setDestination(entry.destination->getElementID());
        fleets.push_back(fleet);
    }
    mGame.setGameOption("nowanderlust", 1);
    // Whatever setting up the fleets has shown is thrown away, so only the actions of the run are
    // compared.
    takeShown(mGame);
    runAsAuthority();
    std::vector<std::vector<int32_t>> shown;
    for (const auto& action : takeShownOf(mGame, {20012, 20013})) {
        // Only the two fleets that lose their destination are looked at; the second value of an
        // action is the fleet's id.
        if (action[1] == fleets[0]->getElementID() || action[1] == fleets[1]->getElementID())
            shown.push_back(action);
    }
    // The fleets that keep still show no course and no trip.
    std::vector<std::vector<int32_t>> expectedShown;
    std::vector<std::string> expected;
    for (size_t index = 0; index < std::size(cases); ++index) {
        SCOPED_TRACE(cases[index].name);
        VXFleet* fleet = fleets[index];
        EXPECT_EQ(fleet->getNextDestinationID(), cases[index].destinationAfter);
        if (cases[index].destinationAfter == 0) {
            // For each such fleet 20013 comes before 20012, and the fleets follow one another in
            // table order.
            expectedShown.push_back({20013, fleet->getElementID(), -1});
            expectedShown.push_back({20012, fleet->getElementID(), 0});
        }
        // A single row departs, so the list is assigned and not appended to. The stationary ship
        // must not appear in it.
        if (cases[index].departs)
            expected = {"leave " + id(mobile) + " of " + id(fleet), "depart " + id(fleet)};
    }
    EXPECT_EQ(shown, expectedShown);
    EXPECT_EQ(notedList(), expected);
    // The stationary ship stays behind in a new fleet of its seat.
    EXPECT_EQ(membersOf(fleets[2]), std::vector<int32_t>{mobile->getElementID()});
    // Looking the ship up again finds the fleet made for it during the run; it still stands at
    // node A, while the old fleet keeps its id and the mobile ship.
    VXFleet* behind = fleetOfUnit(stationary);
    ASSERT_NE(behind, nullptr);
    EXPECT_NE(behind, fleets[2]);
    EXPECT_EQ(behind->getPlayerID(), 1);
    EXPECT_EQ(behind->getLocationID(), mNodeA->getElementID());
    EXPECT_EQ(membersOf(behind), std::vector<int32_t>{stationary->getElementID()});
}

// Starts each test as seat 2 on a client whose phase already waits for the wandering, with a
// neutral ship and a neutral persona at node A, neither in a fleet.
class MovementMessageTest : public MovementPhaseTest
{
protected:
    void SetUp() override
    {
        MovementPhaseTest::SetUp();
        mGame.setServerMode(false);
        mGame.setMyPlayerID(2);
        mGame.setSendFatalErrors(false);
        mShip = unitOf(mNodeA, 3, VXCard::kShipType, {{VXCard::kJumpFactorKey, integerValue(2)}});
        mPersona = neutralUnit(mNodeA, VXCard::kPersonaType, 0);
        mMovement = enterWaiting();
        // Taking off the emission lets the phase go on to step 2, where it waits for the message.
        // Without this the emission would be the current state and the message would not reach the
        // phase.
        mMachine->popState();
    }

    // The wandering of the units from node A to B.
    ValueData wanderersAtA(const IntegerList& units)
    {
        ValueData list = integerListValue(units);
        ValueData map;
        // The value has to be made a map before an entry can be set in it.
        map.ensureIntValueMap();
        map.setIntValueMapEntry(mNodeA->getElementID(), &list);
        return map;
    }
    ValueData boundForB()
    {
        ValueData map;
        map.ensureIntIntMap();
        map.getValueAsIntIntMap()[mNodeA->getElementID()] = mNodeB->getElementID();
        return map;
    }
    bool receive(const ValueData* first, const ValueData* second)
    {
        // The message goes through the game and so to whichever state is on top, not straight to
        // the phase. The result tells whether it was taken.
        return mGame.stateSpecificMessage(1, first, second, 0, 0, 0, true);
    }

    VXCard* mShip = nullptr;
    VXCard* mPersona = nullptr;
    VXMovementPhaseState* mMovement = nullptr;
};

// A client draws nothing: it waits for the authority's wandering, carries
// out the same and goes on to the end of movement's event.
TEST_F(MovementMessageTest, AClientWaitsForTheWanderingAndCarriesItOut)
{
    EXPECT_EQ(mMachine->getCurrentState(), mMovement);
    EXPECT_EQ(mMovement->getStep(), 2);
    EXPECT_TRUE(mMachine->noted.empty());
    // Seeding here gives the count of draws a known start, so the check for 0 below covers just
    // the handling of the message.
    mGame.seedRandomSource(1);
    const ValueData first = wanderersAtA({mShip->getElementID()});
    const ValueData second = boundForB();
    EXPECT_TRUE(receive(&first, &second));
    EXPECT_EQ(drawsTaken(), 0u);
    VXFleet* fleet = fleetOfUnit(mShip);
    ASSERT_NE(fleet, nullptr);
    EXPECT_EQ(fleet->getPlayerID(), 3);
    EXPECT_EQ(fleet->getNextDestinationID(), mNodeB->getElementID());
    EXPECT_EQ(fleetOfUnit(mPersona), nullptr) << "the persona stays where it was";
    EXPECT_EQ(notedList(),
              (std::vector<std::string>{"leave " + id(mShip) + " of " + id(fleet), "depart " + id(fleet)}));
    // Step 4 follows from the same call: the phase has moved the fleets and already pushed the
    // emission of its closing event.
    EXPECT_EQ(mMovement->getStep(), 4);
    const auto* closing = dynamic_cast<ProcessEventEmissionState*>(mMachine->getCurrentState());
    ASSERT_NE(closing, nullptr);
    EXPECT_EQ(closing->getEventID(), 20094);
    EXPECT_FALSE(mGame.isGameOver());
    mMachine->clearStates();
}

// A message of the wrong shape, or one the phase does not wait for, is the
// match's error and changes nothing.
TEST_F(MovementMessageTest, AWanderingMessageOfTheWrongShapeIsAnErrorAndChangesNothing)
{
    const ValueData number = integerValue(5);
    const ValueData good = wanderersAtA({mShip->getElementID()});
    // The outer shape is right and only the entry is wrong, so this one gets past the checks on
    // both arguments and fails while the map is read.
    ValueData notAList;
    notAList.ensureIntValueMap();
    notAList.setIntValueMapEntry(mNodeA->getElementID(), &number);
    const ValueData bound = boundForB();
    // The expression is the text of the failed check as it stands in the log, which tells which
    // check refused the message and not just that one did.
    const struct {
        const char* name;
        const ValueData* first;
        const ValueData* second;
        const char* expression;
    } cases[] = {
        {"no first value", nullptr, &bound, "arg1"},
        {"no second value", &good, nullptr, "arg2"},
        {"a number for the wanderers", &number, &bound, "arg1->isIntValueMapValue()"},
        {"a number for the destinations", &good, &number, "arg2->isIntIntMapValue()"},
        {"an entry that is no list", &notAList, &bound, "data->isIntegerListValue()"},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        EXPECT_FALSE(receive(entry.first, entry.second));
        // The colons on both sides matter: ": arg1:" does not match the longer
        // "arg1->isIntValueMapValue()", so the rows cannot be taken for one another.
        EXPECT_NE(mLogs.read("hv_error.log").find(std::string(": ") + entry.expression + ":"), std::string::npos);
        // Phase, step, fleets and notes must all be as before, which also lets the next row start
        // from the same waiting state.
        EXPECT_EQ(mMachine->getCurrentState(), mMovement);
        EXPECT_EQ(mMovement->getStep(), 2);
        EXPECT_EQ(fleetOfUnit(mShip), nullptr);
        EXPECT_TRUE(mMachine->noted.empty());
    }
    EXPECT_TRUE(mGame.isGameOver());

    // The seat that draws the wandering takes none from another.
    mGame.setServerMode(true);
    // Both values are well formed, as the test before shows, so the refusal can only come from the
    // mode.
    EXPECT_FALSE(receive(&good, &bound));
    EXPECT_NE(mLogs.read("hv_error.log").find(": !getGame()->isServerMode():"),
              std::string::npos);
    EXPECT_EQ(fleetOfUnit(mShip), nullptr);
    mMachine->clearStates();
}

// Taken once, the wandering is out of step the second time: the state on
// top, the closing event's emission, refuses it.
TEST_F(MovementMessageTest, ASecondWanderingMessageIsAnErrorAndChangesNothing)
{
    const ValueData good = wanderersAtA({mShip->getElementID()});
    const ValueData bound = boundForB();
    EXPECT_TRUE(receive(&good, &bound));
    VXFleet* fleet = fleetOfUnit(mShip);
    ASSERT_NE(fleet, nullptr);
    ASSERT_EQ(mMachine->getCurrentState()->getClassID(), VXProcessEventEmissionState::kClassID);
    // The log so far is remembered and cut off below, so an older entry cannot satisfy the search.
    const std::string before = mLogs.read("hv_error.log");
    EXPECT_FALSE(receive(&good, &bound));
    EXPECT_NE(mLogs.read("hv_error.log").substr(before.size()).find("Game.cpp"), std::string::npos);
    // Same fleet, and still the only neutral one: the repeat has neither moved the ship into
    // another fleet nor added an empty one.
    EXPECT_EQ(fleetOfUnit(mShip), fleet);
    EXPECT_EQ(mGame.getPlayerFleetIDs(3), std::vector<int32_t>{fleet->getElementID()});

    // The phase itself, past its waiting step, logs a late one and ignores it.
    startGeneralLog();
    // Called on the phase itself, past the state on top. Here a late message returns true and
    // leaves only a line in the general log, unlike the refusal through the game above.
    EXPECT_TRUE(mMovement->stateSpecificMessage(1, &good, &bound));
    EXPECT_NE(takeGeneralLog().find("the wandering came in step 4 and is ignored"), std::string::npos);
    EXPECT_EQ(mMovement->getStep(), 4);
    EXPECT_EQ(mGame.getPlayerFleetIDs(3), std::vector<int32_t>{fleet->getElementID()});
    mMachine->clearStates();
}
