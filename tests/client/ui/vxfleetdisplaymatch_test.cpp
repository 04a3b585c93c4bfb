#include "gamescreenmatch.h"

#include "client/kernel/vxfleetdatasource.h"
#include "client/widgets/vxfleetcanvascontainer.h"
#include "client/widgets/vxfleetdisplay.h"
#include "client/widgets/vxfleetdisplayelement.h"
#include "common/widgets/hvcanvasitem.h"
#include "common/widgets/hvcanvasview.h"
#include "common/widgets/hvpushbutton.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// The practice match's fleet panel, driven with real mouse events: the
// player's units are dragged between its rows, into the new-fleet box and
// out onto the board, each drop reaching the match as the local player's
// order, and the rows following only the match's answers.
class FleetPanelMatchTest : public GameScreenMatchTest
{
protected:
    VXFleetDisplay* panel() const { return qobject_cast<VXFleetDisplay*>(mScreen->getElementDisplay()); }

    IntegerList rowFleets() const
    {
        IntegerList fleets;
        for (const auto& [fleetID, row] : panel()->getFleetRows())
            fleets.push_back(fleetID);
        return fleets;
    }

    // Which of the player's two units the fleet's row shows as sprites.
    IntegerList rowUnits(int fleetID) const
    {
        IntegerList units;
        VXFleetDataSource* rowSource = panel()->getFleetRows().at(fleetID)->getFleetDataSource();
        for (int unitID : mUnits)
            if (rowSource->spriteForElement(unitID))
                units.push_back(unitID);
        return units;
    }

    // Whether the panel has that many rows and they show both units
    // between them.
    bool rowsShowBothUnits(size_t rows) const
    {
        if (!panel() || panel()->getFleetRows().size() != rows)
            return false;
        size_t shown = 0;
        for (int fleetID : rowFleets())
            shown += rowUnits(fleetID).size();
        return shown == mUnits.size();
    }

    HVCanvasView* rowView(int fleetID) const
    {
        return panel()->getFleetRows().at(fleetID)->getUnitCanvas()->getCanvasView();
    }

    // A left-button drag of the unit's sprite in its row to the point of the
    // widget: pressed on the sprite, moved past the drag distance and on,
    // then released; the source viewport keeps the pointer throughout.
    void dragUnit(int fleetID, int unitID, QWidget* target, const QPoint& point)
    {
        HVCanvasView* view = rowView(fleetID);
        HVCanvasItem* sprite = panel()->getFleetRows().at(fleetID)->getFleetDataSource()->spriteForElement(unitID);
        ASSERT_NE(sprite, nullptr);
        QWidget* viewport = view->viewport();
        const QPoint start = view->mapFromScene(sprite->sceneBoundingRect().center());
        const QPoint end = viewport->mapFromGlobal(target->mapToGlobal(point));
        QTest::mousePress(viewport, Qt::LeftButton, {}, start);
        QTest::mouseMove(viewport, start + QPoint(12, 12));
        QTest::mouseMove(viewport, end + QPoint(1, 1));
        QTest::mouseMove(viewport, end);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, end);
    }
    void dragUnitOntoRow(int fromFleet, int unitID, int toFleet, const QPoint& point)
    {
        dragUnit(fromFleet, unitID, rowView(toFleet)->viewport(), point);
    }
    static std::string order(const char* name, int first, int second)
    {
        return std::string(name) + "\t1\t" + std::to_string(first) + "\t" + std::to_string(second) + "\n";
    }

    IntegerList mUnits;
};

} // namespace

TEST_F(FleetPanelMatchTest, DropsOnThePanelBecomeTheMatchsOrdersAndTheRowsFollowItsAnswers)
{
    openMatch();
    source()->handleTechSelected(0, 0);
    settleUntil([this] { return !source()->isUIInteractionDisabled(); });
    ASSERT_FALSE(source()->isUIInteractionDisabled());
    const int home = homeSystem(1);
    // The second scout joins the first one's fleet.
    const int fleetID = addScout(1, home);
    ASSERT_EQ(addScout(1, home), fleetID);
    source()->getFleet(fleetID)->appendEntityIDs(mUnits);
    ASSERT_EQ(mUnits.size(), 2u);
    const int scout = mUnits[0];
    const int other = mUnits[1];

    mScreen->changeElementDisplay(fleetID);
    settle();
    const QPointer<VXFleetDisplay> shown = panel();
    ASSERT_NE(shown, nullptr);
    ASSERT_EQ(rowFleets(), IntegerList{fleetID});
    ASSERT_NE(shown->getDropTarget(), nullptr);
    takeRecord();

    // Into the new-fleet box: the order goes out at once, the rows wait for
    // the match's answer, a fleet of its own.
    HVCanvasContainer* box = shown->getDropTarget();
    dragUnit(fleetID, other, box, box->rect().center());
    EXPECT_EQ(takeRecord(), order("moveEntityToFleet", other, -1));
    EXPECT_EQ(rowFleets(), IntegerList{fleetID});
    EXPECT_EQ(rowUnits(fleetID), mUnits);
    settleUntil([this] { return rowsShowBothUnits(2); });
    EXPECT_EQ(panel(), shown) << "the panel is not rebuilt";
    const IntegerList split = rowFleets();
    ASSERT_EQ(split.size(), 2u);
    const int formed = split[0] == fleetID ? split[1] : split[0];
    EXPECT_EQ(rowUnits(fleetID), IntegerList{scout});
    EXPECT_EQ(rowUnits(formed), IntegerList{other});

    // Onto the empty part of the other row: that row's fleet; the emptied
    // fleet's row goes.
    QWidget* emptyPart = rowView(formed)->viewport();
    dragUnitOntoRow(fleetID, scout, formed, QPoint(emptyPart->width() - 4, emptyPart->height() / 2));
    EXPECT_EQ(takeRecord(), order("moveEntityToFleet", scout, formed));
    EXPECT_EQ(rowFleets(), split);
    settleUntil([this] { return rowsShowBothUnits(1); });
    EXPECT_EQ(panel(), shown);
    EXPECT_EQ(rowFleets(), IntegerList{formed});
    EXPECT_EQ(rowUnits(formed), mUnits);

    // Out onto the board at the next star system: the fleet's waypoint.
    int next = 0;
    for (const auto& [systemID, system] : source()->starSystems())
        if (next == 0 && systemID != home && mController->getEdgeID(home, systemID) > 0)
            next = systemID;
    ASSERT_NE(next, 0);
    HVCanvasView* board = mScreen->getGameCanvas()->getCanvasView();
    dragUnit(formed, scout, board->viewport(), board->mapFromScene(source()->getStarSystem(next)->getPosition()));
    settle();
    EXPECT_EQ(takeRecord(), order("setWaypointForFleet", formed, next));
    EXPECT_EQ(panel(), shown);

    // Once the turn runs nothing drags or drops, and the last fleet leaving
    // its system gives the panel's place to the galaxy.
    QTest::mouseClick(mScreen->getGoButton(), Qt::LeftButton);
    for (int wait = 0; wait < 100 && source()->getCurrentPhase() == VXGameScreen::kPlanningPhase; ++wait)
        settle(20);
    ASSERT_NE(source()->getCurrentPhase(), VXGameScreen::kPlanningPhase);
    ASSERT_TRUE(source()->isUIInteractionDisabled());
    if (panel() == shown && shown->getFleetRows().count(formed)) {
        QSignalSpy drags(shown->getFleetRows().at(formed)->getUnitCanvas(), &HVContainer::dragStarted);
        takeRecord();
        dragUnit(formed, other, box, box->rect().center());
        EXPECT_EQ(drags.size(), 0);
        EXPECT_EQ(takeRecord().find("moveEntityToFleet"), std::string::npos);
    } else {
        ADD_FAILURE() << "the fleet left before the locked panel could be tried";
    }
    for (int wait = 0; wait < 100 && source()->getFleet(formed)->getStarSystemID() == home; ++wait)
        settle(50);
    ASSERT_NE(source()->getFleet(formed)->getStarSystemID(), home);
    // The panel goes once the board has shown the fleet's departure.
    settleUntil([&] { return shown.isNull(); });
    EXPECT_TRUE(shown.isNull());
    ASSERT_NE(mScreen->getElementDisplay(), nullptr);
    EXPECT_STREQ(mScreen->getElementDisplay()->metaObject()->className(), "VXGalaxyDisplay");
}
