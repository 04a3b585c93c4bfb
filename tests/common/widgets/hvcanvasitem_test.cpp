/*
 * Drives canvas items directly, without a view's event handling, and checks their size, painting,
 * links and deletion. An item gets its size from rescale(), its position from placeAt(), and its
 * picture on the first paint pass; it keeps the picture until it is invalidated. Link areas belong
 * to the item, but their signals come from the container, where LinkRecorder turns them into text.
 * Several tests delete an item at an awkward moment, during its render or inside a signal it
 * caused, and check that it is not used afterwards.
 */
#include "common/all/exception.h"
#include "common/all/hverror.h"
#include "common/widgets/hvcanvasview.h"
#include "testsupport/canvasfixture.h"
#include "testsupport/messagecapture.h"

#include <QMouseEvent>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Adds nothing to the base; it gives these tests a suite name of their own.
class CanvasItemTest : public CanvasTest
{
};

// Each case applies its scales one after the other to a new item. From 0.5 to 0.5005 the change is
// too small to count, while 0.502 does count. As 100 by 50 still gives 50 by 25 at 0.502, only the
// number of rescales tells these two cases apart.
TEST_F(CanvasItemTest, RescalingFollowsTheContainerScaleAndTheRotation)
{
    const struct {
        const char* name;
        std::vector<float> scales;
        int rotation;
        QSize size;
        // How many of the rescale() calls took effect, not how many were made.
        int rescales;
    } cases[] = {
        {"a first rescale at 1 resizes", {1.0f}, 0, {100, 50}, 1},
        {"half scale truncates", {0.5f}, 0, {50, 25}, 1},
        {"a change under the threshold is ignored", {0.5f, 0.5005f}, 0, {50, 25}, 1},
        {"a change past the threshold counts", {0.5f, 0.502f}, 0, {50, 25}, 2},
        {"a quarter turn swaps", {1.0f}, 90, {50, 100}, 1},
        {"so does 270", {1.0f}, 270, {50, 100}, 1},
        {"and -90", {1.0f}, -90, {50, 100}, 1},
        {"a half turn does not", {1.0f}, 180, {100, 50}, 1},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        // Lives on the stack, so it is off the canvas before the next case changes the scale.
        SolidItem item(mContainer.get(), {100, 50});
        // Set before the first rescale, which swaps width and height for a quarter turn in either
        // direction.
        item.setRotation(each.rotation);
        for (const float scale : each.scales) {
            mContainer->setScale(scale);
            item.rescale();
        }
        EXPECT_EQ(QSize(item.getWidth(), item.getHeight()), each.size);
        EXPECT_EQ(item.mRescales, each.rescales);
        // Rescaling settles the size but draws nothing; the picture waits for a paint pass.
        EXPECT_FALSE(item.isRendered());
    }
}

TEST_F(CanvasItemTest, AnItemRendersOnceUntilInvalidated)
{
    auto* item = new SolidItem(mContainer.get(), {20, 10}, Qt::blue);
    item->rescale();
    item->placeAt(3, 40, 30, 5);
    EXPECT_EQ(item->layoutIndex(), 3);
    EXPECT_TRUE(item->isPlaced());
    EXPECT_EQ(item->getRect(), QRect(40, 30, 20, 10));
    EXPECT_EQ(item->getCentre(), QPoint(50, 35));
    // Here the right edge is x plus width, 40 + 20, one past the last painted column 59. The
    // sprites' getRight() names the last column itself.
    EXPECT_EQ(item->getRight(), 60);
    QImage image = renderCanvas();
    EXPECT_EQ(image.pixelColor(40, 30), QColor(Qt::blue));
    EXPECT_EQ(image.pixelColor(59, 39), QColor(Qt::blue));
    EXPECT_EQ(image.pixelColor(60, 39).alpha(), 0);
    // A second pass with nothing changed paints the kept picture, so the render count stays at 1.
    renderCanvas();
    EXPECT_EQ(item->mRenders, 1);
    item->invalidate();
    renderCanvas();
    EXPECT_EQ(item->mRenders, 2);
    // An item that isn't drawable stays on the canvas but leaves its place transparent.
    item->setDrawable(false);
    image = renderCanvas();
    EXPECT_EQ(image.pixelColor(40, 30).alpha(), 0);
}

TEST_F(CanvasItemTest, AnItemDeletedWhileItRendersGoesAfterThePaintPass)
{
    // Set by the item when it is destroyed, so the test can tell without touching the item's
    // memory.
    bool deleted = false;
    auto* item = new SolidItem(mContainer.get(), {20, 10}, Qt::blue, &deleted);
    item->rescale();
    item->placeAt(0, 10, 10, 0);
    // The owner's removal protocol, run from inside the render.
    item->mDuringRender = [item] {
        item->aboutToBeRemoved();
        item->hide();
        // Being inside its render is what forbids deleting the item directly: the paint pass would
        // return into a destroyed object. The pending mark hands the deletion over to a later
        // event pass.
        ASSERT_TRUE(item->isRendering());
        item->setPendingDelete(true);
    };
    // The item outlives the pass, but as it was hidden during its own render, nothing of it gets
    // into the image.
    const QImage image = renderCanvas();
    EXPECT_FALSE(deleted);
    EXPECT_EQ(image.pixelColor(10, 10).alpha(), 0);
    processEvents();
    EXPECT_TRUE(deleted);
    EXPECT_TRUE(mContainer->getCanvas()->items().isEmpty());
}

// An assertion in an item's render stops at the item: the paint pass goes
// on, the failure is warned of and the item renders again at the next pass.
TEST_F(CanvasItemTest, AnItemWhoseRenderFailsIsWarnedOfAndTriedAgain)
{
    auto* item = new SolidItem(mContainer.get(), {20, 10}, Qt::blue);
    item->rescale();
    item->placeAt(0, 10, 10, 0);
    // A failed hv_assert throws, and the text of its condition, "false", ends up in the warning.
    item->mDuringRender = [] { hv_assert(false); };
    // Has to exist before the pass, as the warning is given during it.
    MessageCapture log;
    renderCanvas();
    EXPECT_TRUE(log.contains("A canvas item failed to render: false"));
    EXPECT_FALSE(item->isRendered());
    item->mDuringRender = nullptr;
    renderCanvas();
    // The failed attempt counts as well: one that failed and one that succeeded make 2.
    EXPECT_EQ(item->mRenders, 2);
    EXPECT_TRUE(item->isRendered());
}

// Repaint requests are collected and answered by one update in the next event pass, which is why
// the count is still 0 right after the ten calls. Once that update is done, a new request brings
// another.
TEST_F(CanvasItemTest, TenRepaintsInOnePassMakeOneCanvasUpdate)
{
    int updates = 0;
    QObject::connect(mContainer.get(), &HVCanvasContainer::canvasUpdated, [&updates] { ++updates; });
    std::vector<SolidItem*> items;
    for (int index = 0; index < 10; ++index) {
        items.push_back(new SolidItem(mContainer.get(), {10, 10}));
        items.back()->rescale();
        items.back()->placeAt(index, 12 * index, 0, 0);
    }
    for (SolidItem* item : items)
        item->repaint();
    EXPECT_EQ(updates, 0);
    processEvents();
    EXPECT_EQ(updates, 1);
    items.front()->invalidate();
    processEvents();
    EXPECT_EQ(updates, 2);
}

// The signals of a container's links, in order, as text.
class LinkRecorder
{
public:
    // One click produces two texts, since linkClicked has a form with the rectangle and one
    // without, and both are recorded. The lambdas hold this recorder, so a test must disconnect
    // the container before the recorder goes out of scope.
    explicit LinkRecorder(HVCanvasContainer* container)
    {
        QObject::connect(container, &HVCanvasContainer::linkPressed, [this](int e, const QString& t, const QRect& r) {
            add("pressed", e, t, r);
        });
        QObject::connect(container, &HVCanvasContainer::linkReleased,
                         [this](int e, const QString& t, const QRect& r) { add("released", e, t, r); });
        QObject::connect(container, qOverload<int, const QString&, const QRect&>(&HVCanvasContainer::linkClicked),
                         [this](int e, const QString& t, const QRect& r) { add("clicked", e, t, r); });
        QObject::connect(container, qOverload<int, const QString&>(&HVCanvasContainer::linkClicked),
                         [this](int e, const QString& t) { mSignals.push_back("clicked " + std::to_string(e) + " " + t.toStdString()); });
    }
    std::vector<std::string> mSignals;

private:
    // Gives texts such as "pressed 7 a 20,30 10x10": element, target, then position and size of
    // the area on the canvas.
    void add(const char* name, int element, const QString& target, const QRect& rect)
    {
        mSignals.push_back(std::string(name) + " " + std::to_string(element) + " " + target.toStdString() + " " +
                           std::to_string(rect.x()) + "," + std::to_string(rect.y()) + " " +
                           std::to_string(rect.width()) + "x" + std::to_string(rect.height()));
    }
};

// Uses one point for the local, scene and global position. The tests give it in canvas
// coordinates, as no view is there to map it.
QMouseEvent mouseEvent(QEvent::Type type, QPointF at, Qt::MouseButton button)
{
    return QMouseEvent(type, at, at, at, button, button, Qt::NoModifier);
}

// The item stands at (20, 30), so area a covers canvas (20, 30) and b (30, 30), each 10 by 10. A
// click needs the link cursor, which takes hoverEnter() and a move onto the link; a press and
// release alone give just "pressed". When the pointer moves off a pressed link, the release names
// the area now under it: pressed on a and moved to b gives "released 7 b".
TEST_F(CanvasItemTest, LinkAreasOfAnItemEmitTheContainersLinkSignals)
{
    enum Step { kEnter, kLeave, kMove, kLeftPress, kLeftRelease, kRightPress, kRightRelease, kMiddlePress };
    // The item ends at x 59, so (65, 45) misses it.
    const QPointF inA(22, 32), inB(33, 32), outside(65, 45);
    const struct {
        const char* name;
        // The point belongs to the mouse steps; entering and leaving don't use it.
        std::vector<std::pair<Step, QPointF>> steps;
        std::vector<std::string> signalTexts;
        bool selected;
    } cases[] = {
        {"a left press on a link", {{kLeftPress, inA}}, {"pressed 7 a 20,30 10x10"}, true},
        {"a right press selects without a link signal", {{kRightPress, inA}}, {}, true},
        {"a middle press is ignored", {{kMiddlePress, inA}}, {}, false},
        {"a press outside the item", {{kLeftPress, outside}}, {}, false},
        {"a click on a hovered link",
         {{kEnter, inB}, {kMove, inB}, {kLeftPress, inB}, {kLeftRelease, inB}},
         {"pressed 7 b 30,30 10x10", "released 7 b 30,30 10x10", "clicked 7 b 30,30 10x10", "clicked 7 b"},
         false},
        {"a release without the link cursor clicks nothing", {{kLeftPress, inA}, {kLeftRelease, inA}},
         {"pressed 7 a 20,30 10x10"}, false},
        {"moving off while selected and not hovered releases the link",
         {{kLeftPress, inA}, {kMove, inB}}, {"pressed 7 a 20,30 10x10", "released 7 b 30,30 10x10"}, false},
        {"a right release clicks nothing",
         {{kEnter, inA}, {kMove, inA}, {kRightPress, inA}, {kRightRelease, inA}}, {}, false},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        SolidItem item(mContainer.get(), {40, 20});
        item.rescale();
        item.placeAt(0, 20, 30, 0);
        item.setAreas({{"a", QRect(0, 0, 10, 10), 0}, {"b", QRect(10, 0, 10, 10), 0}});
        LinkRecorder recorder(mContainer.get());
        for (const auto& [step, at] : each.steps) {
            switch (step) {
            case kEnter: item.hoverEnter(); break;
            case kLeave: item.hoverLeave(); break;
            case kMove: {
                QMouseEvent event = mouseEvent(QEvent::MouseMove, at, Qt::NoButton);
                item.mouseMove(&event);
                break;
            }
            case kLeftPress:
            case kRightPress:
            case kMiddlePress: {
                const Qt::MouseButton button = step == kLeftPress ? Qt::LeftButton
                                               : step == kRightPress ? Qt::RightButton
                                                                     : Qt::MiddleButton;
                QMouseEvent event = mouseEvent(QEvent::MouseButtonPress, at, button);
                // Accepted first, so a middle press that ends up not accepted was turned down by
                // the item. A left press outside it stays accepted, though it selects nothing.
                event.accept();
                item.mousePress(&event);
                EXPECT_EQ(event.isAccepted(), step != kMiddlePress);
                break;
            }
            case kLeftRelease:
            case kRightRelease: {
                QMouseEvent event =
                    mouseEvent(QEvent::MouseButtonRelease, at, step == kLeftRelease ? Qt::LeftButton : Qt::RightButton);
                item.mouseRelease(&event);
                break;
            }
            }
        }
        EXPECT_EQ(recorder.mSignals, each.signalTexts);
        EXPECT_EQ(item.isSelected(), each.selected);
        // Some cases end while still hovering. The hand is an override cursor of the whole
        // application, so the hover is ended here before the next case.
        item.hoverLeave();
        // Without this the next case's signals would still call this case's recorder, which is
        // gone by then.
        QObject::disconnect(mContainer.get(), nullptr, nullptr, nullptr);
    }
}

// A receiver of a link's release may delete the item (a link that opens
// another page of the canvas): the click is still reported whole, and
// nothing of the deleted item is read.
TEST_F(CanvasItemTest, AnItemDeletedByAReceiverOfItsLinkReleaseIsReadNoMore)
{
    const QPointF inA(22, 32), inB(33, 32);
    const struct {
        const char* name;
        // Picks one of two ways to a link release: letting the button go on a hovered link, or
        // moving off while selected.
        bool clicked;
        std::vector<std::string> signalTexts;
    } cases[] = {
        {"a click on a hovered link", true,
         {"pressed 7 a 20,30 10x10", "released 7 a 20,30 10x10", "clicked 7 a 20,30 10x10", "clicked 7 a"}},
        {"moving off while selected", false, {"pressed 7 a 20,30 10x10", "released 7 b 30,30 10x10"}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        auto* item = new SolidItem(mContainer.get(), {40, 20});
        item->rescale();
        item->placeAt(0, 20, 30, 0);
        item->setAreas({{"a", QRect(0, 0, 10, 10), 0}, {"b", QRect(10, 0, 10, 10), 0}});
        LinkRecorder recorder(mContainer.get());
        // Connected after the recorder, so "released" is stored first and then the item dies. Both
        // click texts come later, so what they report must have been taken from the item before
        // the release was emitted.
        QObject::connect(mContainer.get(), &HVCanvasContainer::linkReleased, [&item] {
            delete item;
            // The null pointer proves below that this slot ran.
            item = nullptr;
        });
        QMouseEvent press = mouseEvent(QEvent::MouseButtonPress, inA, Qt::LeftButton);
        if (each.clicked) {
            // Entering and moving first sets the link cursor, without which the release would
            // click nothing.
            item->hoverEnter();
            QMouseEvent move = mouseEvent(QEvent::MouseMove, inA, Qt::NoButton);
            item->mouseMove(&move);
            item->mousePress(&press);
            QMouseEvent release = mouseEvent(QEvent::MouseButtonRelease, inA, Qt::LeftButton);
            item->mouseRelease(&release);
        } else {
            item->mousePress(&press);
            QMouseEvent move = mouseEvent(QEvent::MouseMove, inB, Qt::NoButton);
            item->mouseMove(&move);
        }
        EXPECT_EQ(item, nullptr);
        EXPECT_EQ(recorder.mSignals, each.signalTexts);
        QObject::disconnect(mContainer.get(), nullptr, nullptr, nullptr);
    }
}

TEST_F(CanvasItemTest, AReleaseWithoutAPressIsIgnored)
{
    SolidItem item(mContainer.get(), {40, 20});
    item.rescale();
    QMouseEvent event = mouseEvent(QEvent::MouseButtonRelease, QPointF(5, 5), Qt::LeftButton);
    // Accepted first, so the item must reject it. It has seen no press and therefore has no click
    // to finish.
    event.accept();
    item.mouseRelease(&event);
    EXPECT_FALSE(event.isAccepted());
}

TEST_F(CanvasItemTest, HoveringALinkShowsThePointingHand)
{
    // The item isn't placed and stays at the origin, so item and canvas coordinates agree: (3, 3)
    // is on the link, (30, 3) is on the item beside it.
    SolidItem item(mContainer.get(), {40, 20});
    item.rescale();
    item.setAreas({{"a", QRect(0, 0, 10, 10), 0}});
    item.hoverEnter();
    QMouseEvent onLink = mouseEvent(QEvent::MouseMove, QPointF(3, 3), Qt::NoButton);
    item.mouseMove(&onLink);
    // overrideCursor() is null when no override is set, so it is asserted before the shape is
    // read.
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::PointingHandCursor);
    QMouseEvent offLink = mouseEvent(QEvent::MouseMove, QPointF(30, 3), Qt::NoButton);
    item.mouseMove(&offLink);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    // Back onto the link, so that leaving the item has a hand to take away this time.
    item.mouseMove(&onLink);
    item.hoverLeave();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(item.isFocused());

    // An item deleted while the pointer is on its link gives the hand back.
    auto* doomed = new SolidItem(mContainer.get(), {40, 20});
    doomed->rescale();
    doomed->setAreas({{"b", QRect(0, 0, 10, 10), 0}});
    doomed->hoverEnter();
    doomed->mouseMove(&onLink);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    delete doomed;
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

} // namespace
