/*
 * Checks how the computer's seat turns tasks into movement. The tests build small maps of nodes
 * and lanes, then either hand a unit a task with giveTask(), which chooses its partner or falls
 * back to a control task, or write the task directly and call fleetOrders(), which sends waypoint
 * commands to the game. Most tests walk a table of cases, clearing the board for each and naming
 * the case in a failure. Tests of fleetOrders() finish the board first, then start the planning
 * phase, then ask for orders, and read the result back from the orders recorded for the seat.
 */
#include "aiseatfixture.h"

#include "common/state/statemachine.h"
#include "rules/controller/vxaivaluekeys.h"
#include "rules/game/vxfleet.h"
#include "rules/queuedcommands/queuedcommand_setwaypointforfleet.h"
#include "rules/queuedcommands/queuedcommandfactories.h"
#include "rules/state/vxplanningphasestate.h"
#include "rules/state/vxsimultaneousqueuedplaystate.h"

#include <QFile>

#include <map>
#include <set>
#include <string>

using namespace VXAIValueKeys;

// The seat's units in the planning phase, which takes their orders.
class AIFleetOrderTest : public AISeatTest
{
protected:
    void SetUp() override
    {
        AISeatTest::SetUp();
        playStandalone();
    }
    // Fleet -> the waypoint the game took from the seat.
    std::map<int32_t, int32_t> waypoints() const
    {
        // Keyed by fleet, so a second order for the same fleet would replace the first here
        // instead of showing up as an extra entry. The at() calls throw on an order that lacks
        // either key, so a different kind of command fails the test.
        std::map<int32_t, int32_t> taken;
        for (const IntIntMap& values : seatOrderValues())
            taken[values.at(QueuedCommand_SetWaypointForFleet::kFleetIDKey)] =
                values.at(QueuedCommand_SetWaypointForFleet::kWayPointIDKey);
        return taken;
    }
    // Returns the waypoint ordered for the fleet, or 0 if it got no order; the tests compare
    // against 0 to assert that a fleet stays put. The fleet must not be null.
    int32_t waypointOf(VXFleet* fleet) const
    {
        const std::map<int32_t, int32_t> taken = waypoints();
        const auto found = taken.find(fleet->getElementID());
        return found == taken.end() ? 0 : found->second;
    }
    // Wraps the unit in a new fleet at the given node, owned by the unit's own player. The result
    // is null if the new element is not a fleet, so a test that depends on it can assert that
    // first.
    VXFleet* fleetOf(VXCard* unit, VXCard* at)
    {
        const int32_t fleetID = mGame.addEnittyToNewFleet(unit, at, unit->getPlayerID(), false);
        return dynamic_cast<VXFleet*>(mGame.getPlayElement(fleetID));
    }
    // Writes the task fields directly and so bypasses giveTask(): no partner is chosen and no
    // fallback applies. Tests use it to put a unit into an exact state before the call under test.
    static void setTask(PlayElement* unit, int32_t taskType, int32_t targetID)
    {
        unit->setTaskType(taskType);
        unit->setTaskTarget(targetID);
    }
};

// A transport ship at A fetches a persona for T (value 50): A - B - C - T,
// A - H (the seat's home), X elsewhere.
TEST_F(AIFleetOrderTest, TransportShipFetchesQualifyingPersonaElseGoesHome)
{
    // The values index places[] below, so both must keep the same order.
    enum Place { kAtA, kAtB, kAtC, kAtT };
    struct Persona {
        Place at;
        int32_t influence = 1, political = 0;
        // Zero or more gives the persona a garrison task at X, with X worth this much.
        int32_t headingForValue = -1; // -1: no task
        int32_t playerID = kComputer;
    };
    struct Case {
        const char* name;
        std::vector<Persona> personas;
        int32_t fetched; // index, -1: the ship goes home
    };
    // The ship's target is worth 50, so a persona bound for a planet worth 49 is taken over, while
    // one bound for a planet worth 50 or 60 is left alone: a tie does not release it. Distance
    // decides between C at two lanes and B at one, which gives index 1. At the ship's own node the
    // later entry wins, so personas at A, C and A give index 2.
    const Case cases[] = {
        {"no persona", {}, -1},
        {"one at the ship's node", {{kAtA}}, 0},
        {"one two lanes away", {{kAtC}}, 0},
        {"one at the target", {{kAtT}}, -1},
        {"one without influence or political value", {{kAtB, 0, 0}}, -1},
        {"one with political value only", {{kAtB, 0, 2}}, 0},
        {"one heading for an equally valuable planet", {{kAtB, 1, 0, 50}}, -1},
        {"one heading for a more valuable planet", {{kAtB, 1, 0, 60}}, -1},
        {"one heading for a less valuable planet", {{kAtB, 1, 0, 49}}, 0},
        {"the enemy's", {{kAtB, 1, 0, -1, kAna}}, -1},
        {"the nearer of two", {{kAtC}, {kAtB}}, 1},
        {"the one at the ship's node before a nearer one", {{kAtA}, {kAtB}}, 0},
        {"the last of two at the ship's node", {{kAtA}, {kAtC}, {kAtA}}, 2},
    };
    for (const Case& c : cases) {
        clearBoard();
        VXCard* a = addNode(kComputer, VXCard::kIndustrialSystem);
        VXCard* b = addNode(0, VXCard::kIndustrialSystem);
        VXCard* cNode = addNode(0, VXCard::kIndustrialSystem);
        VXCard* t = addNode(0, VXCard::kIndustrialSystem);
        VXCard* home = addNode(kComputer, VXCard::kIndustrialSystem);
        VXCard* x = addNode(0, VXCard::kIndustrialSystem);
        lane(a, b, 1);
        lane(b, cNode, 1);
        lane(cNode, t, 1);
        lane(a, home, 1);
        // The home planet is where the ship is sent when no persona qualifies, so the cases with
        // -1 depend on this entry.
        setHolder(kComputer, VXCard::kHomePlanetKey, home->getElementID());
        mSeat.setMapValue(kStrategicPlanetaryValuesKey, {{t->getElementID(), 50}});
        VXCard* places[] = {a, b, cNode, t};
        std::vector<VXCard*> personas;
        for (const Persona& p : c.personas) {
            VXCard* persona = addPersona(p.playerID, places[p.at], p.influence, p.political);
            if (p.headingForValue >= 0) {
                // X's value joins T's 50 in the same map, which is where the two destinations are
                // weighed against each other. X has no lanes, so it does not change any route.
                setEntry(kStrategicPlanetaryValuesKey, x->getElementID(), p.headingForValue);
                // A persona that is already busy has its garrison task replaced if the ship claims
                // it, as the case with value 49 checks further down.
                setTask(persona, kGarrisonTask, x->getElementID());
            }
            personas.push_back(persona);
        }
        VXCard* ship = addShip(kComputer, a, 1);

        mSeat.giveTask(ship, kTransportTask, t->getElementID());

        // With nobody to fetch, the transport task turns into control of the home planet. The
        // transport target has to be 0, and no persona may have been claimed along the way.
        if (c.fetched < 0) {
            EXPECT_EQ(ship->getTaskType(), kControlTask) << c.name;
            EXPECT_EQ(ship->getTaskTarget(), home->getElementID()) << c.name;
            EXPECT_EQ(ship->getTransportTarget(), 0) << c.name;
            for (VXCard* persona : personas)
                EXPECT_NE(persona->getTaskType(), kTransportTask) << c.name;
            continue;
        }
        // A pick-up is recorded on both sides: the ship names the persona as its transport target,
        // and both carry a transport task for T. Checking one side alone would miss a half-made
        // pairing.
        VXCard* persona = personas[c.fetched];
        EXPECT_EQ(ship->getTaskType(), kTransportTask) << c.name;
        EXPECT_EQ(ship->getTaskTarget(), t->getElementID()) << c.name;
        EXPECT_EQ(ship->getTransportTarget(), persona->getElementID()) << c.name;
        EXPECT_EQ(persona->getTaskType(), kTransportTask) << c.name;
        EXPECT_EQ(persona->getTaskTarget(), t->getElementID()) << c.name;
    }
}

// A unit at A joins a ship holding T: A - B, A - D, B - C.
TEST_F(AIFleetOrderTest, ReinforcementJoinsNearestShipHoldingTheTargetElseControlsIt)
{
    enum Place { kAtA, kAtB, kAtC };
    // The defaults describe a ship that qualifies as a partner: the seat's own, on a control task
    // for the target. The failing cases change one of these properties at a time.
    struct Ship {
        Place at;
        int32_t taskType = kControlTask;
        bool holdsTarget = true;
        int32_t playerID = kComputer;
    };
    struct Case {
        const char* name;
        std::vector<Ship> ships;
        int32_t joined; // index, -1: the unit controls the target itself
    };
    // Ships at C and B are two lanes and one lane away, so index 1 is joined; a ship at A is at
    // distance zero and beats the one at B. A ship that is itself transporting to T does not count
    // as holding it.
    const Case cases[] = {
        {"no ship", {}, -1},
        {"one two lanes away", {{kAtC}}, 0},
        {"the nearer of two", {{kAtC}, {kAtB}}, 1},
        {"the one at the unit's node", {{kAtB}, {kAtA}}, 1},
        {"one holding another planet", {{kAtB, kControlTask, false}}, -1},
        {"one transporting to the target", {{kAtB, kTransportTask}}, -1},
        {"the enemy's", {{kAtB, kControlTask, true, kAna}}, -1},
    };
    for (const Case& c : cases) {
        clearBoard();
        VXCard* a = addNode(kComputer, VXCard::kIndustrialSystem);
        VXCard* b = addNode(0, VXCard::kIndustrialSystem);
        VXCard* cNode = addNode(0, VXCard::kIndustrialSystem);
        VXCard* t = addNode(0, VXCard::kIndustrialSystem);
        VXCard* other = addNode(0, VXCard::kIndustrialSystem);
        lane(a, b, 1);
        lane(b, cNode, 1);
        VXCard* places[] = {a, b, cNode};
        std::vector<VXCard*> ships;
        for (const Ship& s : c.ships) {
            VXCard* ship = addShip(s.playerID, places[s.at], 1);
            // A ship that does not hold the target gets a different planet, not an empty task, so
            // the case shows that the planet is compared and not just the task type.
            setTask(ship, s.taskType, s.holdsTarget ? t->getElementID() : other->getElementID());
            ships.push_back(ship);
        }
        VXCard* unit = addShip(kComputer, a, 1);

        mSeat.giveTask(unit, kReinforcementTask, t->getElementID());

        // The target stays T whether or not a ship is found; only the task type and the reinforce
        // target tell the two outcomes apart.
        EXPECT_EQ(unit->getTaskTarget(), t->getElementID()) << c.name;
        if (c.joined < 0) {
            EXPECT_EQ(unit->getTaskType(), kControlTask) << c.name;
            EXPECT_EQ(unit->getReinforceTarget(), 0) << c.name;
        } else {
            EXPECT_EQ(unit->getTaskType(), kReinforcementTask) << c.name;
            EXPECT_EQ(unit->getReinforceTarget(), ships[c.joined]->getElementID()) << c.name;
        }
    }
}

// Ships at B and D are both one lane from the fleet at A; one at A stands
// with it.
TEST_F(AIFleetOrderTest, ReinforcementDrawsAmongEquallyNearShipsUnlessOneStandsWithTheUnit)
{
    VXCard* a = addNode(kComputer, VXCard::kIndustrialSystem);
    VXCard* b = addNode(0, VXCard::kIndustrialSystem);
    VXCard* d = addNode(0, VXCard::kIndustrialSystem);
    VXCard* t = addNode(0, VXCard::kIndustrialSystem);
    lane(a, b, 1);
    lane(a, d, 1);
    VXCard* atB = addShip(kComputer, b, 1);
    VXCard* atD = addShip(kComputer, d, 1);
    setTask(atB, kControlTask, t->getElementID());
    setTask(atD, kControlTask, t->getElementID());
    VXFleet* unit = fleetOf(addShip(kComputer, a, 1), a);
    ASSERT_NE(unit, nullptr);

    // Collects the ships chosen over all seeds, so the test can demand that both turn up and
    // nothing else does.
    std::set<int32_t> joined;
    for (int32_t seed = 1; seed <= 16; ++seed) {
        // Reseeding before each draw makes the run repeatable. With an even draw, 16 seeds would
        // miss one of the two ships with a chance of 2 in 65536.
        mGame.seedRandomSource(seed);
        mSeat.giveTask(unit, kReinforcementTask, t->getElementID());
        joined.insert(unit->getReinforceTarget());
    }
    EXPECT_EQ(joined, (std::set<int32_t>{atB->getElementID(), atD->getElementID()}));

    // This ship is at distance zero, so the tie between B and D no longer matters.
    VXCard* atA = addShip(kComputer, a, 1);
    setTask(atA, kControlTask, t->getElementID());
    // The same seeds that split the choice above must now all give the ship at A, which shows that
    // chance plays no part once one ship is nearest.
    for (int32_t seed = 1; seed <= 16; ++seed) {
        mGame.seedRandomSource(seed);
        mSeat.giveTask(unit, kReinforcementTask, t->getElementID());
        EXPECT_EQ(unit->getReinforceTarget(), atA->getElementID()) << "seed " << seed;
    }
}

// The fleet at A is one lane from T. Companions holding T stand at N (one
// turn out), at F (two turns out) or at Z (no lane at all); an enemy ship
// of attack 5 stands at E next to T or at G two turns out.
TEST_F(AIFleetOrderTest, FleetOneHopOutWaitsForCompanionsWhileAnEnemyIsWithinReach)
{
    enum Place { kNear, kFar, kStranded };
    struct Companion {
        Place at;
        int32_t attack, durability;
    };
    struct Case {
        const char* name;
        bool enemyWithinATurn;
        std::vector<Companion> companions;
        bool moves;
    };
    // The enemy has attack 5. Company one turn out with attack 7 and durability 1 is too weak to
    // go without the rest, while durability 2 tips the balance. Company that is too weak still
    // goes when nobody is farther out, since waiting would bring no more help; with another
    // companion two turns out, the fleet waits. Without an enemy in reach, even stranded company
    // does not hold it back.
    const Case cases[] = {
        {"alone with the enemy near", true, {}, true},
        {"stranded company, no enemy within a turn", false, {{kStranded, 50, 0}}, true},
        {"stranded company, enemy near", true, {{kStranded, 50, 0}}, false},
        {"strong company two turns out", true, {{kFar, 50, 0}}, false},
        {"strong company one turn out", true, {{kNear, 50, 0}}, true},
        {"weak company one turn out, the rest two turns out", true, {{kNear, 7, 1}, {kFar, 50, 0}}, false},
        {"company one turn out just outweighing the enemy", true, {{kNear, 7, 2}, {kFar, 50, 0}}, true},
        {"too weak company, the last of it one turn out", true, {{kNear, 1, 0}}, true},
        {"too weak company, the last of it two turns out", true, {{kNear, 1, 0}, {kFar, 1, 0}}, false},
    };
    for (const Case& c : cases) {
        clearBoard();
        VXCard* t = addNode(0, VXCard::kIndustrialSystem);
        VXCard* a = addNode(kComputer, VXCard::kIndustrialSystem);
        VXCard* n = addNode(0, VXCard::kIndustrialSystem);
        VXCard* f = addNode(0, VXCard::kIndustrialSystem);
        VXCard* f2 = addNode(0, VXCard::kIndustrialSystem);
        VXCard* z = addNode(0, VXCard::kIndustrialSystem);
        VXCard* e = addNode(0, VXCard::kIndustrialSystem);
        VXCard* g = addNode(0, VXCard::kIndustrialSystem);
        VXCard* g2 = addNode(0, VXCard::kIndustrialSystem);
        lane(a, t, 1);
        lane(n, t, 1);
        lane(f, f2, 1);
        lane(f2, t, 1);
        lane(e, t, 1);
        lane(g, g2, 1);
        lane(g2, t, 1);
        // From E the enemy is one lane from T, from G two, so this choice alone decides whether it
        // can arrive within a turn.
        addShip(kAna, c.enemyWithinATurn ? e : g, 5);
        VXFleet* fleet = fleetOf(addShip(kComputer, a, 1), a);
        setTask(fleet, kControlTask, t->getElementID());
        VXCard* places[] = {n, f, z};
        for (const Companion& companion : c.companions) {
            VXCard* ship = addShip(kComputer, places[companion.at], companion.attack);
            // addShip() is given only the attack here, so durability is set as a property to place
            // the company just below or just above the enemy.
            ship->setProperty(VXCard::kDurabilityKey, integerValue(companion.durability));
            // The companion travels as a fleet of its own, and the task is put on that fleet, not
            // on the ship inside it.
            setTask(fleetOf(ship, places[companion.at]), kControlTask, t->getElementID());
        }
        startPlanning();

        mSeat.fleetOrders();

        // T borders A, so a fleet that moves gets T itself as its waypoint, and 0 means that it
        // waits.
        EXPECT_EQ(waypointOf(fleet), c.moves ? t->getElementID() : 0) << c.name;
    }
}

// A to T over B (lanes 1 and 1) or over C (lane 2, then the given one).
TEST_F(AIFleetOrderTest, FleetsFollowTheSafeRouteWhereTheyMayElseTheShortest)
{
    enum Kind { kControl, kCarrying };
    struct Case {
        const char* name;
        Kind kind;
        // A threat of 0 makes a node safe and 5 makes it unsafe. laneCT sets the length of the
        // detour: 2 + 2 = 4 or 2 + 1 = 3, against 2 over B.
        int32_t threatAtB, threatAtT, laneCT;
        bool viaC;
    };
    // A control fleet accepts the detour of 4 to avoid B. A carrying fleet refuses 4, which is
    // twice the direct 2, but accepts 3. With the threat at T both routes end in danger, so no
    // safe one exists and the shortest is used.
    const Case cases[] = {
        {"control, all safe", kControl, 0, 0, 2, false},
        {"control, B unsafe: the safe detour", kControl, 5, 0, 2, true},
        {"control, no safe route: the shortest", kControl, 0, 5, 2, false},
        {"carrying, B unsafe: a detour of twice the length is not taken", kCarrying, 5, 0, 2, false},
        {"carrying, B unsafe: a shorter detour is taken", kCarrying, 5, 0, 1, true},
        {"carrying, no safe route: the shortest", kCarrying, 0, 5, 1, false},
    };
    for (const Case& c : cases) {
        clearBoard();
        VXCard* a = addNode(kComputer, VXCard::kIndustrialSystem);
        VXCard* b = addNode(0, VXCard::kIndustrialSystem);
        VXCard* cNode = addNode(0, VXCard::kIndustrialSystem);
        VXCard* t = addNode(0, VXCard::kIndustrialSystem);
        lane(a, b, 1);
        lane(b, t, 1);
        lane(a, cNode, 2);
        lane(cNode, t, c.laneCT);
        // The threat is written straight into the seat's data; no enemy unit stands on this board.
        mSeat.setMapValue(kThreatDataKey, {{b->getElementID(), c.threatAtB}, {t->getElementID(), c.threatAtT}});
        VXCard* ship = addShip(kComputer, a, 1);
        VXFleet* fleet = fleetOf(ship, a);
        if (c.kind == kControl) {
            setTask(fleet, kControlTask, t->getElementID());
        } else {
            VXCard* persona = addPersona(kComputer, a, 1);
            // The persona has to be inside the fleet as well as named as its transport target;
            // otherwise the fleet would be on its way to fetch it, not carrying it.
            fleet->addEntity(persona);
            setTask(fleet, kTransportTask, t->getElementID());
            fleet->setTransportTarget(persona->getElementID());
        }
        startPlanning();

        mSeat.fleetOrders();

        // A waypoint is the next node on the route and not its end, so B or C shows which way the
        // fleet went.
        EXPECT_EQ(waypointOf(fleet), (c.viaC ? cNode : b)->getElementID()) << c.name;
    }
}

// The fleet at A goes for T over B; its partner may wait at P, a lane
// from A the other way.
TEST_F(AIFleetOrderTest, TransportAndReinforcementFleetsGoToTheirPartnerThenTheTarget)
{
    enum Partner { kNone, kPersonaAtP, kPersonaAboard, kPersonaAtA, kShipAtP, kShipAtA, kShipAtT };
    struct Case {
        const char* name;
        int32_t taskType;
        Partner partner;
        char expected; // 'P', 'B' or '-' for no order
    };
    // P and B lie in opposite directions from A, so the waypoint reveals whether the fleet heads
    // for its partner or for the target. Once the partner is aboard or at the same node, the fleet
    // goes on to T. For a ship already at T both goals lead over B. A transport or reinforcement
    // task without a partner gives no order, and neither does a garrison task.
    const Case cases[] = {
        {"transport to a persona elsewhere", kTransportTask, kPersonaAtP, 'P'},
        {"transport with the persona aboard", kTransportTask, kPersonaAboard, 'B'},
        {"transport at the persona's node", kTransportTask, kPersonaAtA, 'B'},
        {"transport without a persona", kTransportTask, kNone, '-'},
        {"reinforcement to a ship elsewhere", kReinforcementTask, kShipAtP, 'P'},
        {"reinforcement at its ship's node", kReinforcementTask, kShipAtA, 'B'},
        {"reinforcement joining a ship at the target", kReinforcementTask, kShipAtT, 'B'},
        {"reinforcement without a ship", kReinforcementTask, kNone, '-'},
        {"garrison", kGarrisonTask, kPersonaAtP, '-'},
    };
    for (const Case& c : cases) {
        clearBoard();
        VXCard* a = addNode(kComputer, VXCard::kIndustrialSystem);
        VXCard* b = addNode(0, VXCard::kIndustrialSystem);
        VXCard* t = addNode(0, VXCard::kIndustrialSystem);
        VXCard* p = addNode(0, VXCard::kIndustrialSystem);
        lane(a, b, 1);
        lane(b, t, 1);
        lane(a, p, 1);
        VXFleet* fleet = fleetOf(addShip(kComputer, a, 1), a);
        setTask(fleet, c.taskType, t->getElementID());
        VXCard* partner = nullptr;
        switch (c.partner) {
        case kNone:
            break;
        case kPersonaAtP:
            partner = addPersona(kComputer, p, 1);
            break;
        case kPersonaAboard:
            partner = addPersona(kComputer, a, 1);
            fleet->addEntity(partner);
            break;
        case kPersonaAtA:
            // Unlike the case above, the persona shares the node but stays outside the fleet; the
            // expected waypoint is B all the same.
            partner = addPersona(kComputer, a, 1);
            break;
        case kShipAtP:
            partner = addShip(kComputer, p, 1);
            break;
        case kShipAtA:
            partner = addShip(kComputer, a, 1);
            break;
        case kShipAtT:
            partner = addShip(kComputer, t, 1);
            break;
        }
        // Everything but reinforcement takes the second branch, so the garrison fleet also gets a
        // transport target, and its case shows that this does not make it move.
        if (partner && c.taskType == kReinforcementTask)
            fleet->setReinforceTarget(partner->getElementID());
        else if (partner)
            fleet->setTransportTarget(partner->getElementID());
        startPlanning();

        mSeat.fleetOrders();

        // '-' becomes 0, the value waypointOf() gives for a fleet without an order.
        const int32_t expected = c.expected == 'P' ? p->getElementID() : c.expected == 'B' ? b->getElementID() : 0;
        EXPECT_EQ(waypointOf(fleet), expected) << c.name;
    }
}

// Fleets at their target, without a route, a ship or a task give no
// orders; a control fleet with a route sends one.
TEST_F(AIFleetOrderTest, OnlyFleetsWithAShipATaskAndSomewhereToGoAreOrdered)
{
    VXCard* a = addNode(kComputer, VXCard::kIndustrialSystem);
    VXCard* b = addNode(0, VXCard::kIndustrialSystem);
    VXCard* t = addNode(0, VXCard::kIndustrialSystem);
    // No lane reaches this node, so the fleet placed here has a task and a ship but no route to T.
    VXCard* island = addNode(0, VXCard::kIndustrialSystem);
    lane(a, b, 1);
    lane(b, t, 1);
    VXFleet* moving = fleetOf(addShip(kComputer, a, 1), a);
    setTask(moving, kControlTask, t->getElementID());
    // It already stands on its target, so there is nowhere left to go.
    VXFleet* arrived = fleetOf(addShip(kComputer, t, 1), t);
    setTask(arrived, kControlTask, t->getElementID());
    VXFleet* cutOff = fleetOf(addShip(kComputer, island, 1), island);
    setTask(cutOff, kControlTask, t->getElementID());
    VXFleet* idle = fleetOf(addShip(kComputer, a, 1), a);
    // This fleet has a task and the same route as the moving one; the missing ship is all that
    // keeps it from being ordered.
    VXFleet* personasOnly = fleetOf(addPersona(kComputer, a, 1), a);
    setTask(personasOnly, kControlTask, t->getElementID());
    // The idle fleet gets no task and is not used again, so this makes sure it exists; otherwise
    // its missing order would prove nothing.
    ASSERT_NE(idle, nullptr);
    startPlanning();

    mSeat.fleetOrders();

    // Comparing the whole map also fails on an order for any of the other four fleets, not just on
    // a wrong waypoint for the moving one.
    EXPECT_EQ(waypoints(), (std::map<int32_t, int32_t>{{moving->getElementID(), b->getElementID()}}));
}

// The trace names who fetches whom and where each waypoint leads; names
// are printed while the match's own seat traces.
TEST_F(AIFleetOrderTest, TheTraceTellsThePickUpAndTheWaypoint)
{
    // The match ID becomes part of the log's file name, which is opened as hv_ai_32.log below.
    mGame.setMatchID(32);
    mGame.setAIEnabled(true);
    // Two switches are needed: the match's own AI controller must be logging for card names to be
    // printed, and the seat under test must be logging to write its lines.
    mGame.getAIController()->setLogging(true);
    mSeat.setLogging(true);
    VXCard* a = addNode(kComputer, VXCard::kIndustrialSystem);
    VXCard* b = addNode(0, VXCard::kIndustrialSystem);
    VXCard* t = addNode(0, VXCard::kIndustrialSystem);
    lane(a, b, 1);
    lane(b, t, 1);
    mSeat.setMapValue(kStrategicPlanetaryValuesKey, {{t->getElementID(), 50}});
    VXCard* persona = addPersona(kComputer, b, 1);
    VXCard* ship = addShip(kComputer, a, 1);
    VXFleet* fleet = fleetOf(ship, a);
    // The pick-up line comes from giving the ship its task. The fleet around it then gets a
    // control task directly, so that fleetOrders() traces a control line and a waypoint towards T.
    mSeat.giveTask(ship, kTransportTask, t->getElementID());
    setTask(fleet, kControlTask, t->getElementID());
    startPlanning();
    mSeat.fleetOrders();

    // Expected names come from the same helper as the log uses, so the test does not depend on
    // what the cards are called.
    const auto name = [&](VXCard* card) { return aiCardNameForLog(&mGame, card->getElementID()); };
    // With empty names the expected lines would still match a trace that leaves names out, so the
    // test stops here.
    ASSERT_FALSE(name(a).empty());
    QFile file(QString::fromStdString(mData.path() + "/hv_ai_32.log"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const std::string trace = file.readAll().toStdString();
    const std::string pickUp =
        name(ship) + " at " + name(a) + " is going to pick up " + name(persona) + " at " + name(b) + "\n";
    // The waypoint is B, the first step towards T, and the location is A, where the fleet stands;
    // both appear as an ID followed by the name.
    const std::string waypoint = "SetWaypointForFleet " + std::to_string(fleet->getElementID()) + ", "
                                 + std::to_string(b->getElementID()) + " (" + name(b) + "), locationID: "
                                 + std::to_string(a->getElementID()) + " (" + name(a) + ")\n";
    const std::string control = std::to_string(fleet->getElementID()) + " has control Task ("
                                + std::to_string(t->getElementID()) + " " + name(t) + ")\n";
    EXPECT_NE(trace.find(pickUp), std::string::npos) << trace;
    // Searching for the joined text requires the heading, the control line and the waypoint line
    // to follow one another directly, in that order. The pick-up line may be anywhere in the
    // trace.
    EXPECT_NE(trace.find("fleetOrders\n" + control + waypoint), std::string::npos) << trace;
}
