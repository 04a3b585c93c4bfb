/*
 * Checks how the seat sorts its units into fleets while planning, and which move orders come of
 * it. Each test lays out nodes, units, tasks and fleets, calls startPlanning(), and then runs one
 * step of the seat: groupAssignedUnits(), influenceAssignments() or leaderAssignments(). The
 * result is read twice, as the list of orders the planning phase took and as the fleet and task
 * the units hold afterwards, so an order has to take effect at once. Fleet IDs needed for
 * comparison are noted before the step runs, because the step itself moves units between fleets.
 */
#include "aiseatfixture.h"

#include "rules/controller/vxaivaluekeys.h"
#include "rules/game/vxfleet.h"
#include "rules/queuedcommands/queuedcommand_moveentitytofleet.h"
#include "rules/queuedcommands/queuedcommandfactories.h"

#include <set>
#include <utility>

using namespace VXAIValueKeys;

namespace {

// Fills the fleet slot of an order that asks for a new fleet. The real ID exists only once the
// order is carried out, so tests read it back from the unit.
constexpr int32_t kNewFleet = QueuedCommand_MoveEntityToFleet::kNewFleet;

// A move order as the planning phase received it: {unit, fleet}.
using MoveOrder = std::pair<int32_t, int32_t>;

} // namespace

// The seat's units at node mHere, with planets mFirst and mSecond to go
// for; the planning phase takes the seat's orders.
class AIGroupingTest : public AISeatTest
{
protected:
    void SetUp() override
    {
        AISeatTest::SetUp();
        playStandalone();
        // addPlanet() builds its cards from this type, so it has to be defined before the first
        // planet is added below.
        mPlanetNodeType = define(1, 81, {{Card::kCardTypeKey, integerValue(VXCard::kNodeType)},
                                         {Card::kKeywordsKey, integerListValue({VXCard::kPlanetKeyword})}});
        mHere = addPlanet();
        mThere = addPlanet();
        // Both objectives belong to Ana, and mHere has a direct lane to each, so neither is nearer
        // than the other.
        mFirst = addNode(kAna, VXCard::kIndustrialSystem);
        mSecond = addNode(kAna, VXCard::kIndustrialSystem);
        lane(mHere, mThere, 1);
        lane(mHere, mFirst, 1);
        lane(mHere, mSecond, 1);
    }
    // A new board without the seat's fleets of the old one.
    void newBoard()
    {
        // Units leave their fleets one by one before the board is cleared. The check below relies
        // on a fleet dropping out of the player's list once its last member is gone.
        for (const int32_t fleetID : mGame.getPlayerFleetIDs(kComputer)) {
            std::vector<int32_t> members;
            // The member IDs go into a list of their own first, so the loop does not walk
            // something that the removals change.
            dynamic_cast<VXFleet*>(mGame.getPlayElement(fleetID))->getEntityIDs(members);
            for (const int32_t memberID : members)
                mGame.removeEntityFromFleets(dynamic_cast<VXCard*>(mGame.getPlayElement(memberID)));
        }
        ASSERT_TRUE(mGame.getPlayerFleetIDs(kComputer).empty());
        clearBoard();
    }
    // A node with the Planet keyword, where lone personas stay.
    VXCard* addPlanet()
    {
        // The Planet keyword comes with the node type, while the system type has to be set on the
        // card itself.
        VXCard* planet = addCard(0, mPlanetNodeType, nullptr);
        planet->setProperty(VXCard::kSystemTypeKey, integerValue(VXCard::kIndustrialSystem));
        return planet;
    }
    // Keeps the sequence in which the orders were given, which the tests compare as well. An order
    // lacking either key makes at() throw instead of being passed over.
    std::vector<MoveOrder> orders() const
    {
        std::vector<MoveOrder> list;
        for (const IntIntMap& values : seatOrderValues()) {
            list.emplace_back(values.at(QueuedCommand_MoveEntityToFleet::kElementIDKey),
                              values.at(QueuedCommand_MoveEntityToFleet::kFleetIDKey));
        }
        return list;
    }
    // Sets only the kind of task and its node; a null target is stored as 0. Transport and
    // reinforcement targets are separate and are set by the tests that need them.
    static void setTask(PlayElement* unit, int32_t taskType, VXCard* target)
    {
        unit->setTaskType(taskType);
        unit->setTaskTarget(target ? target->getElementID() : 0);
    }
    // A persona of the seat.
    VXCard* addPersona(VXCard* at, int32_t influence, int32_t political = 0, int32_t leadership = 0)
    {
        // This overload hides the fixture's addPersona(), so a persona for another player needs
        // the AISeatTest:: prefix, as Ana's does further down.
        VXCard* persona = AISeatTest::addPersona(kComputer, at, influence, political);
        persona->setProperty(VXCard::kLeadershipKey, integerValue(leadership));
        return persona;
    }
    // A fleet of the seat made by the game around the units at their node.
    VXFleet* makeFleet(std::vector<VXCard*> members)
    {
        // Needs at least one member, since the first one founds the fleet at its own node and the
        // others are added to it directly. None of this may show up in orders(), which the tests
        // compare exactly. The new fleet has no task until a test sets one.
        const int32_t fleetID = mGame.addEnittyToNewFleet(members.front(), members.front()->getLocationCard(),
                                                          kComputer, false);
        auto* fleet = dynamic_cast<VXFleet*>(mGame.getPlayElement(fleetID));
        for (size_t index = 1; index < members.size(); ++index)
            fleet->addEntity(members[index]);
        return fleet;
    }
    // Gives null for a unit outside any fleet, because a dynamic_cast of a null element is null
    // again.
    VXFleet* fleetOf(VXCard* unit) const
    {
        return dynamic_cast<VXFleet*>(mGame.getPlayElement(unit->getIntegerProperty(VXCard::kFleetKey)));
    }
    // 0 stands for no fleet, so IDs from before and after a step can be compared without a null
    // check.
    int32_t fleetIDOf(VXCard* unit) const
    {
        const VXFleet* fleet = fleetOf(unit);
        return fleet ? fleet->getElementID() : 0;
    }
    // A fleet of a ship at the node heading for the target.
    VXFleet* shipFleet(VXCard* at, VXCard* target, int32_t taskType = kControlTask)
    {
        // Only the fleet gets the task; the ship in it has none of its own.
        VXFleet* fleet = makeFleet({addShip(kComputer, at, 1)});
        setTask(fleet, taskType, target);
        return fleet;
    }
    void setValues(int32_t key, IntIntMap values) { mSeat.setMapValue(key, values); }
    static int32_t id(const PlayElement* element) { return element->getElementID(); }

    int32_t mPlanetNodeType = 0;
    // newBoard() does not reset these. Tests that call it assign mHere again, and mThere where
    // they use it, but go on using mFirst and mSecond as targets.
    VXCard* mHere = nullptr;
    VXCard* mThere = nullptr;
    VXCard* mFirst = nullptr;
    VXCard* mSecond = nullptr;
};

// Units are grouped by target first and by kind of task second. Two ships bound for mFirst share a
// fleet, while the garrison persona for the same node gets one of its own.
TEST_F(AIGroupingTest, UnitsOfOneObjectiveShareOneFleetPerKindOfTask)
{
    VXCard* toFirst = addShip(kComputer, mHere, 1);
    VXCard* toSecond = addShip(kComputer, mHere, 1);
    VXCard* alsoFirst = addShip(kComputer, mHere, 1);
    VXCard* guard = addPersona(mHere, 1);
    VXCard* idle = addShip(kComputer, mHere, 1);
    setTask(toFirst, kControlTask, mFirst);
    setTask(toSecond, kControlTask, mSecond);
    setTask(alsoFirst, kControlTask, mFirst);
    setTask(guard, kGarrisonTask, mFirst);
    // This fleet has no task, so none of the units with a task may stay in it and even the first
    // of each group has to move out. The idle ship gets no order and keeps the fleet alive.
    VXFleet* start = makeFleet({toFirst, toSecond, alsoFirst, guard, idle});
    const int32_t startID = start->getElementID();
    startPlanning();

    mSeat.groupAssignedUnits();

    const int32_t firstFleet = fleetIDOf(toFirst);
    const int32_t secondFleet = fleetIDOf(toSecond);
    const int32_t guardFleet = fleetIDOf(guard);
    // The orders run objective by objective: both ships for mFirst, then its garrison, then the
    // ship for mSecond, although toSecond comes before alsoFirst in the fleet.
    EXPECT_EQ(orders(), (std::vector<MoveOrder>{{id(toFirst), kNewFleet},
                                                {id(alsoFirst), firstFleet},
                                                {id(guard), kNewFleet},
                                                {id(toSecond), kNewFleet}}));
    EXPECT_EQ(fleetIDOf(alsoFirst), firstFleet);
    EXPECT_EQ(fleetIDOf(idle), startID);
    const std::vector<int32_t> fleetIDs = {startID, firstFleet, guardFleet, secondFleet};
    // Four distinct IDs prove that no two groups ended up in the same fleet and that none reused
    // the starting one.
    EXPECT_EQ(std::set<int32_t>(fleetIDs.begin(), fleetIDs.end()).size(), 4u);
    // The new fleets themselves must carry the kind of task and the target of the units they were
    // made for.
    const struct {
        int32_t fleetID, taskType;
        VXCard* target;
    } tasks[] = {{firstFleet, kControlTask, mFirst}, {secondFleet, kControlTask, mSecond},
                 {guardFleet, kGarrisonTask, mFirst}};
    for (const auto& task : tasks) {
        const PlayElement* fleet = mGame.getPlayElement(task.fleetID);
        ASSERT_NE(fleet, nullptr) << task.fleetID;
        EXPECT_EQ(fleet->getTaskType(), task.taskType) << task.fleetID;
        EXPECT_EQ(fleet->getTaskTarget(), id(task.target)) << task.fleetID;
    }
}

// A group keeps the fleet of its first unit only if that fleet has both the same kind of task and
// the same target. Otherwise the first unit founds a new fleet, and the second follows it there.
TEST_F(AIGroupingTest, FirstUnitStaysInAFleetOfItsOwnTaskAndTheOthersJoinIt)
{
    const struct {
        const char* what;
        int32_t fleetTask;
        bool sameTarget;
        bool stays;
    } cases[] = {
        {"same control task", kControlTask, true, true},
        {"garrison task", kGarrisonTask, true, false},
        {"other objective", kControlTask, false, false},
    };
    for (const auto& c : cases) {
        newBoard();
        mHere = addPlanet();
        VXCard* first = addShip(kComputer, mHere, 1);
        VXCard* second = addShip(kComputer, mHere, 1);
        setTask(first, kControlTask, mFirst);
        setTask(second, kControlTask, mFirst);
        VXFleet* own = makeFleet({first});
        setTask(own, c.fleetTask, c.sameTarget ? mFirst : mSecond);
        const int32_t ownID = id(own);
        // The second ship sits in a fleet without a task, so it has to move in each case.
        makeFleet({second});
        startPlanning();

        mSeat.groupAssignedUnits();

        const int32_t group = fleetIDOf(first);
        std::vector<MoveOrder> expected;
        // With a garrison fleet, for instance, the list is {first, kNewFleet} and then {second,
        // group}; with the matching control fleet only the second entry remains.
        if (!c.stays)
            expected.emplace_back(id(first), kNewFleet);
        expected.emplace_back(id(second), group);
        EXPECT_EQ(orders(), expected) << c.what;
        EXPECT_EQ(group == ownID, c.stays) << c.what;
        EXPECT_EQ(fleetIDOf(second), group) << c.what;
    }
}

// A transport ship may keep its fleet only if the fleet has a transport task for the same
// passenger. The third case has the right passenger but the wrong kind of task, so it moves as
// well. A ship outside any fleet gets no order.
TEST_F(AIGroupingTest, TransportShipGetsAFleetOfItsOwnTask)
{
    const struct {
        const char* what;
        bool inFleet;
        int32_t fleetTask;
        bool samePassenger;
        bool moved;
    } cases[] = {
        {"fleet with the same transport", true, kTransportTask, true, false},
        {"fleet fetching another persona", true, kTransportTask, false, true},
        {"fleet with a control task", true, kControlTask, true, true},
        {"outside any fleet", false, kTransportTask, true, false},
    };
    for (const auto& c : cases) {
        newBoard();
        mHere = addPlanet();
        mThere = addPlanet();
        // The passengers wait at another node, so none can board and the ship's own move is the
        // only order possible.
        VXCard* passenger = addPersona(mThere, 2);
        VXCard* other = addPersona(mThere, 2);
        VXCard* ship = addShip(kComputer, mHere, 1);
        VXCard* escort = addShip(kComputer, mHere, 1);
        setTask(ship, kTransportTask, mFirst);
        ship->setTransportTarget(id(passenger));
        if (c.inFleet) {
            VXFleet* fleet = makeFleet({ship, escort});
            setTask(fleet, c.fleetTask, mFirst);
            // The passenger is stored apart from the task's node, so two transport fleets can
            // share a target and still differ here.
            fleet->setTransportTarget(id(c.samePassenger ? passenger : other));
        }
        // This is 0 in the case without a fleet, and it must still be 0 after the step.
        const int32_t before = fleetIDOf(ship);
        startPlanning();

        mSeat.groupAssignedUnits();

        std::vector<MoveOrder> expected;
        if (c.moved)
            expected.emplace_back(id(ship), kNewFleet);
        EXPECT_EQ(orders(), expected) << c.what;
        EXPECT_EQ(fleetIDOf(ship) != before, c.moved) << c.what;
        if (c.moved) {
            const VXFleet* fleet = fleetOf(ship);
            // The escort has no task, so it stays behind and the ship is alone in its new fleet.
            EXPECT_EQ(fleet->getMemberCount(), 1) << c.what;
            EXPECT_EQ(fleet->getTaskType(), kTransportTask) << c.what;
            EXPECT_EQ(fleet->getTaskTarget(), id(mFirst)) << c.what;
            EXPECT_EQ(fleet->getTransportTarget(), id(passenger)) << c.what;
        }
    }
}

TEST_F(AIGroupingTest, PassengerAtTheShipsNodeBoardsWithTheFleetsTask)
{
    VXCard* passenger = addPersona(mHere, 2);
    VXCard* ship = addShip(kComputer, mHere, 1);
    setTask(ship, kTransportTask, mFirst);
    ship->setTransportTarget(id(passenger));
    setTask(passenger, kTransportTask, mFirst);
    // The passenger's own fleet already has the same task and target, yet the passenger must still
    // leave it for the ship's fleet.
    setTask(makeFleet({passenger}), kTransportTask, mFirst);
    VXFleet* fleet = makeFleet({ship});
    setTask(fleet, kTransportTask, mFirst);
    fleet->setTransportTarget(id(passenger));
    startPlanning();

    mSeat.groupAssignedUnits();

    // The ship's fleet already matches its task and passenger, so the ship needs no order and
    // boarding is the only one.
    EXPECT_EQ(orders(), (std::vector<MoveOrder>{{id(passenger), fleet->getElementID()}}));
    EXPECT_EQ(fleetOf(passenger), fleet);
    EXPECT_EQ(passenger->getTaskType(), kTransportTask);
    EXPECT_EQ(passenger->getTaskTarget(), id(mFirst));
}

// A ship sent as reinforcement joins the fleet of the ship it reinforces only when both stand at
// the same node. On joining it gives up its reinforcement task for the fleet's control task;
// otherwise its fleet and task stay as they were.
TEST_F(AIGroupingTest, ReinforcingShipJoinsTheFleetOfTheShipAtItsNodeOnly)
{
    for (const bool sameNode : {true, false}) {
        newBoard();
        mHere = addPlanet();
        mThere = addPlanet();
        VXCard* reinforced = addShip(kComputer, sameNode ? mHere : mThere, 1);
        setTask(reinforced, kControlTask, mFirst);
        VXFleet* target = makeFleet({reinforced});
        // Fleet and ship share one task, so the reinforced ship stays put and adds no order of its
        // own.
        setTask(target, kControlTask, mFirst);
        VXCard* reinforcer = addShip(kComputer, mHere, 1);
        setTask(reinforcer, kReinforcementTask, mFirst);
        reinforcer->setReinforceTarget(id(reinforced));
        const int32_t before = id(makeFleet({reinforcer}));
        startPlanning();

        mSeat.groupAssignedUnits();

        if (sameNode) {
            EXPECT_EQ(orders(), (std::vector<MoveOrder>{{id(reinforcer), target->getElementID()}}));
            EXPECT_EQ(fleetOf(reinforcer), target);
            EXPECT_EQ(reinforcer->getTaskType(), kControlTask);
        } else {
            EXPECT_EQ(orders(), std::vector<MoveOrder>{});
            EXPECT_EQ(fleetIDOf(reinforcer), before);
            EXPECT_EQ(reinforcer->getTaskType(), kReinforcementTask);
        }
    }
}

TEST_F(AIGroupingTest, LonePersonaJoinsAFleetWithShipsAwayFromPlanets)
{
    for (const bool planet : {false, true}) {
        newBoard();
        // Both nodes are given the same system type, so the Planet keyword is what decides between
        // staying and joining.
        mHere = planet ? addPlanet() : addNode(0, VXCard::kIndustrialSystem);
        VXCard* persona = addPersona(mHere, 1);
        makeFleet({persona});
        // A second lone persona stands here too, so the fleet with a ship has to be picked over
        // another fleet of one persona.
        makeFleet({addPersona(mHere, 1)});
        VXFleet* ships = makeFleet({addShip(kComputer, mHere, 1)});
        // Ana's lone persona is hers to order, never the seat's.
        VXCard* hers = AISeatTest::addPersona(kAna, mHere, 1);
        mGame.addEnittyToNewFleet(hers, mHere, kAna, false);
        const int32_t before = fleetIDOf(persona);
        const int32_t hersBefore = fleetIDOf(hers);
        startPlanning();

        mSeat.groupAssignedUnits();

        for (const int32_t elementID : mGame.orderedElements())
            EXPECT_NE(elementID, id(hers));
        EXPECT_EQ(fleetIDOf(hers), hersBefore);

        if (planet) {
            EXPECT_EQ(orders(), std::vector<MoveOrder>{});
            EXPECT_EQ(fleetIDOf(persona), before);
        } else {
            // Only the first order is compared; what becomes of the second lone persona is left
            // open here.
            EXPECT_EQ(orders().front(), MoveOrder(id(persona), ships->getElementID()));
            EXPECT_EQ(fleetOf(persona), ships);
        }
    }
}

TEST_F(AIGroupingTest, InfluenceGoesAlongUntilTheTargetNeedsNoMoreAndNeverOffATransport)
{
    VXFleet* fleet = shipFleet(mHere, mFirst);
    // The target needs 3. The first persona brings 2, which leaves 1 open, and alsoTaken brings 2
    // more for a total of 4, so surplus is not called on. Had carried been counted, its 3 would
    // have changed who goes.
    setValues(kRequiredInfluenceKey, {{id(mFirst), 3}});
    setValues(kStrategicPlanetaryValuesKey, {{id(mFirst), 10}});
    VXCard* taken = addPersona(mHere, 2);
    // Waiting here for its ship; a garrison of this node would go along.
    VXCard* carried = addPersona(mHere, 3);
    setTask(carried, kTransportTask, mHere);
    VXCard* alsoTaken = addPersona(mHere, 2);
    VXCard* surplus = addPersona(mHere, 2);
    VXCard* powerless = addPersona(mHere, 0);
    // Each persona sits in a fleet of its own, so going along always takes a move order.
    for (VXCard* persona : {taken, carried, alsoTaken, surplus, powerless})
        makeFleet({persona});
    startPlanning();

    mSeat.influenceAssignments();

    EXPECT_EQ(orders(), (std::vector<MoveOrder>{{id(taken), id(fleet)}, {id(alsoTaken), id(fleet)}}));
    // Those who go along take over the target and the control task of the fleet, though they had
    // no task before.
    EXPECT_EQ(taken->getTaskTarget(), id(mFirst));
    EXPECT_EQ(alsoTaken->getTaskType(), kControlTask);
    EXPECT_EQ(carried->getTaskType(), kTransportTask);
    EXPECT_EQ(surplus->getTaskTarget(), 0);
}

TEST_F(AIGroupingTest, AtTheVexhallOnlyPoliticalPersonasGo)
{
    VXCard* vexhall = addNode(0, VXCard::kVexhallSystem);
    VXFleet* fleet = shipFleet(vexhall, mFirst);
    // 20 is more than all three personas could bring together, so a need already met cannot be why
    // two of them stay.
    setValues(kRequiredInfluenceKey, {{id(mFirst), 20}});
    setValues(kStrategicPlanetaryValuesKey, {{id(mFirst), 10}});
    VXCard* influential = addPersona(vexhall, 5, 0);
    VXCard* political = addPersona(vexhall, 0, 1);
    VXCard* busy = addPersona(vexhall, 0, 2);
    // This persona has political strength too, but its control task for another node keeps it from
    // being taken.
    setTask(busy, kControlTask, mSecond);
    for (VXCard* persona : {influential, political, busy})
        makeFleet({persona});
    startPlanning();

    mSeat.influenceAssignments();

    // The influence of 5 counts for nothing at this node, while a political value of 1 is enough
    // to go.
    EXPECT_EQ(orders(), (std::vector<MoveOrder>{{id(political), id(fleet)}}));
    EXPECT_EQ(political->getTaskTarget(), id(mFirst));
    EXPECT_EQ(influential->getTaskTarget(), 0);
}

// The fleet whose target has the higher planetary value is served first, and equal values keep the
// order in which the fleets were made. Influence and leadership must follow the same rule, so each
// pair of values runs through both steps.
TEST_F(AIGroupingTest, FleetsAreServedByTargetValueThenInListOrder)
{
    const struct {
        int32_t firstValue, secondValue;
        bool toFirst;
    } cases[] = {{10, 10, true}, {5, 10, false}, {10, 5, true}};
    for (const auto& c : cases) {
        for (const bool leaders : {false, true}) {
            newBoard();
            mHere = addPlanet();
            VXFleet* first = shipFleet(mHere, mFirst);
            VXFleet* second = shipFleet(mHere, mSecond);
            setValues(kStrategicPlanetaryValuesKey, {{id(mFirst), c.firstValue}, {id(mSecond), c.secondValue}});
            // Each target needs 1 and the persona has at most 1 influence, so it can serve a
            // single fleet and shows which came first.
            setValues(kRequiredInfluenceKey, {{id(mFirst), 1}, {id(mSecond), 1}});
            // Given only the ability that the step under test looks for: leadership 2 or influence
            // 1.
            VXCard* persona = addPersona(mHere, leaders ? 0 : 1, 0, leaders ? 2 : 0);
            makeFleet({persona});
            startPlanning();

            if (leaders)
                mSeat.leaderAssignments();
            else
                mSeat.influenceAssignments();

            VXFleet* expected = c.toFirst ? first : second;
            // front() on an empty list is undefined, so the test has to stop here if no order was
            // given.
            ASSERT_FALSE(orders().empty()) << c.firstValue << " " << c.secondValue << " leaders " << leaders;
            EXPECT_EQ(orders().front(), MoveOrder(id(persona), id(expected)))
                << c.firstValue << " " << c.secondValue << " leaders " << leaders;
        }
    }
}

TEST_F(AIGroupingTest, LeadersJoinOnlyFleetsHeadingElsewhereThatTheyWouldLeadBetter)
{
    // This fleet's target is the node it already stands at. Its value of 50 would put it first if
    // it counted, so it shows that such fleets are passed over.
    VXFleet* home = shipFleet(mHere, mHere);
    VXFleet* out = shipFleet(mHere, mFirst);
    VXCard* leading = addPersona(mHere, 0, 0, 5);
    setTask(leading, kControlTask, mFirst);
    // The fleet already has a leader of 5, so a newcomer with 3 would not improve it but one with
    // 7 does.
    out->addEntity(leading);
    setValues(kStrategicPlanetaryValuesKey, {{id(mHere), 50}, {id(mFirst), 10}, {id(mSecond), 10}});
    VXCard* weaker = addPersona(mHere, 0, 0, 3);
    VXCard* stronger = addPersona(mHere, 0, 0, 7);
    for (VXCard* persona : {weaker, stronger}) {
        // Both have garrison tasks for another node; these do not hold the stronger one back, and
        // it takes on the fleet's target in place of its own.
        setTask(persona, kGarrisonTask, mSecond);
        makeFleet({persona});
    }
    startPlanning();

    mSeat.leaderAssignments();

    EXPECT_EQ(orders(), (std::vector<MoveOrder>{{id(stronger), id(out)}}));
    EXPECT_EQ(fleetOf(stronger), out);
    EXPECT_EQ(stronger->getTaskTarget(), id(mFirst));
    EXPECT_EQ(weaker->getTaskTarget(), id(mSecond));
    EXPECT_EQ(home->getMemberCount(), 1);
}
