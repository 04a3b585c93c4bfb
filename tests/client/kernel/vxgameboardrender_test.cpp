/*
 * Checks that a board posted as a whole is drawn where its map data says, by comparing object
 * positions and single pixels of a rendered view. The fixture lays out three systems and two lanes
 * and reposts the map; expectedAt computes the canvas point independently of the board, and
 * expectSystemsInPlace holds each system's node, sprite and picture against it. The zoom test
 * reuses that check after the scale and the scroll position have changed.
 */
#include "boardmap.h"

#include "client/kernel/vxplaymatedge.h"
#include "client/kernel/vxplaymatnode.h"
#include "client/kernel/vxplaymatsummary.h"
#include "common/widgets/hvcanvassprite.h"
#include "common/widgets/hvpixmapsprite.h"

namespace {

class GameBoardRenderTest : public BoardMapTest
{
protected:
    void SetUp() override
    {
        BoardMapTest::SetUp();
        // Two systems belong to player 1 and one to player 2, so that one lane joins systems of
        // the same owner and the other does not.
        mA = addSystem(-150, -80, 1);
        mB = addSystem(150, -80, 1);
        mC = addSystem(60, 120, 2);
        mAB = addLane(mA, mB, 3);
        mBC = addLane(mB, mC, 1);
        // The repost comes after the whole map is built, so that it carries all systems and lanes.
        // The action after it sets the phase and turn that the summary shows.
        repost();
        post(115, 20030, 3);
    }

    // The canvas point of a map position.
    QPoint expectedAt(const VXCard* system) const
    {
        const double zoom = mSource->getScaleFactor();
        const QPoint scroll = mSource->getScrollPosition();
        // The offset is scaled, then cut toward zero, and the scroll is added unscaled. At zoom
        // 1.25 with scroll 50, a coordinate of -150 gives -187.5, cut to -187, so x is 2000 + 50 -
        // 187 = 1863. Rounding instead would miss the expected point by a pixel.
        return QPoint(2000 + scroll.x() + static_cast<int>(system->getIntegerProperty(4090) * zoom),
                      2000 + scroll.y() + static_cast<int>(system->getIntegerProperty(4091) * zoom));
    }

    void expectSystemsInPlace(const QImage& image)
    {
        for (size_t i = 0; i < mSystems.size(); ++i) {
            VXPlaymatNode* node = mSource->getStarSystem(mSystems[i]->getElementID());
            ASSERT_NE(node, nullptr) << i;
            const QPoint expected = expectedAt(mSystems[i]);
            EXPECT_EQ(node->getPosition(), expected) << i;
            EXPECT_EQ(QPoint(node->getSprite()->x(), node->getSprite()->y()), expected) << i;
            // A corner of the picture, clear of the build points on it.
            EXPECT_EQ(pixelAt(image, expected + QPoint(-9, -9)), skin::kStar[i % 4]) << i;
        }
    }

    VXCard* mA = nullptr;
    VXCard* mB = nullptr;
    VXCard* mC = nullptr;
    VXCard* mAB = nullptr;
    VXCard* mBC = nullptr;
};

} // namespace

TEST_F(GameBoardRenderTest, TheRepostedMapStandsAtItsPlacesWithTitlesLanesAndSummary)
{
    ASSERT_EQ(mSource->starSystems().size(), 3u);
    ASSERT_EQ(mSource->jumpLanes().size(), 2u);
    const QImage image = renderView();
    expectSystemsInPlace(image);

    // Title strips sit centred under their pictures.
    VXPlaymatNode* a = mSource->getStarSystem(mA->getElementID());
    HVPixmapSprite* title = a->getTitleSprite();
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(title->isVisible());
    EXPECT_EQ(title->y(), a->getSprite()->getBottom());
    EXPECT_EQ(pixelAt(image, QPoint(title->x() + 1, title->y() + 1)), skin::kTitle);

    // The lane between two systems of player 1 wears player 1's tiles; the
    // lane to player 2's system has no controller and is white.
    VXPlaymatEdge* ab = mSource->getJumpLane(mAB->getElementID());
    VXPlaymatEdge* bc = mSource->getJumpLane(mBC->getElementID());
    ASSERT_NE(ab, nullptr);
    ASSERT_NE(bc, nullptr);
    EXPECT_EQ(ab->getControllerID(), 1);
    EXPECT_EQ(bc->getControllerID(), -1);
    // A lane of length 3 has three segments and a dot at each of the two joints between them.
    ASSERT_EQ(ab->getSegments().size(), 3);
    ASSERT_EQ(ab->getWaypointDots().size(), 2);
    const QPoint middle = ab->getSegments()[1]->pos().toPoint();
    EXPECT_EQ(pixelAt(image, middle), skin::kGreenLine);
    const QPoint other = bc->getSegments()[0]->pos().toPoint();
    EXPECT_EQ(pixelAt(image, other), skin::kWhiteLine);
    EXPECT_EQ(pixelAt(image, ab->getWaypointDots()[0]->pos().toPoint()), QColor(Qt::yellow));

    // The summary frames the view and shows the phase and turn.
    VXPlaymatSummary* summary = mSource->getSummary();
    ASSERT_NE(summary->getWarPeaceLabel(), nullptr);
    EXPECT_EQ(summary->getPhaseTurnText(), "Movement Phase (Turn 3)");
    EXPECT_EQ(summary->getWarPeaceLabel()->pos().toPoint(), viewOrigin() + QPoint(63, 0));
    EXPECT_EQ(pixelAt(image, viewOrigin() + QPoint(63, 1)), skin::kStretch);
    EXPECT_EQ(pixelAt(image, viewOrigin() + QPoint(2, kViewHeight / 2)), skin::kFrame);
}

TEST_F(GameBoardRenderTest, AZoomMovesEverySystemConsistently)
{
    mSource->setScrollPosition(QPoint(40, -30), true);
    mSource->zoomBy(120);
    // One step of 120 gives the factor 1.25 and scales the scroll along with the map: 40 becomes
    // 50, and -30 becomes -37.5, cut to -37.
    EXPECT_DOUBLE_EQ(mSource->getScaleFactor(), 1.25);
    EXPECT_EQ(mSource->getScrollPosition(), QPoint(50, -37));
    expectSystemsInPlace(renderView());
    // Two steps back go below the starting scale, so the positions are checked for shrinking as
    // well as for growing.
    mSource->zoomBy(-240);
    expectSystemsInPlace(renderView());
}
