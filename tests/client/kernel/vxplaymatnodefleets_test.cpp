#include "fleetboard.h"

#include "client/kernel/vxplaymatedge.h"

#include <cmath>

namespace {

class NodeFleetsTest : public FleetBoardTest
{
protected:
    void SetUp() override
    {
        FleetBoardTest::SetUp();
        // At (1000, 1000) on the canvas.
        mNode = system(5, -1000, -1000);
        mSource->performLayout();
    }

    IntegerList inSlot(int slotID) const
    {
        IntegerList ids;
        mNode->getFleetsInSlot(slotID, ids);
        return ids;
    }

    VXPlaymatNode* mNode = nullptr;
};

} // namespace

TEST_F(NodeFleetsTest, EachPlayerFilesInItsSlotAndTheSlotShowsItsHighestFleet)
{
    struct Case {
        int fleetID;
        int ownerID;
        int slotID;
        QPoint slotPoint;
    };
    // Player 3 is the neutral seat; player 5 has no seat and shares its slot.
    const Case cases[] = {{40, 1, VXPlaymatNode::kFleetSlotTopLeft, {975, 995}},
                          {41, 2, VXPlaymatNode::kFleetSlotTopRight, {1025, 995}},
                          {42, 3, VXPlaymatNode::kFleetSlotTop, {995, 970}},
                          {43, 5, VXPlaymatNode::kFleetSlotTop, {995, 970}}};
    for (const Case& entry : cases)
        fleet(entry.fleetID, entry.ownerID, 5);
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.fleetID);
        VXPlaymatFleet* placed = mSource->getFleet(entry.fleetID);
        EXPECT_EQ(placed->getStarSystemID(), 5);
        EXPECT_EQ(mNode->getSlotForPlayer(entry.ownerID), entry.slotID);
        EXPECT_EQ(mNode->getSlotPosition(entry.slotID), entry.slotPoint);
        EXPECT_EQ(at(placed->getSprite()), entry.slotPoint + iconOffset(entry.ownerID));
    }
    EXPECT_EQ(inSlot(VXPlaymatNode::kFleetSlotTop), (IntegerList{42, 43}));
    EXPECT_FALSE(mSource->getFleet(42)->getSprite()->isVisible());
    EXPECT_TRUE(mSource->getFleet(43)->getSprite()->isVisible());
    EXPECT_TRUE(mSource->getFleet(40)->getSprite()->isVisible());
    IntegerList all, ofPlayer1;
    mNode->getAllFleets(all);
    mNode->getFleetsOfPlayer(1, ofPlayer1);
    EXPECT_EQ(all, (IntegerList{40, 42, 43, 41}));
    EXPECT_EQ(ofPlayer1, IntegerList{40});
    // Any other slot stands at the centre.
    EXPECT_EQ(mNode->getSlotPosition(20000), QPoint(1000, 1000));
    // A fleet that goes leaves its slot to the one left there.
    post(20003, 43);
    EXPECT_EQ(inSlot(VXPlaymatNode::kFleetSlotTop), IntegerList{42});
    EXPECT_TRUE(mSource->getFleet(42)->getSprite()->isVisible());
}

TEST_F(NodeFleetsTest, TwoFleetsOfAPlayerShareTheSlotAndOneIconGathersTheirUnits)
{
    VXPlaymatFleet* first = fleet(40, 2, 5, 2);
    VXPlaymatFleet* second = fleet(57, 2, 5, 1, 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(inSlot(VXPlaymatNode::kFleetSlotTopRight), (IntegerList{40, 57}));
    EXPECT_EQ(at(first->getSprite()), at(second->getSprite()));
    EXPECT_FALSE(first->getSprite()->isVisible());
    EXPECT_TRUE(second->getSprite()->isVisible());
    IntegerList ships, personas;
    QString icon;
    second->collectUnitLists(ships, personas, icon);
    EXPECT_EQ(ships.size(), 3u);
    EXPECT_EQ(personas.size(), 1u);
    EXPECT_EQ(icon, kIconName);
    // Taking one away leaves the other shown alone.
    mNode->removeFleet(second);
    EXPECT_EQ(second->getStarSystemID(), -1);
    EXPECT_EQ(inSlot(VXPlaymatNode::kFleetSlotTopRight), IntegerList{40});
    EXPECT_TRUE(first->getSprite()->isVisible());
}

TEST_F(NodeFleetsTest, AFleetLeavesALaneAlongItsSlotsSideOrFromTheCentre)
{
    VXPlaymatNode* origin = system(6, -1900, -1900);
    system(7, -1700, -1900);
    post(20017, 9, 6, 7, 3);
    VXPlaymatEdge* lane = mSource->getJumpLane(9);
    struct Case {
        int ownerID;
        QPoint exit;
    };
    // dot = 25 * 200 = 5000, length² = 40000, t = 0.125; player 1's slot
    // lies away from the far system.
    const Case cases[] = {{2, {125, 100}}, {1, {100, 100}}};
    for (const Case& entry : cases) {
        post(20002, 60 + entry.ownerID, entry.ownerID);
        EXPECT_EQ(origin->getLaneExitPoint(lane, mSource->getFleet(60 + entry.ownerID)), entry.exit) << entry.ownerID;
    }
    // Systems too far apart for the square of their distance in an int.
    VXPlaymatNode* home = system(8, 0, 0);
    system(10, 100000, 0);
    post(20017, 11, 8, 10, 3);
    EXPECT_EQ(home->getLaneExitPoint(mSource->getJumpLane(11), mSource->getFleet(62)), home->getPosition() + QPoint(25, 0));
    EXPECT_EQ(origin->getLaneExitPoint(nullptr, mSource->getFleet(61)), QPoint(0, 0));
    EXPECT_EQ(origin->getLaneExitPoint(lane, nullptr), QPoint(0, 0));
}

TEST_F(NodeFleetsTest, InfluenceBoxesAppearForAPositiveValueAndStayHiddenAtZero)
{
    // In the view.
    mNode = system(6, -100, -100);
    mSource->performLayout();
    VXPlaymatFleet* theirs = fleet(41, 2, 6);
    IntegerList units;
    theirs->appendEntityIDs(units);
    VXPlaymatEntity* member = mSource->getEntity(units.front());
    EXPECT_EQ(mNode->getInfluenceMarker(2), nullptr);
    member->setIntProperty(VXPlaymatBase::kInfluenceKey, 3);
    HVPixmapSprite* box = mNode->getInfluenceMarker(2);
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(mNode->getInfluenceValue(2), 3);
    // Its lower right corner sits on the slot point; the outline wears red.
    EXPECT_EQ(at(box) + QPoint(17, 14), mNode->getSlotPosition(VXPlaymatNode::kFleetSlotTopRight));
    // Above the second seat's fleet icon (30) and its unit marks (31).
    EXPECT_EQ(theirs->getZOrder(), 30);
    EXPECT_EQ(box->zValue(), 32);
    const QImage image = renderView();
    EXPECT_EQ(pixelAt(image, at(box)), QColor(Qt::red));
    EXPECT_EQ(pixelAt(image, at(box) + QPoint(1, 7)), QColor(Qt::black));
    member->setIntProperty(VXPlaymatBase::kInfluenceKey, 0);
    EXPECT_FALSE(box->isVisible());
    member->setIntProperty(VXPlaymatBase::kInfluenceKey, -2);
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(mNode->getInfluenceValue(2), -2);
    // The system's own influence for the player counts too.
    ValueData own = integerValue(4);
    mNode->setMapPropertyEntry(VXPlaymatBase::kInfluenceKey, 2, &own);
    EXPECT_EQ(mNode->getInfluenceValue(2), 2);
    EXPECT_EQ(mNode->getInfluenceMarker(1), nullptr);
}

namespace {

class NodeModifierDotsTest : public FleetBoardTest
{
protected:
    // A system of the map whose attached cards are the players' modifications.
    VXPlaymatNode* systemWithModifications(int systemType, const std::vector<int>& owners)
    {
        VXCard* card = addSystem(0, 0, 1, systemType);
        repost();
        mModification = define(9190, {{Card::kCardTypeKey, integerValue(VXCard::kModificationType)}});
        IntegerList children;
        for (int owner : owners)
            children.push_back(addCard(owner, mModification)->getElementID());
        VXPlaymatNode* node = mSource->getStarSystem(card->getElementID());
        node->setPropertyAndUpdate(VXPlaymatNode::kChildrenKey, integerListValue(children));
        return node;
    }
    int dotsOf(const VXPlaymatNode* node, int playerID) const
    {
        const auto found = node->getModifierMarkers().find(playerID);
        return found == node->getModifierMarkers().end() ? 0 : static_cast<int>(found->second.size());
    }

    int32_t mModification = 0;
};

} // namespace

// A modification the match attaches or takes away one at a time adds or
// takes away its dot at once.
TEST_F(NodeModifierDotsTest, AModificationAddedOrTakenAwayChangesTheDots)
{
    VXPlaymatNode* node = systemWithModifications(20003, {1});
    const int added = addCard(2, mModification)->getElementID();
    post(20067, node->getElementID(), VXPlaymatNode::kChildrenKey, added);
    EXPECT_EQ(dotsOf(node, 2), 1);
    post(20068, node->getElementID(), VXPlaymatNode::kChildrenKey, added);
    EXPECT_EQ(dotsOf(node, 2), 0);
    EXPECT_EQ(dotsOf(node, 1), 1);
    // A marker counts as a modification does.
    const int marker =
        addCard(1, define(9191, {{Card::kCardTypeKey, integerValue(VXCard::kMarkerType)}}))->getElementID();
    post(20067, node->getElementID(), VXPlaymatNode::kChildrenKey, marker);
    EXPECT_EQ(dotsOf(node, 1), 2);
}

TEST_F(NodeModifierDotsTest, DotsCircleThePictureInOneArcPerPlayer)
{
    VXPlaymatNode* node = systemWithModifications(20003, {1, 1, 2, 1});
    const auto& dots = node->getModifierMarkers();
    ASSERT_EQ(dots.at(1).size(), 3);
    ASSERT_EQ(dots.at(2).size(), 1);
    EXPECT_EQ(dots.at(1).front()->zValue(), 15);
    EXPECT_EQ(mSource->animatedObjectCount(), 1);
    advance(45);
    // After 1.5 s the pattern has turned a quarter; player 2's arc starts
    // half a turn from player 1's.
    const int width = node->getSprite()->getRight() - node->getSprite()->getX() + 1;
    const double radius = width / 2;
    ASSERT_GT(radius, 0);
    const QPointF centre = node->getSprite()->pos();
    const double dotStep = 32.0 / radius * 0.2;
    auto expected = [&](double angle) {
        return QPoint(static_cast<int>(centre.x() + radius * std::cos(angle)),
                      static_cast<int>(centre.y() + radius * std::sin(angle)));
    };
    const double quarter = M_PI / 2;
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(at(dots.at(1)[i]).x(), expected(quarter - i * dotStep).x(), 1) << i;
    EXPECT_NEAR(at(dots.at(1)[0]).y(), expected(quarter).y(), 1);
    EXPECT_NEAR(at(dots.at(2)[0]).y(), expected(quarter - M_PI).y(), 1);
    // Taking the cards away deletes the dots and ends the animation.
    node->setPropertyAndUpdate(VXPlaymatNode::kChildrenKey, integerListValue({}));
    EXPECT_TRUE(node->getModifierMarkers().at(1).isEmpty());
    EXPECT_EQ(mSource->animatedObjectCount(), 0);
}

// A system whose picture its store lacks keeps its dots on its middle.
TEST_F(NodeModifierDotsTest, DotsOfASystemWithoutPictureGatherOnItsMiddle)
{
    VXPlaymatNode* node = systemWithModifications(20003, {});
    post(20066, node->getElementID(), 20003, "no_such_picture");
    node->setPropertyAndUpdate(VXPlaymatNode::kChildrenKey,
                               integerListValue({addCard(1, mModification)->getElementID(),
                                                 addCard(1, mModification)->getElementID()}));
    advance(3);
    const QList<HVPixmapSprite*>& dots = node->getModifierMarkers().at(1);
    ASSERT_EQ(dots.size(), 2);
    EXPECT_EQ(at(dots[0]), node->getSprite()->pos().toPoint());
    EXPECT_EQ(at(dots[1]), at(dots[0]));
}

TEST_F(NodeModifierDotsTest, ABlackHolesDotsAreMadeButNotAnimated)
{
    VXPlaymatNode* node = systemWithModifications(VXPlaymatBase::kBlackHoleType, {1, 2});
    EXPECT_EQ(node->getModifierMarkers().at(1).size(), 1);
    EXPECT_EQ(mSource->animatedObjectCount(), 0);
}
