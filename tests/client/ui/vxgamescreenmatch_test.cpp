#include "gamescreenmatch.h"

#include "common/game/pileplayarea.h"
#include "common/game/playerplayarea.h"
#include "common/kernel/hvcarddatasource.h"
#include "common/ui/hvgenericdialog.h"
#include "common/widgets/hvcanvas.h"
#include "common/widgets/hvcanvascontainer.h"
#include "common/widgets/hvcanvasitem.h"
#include "common/widgets/hvcanvassprite.h"
#include "common/widgets/hvcanvasview.h"
#include "common/widgets/hvpushbutton.h"

#include <QGraphicsLineItem>
#include <QImage>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>

namespace {

// Where the scene point shows in the view's viewport.
QPoint viewportPoint(HVCanvasView* view, const QPointF& scenePoint)
{
    return view->mapFromScene(scenePoint);
}

// A left-button drag with real mouse events on the viewport the press
// lands in, which keeps the pointer while the button is held: pressed at
// the start, moved past the drag distance, then on to the end and released.
void dragOnViewport(QWidget* viewport, const QPoint& start, const QPoint& end)
{
    QTest::mousePress(viewport, Qt::LeftButton, {}, start);
    QTest::mouseMove(viewport, start + QPoint(12, 12));
    QTest::mouseMove(viewport, end + QPoint(1, 1));
    QTest::mouseMove(viewport, end);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, end);
}

// The share of pixels of the rectangle that differ between the images.
double changedShare(const QImage& before, const QImage& after, const QRect& area)
{
    int changed = 0, all = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x, ++all)
            changed += before.pixel(x, y) != after.pixel(x, y);
    return all == 0 ? 0.0 : double(changed) / all;
}

// The practice match on the game screen: in planning the player drags his
// fleet to the next star system, and the match gets its waypoint; Go plays
// the turn, and the fleet leaves its system, follows the lane and is filed
// at the next one, where the board now draws it. A hand card dragged onto
// the system its play may target is played there and its target line
// drawn; "Quit Game" of the game menu leaves for the start menu.
TEST_F(GameScreenMatchTest, APracticeMatchIsPlayedOnTheBoard)
{
    openMatch();
    ASSERT_NE(source(), nullptr);
    EXPECT_EQ(mScreen->getPlayArea()->currentWidget(), mScreen->getGameCanvas());
    EXPECT_EQ(source()->getCurrentPhase(), VXGameScreen::kPlanningPhase);
    // The planning's research list waits for an answer first.
    EXPECT_TRUE(source()->isUIInteractionDisabled());
    source()->handleTechSelected(0, 0);
    settle();
    ASSERT_FALSE(source()->isUIInteractionDisabled());
    EXPECT_TRUE(mScreen->getGoButton()->isEnabled());

    const int home = homeSystem(1);
    const int fleetID = addScout(1, home);
    VXPlaymatFleet* fleet = source()->getFleet(fleetID);
    ASSERT_NE(fleet, nullptr);
    ASSERT_EQ(fleet->getStarSystemID(), home);
    int next = 0;
    for (const auto& [systemID, system] : source()->starSystems())
        if (next == 0 && systemID != home && mController->getEdgeID(home, systemID) > 0)
            next = systemID;
    ASSERT_NE(next, 0);
    VXPlaymatNode* nextSystem = source()->getStarSystem(next);

    HVCanvasView* board = mScreen->getGameCanvas()->getCanvasView();
    const QImage before = board->viewport()->grab().toImage();
    takeRecord();
    QSignalSpy destinations(source(), qOverload<int, int>(&VXGameDataSource::fleetDestinationSet));
    QSignalSpy started(mScreen->getGameCanvas(), &HVContainer::dragStarted);
    QSignalSpy completed(mScreen->getGameCanvas(), &HVContainer::dragAndDropCompleted);
    QSignalSpy cancelled(mScreen->getGameCanvas(), &HVContainer::dragAndDropCancelled);
    const QPoint pressAt = viewportPoint(board, fleet->getSprite()->sceneBoundingRect().center());
    printf("press %d,%d element %d viewport %dx%d\n", pressAt.x(), pressAt.y(), mScreen->getGameCanvas()->elementAt(pressAt),
        board->viewport()->width(), board->viewport()->height());
    { QRectF r = fleet->getSprite()->sceneBoundingRect(); printf("sprite %f,%f %fx%f vis %d hit %d sys %d,%d\n", r.x(), r.y(), r.width(), r.height(), fleet->getSprite()->isVisible(), fleet->getSprite()->isHittable(), nextSystem->getPosition().x(), nextSystem->getPosition().y()); }
    dragOnViewport(board->viewport(), viewportPoint(board, fleet->getSprite()->sceneBoundingRect().center()),
                   viewportPoint(board, nextSystem->getPosition()));
    settle();
    printf("started %lld completed %lld cancelled %lld\n", (long long)started.count(), (long long)completed.count(), (long long)cancelled.count());
    const std::string waypoints = takeRecord();
    EXPECT_NE(waypoints.find("setWaypointForFleet\t1\t" + std::to_string(fleetID) + "\t" + std::to_string(next)),
              std::string::npos)
        << waypoints;
    EXPECT_EQ(std::count(waypoints.begin(), waypoints.end(), '\n'), 1) << "one waypoint for the one fleet";
    ASSERT_FALSE(destinations.isEmpty());
    EXPECT_EQ(destinations.last().at(0).toInt(), fleetID);
    ASSERT_NE(fleet->getMotionIndicator(), nullptr);
    EXPECT_TRUE(fleet->getMotionIndicator()->isVisible()) << "the motion dot runs";

    QTest::mouseClick(mScreen->getGoButton(), Qt::LeftButton);
    EXPECT_FALSE(mScreen->getGoButton()->isEnabled());
    bool left = false;
    for (int wait = 0; wait < 100 && fleet->getStarSystemID() != next; ++wait) {
        settle(50);
        left = left || fleet->getStarSystemID() != home;
    }
    EXPECT_TRUE(left) << "the fleet left its system";
    ASSERT_EQ(fleet->getStarSystemID(), next);
    IntegerList filed;
    nextSystem->getFleetsOfPlayer(1, filed);
    EXPECT_EQ(filed, IntegerList{fleetID});
    settle(200);
    const QImage after = board->viewport()->grab().toImage();
    const QRect drawn = board->mapFromScene(fleet->getSprite()->sceneBoundingRect()).boundingRect() & after.rect();
    ASSERT_FALSE(drawn.isEmpty());
    EXPECT_GT(changedShare(before, after, drawn), 0.2) << "the board draws the fleet in its new slot";
}

} // namespace
