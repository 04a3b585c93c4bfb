#include "boardmap.h"

#include "client/kernel/vxplaymatedge.h"
#include "client/kernel/vxplaymatfleet.h"
#include "client/kernel/vxplaymatnode.h"
#include "common/all/exception.h"

#include <memory>

namespace {

class PlaymatFleetTest : public BoardMapTest
{
protected:
    void SetUp() override
    {
        BoardMapTest::SetUp();
        post(20015, 1, "One", "planet_0", 0, 0, 20003);
        post(20015, 2, "Two", "planet_1", 300, 0, 20003);
        post(20017, 3, 1, 2, 2);
        post(20002, 40, 1);
        post(20008, 40, 1);
        mSource->performLayout();
        mFleet = mSource->getFleet(40);
    }

    int slotOf(int systemID, int fleetID)
    {
        for (const auto& [slot, fleets] : mSource->getStarSystem(systemID)->getFleetsBySlot()) {
            if (std::find(fleets.begin(), fleets.end(), fleetID) != fleets.end())
                return slot;
        }
        return 0;
    }

    VXPlaymatFleet* mFleet = nullptr;
};

} // namespace

TEST_F(PlaymatFleetTest, AFleetMovesAlongItsLegAndIsFiledWhereItArrives)
{
    ASSERT_NE(mFleet, nullptr);
    EXPECT_EQ(mFleet->getStarSystemID(), 1);
    EXPECT_EQ(slotOf(1, 40), VXPlaymatNode::kFleetSlotTopLeft);
    post(20010, 40, 2, 100);
    // A quarter second out of the slot, at least 300 ms between the
    // systems, a quarter second into the new slot.
    EXPECT_EQ(mFleet->getStarSystemID(), -1);
    EXPECT_EQ(mFleet->getMoveOriginID(), 1);
    EXPECT_EQ(slotOf(1, 40), 0);
    EXPECT_EQ(mSource->mSounds, std::vector<int>{20181});
    for (int i = 0; i < 12; ++i)
        mSource->handleCanvasAdvanced();
    EXPECT_GT(mFleet->getPosition().x(), 2000);
    EXPECT_LT(mFleet->getPosition().x(), 2300);
    for (int i = 0; i < 18; ++i)
        mSource->handleCanvasAdvanced();
    EXPECT_EQ(mFleet->getStarSystemID(), 2);
    EXPECT_EQ(slotOf(2, 40), VXPlaymatNode::kFleetSlotTopLeft);
    EXPECT_EQ(mSource->animatedObjectCount(), 0);
}

// A fleet moves and a unit beams with the sounds of its player card's
// race, those of the neutrals for a race the table lacks, and the plain
// ones without a player card.
TEST_F(PlaymatFleetTest, MoveAndBeamSoundsFollowThePlayersRace)
{
    ASSERT_NE(mFleet, nullptr);
    Card* playerCard = mGame->getPlayer(1)->getHolderCard();
    playerCard->setArchetypeID(define(412, {}));
    const int unit = addCard(1, define(411, {}))->getElementID();
    const struct
    {
        int race;
        int move;
        int beam;
    } rows[] = {{20026, 20182, 20192}, {20017, 20183, 20193}, {20021, 20178, 20189}, {20099, 20181, 20196}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.race);
        playerCard->setProperty(102, integerValue(row.race));
        EXPECT_EQ(mSource->getMoveSound(mFleet), row.move);
        EXPECT_EQ(mSource->getBeamSound(unit), row.beam);
    }
    post(20002, 41, 9);
    ASSERT_NE(mSource->getFleet(41), nullptr);
    EXPECT_EQ(mSource->getMoveSound(mSource->getFleet(41)), 20169);
    EXPECT_EQ(mSource->getBeamSound(mFleet->getElementID() + 1000), 20007);
}

TEST_F(PlaymatFleetTest, AFleetStepsOntoALaneWaypoint)
{
    post(20011, 40, 3, 1, 400);
    VXPlaymatEdge* lane = mSource->getJumpLane(3);
    IntegerList there;
    lane->getFleetsAt(1, there);
    EXPECT_EQ(there, IntegerList{40});
    EXPECT_EQ(mFleet->getEdgeLocation(), QPoint(3, 1));
    for (int i = 0; i < 24; ++i)
        mSource->handleCanvasAdvanced();
    // It rests at the last point read, a hair before the waypoint's place
    // for fleets other than the viewer's (no viewer is bound here); its
    // icon stands up and left of that point.
    EXPECT_EQ(mFleet->getMotionState(), VXPlaymatFleet::kAtRestOnLane);
    const QPoint rest = lane->getWaypointPosition(1) + QPoint(5, 0);
    EXPECT_EQ(mFleet->getSegmentEnd(), rest);
    EXPECT_NEAR(mFleet->getPosition().x(), rest.x() - 5, 1);
    EXPECT_EQ(mFleet->getPosition().y(), rest.y() - 5);
    // Filing it at a system takes it off the lane.
    post(20008, 40, 2);
    there.clear();
    lane->getFleetsAt(1, there);
    EXPECT_TRUE(there.empty());
    EXPECT_EQ(mFleet->getEdgeLocation(), QPoint(0, 0));
    // A fleet at a system stands on no lane: placing it on one is a broken
    // invariant, and leaves it where it was.
    try {
        mFleet->setEdgeLocation(3, 1);
        ADD_FAILURE() << "no assertion";
    } catch (Exception* thrown) {
        const std::unique_ptr<Exception> owned(thrown);
        EXPECT_EQ(owned->getExpression(), "-1 == this->starSystemID");
    }
    EXPECT_EQ(mFleet->getEdgeLocation(), QPoint(0, 0));
    EXPECT_EQ(mFleet->getStarSystemID(), 2);
}

TEST_F(PlaymatFleetTest, UnitsJoinAndLeaveTheirFleetAndOwnershipRegroupsIt)
{
    post(20004, 70);
    post(20006, 70, 40);
    post(20006, 70, 40);
    IntegerList units;
    mFleet->appendEntityIDs(units);
    EXPECT_EQ(units, IntegerList{70});
    post(20007, 70, 40);
    units.clear();
    mFleet->appendEntityIDs(units);
    EXPECT_TRUE(units.empty());
    post(20024, 40, 2);
    post(20023, 1, 2);
    EXPECT_EQ(slotOf(1, 40), VXPlaymatNode::kFleetSlotTopRight);
}

TEST_F(PlaymatFleetTest, TheFleetsCardsAreThoseItsUnitsHold)
{
    const int shipType = define(73, {{Card::kCardTypeKey, integerValue(VXCard::kShipType)}});
    const int leaderType = define(74, {{Card::kCardTypeKey, integerValue(VXCard::kShipType)}});
    VXCard* ship = addCard(1, shipType);
    VXCard* leader = addCard(1, leaderType);
    leader->moveTo(ship, kBorneContainmentType);
    VXCard* badge = addCard(1, leaderType);
    badge->moveTo(leader, kBorneContainmentType);
    post(20004, ship->getElementID());
    post(20006, ship->getElementID(), 40);
    post(20006, 999, 40);
    IntegerList cards;
    mSource->collectFleetCards(cards, 40);
    EXPECT_EQ(cards, (IntegerList{leader->getElementID(), badge->getElementID()}));
    cards.clear();
    mSource->collectFleetCards(cards, 41);
    EXPECT_TRUE(cards.empty());
}

TEST_F(PlaymatFleetTest, PlayerListsLeaveOutTheNeutralSeatsWhenAsked)
{
    EXPECT_EQ(mSource->getNeutralPlayerID(), 3);
    IntegerList all, seated, ordered, orderedSeated;
    mSource->collectPlayerIDs(all, false, false);
    mSource->collectPlayerIDs(seated, true, false);
    mSource->collectOrderedPlayerIDs(ordered, false);
    mSource->collectOrderedPlayerIDs(orderedSeated, true);
    EXPECT_EQ(all, (IntegerList{1, 2, 3}));
    EXPECT_EQ(seated, (IntegerList{1, 2}));
    EXPECT_EQ(ordered, (IntegerList{1, 2, 3}));
    EXPECT_EQ(orderedSeated, (IntegerList{1, 2}));
}
