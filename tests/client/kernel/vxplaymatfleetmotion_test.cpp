#include "fleetboard.h"

#include "client/kernel/vxplaymatedge.h"
#include "common/all/animationpace.h"
#include "rules/game/vxfleet.h"

#include <QCoreApplication>

namespace {

// Three systems in a row, (-150, 0), (150, 0) and (450, 0) on the map,
// joined by lanes of three waypoints; a fleet of the viewer at the first.
class FleetMotionTest : public FleetBoardTest
{
protected:
    void SetUp() override
    {
        FleetBoardTest::SetUp();
        system(5, -150, 0);
        system(6, 150, 0);
        system(7, 450, 0);
        post(20017, 9, 5, 6, 3);
        post(20017, 10, 6, 7, 3);
        mSource->performLayout();
        mFleet = fleet(40, 1, 5);
    }

    // The motion states the fleet passes until it rests, without repeats.
    std::vector<int> statesUntilRest(int limit = 200)
    {
        std::vector<int> states{mFleet->getMotionState()};
        for (int i = 0; i < limit && mSource->animatedObjectCount() > 0; ++i) {
            advance(1);
            if (mFleet->getMotionState() != states.back())
                states.push_back(mFleet->getMotionState());
        }
        return states;
    }

    VXPlaymatFleet* mFleet = nullptr;
};

// The same board with its frames at the animation pace of 0: the advance
// timer fires whenever the event loop is idle.
class UnpacedFleetMotionTest : public FleetMotionTest
{
protected:
    void SetUp() override
    {
        AnimationPace::setFactor(0.0);
        FleetMotionTest::SetUp();
    }
};

} // namespace

TEST_F(FleetMotionTest, AMoveGoesOutOfTheSlotAlongTheLaneAndIntoTheNextSlot)
{
    std::vector<int> ended;
    QObject::connect(mFleet, &VXPlaymatFleet::fleetMotionEnded, [&ended](int id) { ended.push_back(id); });
    post(20011, 40, 9, 1, 400);
    EXPECT_EQ(mFleet->getSprite()->zValue(), 40);
    EXPECT_EQ(statesUntilRest(), (std::vector<int>{2, 4, 5}));
    EXPECT_EQ(mFleet->getEdgeLocation(), QPoint(9, 1));
    EXPECT_EQ(mFleet->getSprite()->zValue(), 25);
    post(20011, 40, 9, 2, 400);
    EXPECT_EQ(statesUntilRest(), (std::vector<int>{3, 5}));
    EXPECT_TRUE(ended.empty());
    post(20010, 40, 6, 400);
    EXPECT_EQ(statesUntilRest(), (std::vector<int>{6, 8, 1}));
    EXPECT_EQ(ended, std::vector<int>{40});
    EXPECT_EQ(mFleet->getStarSystemID(), 6);
    EXPECT_EQ(mFleet->getEdgeLocation(), QPoint(0, 0));
    EXPECT_EQ(mFleet->getMoveDestinationID(), -1);
    // A move between systems without waypoints on the way: 2, 7, 8.
    post(20010, 40, 7, 400);
    EXPECT_EQ(statesUntilRest(), (std::vector<int>{2, 7, 8, 1}));
    EXPECT_EQ(mFleet->getStarSystemID(), 7);
}

TEST_F(FleetMotionTest, LegsLastTheirTimeAtLeast300MsAQuarterSecondInSystemsAndAHundredthWhileSkipping)
{
    struct Case {
        int milliseconds;
        bool skipping;
        float systemLeg;
        float laneLeg;
    };
    const Case cases[] = {{0, false, 0.25f, 0.3f}, {1200, false, 0.25f, 1.2f}, {1200, true, 0.01f, 0.01f}};
    int target = 6;
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.milliseconds);
        mSource->setSkipToNextTurn(entry.skipping);
        post(20010, 40, target, entry.milliseconds);
        EXPECT_EQ(mFleet->getMotionState(), VXPlaymatFleet::kLeavingSystem);
        EXPECT_FLOAT_EQ(mFleet->getLegSeconds(), entry.systemLeg);
        while (mFleet->getMotionState() == VXPlaymatFleet::kLeavingSystem)
            advance(1);
        EXPECT_EQ(mFleet->getMotionState(), VXPlaymatFleet::kSystemToSystem);
        EXPECT_FLOAT_EQ(mFleet->getLegSeconds(), entry.laneLeg);
        statesUntilRest();
        EXPECT_EQ(mFleet->getStarSystemID(), target);
        target = target == 6 ? 5 : 6;
    }
}

TEST_F(UnpacedFleetMotionTest, AMoveRunsThroughItsLegsInPassesOfTheEventLoopWithoutWaitingForTheirTime)
{
    // Three seconds along the lane at the board's own pace, a hundred frames.
    post(20010, 40, 6, 3000);
    std::vector<int> states{mFleet->getMotionState()};
    for (int pass = 0; pass < 10000 && mFleet->isInMotion(); ++pass) {
        QCoreApplication::processEvents();
        if (mFleet->getMotionState() != states.back())
            states.push_back(mFleet->getMotionState());
    }
    EXPECT_EQ(states, (std::vector<int>{VXPlaymatFleet::kLeavingSystem, VXPlaymatFleet::kSystemToSystem,
                                        VXPlaymatFleet::kEnteringSystem, VXPlaymatFleet::kAtRestInSystem}));
    EXPECT_EQ(mFleet->getStarSystemID(), 6);
}

TEST_F(FleetMotionTest, EachLegRunsBetweenSlotsExitPointsAndWaypoints)
{
    VXPlaymatNode* origin = mSource->getStarSystem(5);
    VXPlaymatNode* destination = mSource->getStarSystem(6);
    VXPlaymatEdge* lane = mSource->getJumpLane(9);
    const QPoint slot = origin->getSlotPosition(VXPlaymatNode::kFleetSlotTopLeft);
    post(20011, 40, 9, 1, 300);
    // Out of player 1's slot, which lies away from the lane: to the centre.
    EXPECT_EQ(mFleet->getSegmentStart(), slot);
    EXPECT_EQ(mFleet->getSegmentEnd(), origin->getPosition());
    advance(4);
    const QPoint halfway = at(mFleet->getSprite()) - iconOffset(1);
    EXPECT_GT(halfway.x(), slot.x());
    EXPECT_LT(halfway.x(), origin->getPosition().x());
    while (mFleet->getMotionState() == VXPlaymatFleet::kLeavingSystem)
        advance(1);
    // The viewer's fleets stand left of the waypoints.
    EXPECT_EQ(mFleet->getSegmentStart(), origin->getPosition());
    EXPECT_EQ(mFleet->getSegmentEnd(), lane->getWaypointPosition(1) + QPoint(-5, 0));
    statesUntilRest();
    post(20010, 40, 6, 300);
    EXPECT_EQ(mFleet->getSegmentStart(), lane->getWaypointPosition(1) + QPoint(-5, 0));
    EXPECT_EQ(mFleet->getSegmentEnd(), destination->getLaneExitPoint(lane, mFleet));
    while (mFleet->getMotionState() == VXPlaymatFleet::kLaneToSystem)
        advance(1);
    EXPECT_EQ(mFleet->getSegmentEnd(), destination->getSlotPosition(VXPlaymatNode::kFleetSlotTopLeft));
}

// On a lane the viewer's fleets stand left of the waypoint, the neutral
// seat's above it and every other seat's right of it, so that fleets of
// different seats at one waypoint stand apart.
TEST_F(FleetMotionTest, FleetsOnALaneStandOffTheWaypointBySeat)
{
    const struct {
        int fleetID;
        int ownerID;
        QPoint offset;
    } rows[] = {{40, 1, {-5, 0}}, {41, 2, {5, 0}}, {42, 3, {0, -5}}};
    for (const auto& row : rows) {
        if (row.fleetID != 40)
            fleet(row.fleetID, row.ownerID, 5);
        post(20011, row.fleetID, 9, 1, 300);
    }
    for (int i = 0; i < 200 && mSource->animatedObjectCount() > 0; ++i)
        advance(1);
    const QPoint waypoint = mSource->getJumpLane(9)->getWaypointPosition(1);
    for (const auto& row : rows) {
        VXPlaymatFleet* moved = mSource->getFleet(row.fleetID);
        ASSERT_EQ(moved->getMotionState(), VXPlaymatFleet::kAtRestOnLane) << row.ownerID;
        EXPECT_EQ(moved->getSegmentEnd(), waypoint + row.offset) << row.ownerID;
    }
}

TEST_F(FleetMotionTest, AFleetFiledAfterAMoveIsDrawnInItsNewSlot)
{
    post(20010, 40, 6, 300);
    statesUntilRest();
    QCoreApplication::processEvents();
    const QImage image = renderView();
    const QPoint newSlot = mSource->getStarSystem(6)->getSlotPosition(VXPlaymatNode::kFleetSlotTopLeft);
    const QPoint oldSlot = mSource->getStarSystem(5)->getSlotPosition(VXPlaymatNode::kFleetSlotTopLeft);
    EXPECT_EQ(at(mFleet->getSprite()), newSlot + iconOffset(1));
    EXPECT_EQ(pixelAt(image, newSlot + iconOffset(1)).rgb(), kIconColour.rgb());
    EXPECT_EQ(pixelAt(image, newSlot + iconOffset(1) - QPoint(10, 10)).rgb(), QColor(Qt::green).rgb());
    EXPECT_NE(pixelAt(image, oldSlot + iconOffset(1)).rgb(), kIconColour.rgb());
    EXPECT_EQ(mSource->animatedObjectCount(), 0);
}

namespace {

// A lane of five waypoints from system 5 to system 6, and a fleet of the
// match whose slowest ship jumps two steps a turn.
class MotionIndicatorTest : public FleetBoardTest
{
protected:
    void SetUp() override
    {
        FleetBoardTest::SetUp();
        mStart = system(5, -200, 0);
        mEnd = system(6, 200, 0);
        post(20017, 9, 5, 6, 5);
        mSource->performLayout();
        mLane = mSource->getJumpLane(9);
        auto* fleet = new VXFleet;
        fleet->setPlayerID(1);
        fleet->addToGame(mGame);
        VXCard* ship = addCard(1, define(9110, {{Card::kCardTypeKey, integerValue(VXCard::kShipType)},
                                                {VXPlaymatEntity::kJumpFactorKey, integerValue(2)}}));
        fleet->addEntity(ship);
        mFleetID = fleet->getElementID();
        post(20002, mFleetID, 1);
        post(20004, ship->getElementID());
        post(20006, ship->getElementID(), mFleetID);
        post(20008, mFleetID, 5);
        mFleet = mSource->getFleet(mFleetID);
    }

    // Takes the fleet out of its system onto the waypoint.
    void standAt(int waypoint)
    {
        if (VXPlaymatNode* here = mSource->getStarSystem(mFleet->getStarSystemID()))
            here->removeFleet(mFleet);
        mLane->addFleet(waypoint, mFleetID);
        mFleet->refreshMotionIndicator();
    }

    VXPlaymatNode* mStart = nullptr;
    VXPlaymatNode* mEnd = nullptr;
    VXPlaymatEdge* mLane = nullptr;
    VXPlaymatFleet* mFleet = nullptr;
    int mFleetID = 0;
};

} // namespace

TEST_F(MotionIndicatorTest, TheDotRunsToWhereTheNextJumpReaches)
{
    EXPECT_EQ(mFleet->getMotionIndicator(), nullptr);
    post(20013, mFleetID, 6);
    ASSERT_NE(mFleet->getMotionIndicator(), nullptr);
    EXPECT_EQ(mFleet->getMotionIndicator()->zValue(), -8);
    EXPECT_EQ(mFleet->getIndicatorStart(), mStart->getPosition());
    EXPECT_EQ(mFleet->getIndicatorTarget(), mLane->getWaypointPosition(1));
    struct Case {
        int waypoint;
        int destination;
        QPoint target;
    };
    const Case cases[] = {{1, 6, mLane->getWaypointPosition(3)},
                          {3, 5, mLane->getWaypointPosition(1)},
                          {3, 6, mEnd->getPosition()},
                          {0, 5, mStart->getPosition()}};
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.waypoint);
        post(20013, mFleetID, entry.destination);
        standAt(entry.waypoint);
        EXPECT_EQ(mFleet->getIndicatorStart(), mLane->getWaypointPosition(entry.waypoint));
        EXPECT_EQ(mFleet->getIndicatorTarget(), entry.target);
    }
    post(20013, mFleetID, -1);
    EXPECT_EQ(mFleet->getMotionIndicator(), nullptr);
    EXPECT_EQ(mSource->animatedObjectCount(), 0);
}

// A fleet travelling in a group jumps as far as its group does, not as far
// as its own slowest ship.
TEST_F(MotionIndicatorTest, AFleetInATravelGroupReachesAsFarAsItsGroup)
{
    auto* fleet = dynamic_cast<VXFleet*>(mGame->getPlayElement(mFleetID));
    ASSERT_NE(fleet, nullptr);
    VXCard* group = addCard(1, define(9120, {{Card::kCardTypeKey, integerValue(VXCard::kTravelGroupType)},
                                             {VXCard::kJumpFactorKey, integerValue(4)}}));
    // From a place that is no system, so that joining the group posts no
    // entry onto a lane.
    fleet->setLocationID(addCard(1, mShipType)->getElementID());
    fleet->setLocationID(group->getElementID());
    ASSERT_EQ(fleet->getLocationCard(), group);
    post(20013, mFleetID, 6);
    // Four steps left from waypoint 1 toward system 6: the group's jump of
    // four reaches the system, the fleet's own of two waypoint 3.
    standAt(1);
    EXPECT_EQ(mFleet->getIndicatorTarget(), mEnd->getPosition());
    post(20013, mFleetID, 5);
    standAt(3);
    EXPECT_EQ(mFleet->getIndicatorTarget(), mStart->getPosition());
}

TEST_F(MotionIndicatorTest, TheDotShowsOnlyInPlanning)
{
    post(115, VXGameDataSource::kPlanningPhase, 1);
    post(20013, mFleetID, 6);
    HVCanvasSprite* dot = mFleet->getMotionIndicator();
    ASSERT_NE(dot, nullptr);
    EXPECT_FALSE(dot->isVisible());
    advance(1);
    EXPECT_TRUE(dot->isVisible());
    // A fifth of the way after 0.3 s.
    advance(8);
    const QPoint start = mStart->getPosition();
    const QPoint target = mLane->getWaypointPosition(1);
    EXPECT_NEAR(at(dot).x(), start.x() + (target.x() - start.x()) * 0.2, 2);
    post(115, VXGameDataSource::kCombatPhase, 1);
    EXPECT_FALSE(dot->isVisible());
    advance(3);
    EXPECT_FALSE(dot->isVisible());
    post(115, VXGameDataSource::kPlanningPhase, 2);
    advance(1);
    EXPECT_TRUE(mFleet->getMotionIndicator()->isVisible());
}
