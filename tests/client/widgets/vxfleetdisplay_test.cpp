#include "../kernel/fleetboard.h"

#include "client/kernel/vxfleetdatasource.h"
#include "client/ui/vxgamescreen.h"
#include "client/widgets/vxfleetcanvascontainer.h"
#include "client/widgets/vxfleetdisplay.h"
#include "client/widgets/vxfleetdisplayelement.h"
#include "client/widgets/vxentitysprite.h"
#include "client/widgets/vxgalaxydisplay.h"
#include "client/widgets/vxmodificationlist.h"
#include "common/widgets/hvcanvasitem.h"
#include "common/widgets/hvcanvasview.h"
#include "common/widgets/hvlabel.h"
#include "common/widgets/hvtiplabel.h"
#include "common/widgets/hvtipmanager.h"
#include "common/widgets/hvtooltip.h"
#include "testsupport/messagecapture.h"
#include "testsupport/screenshot.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

namespace {

// Keeps the elements the board selected for the viewer.
class SelectionRecordingGame : public VXGame
{
public:
    bool cardSelected(int32_t playerID, int32_t cardID, bool remote, bool selectSet) override
    {
        selected.push_back(cardID);
        return VXGame::cardSelected(playerID, cardID, remote, selectSet);
    }
    // A card played aims at the elements the test names.
    bool beginCardPlayed(int32_t playerID, int32_t cardID, IntegerList& targetIDs, bool remote) override
    {
        targetIDs = cardTargets;
        return true;
    }
    std::vector<int32_t> selected;
    IntegerList cardTargets;
};

// Fleets of the viewer (seat 1) and of seat 2 at star system 50, with the
// planning's input open, on a game screen that is not built.
class FleetDisplayTest : public FleetBoardTest
{
protected:
    VXGame* makeGame() override { return new SelectionRecordingGame; }
    const std::vector<int32_t>& selected() const { return static_cast<SelectionRecordingGame*>(mGame)->selected; }

    void SetUp() override
    {
        FleetBoardTest::SetUp();
        system(50, 100, 100);
        mScreen = std::make_unique<VXGameScreen>(nullptr, "gameScreen");
        mScreen->setGameDataSource(mSource.get());
        post(20075, false);
    }

    void TearDown() override
    {
        HVToolTip::setWakeUpDelay(HVTipManager::kWakeUpDelay);
        if (HVTipManager* manager = HVTipManager::existing())
            manager->hideTipAndSleep();
        mPanel.reset();
        mScreen.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        FleetBoardTest::TearDown();
    }

    VXFleetDisplay* open(int fleetID)
    {
        mPanel = std::make_unique<VXFleetDisplay>(nullptr, "ElementID_Display", Qt::WindowFlags());
        mPanel->setDataSource(mSource.get());
        mPanel->setElement(fleetID);
        mPanel->resize(240, 400);
        return mPanel.get();
    }
    VXFleetDisplayElement* row(int fleetID) const { return mPanel->getFleetRows().at(fleetID); }
    // The viewport of the row's units, which the pointer's events reach.
    QWidget* unitViewport(int fleetID) const { return row(fleetID)->getUnitCanvas()->getCanvasView()->viewport(); }
    // The panel shown in a window of its own, the active one, the board's
    // window put away, so that the pointer's moves over the panel reach it.
    void showActive()
    {
        mContainer->hide();
        mPanel->move(100, 100);
        mPanel->show();
        QApplication::setActiveWindow(mPanel.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(mPanel.get()));
        HVToolTip::setWakeUpDelay(kTipDelay);
    }
    // Where the unit's sprite stands in its row's view, on the screen.
    QRect onScreen(int fleetID, int unitID) const
    {
        const HVCanvasView* view = row(fleetID)->getUnitCanvas()->getCanvasView();
        const HVCanvasItem* sprite = row(fleetID)->getFleetDataSource()->spriteForElement(unitID);
        const QRect place = sprite ? view->mapFromScene(sprite->sceneBoundingRect()).boundingRect() : QRect();
        return place.translated(view->viewport()->mapToGlobal(QPoint(0, 0)));
    }
    // The pointer moved onto the middle of the unit and left to rest there
    // until a tip shows (a few seconds at most).
    void restOn(int fleetID, int unitID)
    {
        QWidget* viewport = unitViewport(fleetID);
        const QPoint at = viewport->mapFromGlobal(onScreen(fleetID, unitID).center());
        QTest::mouseMove(viewport, at + QPoint(1, 0));
        QTest::mouseMove(viewport, at);
        // The caller looks at the tip that shows, or at none.
        static_cast<void>(QTest::qWaitFor([] { return shownTip() != nullptr; }));
    }
    static HVTipLabel* shownTip()
    {
        HVTipManager* manager = HVTipManager::existing();
        return manager && manager->isLabelShown() ? manager->label() : nullptr;
    }

    static constexpr int kTipDelay = 50;
    static IntegerList units(VXPlaymatFleet* fleet)
    {
        IntegerList ids;
        fleet->appendEntityIDs(ids);
        return ids;
    }

    std::unique_ptr<VXGameScreen> mScreen;
    std::unique_ptr<VXFleetDisplay> mPanel;
};

} // namespace

TEST_F(FleetDisplayTest, TheViewersFleetsAtASystemGetRowsAndTheNewFleetBox)
{
    VXPlaymatFleet* first = fleet(60, 1, 50, 2);
    fleet(61, 1, 50, 1);
    fleet(62, 2, 50, 1);
    VXFleetDisplay* panel = open(60);
    EXPECT_EQ(panel->getElement(), 50);
    ASSERT_EQ(panel->getFleetRows().size(), 2u);
    EXPECT_NE(panel->getDropTarget(), nullptr);
    // The first unit of the first row is selected, and its sprite with it
    // once the canvas has made it.
    EXPECT_EQ(panel->getSelectedEntity(), units(first)[0]);
    QCoreApplication::processEvents();
    HVCanvasItem* sprite = row(60)->getFleetDataSource()->spriteForElement(units(first)[0]);
    ASSERT_NE(sprite, nullptr);
    EXPECT_TRUE(sprite->isSelected());
    // Units and fleets of the viewer may be dragged.
    EXPECT_TRUE(panel->canDragElement(units(first)[1]));
    EXPECT_EQ(panel->getSelectedEntity(), units(first)[1]);
    EXPECT_FALSE(sprite->isSelected());
    EXPECT_TRUE(panel->canDragElement(61));
    EXPECT_FALSE(panel->canDragElement(62));
}

// A row added once the fleet the panel was opened for is gone is still
// framed in its controller's colour.
TEST_F(FleetDisplayTest, ARowAddedAfterTheFirstFleetLeftIsFramedInItsControllersColour)
{
    fleet(60, 1, 50, 1);
    fleet(61, 1, 50, 1);
    VXFleetDisplay* panel = open(60);
    panel->show();
    post(20003, 60);
    ASSERT_EQ(panel->getFleetRows().count(60), 0u);
    fleet(62, 1, 50, 1);
    ASSERT_EQ(panel->getFleetRows().count(62), 1u);
    const QColor colour = mSource->getFleet(62)->getPlayerColor();
    ASSERT_NE(colour, QColor(Qt::white));
    QCoreApplication::processEvents();
    const QImage drawn = row(62)->grab().toImage();
    ASSERT_FALSE(drawn.isNull());
    EXPECT_EQ(drawn.pixelColor(0, drawn.height() / 2), colour);
    EXPECT_EQ(drawn.pixelColor(drawn.width() - 1, drawn.height() / 2), colour);
}

// Fleets that arrive while the panel is open get rows when they are the
// panel's controller's; another player's fleet at the same system gets none.
TEST_F(FleetDisplayTest, OnlyTheControllersArrivingFleetsGetRows)
{
    fleet(60, 1, 50, 1);
    VXFleetDisplay* panel = open(60);
    fleet(61, 2, 50, 1);
    fleet(62, 1, 50, 1);
    std::vector<int> shown;
    for (const auto& [fleetID, row] : panel->getFleetRows())
        shown.push_back(fleetID);
    EXPECT_EQ(shown, std::vector<int>({60, 62}));
}

TEST_F(FleetDisplayTest, AnotherPlayersFleetsOrALoneUnitGetNoNewFleetBox)
{
    VXPlaymatFleet* theirs = fleet(62, 2, 50, 2);
    fleet(63, 2, 50, 1);
    VXFleetDisplay* panel = open(62);
    EXPECT_EQ(panel->getFleetRows().size(), 2u);
    EXPECT_EQ(panel->getDropTarget(), nullptr);
    EXPECT_FALSE(panel->canDragElement(units(theirs)[0]));
    EXPECT_FALSE(panel->canDragElement(62));
    fleet(60, 1, 50, 1);
    panel = open(60);
    EXPECT_EQ(panel->getFleetRows().size(), 1u);
    EXPECT_EQ(panel->getDropTarget(), nullptr);
}

TEST_F(FleetDisplayTest, DropsBecomeMovesOrWaypointsAndOnlyInPlanning)
{
    VXPlaymatFleet* first = fleet(60, 1, 50, 2);
    fleet(61, 1, 50, 1);
    VXFleetDisplay* panel = open(60);
    QSignalSpy moves(panel, &VXFleetDisplay::moveEntityToFleet);
    QSignalSpy waypoints(panel, &VXFleetDisplay::waypointSet);
    const int unitID = units(first)[1];
    HVContainer* from = row(60)->getUnitCanvas();
    HVContainer* to = row(61)->getUnitCanvas();
    auto* box = static_cast<HVContainer*>(panel->getDropTarget());
    EXPECT_TRUE(panel->acceptsDrop(unitID, box, from, -1));
    EXPECT_FALSE(panel->acceptsDrop(60, box, from, -1));
    EXPECT_TRUE(panel->acceptsDrop(60, to, from, 61));
    EXPECT_FALSE(panel->acceptsDrop(unitID, from, from, 60));
    // A drop on the empty part of a row is a drop on its fleet.
    EXPECT_EQ(row(61)->getUnitCanvas()->dropElementAt(QPoint(200, 2)), 61);

    panel->handleDragAndDropCompleted(unitID, from, box, -1, QPoint(), 0);
    panel->handleDragAndDropCompleted(unitID, from, to, 61, QPoint(), 0);
    HVCanvasContainer elsewhere(nullptr);
    panel->handleDragAndDropCompleted(60, from, &elsewhere, 50, QPoint(), 0);
    panel->handleDragAndDropCompleted(unitID, from, from, 60, QPoint(), 0);
    ASSERT_EQ(moves.size(), 2);
    EXPECT_EQ(moves[0], (QList<QVariant>{unitID, -1}));
    EXPECT_EQ(moves[1], (QList<QVariant>{unitID, 61}));
    ASSERT_EQ(waypoints.size(), 1);
    EXPECT_EQ(waypoints[0], (QList<QVariant>{60, 50}));
    MessageCapture messages;
    panel->handleDragAndDropCompleted(unitID, &elsewhere, nullptr, 50, QPoint(), 0);
    EXPECT_TRUE(messages.contains(
        "got both null srcContainer and null destContainer in VXFleetDisplay::handleDragAndDropCompleted"));

    post(20075, true);
    EXPECT_FALSE(panel->canDragElement(unitID));
    EXPECT_FALSE(panel->acceptsDrop(unitID, box, from, -1));
    EXPECT_FALSE(panel->acceptsDrop(unitID, to, from, 61));
}

// A card dropped on a row goes to the unit under the drop, or to the row's
// fleet on its empty part, only when the card may aim at it; the new-fleet
// box takes no card.
TEST_F(FleetDisplayTest, ARowTakesACardOnlyWhereItMayAim)
{
    VXPlaymatFleet* first = fleet(60, 1, 50, 2);
    fleet(61, 1, 50, 1);
    VXFleetDisplay* panel = open(60);
    const int card = addCard(1, define(9201, {}))->getElementID();
    const int aimed = units(first)[0];
    static_cast<SelectionRecordingGame*>(mGame)->cardTargets = {aimed};
    ASSERT_TRUE(mSource->prepareCardDrag(card));
    HVContainer* row60 = row(60)->getUnitCanvas();
    HVContainer* row61 = row(61)->getUnitCanvas();
    // The fleet of the unit aimed at counts as aimed at too.
    EXPECT_TRUE(panel->acceptsDrop(card, row60, nullptr, aimed));
    EXPECT_TRUE(panel->acceptsDrop(card, row60, nullptr, 60));
    EXPECT_FALSE(panel->acceptsDrop(card, row60, nullptr, units(first)[1]));
    EXPECT_FALSE(panel->acceptsDrop(card, row61, nullptr, 61));
    EXPECT_FALSE(panel->acceptsDrop(card, panel->getDropTarget(), nullptr, -1));
}

// Units have no sprite on the map, so a click on a unit in the panel is how
// the player answers a target choice that offers it; without an open choice
// the click only selects the unit.
TEST_F(FleetDisplayTest, AUnitClickedInThePanelAnswersTheTargetChoice)
{
    VXPlaymatFleet* shown = fleet(60, 1, 50, 2);
    VXFleetDisplay* panel = open(60);
    QCoreApplication::processEvents();
    const IntegerList ids = units(shown);
    QSignalSpy prompts(mSource.get(), &VXGameDataSource::targetChoicePromptChanged);
    const auto click = [&](int unitID) {
        QWidget* viewport = unitViewport(60);
        QTest::mouseClick(viewport, Qt::LeftButton, {}, viewport->mapFromGlobal(onScreen(60, unitID).center()));
    };
    const struct
    {
        const char* name;
        IntegerList candidates;
        int clicked;
        std::vector<int32_t> answered;
    } cases[] = {
        {"no choice open", {}, 1, {}},
        {"the unit is a candidate", {ids[0], ids[1]}, 1, {ids[1]}},
        {"the unit is not a candidate", {ids[0]}, 1, {}},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        panel->clearSelection();
        static_cast<SelectionRecordingGame*>(mGame)->selected.clear();
        if (!testCase.candidates.empty())
            post(111, testCase.candidates, "Choose a ship");
        prompts.clear();
        click(ids[testCase.clicked]);
        EXPECT_EQ(panel->getSelectedEntity(), ids[testCase.clicked]);
        EXPECT_EQ(selected(), testCase.answered);
        if (testCase.answered.empty()) {
            EXPECT_TRUE(prompts.isEmpty());
            EXPECT_EQ(mSource->targetChoiceIDs(), testCase.candidates);
        } else {
            ASSERT_EQ(prompts.size(), 1);
            EXPECT_EQ(prompts[0][0].toString(), QString());
            EXPECT_TRUE(mSource->targetChoiceIDs().empty());
        }
    }
}

// A double click on a unit of a row executes it through the board, and a
// right click asks for the unit's menu at the pointer.
TEST_F(FleetDisplayTest, AUnitOfARowIsExecutedByADoubleClickAndAsksForItsMenuByARightClick)
{
    VXPlaymatFleet* shown = fleet(60, 1, 50, 2);
    VXFleetDisplay* panel = open(60);
    QCoreApplication::processEvents();
    const IntegerList ids = units(shown);
    QSignalSpy executed(mSource.get(), &VXGameDataSource::elementExecuted);
    QSignalSpy menus(panel, &VXFleetDisplay::elementRequestedContextMenu);
    QWidget* viewport = unitViewport(60);
    const QPoint at = viewport->mapFromGlobal(onScreen(60, ids[1]).center());
    // QTest's double click sends the second press without its release,
    // which would leave the button held for the events that follow.
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, at);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, at);
    ASSERT_EQ(executed.size(), 1);
    EXPECT_EQ(executed[0][0].toInt(), ids[1]);
    QContextMenuEvent request(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
    QCoreApplication::sendEvent(viewport, &request);
    ASSERT_EQ(menus.size(), 1);
    EXPECT_EQ(menus[0][0].toInt(), ids[1]);
    EXPECT_EQ(menus[0][1].toPoint(), viewport->mapToGlobal(at));
}

// A click on the empty part of a row clears the panel's selection: no unit
// is marked and the modification list shows nothing of the unit.
TEST_F(FleetDisplayTest, AClickOnTheEmptyPartOfARowClearsTheSelection)
{
    VXPlaymatFleet* shown = fleet(60, 1, 50, 1);
    VXFleetDisplay* panel = open(60);
    QCoreApplication::processEvents();
    const int unitID = units(shown)[0];
    ASSERT_EQ(panel->getSelectedEntity(), unitID);
    HVCanvasItem* sprite = row(60)->getFleetDataSource()->spriteForElement(unitID);
    ASSERT_NE(sprite, nullptr);
    ASSERT_TRUE(sprite->isSelected());
    QWidget* viewport = unitViewport(60);
    QTest::mouseClick(viewport, Qt::LeftButton, {}, QPoint(viewport->width() - 4, 4));
    EXPECT_EQ(panel->getSelectedEntity(), 0);
    EXPECT_FALSE(sprite->isSelected());
    EXPECT_EQ(panel->getModificationList()->getElementID(), 0);
}

TEST_F(FleetDisplayTest, DraggingPastAnEdgeScrollsTheRows)
{
    fleet(60, 1, 50, 1);
    fleet(61, 1, 50, 1);
    VXFleetDisplay* panel = open(60);
    QSignalSpy scrolls(panel, &VXFleetDisplay::scrollDisplay);
    const struct
    {
        const char* name;
        int y;
        int step;
        int milliseconds;
    } cases[] = {{"above", -25, -3, VXFleetDisplay::kScrollUpMilliseconds},
                 {"below", 400 + 25, 3, VXFleetDisplay::kScrollDownMilliseconds}};
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        scrolls.clear();
        QMouseEvent move(QEvent::MouseMove, QPointF(100, entry.y), QPointF(100, entry.y), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QElapsedTimer waited;
        waited.start();
        QCoreApplication::sendEvent(panel, &move);
        // The steps repeat at the panel's pace: two of them never come
        // within one and a half of its intervals (a coarse timer may fire
        // 5% early, and the clocks round to milliseconds), however late a
        // loaded machine delivers them.
        ASSERT_TRUE(QTest::qWaitFor([&] { return scrolls.size() >= 2; }, 10000));
        EXPECT_GE(waited.elapsed(), entry.milliseconds * 3 / 2);
        EXPECT_EQ(scrolls[0], (QList<QVariant>{0, entry.step}));
    }
    // A finished drag stops it.
    panel->handleDragAndDropCancelled(0, nullptr, QPoint());
    scrolls.clear();
    QTest::qWait(150);
    EXPECT_EQ(scrolls.size(), 0);
}

// A unit dragged from a row to below the panel scrolls the rows down while
// the pointer stays there, and the drag's end stops it.
TEST_F(FleetDisplayTest, AUnitDraggedBelowThePanelScrollsItsRows)
{
    for (int fleetID = 60; fleetID < 66; ++fleetID)
        fleet(fleetID, 1, 50, 2);
    VXFleetDisplay* panel = open(60);
    ASSERT_NO_FATAL_FAILURE(showActive());
    QScrollBar* bar = panel->getScrollArea()->verticalScrollBar();
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar->maximum() > 20; })) << "the rows do not scroll";
    ASSERT_EQ(bar->value(), 0);
    QWidget* viewport = unitViewport(60);
    const QPoint start = viewport->mapFromGlobal(onScreen(60, units(mSource->getFleet(60))[0]).center());
    const QPoint below = viewport->mapFromGlobal(panel->mapToGlobal(QPoint(100, panel->height() + 25)));
    QTest::mousePress(viewport, Qt::LeftButton, {}, start);
    QTest::mouseMove(viewport, start + QPoint(12, 12));
    QTest::mouseMove(viewport, below);
    // Three pixels a step, a step every 100 milliseconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return bar->value() >= 6; }, 10000)) << "scrolled to " << bar->value();
    EXPECT_EQ(bar->value() % 3, 0);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, below);
    const int stopped = bar->value();
    QTest::qWait(300);
    EXPECT_EQ(bar->value(), stopped);
}

TEST_F(FleetDisplayTest, RowsShowDestinationAndTripTimeAndTheLastFleetLeavingShowsTheGalaxy)
{
    fleet(60, 1, 50, 1);
    system(51, 300, 100);
    VXFleetDisplay* panel = open(60);
    VXFleetDisplayElement* shown = row(60);
    const struct
    {
        int turns;
        const char* text;
    } trips[] = {{0, ""}, {1, "ETT: 1 turn"}, {3, "ETT: 3 turns"}};
    // The match's word on the fleet reaches the open row.
    for (const auto& trip : trips) {
        post(20012, 60, trip.turns);
        EXPECT_EQ(shown->getTripTurnsLabel()->text(), trip.text);
        EXPECT_EQ(shown->getTripTurnsLabel()->isVisibleTo(shown), trip.turns > 0);
    }
    post(20013, 60, 51);
    EXPECT_EQ(shown->getDestinationLabel()->text(), "Dest: System");
    EXPECT_TRUE(shown->getDestinationLabel()->isVisibleTo(shown));
    post(20013, 60, 60);
    EXPECT_FALSE(shown->getDestinationLabel()->isVisibleTo(shown));

    panel->handleFleetDetached(60);
    EXPECT_TRUE(panel->getFleetRows().empty());
    ASSERT_NE(mScreen->getElementDisplay(), nullptr);
    EXPECT_STREQ(mScreen->getElementDisplay()->metaObject()->className(), "VXGalaxyDisplay");
}

// A fleet that leaves while other rows stay is no longer the element the
// game screen shows; another fleet leaving keeps the one shown.
TEST_F(FleetDisplayTest, ALeavingFleetIsNoLongerTheShownElementWhileRowsStay)
{
    fleet(60, 1, 50, 1);
    fleet(61, 1, 50, 1);
    fleet(62, 1, 50, 1);
    VXFleetDisplay* panel = open(60);
    const struct
    {
        int shown;
        int leaving;
        int shownAfter;
    } cases[] = {{62, 60, 62}, {61, 61, -1}};
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.leaving);
        mScreen->setDisplayedElementID(entry.shown);
        panel->handleFleetDetached(entry.leaving);
        EXPECT_EQ(panel->getFleetRows().count(entry.leaving), 0u);
        EXPECT_EQ(mScreen->getDisplayedElementID(), entry.shownAfter);
    }
    EXPECT_EQ(mScreen->getElementDisplay(), nullptr) << "a row stays: the panel stays";
}

// A unit that the match moves to another fleet of the panel leaves its row
// and shows up in the other one, in the rows the panel has.
TEST_F(FleetDisplayTest, AUnitMovedToAnotherFleetChangesRowsWithoutARebuild)
{
    VXPlaymatFleet* from = fleet(60, 1, 50, 2);
    VXPlaymatFleet* to = fleet(61, 1, 50, 1);
    open(60);
    const QPointer<VXFleetDisplayElement> source = row(60);
    const QPointer<VXFleetDisplayElement> target = row(61);
    const int moved = units(from)[1];
    const auto shows = [](VXFleetDisplayElement* shown, int unitID) {
        return shown->getFleetDataSource()->spriteForElement(unitID) != nullptr;
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return shows(source, moved) && shows(target, units(to)[0]); }));
    ASSERT_FALSE(shows(target, moved));

    post(20007, moved, 60);
    post(20006, moved, 61);
    EXPECT_FALSE(shows(source, moved));
    EXPECT_TRUE(QTest::qWaitFor([&] { return shows(target, moved); }));
    EXPECT_TRUE(shows(source, units(from)[0]));
    EXPECT_TRUE(shows(target, units(to)[0]));
    ASSERT_FALSE(source.isNull());
    ASSERT_FALSE(target.isNull());
    EXPECT_EQ(row(60), source.data());
    EXPECT_EQ(row(61), target.data());
}

TEST_F(FleetDisplayTest, FleetsUnderWayShowTheFleetsAtTheirWaypointAndNoNewFleetBox)
{
    system(51, 300, 100);
    post(20017, 9, 50, 51, 3);
    fleet(60, 1, 50, 1);
    fleet(61, 1, 50, 2);
    fleet(62, 1, 50, 1);
    post(20011, 60, 9, 1, 300);
    post(20011, 61, 9, 1, 300);
    post(20011, 62, 9, 2, 300);
    VXFleetDisplay* panel = open(60);
    EXPECT_EQ(panel->getElement(), -1);
    ASSERT_EQ(panel->getFleetRows().size(), 2u);
    EXPECT_EQ(panel->getFleetRows().count(61), 1u);
    EXPECT_EQ(panel->getDropTarget(), nullptr);
}

TEST_F(FleetDisplayTest, AUnitWhoseModificationsChangeIsSelectedInThePanel)
{
    system(51, 300, 100);
    VXPlaymatFleet* shown = fleet(60, 1, 50, 2);
    VXPlaymatFleet* elsewhere = fleet(61, 1, 51, 1);
    VXFleetDisplay* panel = open(60);
    ASSERT_EQ(panel->getSelectedEntity(), units(shown)[0]);
    post(20057, units(shown)[1]);
    EXPECT_EQ(panel->getSelectedEntity(), units(shown)[1]);
    // A unit the panel does not show leaves the selection alone.
    post(20057, units(elsewhere)[0]);
    EXPECT_EQ(panel->getSelectedEntity(), units(shown)[1]);
}

// A card's modifier on a ship, as the match tells the board of it: the
// ship's new values merged, then its modifications updated. The ship's row
// draws the new line of combat values (strength, current hull and shields,
// jump) and its picture changes, for the panel's selected unit as for
// another.
TEST_F(FleetDisplayTest, ARowDrawsTheNewValuesOfItsShipsAtOnce)
{
    VXPlaymatFleet* shown = fleet(60, 1, 50, 2);
    VXFleetDisplay* panel = open(60);
    panel->show();
    QCoreApplication::processEvents();
    const IntegerList ships = units(shown);
    ASSERT_EQ(panel->getSelectedEntity(), ships[0]);
    const struct
    {
        int hull, shields, jump;
        const char* stats;
    } cases[] = {{7, 2, 1, "0 / 9 / 1"}, {4, 0, 2, "0 / 4 / 2"}};
    for (const int ship : ships) {
        HVCanvasItem* sprite = row(60)->getFleetDataSource()->spriteForElement(ship);
        ASSERT_NE(sprite, nullptr);
        for (const auto& entry : cases) {
            SCOPED_TRACE(std::to_string(ship) + " " + entry.stats);
            HVCanvasView* view = row(60)->getUnitCanvas()->getCanvasView();
            const QRect place = view->mapFromScene(sprite->sceneBoundingRect()).boundingRect();
            const QImage before = view->viewport()->grab(place).toImage();
            PropertySet values;
            values.setProperty(VXCard::kHullCurrentKey, integerValue(entry.hull));
            values.setProperty(VXCard::kHullMaxKey, integerValue(entry.hull));
            values.setProperty(VXCard::kShieldsCurrentKey, integerValue(entry.shields));
            values.setProperty(VXCard::kJumpFactorKey, integerValue(entry.jump));
            post(100, ship, values);
            post(20057, ship);
            QCoreApplication::processEvents();
            EXPECT_EQ(panel->getSelectedEntity(), ship);
            QStringList written;
            for (const auto& line : sprite->writtenTexts())
                written.append(line.text);
            EXPECT_EQ(written, QStringList{entry.stats});
            EXPECT_NE(view->viewport()->grab(place).toImage(), before) << "the row shows the old picture";
        }
    }
}

// The pointer rested on each unit of a row in turn, the selected one and
// the others: each unit's own tip comes, the label beside that unit.
TEST_F(FleetDisplayTest, EveryUnitOfARowHasItsOwnTip)
{
    VXPlaymatFleet* shown = fleet(60, 1, 50, 3);
    VXFleetDisplay* panel = open(60);
    showActive();
    const IntegerList ships = units(shown);
    ASSERT_EQ(panel->getSelectedEntity(), ships[0]);
    for (const int ship : {ships[1], ships[0], ships[2], ships[1]}) {
        SCOPED_TRACE(ship);
        restOn(60, ship);
        HVTipLabel* tip = shownTip();
        ASSERT_NE(tip, nullptr);
        const auto* sprite = static_cast<VXEntitySprite*>(row(60)->getFleetDataSource()->spriteForElement(ship));
        EXPECT_EQ(tip->text(), sprite->toolTipText());
        // Right of the unit, its top at the unit's.
        const QRect unit = onScreen(60, ship);
        EXPECT_EQ(tip->y(), unit.top());
        EXPECT_GE(tip->x(), unit.right());
    }
}

// The pointer rests on a ship of a row, its tip shown, when the match
// destroys the ship: the tip goes with the ship, and no name of a unit
// that is gone stays over the unit that takes its place, which gets its own
// tip once the pointer moves. The row as it then shows, with whatever tip is
// shown drawn in, is written beside the test's output as
// fleet_panel_destroyed_unit.png.
TEST_F(FleetDisplayTest, TheTipOfADestroyedUnitGoesWithIt)
{
    VXPlaymatFleet* shown = fleet(60, 1, 50, 3);
    open(60);
    showActive();
    const IntegerList ships = units(shown);
    const QRect place = onScreen(60, ships[1]);
    restOn(60, ships[1]);
    ASSERT_NE(shownTip(), nullptr);
    post(20007, ships[1], 60);
    post(20005, ships[1]);
    QCoreApplication::processEvents();
    ASSERT_EQ(units(shown), (IntegerList{ships[0], ships[2]}));
    EXPECT_EQ(shownTip(), nullptr) << shownTip()->text().toStdString();
    QImage look = mPanel->grab().toImage();
    if (HVTipLabel* stale = shownTip()) {
        QPainter painter(&look);
        painter.drawPixmap(mPanel->mapFromGlobal(stale->pos()), stale->grab());
    }
    EXPECT_TRUE(saveScreenshot(look, "fleet_panel_destroyed_unit"));
    // The third ship took the place; a move there shows its tip.
    ASSERT_EQ(onScreen(60, ships[2]), place);
    restOn(60, ships[2]);
    ASSERT_NE(shownTip(), nullptr);
    EXPECT_EQ(shownTip()->text(),
              static_cast<VXEntitySprite*>(row(60)->getFleetDataSource()->spriteForElement(ships[2]))->toolTipText());
}
