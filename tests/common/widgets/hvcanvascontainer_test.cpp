/*
 * Sends made-up mouse, wheel and leave events to a canvas container and checks which signals,
 * selection, hover state and scale come out. The fixture places one item at (10, 10) and turns
 * four of the container's signals into texts in mSignals, which the tests compare as a whole, so
 * an extra or misordered signal fails too. Events go out through sendEvent, which returns after
 * the handling, so signals raised directly are there at once. Only the focus signal waits for a
 * timer, and its test runs an event loop. In the texts, 7 is the element of the item.
 */
#include "common/widgets/hvcanvasview.h"
#include "common/widgets/hvgamecanvascontainer.h"
#include "testsupport/canvasfixture.h"
#include "testsupport/temporarysettings.h"

#include <QEventLoop>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class CanvasContainerTest : public CanvasTest
{
protected:
    // The item covers x 10 to 49 and y 10 to 29, so a test hits it at (15, 15) and the background
    // at (300, 150). Recording starts last, so nothing emitted during the setup is in mSignals.
    void SetUp() override
    {
        CanvasTest::SetUp();
        mItem = new SolidItem(mContainer.get(), {40, 20});
        mItem->rescale();
        mItem->placeAt(0, 10, 10, 0);
        record();
    }

    // The lambdas are connected without a context object, so the connections last as long as the
    // container. The texts are added in the order of emission, and a test that connects a slot of
    // its own afterwards has it run after the recording.
    void record()
    {
        HVCanvasContainer* container = mContainer.get();
        QObject::connect(container, qOverload<int>(&HVContainer::elementSelected),
                         [this](int e) { mSignals.push_back("selected " + std::to_string(e)); });
        QObject::connect(container, qOverload<>(&HVContainer::defaultSelected),
                         [this] { mSignals.push_back("default selected"); });
        QObject::connect(container, qOverload<int>(&HVContainer::elementExecuted),
                         [this](int e) { mSignals.push_back("executed " + std::to_string(e)); });
        QObject::connect(container, &HVContainer::elementFocused,
                         [this](int e) { mSignals.push_back("focused " + std::to_string(e)); });
    }

    // The point is in viewport coordinates. A release carries no held buttons, since Qt gives the
    // state after the event; the other types report the button as held. A move with the default
    // button therefore looks like part of a drag, and one with Qt::NoButton like plain hovering.
    void mouse(QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::LeftButton)
    {
        QWidget* viewport = mContainer->getCanvasView()->viewport();
        const QPointF point(at);
        QMouseEvent event(type, point, point, viewport->mapToGlobal(point), button,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button),
                          Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &event);
    }

    // Runs the event loop for the time.
    static void wait(int milliseconds)
    {
        // A nested loop keeps running timers until the time is up, whereas processEvents would
        // return as soon as nothing is pending.
        QEventLoop loop;
        QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
        loop.exec();
    }

    // The fixture doesn't delete it; a test that does must not use the pointer afterwards.
    SolidItem* mItem = nullptr;
    std::vector<std::string> mSignals;
};

// An item is selected only while the button is down; the signal comes from the release. The
// right-button pair adds no text, which the comparison of the whole list shows.
TEST_F(CanvasContainerTest, ClicksOnItemsAndOnTheBackgroundBecomeElementSignals)
{
    mouse(QEvent::MouseButtonPress, {15, 15});
    EXPECT_TRUE(mItem->isSelected());
    mouse(QEvent::MouseButtonRelease, {15, 15});
    EXPECT_FALSE(mItem->isSelected());
    mouse(QEvent::MouseButtonPress, {300, 150});
    mouse(QEvent::MouseButtonRelease, {300, 150});
    // Only the left button clicks.
    mouse(QEvent::MouseButtonPress, {15, 15}, Qt::RightButton);
    mouse(QEvent::MouseButtonRelease, {15, 15}, Qt::RightButton);
    EXPECT_EQ(mSignals, (std::vector<std::string>{"selected 7", "default selected"}));
}

// The release that ends a drag is no click: neither a drag of an item nor
// one of the background selects anything; a click afterwards still does.
TEST_F(CanvasContainerTest, TheReleaseThatEndsADragIsNoClick)
{
    // A drag's start plays its sound, which reads the settings.
    TemporarySettings settings;
    mContainer->setBackgroundDragEnabled(true);
    // Moves in three equal steps and releases at the last point. From (300, 150) by (-60, -30) the
    // moves go to (280, 140), (260, 130) and (240, 120), with the release at (240, 120) as well.
    const auto drag = [this](QPoint from, QPoint by) {
        mouse(QEvent::MouseButtonPress, from);
        for (int step = 1; step <= 3; ++step)
            mouse(QEvent::MouseMove, from + by * step / 3);
        mouse(QEvent::MouseButtonRelease, from + by);
    };
    drag({300, 150}, {-60, -30});
    // The release must also end the drag state, or later moves would still count as dragging.
    EXPECT_FALSE(mContainer->isBackgroundDragging());
    drag({15, 15}, {280, 130});
    EXPECT_FALSE(mContainer->isDragging());
    EXPECT_EQ(mSignals, std::vector<std::string>{});
    // A press and release without a move between them clicks again, so the suppression doesn't
    // outlast the drag it belongs to.
    mouse(QEvent::MouseButtonPress, {300, 150});
    mouse(QEvent::MouseButtonRelease, {300, 150});
    EXPECT_EQ(mSignals, std::vector<std::string>{"default selected"});
}

// Follows the order Qt uses for a double click: press, release, double click, release. The second
// release must not add another "selected 7".
TEST_F(CanvasContainerTest, ADoubleClickIsOneClickAndOneDoubleClick)
{
    mouse(QEvent::MouseButtonPress, {15, 15});
    mouse(QEvent::MouseButtonRelease, {15, 15});
    mouse(QEvent::MouseButtonDblClick, {15, 15});
    mouse(QEvent::MouseButtonRelease, {15, 15});
    EXPECT_EQ(mSignals, (std::vector<std::string>{"selected 7", "executed 7"}));
}

TEST_F(CanvasContainerTest, ARestingPointerFocusesItsElementOnce)
{
    // Hover is set by the move itself, while the focus signal waits until the pointer has rested.
    mouse(QEvent::MouseMove, {15, 15}, Qt::NoButton);
    EXPECT_TRUE(mItem->isFocused());
    wait(150);
    // Moving within the element restarts the timer: 150 ms after the move
    // the first 250 ms have passed, but not the new ones.
    mouse(QEvent::MouseMove, {16, 15}, Qt::NoButton);
    wait(150);
    EXPECT_TRUE(mSignals.empty());
    // By now about 550 ms have passed since the last move, well over the 250 ms of the timer.
    wait(400);
    EXPECT_EQ(mSignals, std::vector<std::string>{"focused 7"});
    // A pointer that goes on resting must not be reported again.
    wait(300);
    EXPECT_EQ(mSignals.size(), 1u);
    // The leave event goes to the container, not to the viewport. It reports -1, for no element,
    // but leaves the item's own hover as it is until a move elsewhere.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(mContainer.get(), &leave);
    EXPECT_EQ(mSignals, (std::vector<std::string>{"focused 7", "focused -1"}));
    // Leaving the item clears its hover.
    mouse(QEvent::MouseMove, {300, 150}, Qt::NoButton);
    EXPECT_FALSE(mItem->isFocused());
}

// The item is both hovered and pressed when it is deleted, so the view has two reasons to remember
// it. The release and the move that follow must reach neither, and the release over the background
// counts as a click there.
TEST_F(CanvasContainerTest, ADeletedItemIsNeverSentAnEvent)
{
    mouse(QEvent::MouseMove, {15, 15}, Qt::NoButton);
    mouse(QEvent::MouseButtonPress, {15, 15});
    delete mItem;
    mouse(QEvent::MouseButtonRelease, {300, 150});
    mouse(QEvent::MouseMove, {300, 150}, Qt::NoButton);
    EXPECT_EQ(mSignals, std::vector<std::string>{"default selected"});
}

TEST_F(CanvasContainerTest, AReceiverMayDeleteTheContainerWhenAnItemIsClicked)
{
    QPointer<HVCanvasContainer> container(mContainer.get());
    // Connected after record(), so "selected 7" is stored before this slot destroys the container.
    QObject::connect(mContainer.get(), qOverload<int>(&HVContainer::elementSelected),
                     [this] { mContainer.reset(); });
    // Fetched before the press, because no viewport can be asked for once the container is gone.
    QWidget* viewport = container->getCanvasView()->viewport();
    mouse(QEvent::MouseButtonPress, {15, 15});
    const QPointF point(15, 15);
    // Built here rather than by mouse(), since the test reads the event's accepted state after the
    // container has been deleted during its delivery.
    QMouseEvent release(QEvent::MouseButtonRelease, point, point, viewport->mapToGlobal(point), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &release);
    EXPECT_TRUE(container.isNull());
    // The release stops at the deleted view instead of going on to a parent
    // read from it.
    EXPECT_TRUE(release.isAccepted());
    EXPECT_EQ(mSignals, std::vector<std::string>{"selected 7"});
}

TEST_F(CanvasContainerTest, TheCanvasGrowsToTheViewportUnlessItsWidthIsFixed)
{
    HVCanvasView* view = mContainer->getCanvasView();
    // Without scroll bars the viewport has the full width of the container, which the assertion on
    // 500 relies on.
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    mContainer->resize(500, 200);
    processEvents();
    ASSERT_EQ(view->viewport()->width(), 500);
    mContainer->setCanvasSize(300, 50);
    // Each side grows to the viewport on its own: 300 becomes 500 and 50 becomes 200. A canvas of
    // 700 by 350 is larger on both sides and keeps its size.
    EXPECT_EQ(mContainer->getCanvas()->sceneRect().size(), QSizeF(500, 200));
    mContainer->setCanvasSize(700, 350);
    EXPECT_EQ(mContainer->getCanvas()->sceneRect().size(), QSizeF(700, 350));
    view->setFixedCanvasWidth(true);
    mContainer->setCanvasSize(300, 50);
    EXPECT_EQ(mContainer->getCanvas()->sceneRect().width(), 300);
    // A fixed width also pins the view itself, as its minimum and maximum are both the canvas
    // width.
    EXPECT_EQ(view->minimumWidth(), 300);
    EXPECT_EQ(view->maximumWidth(), 300);
}

TEST_F(CanvasContainerTest, TheWheelOverAViewWithoutScrollBarsGoesToTheParent)
{
    HVCanvasView* view = mContainer->getCanvasView();
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const QPointF at(15, 15);
    QWheelEvent wheel(at, view->viewport()->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    // Accepted beforehand, so the false below has to come from the handling.
    wheel.accept();
    QCoreApplication::sendEvent(view->viewport(), &wheel);
    EXPECT_FALSE(wheel.isAccepted());
    int rolled = 0;
    QObject::connect(view, &HVCanvasView::wheelRolled, [&rolled](int delta) { rolled = delta; });
    // From here a roll is emitted as a signal with its vertical angle delta, 120, and the event is
    // kept instead of being passed on.
    view->setWheelAsSignal(true);
    QWheelEvent again(at, view->viewport()->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(view->viewport(), &again);
    EXPECT_EQ(rolled, 120);
    EXPECT_TRUE(again.isAccepted());
}

// The state has 0x1 for the vertical bar and 0x10 for the horizontal one. Pressing both gives
// 0x11; letting go of the vertical one leaves 0x10, then 0x0.
TEST_F(CanvasContainerTest, PressesOnTheScrollBarsAreReported)
{
    HVCanvasView* view = mContainer->getCanvasView();
    std::vector<int> states;
    QObject::connect(view, qOverload<int>(&HVCanvasView::scrollBarChanged),
                     [&states](int state) { states.push_back(state); });
    const auto press = [](QWidget* bar, QEvent::Type type) {
        QMouseEvent event(type, QPointF(2, 2), QPointF(2, 2), bar->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(bar, &event);
    };
    press(view->verticalScrollBar(), QEvent::MouseButtonPress);
    press(view->horizontalScrollBar(), QEvent::MouseButtonPress);
    press(view->verticalScrollBar(), QEvent::MouseButtonRelease);
    press(view->horizontalScrollBar(), QEvent::MouseButtonRelease);
    EXPECT_EQ(states, (std::vector<int>{0x1, 0x11, 0x10, 0x0}));
}

// A drag needs the canvas's view and dragging on.
TEST_F(CanvasContainerTest, OnlyAContainerWithAViewAndDraggingOnAllowsADrag)
{
    const struct {
        const char* what;
        bool built;
        bool dragEnabled;
        bool allowed;
    } cases[] = {
        {"built, dragging on", true, true, true},
        {"built, dragging off", true, false, false},
        {"no canvas yet", false, true, false},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        HVCanvasContainer container(nullptr);
        if (each.built)
            container.buildCanvas();
        container.setDragEnabled(each.dragEnabled);
        // The container holds no items, so the answer here rests on the view and the switch alone.
        EXPECT_EQ(container.canDrag(1, QPoint(5, 5)), each.allowed);
    }
}

// The limits are 0.1 and 1: 1.7 comes down to 1, 0.05 goes up to 0.1, and 0.5 lies between them
// and stays.
TEST_F(CanvasContainerTest, AGameContainerClampsItsScale)
{
    const struct {
        float scale;
        float clamped;
    } cases[] = {{1.7f, 1.0f}, {0.05f, 0.1f}, {0.5f, 0.5f}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.scale);
        HVGameCanvasContainer game(nullptr);
        game.buildCanvas();
        game.setScale(each.scale);
        game.handleResize();
        processEvents();
        EXPECT_FLOAT_EQ(game.getScale(), each.clamped);
    }
}

} // namespace

// Stands outside the unnamed namespace but can still use the fixture, whose name is visible in the
// rest of the source file. The signal is emitted during advance(), so no event pass is needed
// before counting.
TEST_F(CanvasContainerTest, EachAdvanceOfTheCanvasIsReportedByTheContainer)
{
    int advances = 0;
    QObject::connect(mContainer.get(), &HVCanvasContainer::canvasAdvanced, [&] { ++advances; });
    mContainer->getCanvas()->advance();
    mContainer->getCanvas()->advance();
    EXPECT_EQ(advances, 2);
}
