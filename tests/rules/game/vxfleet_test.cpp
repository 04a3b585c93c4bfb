/*
 * Checks how units gather in fleets and how fleets move, estimate trips, patrol, follow an
 * authority's lists and survive being archived. Tests put ships on node A, group them through the
 * game or by hand, and then read two things: the state of the fleet and the display notices queued
 * in the game, each a list of integers that starts with its kind. Because set-up steps queue
 * notices too, tests clear them before the step they look at. The turn number is 3 throughout,
 * which is what makes a unit new or old.
 */
#include "common/all/componentfactory.h"
#include "common/client/displayaction.h"
#include "testsupport/streambytes.h"
#include "vxcardfixture.h"

#include <string>

namespace {

// Gives -1 for a property that is missing or no integer, so a stored -1 cannot be told from none.
int32_t integerPropertyOf(const PlayElement& element, int32_t key)
{
    ValueData value;
    return element.getProperty(key, value) && value.isIntegerValue() ? value.getValueAsInteger() : -1;
}

} // namespace

// Two seats, a node A with a lane of Distance 2 to node B, and ship and
// persona definitions.
class VXFleetTest : public VXCardTest
{
protected:
    void SetUp() override
    {
        VXCardTest::SetUp();
        // The game acts as the authority here; the test for clients switches this off for its
        // second half.
        mGame.setServerMode(true);
        addPlayer();
        addPlayer();
        const int32_t node = define(1, {{Card::kCardTypeKey, integerValue(VXCard::kNodeType)}});
        mNodeA = addNode(0, node);
        mNodeB = addNode(0, node);
        mLane = addNode(0, define(2, {{VXCard::kDistanceKey, integerValue(2)}}));
        // Positions on the lane are counted from the origin, whichever way a fleet travels. The
        // edge below can be used both ways.
        mLane->setProperty(VXCard::kOriginKey, integerValue(mNodeA->getElementID()));
        mGame.addEdge(mLane->getElementID(), mNodeA->getElementID(), mNodeB->getElementID(), false);
        // Units that entered in turn 3 are thereby new, those of turn 1 or 2 are older ones.
        mGame.setTurnNumber(3);
    }

    // Puts a ship of player 1 on node A without giving it a fleet. Jump factor and keywords are
    // part of the definition, so each ship gets its own, numbered from 10 to keep clear of the low
    // numbers the tests use.
    VXCard* ship(int32_t jumpFactor, int32_t enteredTurn, bool stationary = false)
    {
        std::vector<int32_t> keywords;
        if (stationary)
            keywords.push_back(VXCard::kStationaryKeyword);
        VXCard* card = addOn(mNodeA, 1, define(mNextNumber++, {{Card::kCardTypeKey, integerValue(VXCard::kShipType)},
                                                              {VXCard::kJumpFactorKey, integerValue(jumpFactor)},
                                                              {Card::kKeywordsKey, integerListValue(keywords)}}));
        card->setProperty(Card::kTurnEnteredPlayKey, integerValue(enteredTurn));
        return card;
    }
    // Follows the fleet id stored on the unit. Null when that id names no fleet, which callers
    // check before they use it.
    VXFleet* fleetOf(VXCard* card)
    {
        return dynamic_cast<VXFleet*>(mGame.getPlayElement(card->getAttributeValue(VXCard::kFleetKey, nullptr)));
    }
    // Builds a fleet of player 1 directly, past the rules by which the game picks one. It joins
    // the game before its members do, since each member stores the fleet's element id. No location
    // is set, even though the ships made by ship() stand on node A.
    VXFleet* fleetWith(std::initializer_list<VXCard*> members)
    {
        auto* fleet = new VXFleet;
        fleet->setPlayerID(1);
        fleet->addToGame(&mGame);
        for (VXCard* member : members)
            fleet->addEntity(member);
        return fleet;
    }

    VXCard* mNodeA = nullptr;
    VXCard* mNodeB = nullptr;
    VXCard* mLane = nullptr;
    int32_t mNextNumber = 10;
};

TEST_F(VXFleetTest, ArrivingUnitsJoinTheFirstFittingFleet)
{
    VXCard* first = ship(3, 3);
    mGame.addEntityToFleet(first, mNodeA, 1);
    VXFleet* fleet = fleetOf(first);
    ASSERT_NE(fleet, nullptr);
    EXPECT_EQ(fleet->getLocationID(), mNodeA->getElementID());
    EXPECT_EQ(integerPropertyOf(*fleet, Card::kTurnEnteredPlayKey), 3);
    // Kind 20002 announces a new fleet with its id and its player. The next check for this kind
    // expects none, since a unit that joins makes no fleet.
    EXPECT_EQ(takeShownOf(mGame, {20002}), (std::vector<std::vector<int32_t>>{{20002, fleet->getElementID(), 1}}));

    VXCard* sameTurn = ship(3, 3);
    mGame.addEntityToFleet(sameTurn, mNodeA, 1);
    EXPECT_EQ(fleetOf(sameTurn), fleet);
    EXPECT_TRUE(takeShownOf(mGame, {20002}).empty()) << "a unit joining a fleet makes none";

    VXCard* stationary = ship(1, 1, true);
    mGame.addEntityToFleet(stationary, mNodeA, 1);
    EXPECT_NE(fleetOf(stationary), fleet);

    // Having a destination is enough to count as under way; the fleet has not left node A yet.
    fleet->setDestination(mNodeB->getElementID());
    VXCard* late = ship(3, 1);
    mGame.addEntityToFleet(late, mNodeA, 1);
    EXPECT_NE(fleetOf(late), fleet) << "a fleet under way takes no unit";
    EXPECT_NE(fleetOf(late), fleetOf(stationary));
    // The first fleet, the stationary ship's and the late ship's: three in all, with the oldest
    // first.
    EXPECT_EQ(mGame.getPlayerFleetIDs(1).size(), 3u);
    EXPECT_EQ(mGame.getPlayerFleetIDs(1).front(), fleet->getElementID());
    EXPECT_TRUE(mGame.getPlayerFleetIDs(2).empty());
    // Without a place no fleet is made, and the answer is the id 0.
    EXPECT_EQ(mGame.addEnittyToNewFleet(late, nullptr, 1, false), 0);

    // A unit new this turn passes by the fitting fleet of older units and
    // starts one of this turn, which the next new unit joins.
    VXFleet* older = fleetOf(late);
    VXCard* newcomer = ship(3, 3);
    mGame.addEntityToFleet(newcomer, mNodeA, 1);
    VXFleet* ofThisTurn = fleetOf(newcomer);
    ASSERT_NE(ofThisTurn, nullptr);
    EXPECT_NE(ofThisTurn, older);
    EXPECT_EQ(integerPropertyOf(*ofThisTurn, Card::kTurnEnteredPlayKey), 3);
    VXCard* second = ship(3, 3);
    mGame.addEntityToFleet(second, mNodeA, 1);
    EXPECT_EQ(fleetOf(second), ofThisTurn);
    VXCard* oldTimer = ship(3, 2);
    mGame.addEntityToFleet(oldTimer, mNodeA, 1);
    EXPECT_EQ(fleetOf(oldTimer), older) << "an older unit is no new one";
}

// A unit joins a fleet once and leaves it once; each change is told to the
// board with the fleet's new trip estimate, a refused one tells nothing.
TEST_F(VXFleetTest, AUnitJoinsAndLeavesOnceAndTheBoardHearsOfEachChange)
{
    VXCard* member = ship(3, 1);
    VXFleet* fleet = fleetWith({});
    const int32_t fleetID = fleet->getElementID();
    fleet->setLocationID(mNodeA->getElementID());
    // Creating and placing the fleet queued notices of their own; these go, so that the lists
    // below show the change alone.
    mGame.deleteDisplayActions();
    using Shown = std::vector<std::vector<int32_t>>;
    // No destination: no trip, and the fleet heads nowhere.
    const Shown estimate{{20012, fleetID, 0}, {20013, fleetID, -1}};
    // Puts the notice of the change in front of the two estimate notices, because the exact order
    // is compared.
    auto with = [&estimate](std::vector<int32_t> change) {
        Shown shown{std::move(change)};
        shown.insert(shown.end(), estimate.begin(), estimate.end());
        return shown;
    };

    EXPECT_TRUE(fleet->addEntity(member));
    EXPECT_EQ(member->getIntegerProperty(VXCard::kFleetKey), fleetID);
    EXPECT_EQ(takeShown(mGame), with({20006, member->getElementID(), fleetID}));
    // The second attempt is refused with false, and neither the count nor the board may change.
    EXPECT_FALSE(fleet->addEntity(member));
    EXPECT_EQ(fleet->getMemberCount(), 1);
    EXPECT_TRUE(takeShown(mGame).empty());

    EXPECT_TRUE(fleet->removeEntity(member));
    EXPECT_FALSE(member->hasProperty(VXCard::kFleetKey));
    EXPECT_EQ(takeShown(mGame), with({20007, member->getElementID(), fleetID}));
    EXPECT_FALSE(fleet->removeEntity(member));
    // Emptied directly, the fleet itself stays with no members. Deleting it is the work of the
    // game's removeEntityFromFleets.
    EXPECT_EQ(fleet->getMemberCount(), 0);
    EXPECT_TRUE(takeShown(mGame).empty());
}

TEST_F(VXFleetTest, TheLastMembersRemovalDeletesTheFleet)
{
    VXCard* alone = ship(3, 1);
    // A stationary ship does not join the first one's fleet, so there is a second fleet that has
    // to remain.
    VXCard* other = ship(3, 1, true);
    mGame.addEntityToFleet(alone, mNodeA, 1);
    mGame.addEntityToFleet(other, mNodeA, 1);
    const int32_t fleetID = alone->getAttributeValue(VXCard::kFleetKey, nullptr);
    const int32_t kept = other->getAttributeValue(VXCard::kFleetKey, nullptr);
    EXPECT_EQ(mGame.getFleetMembership()[1][fleetID], std::vector<int32_t>{alone->getElementID()});
    mGame.deleteDisplayActions();
    mGame.removeEntityFromFleets(alone);
    const auto shown = takeShown(mGame);
    EXPECT_NE(std::find(shown.begin(), shown.end(), std::vector<int32_t>{20007, alone->getElementID(), fleetID}),
              shown.end());
    // The notice that the unit left may stand anywhere, but the fleet's deletion has to come last,
    // after everything that still names the fleet.
    EXPECT_EQ(shown.back(), (std::vector<int32_t>{20003, fleetID}));
    EXPECT_EQ(mGame.getPlayElement(fleetID), nullptr);
    EXPECT_EQ(mGame.getPlayerFleetIDs(1), std::vector<int32_t>{kept});
    EXPECT_FALSE(alone->hasProperty(VXCard::kFleetKey));
}

// Each player's number is the own destiny less the highest among the others. With 7, 4 and 7 the
// two leaders get 7 - 7 = 0 and the third 4 - 7 = -3. Negative totals work alike: -2 against -5
// gives 3 and -3.
TEST_F(VXFleetTest, DestinyIsPostedRelativeToTheLeader)
{
    struct Case {
        std::vector<int32_t> destinies;
        std::vector<int32_t> relative;
    };
    const Case cases[] = {
        {{7, 4}, {3, -3}},
        {{7, 7}, {0, 0}},
        {{7, 4, 7}, {0, -3, 0}},
        {{4, 7}, {-3, 3}},
        {{-2, -5}, {3, -3}},
    };
    for (const Case& entry : cases) {
        // A new game for each case, since the number of seats differs and players of the case
        // before would count.
        VXGame game;
        game.setPlayerCount(static_cast<int32_t>(entry.destinies.size()));
        for (int32_t destiny : entry.destinies) {
            auto* player = new VXPlayer;
            game.addPlayer(player);
            player->getHolderCard()->setProperty(VXCard::kDestinyKey, integerValue(destiny));
        }
        // The neutral player has a destiny total too few to matter and gets no notice: the
        // expected list holds the seats alone.
        auto* neutral = new VXPlayer;
        neutral->setNeutralPlayer(true);
        game.addPlayer(neutral);
        game.deleteDisplayActions();
        EvaluationEnvironment environment;
        environment.setGame(&game);
        game.updatePlayerDestinyTotals(&environment);
        std::vector<std::vector<int32_t>> expected;
        // Player ids start at 1, so the entry at index 0 belongs to player 1.
        for (size_t index = 0; index < entry.relative.size(); ++index)
            expected.push_back({103, static_cast<int32_t>(index) + 1, VXCard::kDestinyKey, entry.relative[index]});
        EXPECT_EQ(takeShown(game), expected) << entry.destinies.size();
    }
}

TEST_F(VXFleetTest, AMoveOverALaneTakesTimeByJumpFactor)
{
    // The lane has Distance 2, so 1000 ms is 500 a step at jump factor 3, and 200 ms is 100 a step
    // at jump factor 9.
    for (const auto& [jumpFactor, duration] : std::vector<std::pair<int32_t, int32_t>>{{3, 1000}, {9, 200}}) {
        VXFleet* fleet = fleetWith({ship(jumpFactor, 1)});
        // The first location is set before the notices are cleared, so that what follows is a move
        // from A to B and not an entry into the map.
        fleet->setLocationID(mNodeA->getElementID());
        mGame.deleteDisplayActions();
        fleet->setLocationID(mNodeB->getElementID());
        const auto shown = takeShown(mGame);
        ASSERT_GE(shown.size(), 3u);
        EXPECT_EQ(shown[0], (std::vector<int32_t>{20010, fleet->getElementID(), mNodeB->getElementID(), duration}));
        // Between the start of the move and the arrival stands a notice of kind 95 that lasts 100
        // longer than the move, for example 1100 for 1000.
        EXPECT_EQ(shown[1][0], 95);
        EXPECT_EQ(shown[1][1], duration + 100);
        EXPECT_EQ(shown[2], (std::vector<int32_t>{20008, fleet->getElementID(), mNodeB->getElementID()}));
        fleet->setLocationID(mNodeB->getElementID());
        EXPECT_TRUE(takeShown(mGame).empty()) << "the same place again";
    }
}

// A fleet that enters the map only arrives; the lane of a move is the one
// from the old node or, failing that, the one towards it, and a move that
// finds no lane card takes three lane steps.
TEST_F(VXFleetTest, AMoveTakesTheTimeOfTheLaneEitherWayRoundOrThreeSteps)
{
    // Three nodes in a row: A and B have a lane of Distance 2, a one-way lane of 4 leads from B to
    // the far node, and nothing joins A and the far node directly.
    VXCard* far = addNode(0, mNodeA->getArchetypeID());
    VXCard* oneWay = addNode(0, define(3, {{VXCard::kDistanceKey, integerValue(4)}}));
    mGame.addEdge(oneWay->getElementID(), mNodeB->getElementID(), far->getElementID(), true);
    VXFleet* fleet = fleetWith({ship(2, 1)});
    const int32_t fleetID = fleet->getElementID();
    mGame.deleteDisplayActions();
    fleet->setLocationID(mNodeA->getElementID());
    EXPECT_EQ(takeShown(mGame), (std::vector<std::vector<int32_t>>{{20008, fleetID, mNodeA->getElementID()}}));
    // Jump factor 2: 600 ms a lane step.
    const struct {
        VXCard* to;
        // From A to the far node there is no lane, so three steps give 1800 ms. Back to B the
        // fleet goes against the one-way lane, whose Distance of 4 still counts: 2400 ms. The
        // second move starts where the first one ended, so their order matters.
        int32_t duration;
    } moves[] = {{far, 3 * 600}, {mNodeB, 4 * 600}};
    for (const auto& move : moves) {
        fleet->setLocationID(move.to->getElementID());
        const auto shown = takeShown(mGame);
        ASSERT_EQ(shown.size(), 3u) << move.duration;
        EXPECT_EQ(shown[0], (std::vector<int32_t>{20010, fleetID, move.to->getElementID(), move.duration}));
        EXPECT_EQ(shown[1][0], 95);
        EXPECT_EQ(shown[1][1], move.duration + 100);
        EXPECT_EQ(shown[2], (std::vector<int32_t>{20008, fleetID, move.to->getElementID()}));
    }
}

// A fleet that enters the map on a lane stands where its travel group has
// come to, counted from the lane's origin, heads for the group's destination
// and is told the turns left after this turn's jump.
TEST_F(VXFleetTest, AFleetEnteringOnALaneStandsWhereItsGroupIs)
{
    // Lengthened from 2 to 4, which leaves room for places between the two ends.
    mLane->setProperty(VXCard::kDistanceKey, integerValue(4));
    const int32_t groupType = define(3, {{Card::kCardTypeKey, integerValue(VXCard::kTravelGroupType)}});
    const int32_t lane = mLane->getElementID();
    const int32_t a = mNodeA->getElementID();
    const int32_t b = mNodeB->getElementID();
    // The place in 20011 starts at 0 one step from the lane's origin: 1 covered gives 0, 2 covered
    // gives 1, and 1 covered from the other end gives 4 - 1 - 1 = 2. Turns left in 20012 come
    // after this turn's jump: 4 - 1 - 2 = 1 is one more turn at jump factor 2, 4 - 1 - 1 = 2 is
    // two at jump factor 1. In the last case 2 + 5 passes the end, so none is left and 20013 names
    // no lane.
    const struct {
        const char* name;
        int32_t origin, destination, covered, jumpFactor;
        std::vector<std::vector<int32_t>> shown;
    } cases[] = {
        {"along the lane", a, b, 1, 2, {{20011, 0, lane, 0, 0}, {20013, 0, b, lane, 2}, {20012, 0, 1}}},
        {"against the lane", b, a, 1, 1, {{20011, 0, lane, 2, 0}, {20013, 0, a, lane, 3}, {20012, 0, 2}}},
        {"arriving with this jump", a, b, 2, 5, {{20011, 0, lane, 1, 0}, {20013, 0, b}, {20012, 0, 0}}},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        VXCard* group = addOn(mLane, 1, groupType);
        for (const auto& [key, value] : {std::pair{VXCard::kOriginKey, testCase.origin},
                                         {VXCard::kDestinationKey, testCase.destination},
                                         {VXCard::kDistanceKey, testCase.covered},
                                         {VXCard::kJumpFactorKey, testCase.jumpFactor}})
            group->setProperty(key, integerValue(value));
        // The fleet has no members, so the jump factor in these figures can only come from the
        // group.
        VXFleet* fleet = fleetWith({});
        mGame.deleteDisplayActions();
        fleet->setLocationID(group->getElementID());
        std::vector<std::vector<int32_t>> expected = testCase.shown;
        // The table is written before the fleets exist, so it holds 0 in the second place until
        // the fleet's id is known.
        for (std::vector<int32_t>& notice : expected)
            notice[1] = fleet->getElementID();
        EXPECT_EQ(takeShown(mGame), expected);
        EXPECT_EQ(fleet->getLocationID(), group->getElementID());
    }
}

TEST_F(VXFleetTest, JumpFactorsAndTripEstimates)
{
    VXCard* persona = addOn(mNodeA, 1, define(5, {{Card::kCardTypeKey, integerValue(VXCard::kPersonaType)}}));
    EXPECT_EQ(fleetWith({persona})->getJumpFactor(), 0);
    VXFleet* fleet = fleetWith({ship(3, 1), ship(1, 1, true)});
    // The fleet goes by the travelling ship's 3, not by the stationary ship's 1.
    EXPECT_EQ(fleet->getJumpFactor(), 3);
    EXPECT_TRUE(fleet->hasShip());
    EXPECT_TRUE(fleet->hasStationaryMember());

    mLane->setProperty(VXCard::kDistanceKey, integerValue(7));
    fleet->setLocationID(mNodeA->getElementID());
    fleet->setDestination(mNodeB->getElementID());
    mGame.deleteDisplayActions();
    fleet->sendTripEstimate();
    auto shown = takeShown(mGame);
    ASSERT_EQ(shown.size(), 2u);
    // Distance 7 at jump factor 3 takes three turns, the last one only partly used.
    EXPECT_EQ(shown[0], (std::vector<int32_t>{20012, fleet->getElementID(), 3}));
    // One jump of 3 brings the fleet to position 3 on the lane.
    EXPECT_EQ(shown[1], (std::vector<int32_t>{20013, fleet->getElementID(), mNodeB->getElementID(),
                                              mLane->getElementID(), 3}));
    // Against the lane's direction the position still counts from its origin.
    fleet->setLocationID(mNodeB->getElementID());
    fleet->setDestination(mNodeA->getElementID());
    mGame.deleteDisplayActions();
    fleet->sendTripEstimate();
    shown = takeShown(mGame);
    ASSERT_EQ(shown.size(), 2u);
    // One jump back from the far end: 7 - 3 = 4, counted from node A.
    EXPECT_EQ(shown[1], (std::vector<int32_t>{20013, fleet->getElementID(), mNodeA->getElementID(),
                                              mLane->getElementID(), 4}));

    VXFleet* slow = fleetWith({persona});
    slow->setLocationID(mNodeA->getElementID());
    slow->setDestination(mNodeB->getElementID());
    mGame.deleteDisplayActions();
    slow->sendTripEstimate();
    shown = takeShown(mGame);
    ASSERT_FALSE(shown.empty());
    // A fleet that cannot jump has a destination but no trip: the estimate is 0 turns.
    EXPECT_EQ(shown[0], (std::vector<int32_t>{20012, slow->getElementID(), 0}));
}

// A fleet is carried away only by a ship that is not stationary and jumps:
// citizens alone, a stationary ship or a ship of jump 0 keep it where it is,
// whatever travels beside them.
TEST_F(VXFleetTest, OnlyAShipThatJumpsCarriesItsFleet)
{
    const int32_t personaKind = define(6, {{Card::kCardTypeKey, integerValue(VXCard::kPersonaType)}});
    // Citizens need no differing properties, so they share one definition, unlike the ships.
    const auto persona = [&] { return addOn(mNodeA, 1, personaKind); };
    const struct {
        const char* name;
        // All members are created while the table is built, so units of every case stand on node A
        // together. Only membership in the fleet may decide the answer.
        std::vector<VXCard*> members;
        bool carried;
    } cases[] = {
        {"two citizens", {persona(), persona()}, false},
        {"a stationary ship and a citizen", {ship(3, 1, true), persona()}, false},
        {"a ship of jump 0 and a citizen", {ship(0, 1), persona()}, false},
        {"a ship and a citizen", {ship(2, 1), persona()}, true},
        {"a ship of jump 0 and a ship", {ship(0, 1), ship(2, 1)}, true},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        VXFleet* fleet = fleetWith({});
        for (VXCard* member : testCase.members)
            fleet->addEntity(member);
        EXPECT_EQ(fleet->hasTravellingShip(nullptr), testCase.carried);
        // Asked with and without an environment, the answer must be the same.
        EXPECT_EQ(fleet->hasTravellingShip(&mEnvironment), testCase.carried) << "in the caller's environment";
    }
}

TEST_F(VXFleetTest, NextDestinationsAndPatrolSteps)
{
    VXFleet* fleet = fleetWith({ship(3, 1)});
    fleet->setLocationID(mNodeA->getElementID());
    fleet->setDestination(mNodeB->getElementID());
    // A step is set with no route to go with it. It hides the destination B, and the answer is 0;
    // a waypoint still shows through.
    fleet->setProperty(VXFleet::kPatrolStepKey, integerValue(0));
    EXPECT_EQ(fleet->getNextDestinationID(), 0) << "a patrol step without a route names no location";
    fleet->setWaypoint(14);
    EXPECT_EQ(fleet->getNextDestinationID(), 14) << "a patrol step without a route leaves the waypoint";
    // Both the step and the waypoint have to go before the plain destination is the answer again.
    fleet->removeProperty(VXFleet::kPatrolStepKey);
    fleet->removeProperty(VXFleet::kWaypointKey);
    EXPECT_EQ(fleet->getNextDestinationID(), mNodeB->getElementID());

    fleet->setDestination(mNodeA->getElementID());
    EXPECT_EQ(fleet->getNextDestinationID(), mNodeA->getElementID());
    fleet->setWaypoint(14);
    // A waypoint comes before the destination: 14 is named although the fleet is bound for node A.
    EXPECT_EQ(fleet->getNextDestinationID(), 14);

    // A patrol route lists names, and the game options turn each into a location id. Gamma leads
    // to 99, an id that no node of the fixture was asked to have.
    mGame.setGameOption("Alpha", mNodeA->getElementID());
    mGame.setGameOption("Beta", mNodeB->getElementID());
    mGame.setGameOption("Gamma", 99);
    ValueData route;
    route.ensureStringList();
    route.getValueAsStringList() = {"Alpha", "Beta", "Gamma"};
    fleet->setProperty(VXFleet::kPatrolRouteKey, route);
    const auto step = [fleet] { return integerPropertyOf(*fleet, VXFleet::kPatrolStepKey); };
    fleet->advancePatrol();
    // With no step stored, the first call merely starts the patrol at 0, though the fleet already
    // stands at Alpha. The call after it moves on to 1.
    EXPECT_EQ(step(), 0);
    fleet->advancePatrol();
    EXPECT_EQ(step(), 1) << "at Alpha, on to Beta";
    EXPECT_EQ(fleet->getNextDestinationID(), mNodeB->getElementID());
    fleet->advancePatrol();
    EXPECT_EQ(step(), 1) << "not at Beta yet";
    // Jumps to the last stop by hand. The fleet is still at node A, so the step must hold.
    fleet->setProperty(VXFleet::kPatrolStepKey, integerValue(2));
    fleet->advancePatrol();
    EXPECT_EQ(step(), 2) << "not at Gamma";
    fleet->setLocationID(99);
    // Nobody calls advancePatrol here: arriving at the current stop moves the patrol on by itself,
    // from 2, the last of three, back to 0.
    EXPECT_EQ(step(), 0) << "at Gamma, wraps to the first";

    // The route has the steps 0 to 2. With 7 the destination is used as if there were no patrol,
    // and the next advance starts over at 0.
    fleet->setProperty(VXFleet::kPatrolStepKey, integerValue(7));
    fleet->setDestination(mNodeA->getElementID());
    EXPECT_EQ(fleet->getNextDestinationID(), mNodeA->getElementID()) << "a step outside the route is none";
    fleet->advancePatrol();
    EXPECT_EQ(step(), 0);
}

TEST_F(VXFleetTest, AClientTakesOnlyItsOwnUnitsIntoAuthorityFleets)
{
    VXCard* mine = ship(3, 1);
    VXCard* theirs = addOn(mNodeA, 2, define(6, {{Card::kCardTypeKey, integerValue(VXCard::kShipType)}}));
    VXCard* gear = addOn(mNodeA, 1, define(7, {{Card::kCardTypeKey, integerValue(VXCard::kModificationType)}}));
    VXCard* unplaced = ship(3, 1);
    const int32_t newFleetID = 100900;
    // The lists are keyed by player and then by fleet id. Besides a proper fleet they hold an id
    // that already belongs to node B and the id 0, neither of which may become a fleet.
    VXGame::FleetMembership membership;
    membership[1][newFleetID] = {mine->getElementID(), theirs->getElementID(), gear->getElementID()};
    membership[1][mNodeB->getElementID()] = {mine->getElementID()};
    membership[1][0] = {unplaced->getElementID()};

    // Still in server mode, so the lists must be ignored.
    mGame.applyFleetMembership(membership);
    EXPECT_EQ(mGame.getPlayElement(newFleetID), nullptr) << "the authority keeps its own fleets";

    // From here on the game is the client of player 1, and the same lists are applied again.
    mGame.setServerMode(false);
    mGame.setMyPlayerID(1);
    mGame.deleteDisplayActions();
    mGame.applyFleetMembership(membership);
    auto* fleet = dynamic_cast<VXFleet*>(mGame.getPlayElement(newFleetID));
    ASSERT_NE(fleet, nullptr);
    EXPECT_EQ(takeShownOf(mGame, {20002}), (std::vector<std::vector<int32_t>>{{20002, newFleetID, 1}}));
    std::vector<int32_t> members;
    fleet->getEntityIDs(members);
    // Of the three listed units one remains: the second belongs to player 2 and the third is a
    // modification, not a unit.
    EXPECT_EQ(members, std::vector<int32_t>{mine->getElementID()});
    // The lists name no place, so the new fleet must take its location from where its unit stands.
    EXPECT_EQ(fleet->getLocationID(), mNodeA->getElementID());
    EXPECT_EQ(mGame.getPlayElement(mNodeB->getElementID()), mNodeB) << "no fleet over another element";
    EXPECT_EQ(mine->getAttributeValue(VXCard::kFleetKey, nullptr), newFleetID);
    EXPECT_FALSE(theirs->hasProperty(VXCard::kFleetKey));
    EXPECT_FALSE(gear->hasProperty(VXCard::kFleetKey)) << "a card that is no unit moves in no fleet";
    EXPECT_FALSE(unplaced->hasProperty(VXCard::kFleetKey)) << "no fleet under the id 0";
    EXPECT_EQ(mGame.getPlayerFleetIDs(1), std::vector<int32_t>{newFleetID});
}

TEST_F(VXFleetTest, AFleetRoundTripsThroughTheFactory)
{
    VXFleet* fleet = fleetWith({ship(3, 1), ship(2, 1)});
    fleet->setLocationID(mNodeA->getElementID());
    fleet->setWaypoint(14);
    // Two members, a location and a waypoint are set beforehand, so that the archive has more than
    // defaults to carry.
    const std::vector<uint8_t> bytes = archiveBytes(*fleet);
    std::unique_ptr<PersistentComponent> copy(ComponentFactory::instance().create(VXFleet::kClassID));
    auto* restored = dynamic_cast<VXFleet*>(copy.get());
    ASSERT_NE(restored, nullptr);
    // The copy gets the game and the original's id by hand before it reads. It is not added to the
    // game, where the original still stands under that id.
    restored->setGame(&mGame);
    restored->setElementID(fleet->getElementID());
    BinaryStream stream;
    load(stream, bytes);
    ASSERT_TRUE(restored->reconstructComponentFromData(stream));
    EXPECT_EQ(restored->getMemberCount(), 2);
    EXPECT_EQ(restored->getLocationID(), mNodeA->getElementID());
    // Archiving the copy again must give the same bytes, which also covers what is not compared by
    // name above, such as the waypoint.
    EXPECT_EQ(archiveBytes(*restored), bytes);
}

TEST_F(VXFleetTest, AUnitArrivingOnALaneTravelsOnAGroupOfItsOwnPlayer)
{
    // The travel-group card that carries the fleets of a player.
    const int32_t groupType = define(100, 22, {{Card::kCardTypeKey, integerValue(VXCard::kTravelGroupType)}});
    VXCard* foreignGroup = addOn(mLane, 2, groupType);
    for (const auto& [key, value] : {std::pair{VXCard::kOriginKey, mNodeA->getElementID()},
                                     {VXCard::kDestinationKey, mNodeB->getElementID()},
                                     {VXCard::kDistanceKey, 1},
                                     {VXCard::kJumpFactorKey, 2}})
        foreignGroup->setProperty(key, integerValue(value));
    VXCard* first = ship(2, 1);
    // The ship is sent to the other player's group but must end up in a new group beside it on the
    // same lane.
    ASSERT_TRUE(first->moveToElement(foreignGroup));

    auto* group = dynamic_cast<VXCard*>(first->getContainingElement());
    ASSERT_NE(group, nullptr);
    ASSERT_NE(group, foreignGroup) << "a group of another player carries no unit of this one";
    EXPECT_EQ(group->getContainingElement(), mLane);
    EXPECT_EQ(group->getPlayerID(), 1);
    EXPECT_EQ(group->getArchetypeID(), 100000022);
    // The new group continues the same trip: origin, destination, distance covered and jump factor
    // equal those of the group the ship was sent to.
    for (const auto& [key, value] : {std::pair{VXCard::kOriginKey, mNodeA->getElementID()},
                                     {VXCard::kDestinationKey, mNodeB->getElementID()},
                                     {VXCard::kDistanceKey, 1},
                                     {VXCard::kJumpFactorKey, 2}})
        EXPECT_EQ(integerPropertyOf(*group, key), value) << key;
    VXFleet* fleet = fleetOf(first);
    ASSERT_NE(fleet, nullptr);
    // Group and fleet point at each other, the group by its fleet property and the fleet by its
    // location. Both ends have to agree.
    EXPECT_EQ(integerPropertyOf(*group, VXCard::kFleetKey), fleet->getElementID());
    EXPECT_EQ(fleet->getLocationID(), group->getElementID());
    EXPECT_EQ(integerPropertyOf(*fleet, VXCard::kDestinationKey), mNodeB->getElementID());

    // On the lane the fleet there takes even a stationary unit of its player.
    VXCard* second = ship(2, 1, true);
    ASSERT_TRUE(second->moveToElement(group));
    EXPECT_EQ(fleetOf(second), fleet);
    EXPECT_EQ(second->getContainingElement(), group);
    // Still one fleet for the player: the second ship neither opened another fleet nor another
    // group.
    EXPECT_EQ(mGame.getPlayerFleetIDs(1), (std::vector<int32_t>{fleet->getElementID()}));
}
