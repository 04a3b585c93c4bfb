/*
 * Tests the commands that put a unit into a fleet, merge the fleets at a node, take a unit out,
 * and set or end a patrol. Small helpers load mEnvironment with the cards and fleets a command
 * reads, then pass a new command to run, whose result says whether it was accepted. The tests then
 * look at the game itself: member order, the player's fleet list, and the properties on unit and
 * fleet. mEnvironment is shared by the calls within a test, so a slot that a helper does not set
 * keeps its earlier value.
 */
#include "mapmotionfixture.h"
#include "rules/command/vxcommandobject_endpatrol.h"
#include "rules/command/vxcommandobject_joinallfleets.h"
#include "rules/command/vxcommandobject_joinfleet.h"
#include "rules/command/vxcommandobject_removefromfleet.h"
#include "rules/command/vxcommandobject_setpatrolpath.h"

#include <string>
#include <vector>

class FleetCommandTest : public MapMotionTest
{
protected:
    // The unit goes in as the origin and the fleet as the target. A null fleet is a valid request:
    // the command then gives the unit a fleet of its own.
    bool join(VXCard* member, VXFleet* fleet)
    {
        mEnvironment.setOriginCard(member);
        mEnvironment.setTarget(fleet);
        return run(new VXCommandObject_JoinFleet(&mEnvironment));
    }
    bool joinAll(Card* node, Card* playerCard)
    {
        mEnvironment.setTarget(node);
        mEnvironment.setTarget2(playerCard);
        return run(new VXCommandObject_JoinAllFleets(&mEnvironment));
    }
    bool patrol(VXCard* member, const std::vector<std::string>& path)
    {
        ValueData value;
        // The value has to become a string list before names can be pushed into it. The path
        // reaches the command through its setter, the unit through the environment, and both must
        // be in place before run.
        value.ensureStringList();
        for (const std::string& name : path)
            value.getValueAsStringList().push_back(name);
        mEnvironment.setTarget(member);
        auto* command = new VXCommandObject_SetPatrolPath(&mEnvironment);
        command->setPatrolPath(value);
        return run(command);
    }
    bool endPatrol(PlayElement* target)
    {
        mEnvironment.setTarget(target);
        return run(new VXCommandObject_EndPatrol(&mEnvironment));
    }
    // Gives -1 when the fleet has no stored step, which keeps a missing step apart from step 0.
    static int32_t stepOf(const VXFleet* fleet)
    {
        ValueData step;
        return fleet->getProperty(VXFleet::kPatrolStepKey, step) ? step.getValueAsInteger() : -1;
    }
};

TEST_F(FleetCommandTest, JoiningMovesTheUnitToTheEndOfTheFleetOrAloneIntoANewOne)
{
    struct Case {
        const char* name;
        bool withPartner;
        bool namesOwnFleet;
    };
    const Case cases[] = {
        {"its own fleet with others", true, true},
        {"no fleet named, alone before", false, false},
        {"its own fleet, alone in it", false, true},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        VXCard* joining = ship(mNodeA);
        VXCard* partner = ship(mNodeA);
        VXFleet* fleet = entry.withPartner ? fleetOf(mNodeA, {joining, partner}) : fleetOf(mNodeA, {joining});
        // The ID is noted before joining because a unit that was alone leaves an empty fleet
        // behind, which is deleted. Afterwards the ID still serves to look the old fleet up and to
        // tell it from the new one.
        const int32_t fleetID = fleet->getElementID();
        ASSERT_TRUE(join(joining, entry.namesOwnFleet ? fleet : nullptr));
        VXFleet* now = fleetOfUnit(joining);
        ASSERT_NE(now, nullptr);
        EXPECT_EQ(now->getLocationID(), mNodeA->getElementID());
        const std::vector<int32_t> fleets = mGame.getPlayerFleetIDs(1);
        EXPECT_EQ(std::count(fleets.begin(), fleets.end(), now->getElementID()), 1);
        if (entry.withPartner) {
            EXPECT_EQ(now->getElementID(), fleetID);
            // Built as joining, partner and read back as partner, joining: rejoining its own fleet
            // moves the unit to the back and does not list it twice.
            EXPECT_EQ(membersOf(now), (std::vector<int32_t>{partner->getElementID(), joining->getElementID()}));
        } else {
            EXPECT_NE(now->getElementID(), fleetID);
            EXPECT_EQ(mGame.getPlayElement(fleetID), nullptr) << "the emptied fleet is gone";
            EXPECT_EQ(std::count(fleets.begin(), fleets.end(), fleetID), 0);
            EXPECT_EQ(membersOf(now), std::vector<int32_t>{joining->getElementID()});
        }
    }
    mEnvironment.setOriginCard(nullptr);
    EXPECT_FALSE(run(new VXCommandObject_JoinFleet(&mEnvironment)));
}

TEST_F(FleetCommandTest, MergingKeepsTheFirstFleetAtTheNodeAndDeletesTheOthers)
{
    Card* holder = mGame.getPlayer(1)->getHolderCard();
    VXCard* a = ship(mNodeA);
    VXCard* b = ship(mNodeA);
    VXCard* c = ship(mNodeA);
    VXCard* d = ship(mNodeA);
    VXCard* away = ship(mNodeB);
    VXFleet* first = fleetOf(mNodeA, {a});
    VXFleet* awayFleet = fleetOf(mNodeB, {away});
    // Just the IDs of these two are kept, since the merge deletes both fleets. Their members must
    // end up behind a in fleet order: b and c from the second, then d from the third.
    const int32_t second = fleetOf(mNodeA, {b, c})->getElementID();
    const int32_t third = fleetOf(mNodeA, {d})->getElementID();
    ASSERT_TRUE(joinAll(mNodeA, holder));
    EXPECT_EQ(membersOf(first), (std::vector<int32_t>{a->getElementID(), b->getElementID(), c->getElementID(),
                                                      d->getElementID()}));
    EXPECT_EQ(mGame.getPlayElement(second), nullptr);
    EXPECT_EQ(mGame.getPlayElement(third), nullptr);
    EXPECT_EQ(mGame.getPlayerFleetIDs(1),
              (std::vector<int32_t>{first->getElementID(), awayFleet->getElementID()}));
    // One fleet at the node: nothing to merge.
    ASSERT_TRUE(joinAll(mNodeA, holder));
    EXPECT_EQ(membersOf(first).size(), 4u);
    EXPECT_EQ(membersOf(awayFleet), std::vector<int32_t>{away->getElementID()});
}

TEST_F(FleetCommandTest, MergingIsRefusedWithoutNodePlayerOrFleetThere)
{
    Card* holder = mGame.getPlayer(1)->getHolderCard();
    // The one fleet belongs to player 1 and is at mNodeB. The last two rows rest on that: player 2
    // has no fleet at mNodeB, and player 1 has none at mNodeA.
    fleetOf(mNodeB, {ship(mNodeB)});
    struct Case {
        const char* name;
        Card* node;
        Card* playerCard;
    };
    const Case cases[] = {
        {"no node", nullptr, holder},
        {"no player", mNodeA, nullptr},
        {"not a node", mLane, holder},
        {"not a player", mNodeA, mNodeB},
        {"no fleet of the player", mNodeB, mGame.getPlayer(2)->getHolderCard()},
        {"no fleet at the node", mNodeA, holder},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        EXPECT_FALSE(joinAll(entry.node, entry.playerCard));
    }
}

TEST_F(FleetCommandTest, RemovingTakesTheUnitOutAndAUnitInNoFleetIsLeftAlone)
{
    VXCard* member = ship(mNodeA);
    VXCard* other = ship(mNodeA);
    VXFleet* fleet = fleetOf(mNodeA, {member, other});
    mEnvironment.setOriginCard(member);
    // Logging and debugging are switched on before the first removal, because the trace checked
    // below is written while that command runs.
    startGeneralLog();
    mEnvironment.enableDebugging();
    ASSERT_TRUE(run(new VXCommandObject_RemoveFromFleet(&mEnvironment)));
    EXPECT_EQ(membersOf(fleet), std::vector<int32_t>{other->getElementID()});
    EXPECT_FALSE(member->hasProperty(VXCard::kFleetKey));
    // The unit is traced as every card is, its name after the label.
    std::string name;
    const std::string trace = takeGeneralLog();
    EXPECT_NE(trace.find("Removing card from fleet:  " + member->getName(name)), std::string::npos) << trace;
    EXPECT_NE(trace.find("got fleetID: " + std::to_string(fleet->getElementID())), std::string::npos) << trace;
    ASSERT_TRUE(run(new VXCommandObject_RemoveFromFleet(&mEnvironment)));
    EXPECT_EQ(membersOf(fleet), std::vector<int32_t>{other->getElementID()});
    // This undoes the second removal, the latest command run. It reports success and gives the
    // unit no fleet back.
    EXPECT_TRUE(mCommands.back()->undoCommand());
    EXPECT_FALSE(member->hasProperty(VXCard::kFleetKey));
}

TEST_F(FleetCommandTest, APatrolPathKeepsItsStepAdvancingAtThatStepsNode)
{
    // Patrol paths hold option names, not node IDs. The options map each name to a node, which is
    // how a step can be compared with the fleet's location; alpha is where the fleet stays
    // throughout.
    mGame.setGameOption("alpha", mNodeA->getElementID());
    mGame.setGameOption("beta", mNodeB->getElementID());
    mGame.setGameOption("gamma", addNode(0, mNodeDefinition)->getElementID());
    VXCard* member = ship(mNodeA);
    VXFleet* fleet = fleetOf(mNodeA, {member});
    struct Case {
        std::vector<std::string> path;
        int32_t step;
    };
    // The rows depend on their order, as each new path starts from the step the row before left
    // behind. The old step is kept, and moves on by one if the new path has the fleet's node
    // there: in the fourth row step 1 is alpha, 1 + 1 = 2 is past a path of two, so it wraps to 0.
    const Case cases[] = {
        {{"beta", "alpha", "gamma"}, 0},  // a first patrol starts at step 0
        {{"gamma", "beta", "alpha"}, 0},  // the fleet is not at gamma
        {{"alpha", "gamma", "beta"}, 1},  // at alpha: on to the next step
        {{"gamma", "alpha"}, 0},          // step 1 is alpha: on, past the end to 0
        {{"alpha", "beta"}, 1},           // step 0 is alpha: on
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.path.front());
        ASSERT_TRUE(patrol(member, entry.path));
        EXPECT_EQ(stepOf(fleet), entry.step);
        ValueData stored;
        ASSERT_TRUE(fleet->getProperty(VXFleet::kPatrolRouteKey, stored));
        EXPECT_EQ(stored.getValueAsStringList(), entry.path);
    }
    // A step beyond a new, shorter path starts again at step 0.
    ASSERT_TRUE(patrol(member, {"gamma", "beta", "alpha"}));
    ValueData far;
    far.setInteger(2);
    fleet->setProperty(VXFleet::kPatrolStepKey, far);
    ASSERT_TRUE(patrol(member, {"beta"}));
    EXPECT_EQ(stepOf(fleet), 0);

    EXPECT_FALSE(patrol(ship(mNodeA), {"beta"})) << "a unit in no fleet";
    EXPECT_FALSE(patrol(nullptr, {"beta"}));
}

TEST_F(FleetCommandTest, EndingAPatrolByFleetOrUnitDropsItAndAFleetWithoutOneIsFine)
{
    mGame.setGameOption("beta", mNodeB->getElementID());
    VXCard* member = ship(mNodeA);
    VXFleet* fleet = fleetOf(mNodeA, {member});
    // The patrol is set again in each pass because the pass before removed it. The list type is
    // spelled out since a fleet pointer and a card pointer do not deduce to one common type.
    for (PlayElement* target : std::initializer_list<PlayElement*>{fleet, member}) {
        ASSERT_TRUE(patrol(member, {"beta"}));
        ASSERT_TRUE(endPatrol(target));
        EXPECT_FALSE(fleet->hasProperty(VXFleet::kPatrolRouteKey));
        EXPECT_FALSE(fleet->hasProperty(VXFleet::kPatrolStepKey));
    }
    EXPECT_TRUE(endPatrol(fleet));
    EXPECT_FALSE(endPatrol(ship(mNodeA)));
    EXPECT_FALSE(endPatrol(nullptr));
}
