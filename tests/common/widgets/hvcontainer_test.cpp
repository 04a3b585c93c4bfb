/*
 * Drives a container's drag and drop with synthetic mouse input and checks the signals, sounds,
 * cursors and picture that come of it. The fixture puts a source and a target container into one
 * window and records each drag that the source starts, completes or cancels. Moves and releases
 * are sent to the source even when they lie over the target, as with a grabbed mouse, and since it
 * sits at (0, 0) its coordinates are also the window's. The point of release and the answer of the
 * data source there decide between completion and cancellation. Further tests cover a source
 * deleted by its own drop, a second mouse button, and drags that begin on empty space.
 */
#include "common/widgets/hvcontainer.h"
#include "elementsource.h"
#include "testsupport/soundrecorder.h"
#include "widgetfixture.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QTest>

#include <memory>

namespace {

// A container whose elements are 50-pixel squares along its top edge (10,
// 11, ...); everything below them is empty space.
class StripContainer : public HVContainer
{
public:
    // The container is handed a plain pointer, so the data source stays with the caller.
    StripContainer(QWidget* parent, HVDataSource* source) : HVContainer(parent) { setDataSource(source); }
    void rebuild() override {}
    void clearContents() override {}
    // Whole-number division picks the square: x = 75 gives 10 + 75 / 50 = 11. From y = 50 down the
    // answer is -1, which still counts as a place to drop on.
    int dropElementAt(const QPoint& point) const override { return point.y() < 50 ? 10 + point.x() / 50 : -1; }

protected:
    // Passes each move to the drag handling of the base class, on which the drags in these tests
    // depend.
    void mouseMoveEvent(QMouseEvent* event) override { handleMouseMove(event); }
};

// The window, which counts the releases that reach it.
class Window : public QWidget
{
public:
    // Qt hands a mouse event that a child ignores to its parent, so this counts the releases that
    // the containers let through.
    int mReleases = 0;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override { ++mReleases; }
};

// Elements dragged with a picture of their own, its corner 8 pixels left of
// and 6 above the pointer.
class PictureSource : public ElementSource
{
public:
    static constexpr QPoint kHotSpot{-8, -6};
    bool showsDragLabel() const override { return true; }
    void setupDrag(int elementId, QLabel* label) override
    {
        QPixmap picture(12, 12);
        picture.fill(Qt::red);
        label->setPixmap(picture);
    }
    QPoint dragOffset(int elementId, const QPoint& point) const override { return kHotSpot; }
};

// One finished drag, completed or cancelled. The -2 stands for a value that was not reported,
// because -1 is a real index meaning empty space. A cancelled drag has no target, index or state,
// and keeps -2, null and 0 there.
struct Drop
{
    int element = -2;
    HVContainer* source = nullptr;
    HVContainer* target = nullptr;
    int index = -2;
    QPoint global;
    int state = 0;
    bool completed = false;
};

// Two containers side by side in one window, each 200 by 150: the source at
// (0, 0) and the target at (200, 0).
class ContainerDragTest : public WidgetTest
{
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        mWindow = std::make_unique<Window>();
        mWindow->resize(500, 200);
        // The window owns both containers as their parent, so the fixture keeps plain pointers to
        // them.
        mSource = new StripContainer(mWindow.get(), &mSourceData);
        mSource->setGeometry(0, 0, 200, 150);
        mTarget = new StripContainer(mWindow.get(), &mTargetData);
        mTarget->setGeometry(200, 0, 200, 150);
        mWindow->show();
        // The window must be on screen before the tests map points to global positions and send
        // input.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(mWindow.get()));
        QObject::connect(mSource, &HVContainer::dragStarted,
                         [this](int element, HVContainer*, const QPoint&) { mStarted.push_back(element); });
        // Connected first, so the record is made before any slot that a test adds to the same
        // signal.
        QObject::connect(mSource, &HVContainer::dragAndDropCompleted,
                         [this](int element, HVContainer* source, HVContainer* target, int index, const QPoint& global,
                                int state) {
                             mDrops.push_back({element, source, target, index, global, state, true});
                         });
        QObject::connect(mSource, &HVContainer::dragAndDropCancelled,
                         [this](int element, HVContainer* source, const QPoint& global) {
                             mDrops.push_back({element, source, nullptr, -2, global, 0, false});
                         });
    }
    void TearDown() override
    {
        mWindow.reset();
        // Override cursors form a stack shared by the whole application. One left behind by a test
        // that stopped early would break later tests that expect none.
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
        WidgetTest::TearDown();
    }

    // Presses on the source's element 11 and drags it to the window point.
    void dragTo(QPoint windowPoint)
    {
        // The press at x = 75 falls on element 11. The first move, 20 pixels to the right, is
        // there to begin the drag, and the second carries it to its goal.
        QTest::mousePress(mSource, Qt::LeftButton, Qt::NoModifier, QPoint(75, 20));
        QTest::mouseMove(mSource, QPoint(95, 20));
        QTest::mouseMove(mSource, windowPoint);
    }
    QPoint global(QPoint windowPoint) const { return mWindow->mapToGlobal(windowPoint); }

    // The containers point to these two, so the window must go first. TearDown sees to that, and
    // so does the order of the members, which are destroyed last to first.
    ElementSource mSourceData;
    ElementSource mTargetData;
    std::unique_ptr<Window> mWindow;
    StripContainer* mSource = nullptr;
    StripContainer* mTarget = nullptr;
    std::vector<int> mStarted;
    std::vector<Drop> mDrops;
};

TEST_F(ContainerDragTest, AClickStartsNoDragAndTheReleaseReachesTheWindow)
{
    SoundRecorder* sounds = SoundRecorder::install();
    QTest::mouseClick(mSource, Qt::LeftButton, Qt::NoModifier, QPoint(75, 20));
    // Waits out the start delay, so that a drag timer still running after the release would show
    // itself.
    QTest::qWait(QApplication::startDragTime() + 50);
    EXPECT_TRUE(sounds->played.empty());
    EXPECT_TRUE(mStarted.empty());
    EXPECT_TRUE(mDrops.empty());
    // The container did nothing with the click, so its release goes on to the parent.
    EXPECT_EQ(mWindow->mReleases, 1);
    EXPECT_FALSE(mSource->isDragging());
}

TEST_F(ContainerDragTest, TheReleasePointDecidesTheOutcome)
{
    struct Case
    {
        const char* name;
        QPoint release;
        bool targetAccepts;
        bool overlap;
        Qt::KeyboardModifiers modifiers;
        bool completed;
        int index;
        int state;
    };
    // Points are in window coordinates. At (260, 20) the target sees x = 260 - 200 = 60, which is
    // its element 10 + 60 / 50 = 11, while y = 100 is empty space with index -1 and still
    // completes. The point (450, 180) is past both containers, which end at 400 and 150. Holding
    // the two modifiers adds 0x300 to the state of a plain release.
    const Case cases[] = {
        {"on an element of the target", {260, 20}, true, false, Qt::NoModifier, true, 11, 0x1},
        {"on the target's empty space", {260, 100}, true, false, Qt::NoModifier, true, -1, 0x1},
        {"with Shift and Control", {260, 20}, true, false, Qt::ShiftModifier | Qt::ControlModifier, true, 11, 0x301},
        {"on a refusing target", {260, 20}, false, false, Qt::NoModifier, false, -2, 0},
        {"outside every container", {450, 180}, true, false, Qt::NoModifier, false, -2, 0},
        {"on the later of two overlapping", {260, 20}, true, true, Qt::NoModifier, true, 11, 0x1},
    };
    SoundRecorder* sounds = SoundRecorder::install();
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        mDrops.clear();
        sounds->played.clear();
        // Set anew for each case, since the same target data serves them all.
        mTargetData.mAccepts = each.targetAccepts;
        // Destroyed at the end of each round, which takes it out of the window before the next
        // case.
        std::unique_ptr<StripContainer> over;
        if (each.overlap) {
            // A child created later lies above its siblings, so this one covers the target at the
            // release point. There x = 260 - 220 = 40, which falls in its first square.
            over = std::make_unique<StripContainer>(mWindow.get(), &mTargetData);
            over->setGeometry(220, 0, 100, 100);
            // A child added to a window already shown stays hidden until it is shown itself.
            over->show();
        }
        HVContainer* expected = each.overlap ? over.get() : mTarget;
        dragTo(each.release);
        QTest::mouseRelease(mSource, Qt::LeftButton, each.modifiers, each.release);
        // Stops the test before front() is called on an empty list.
        ASSERT_EQ(mDrops.size(), 1u);
        const Drop& drop = mDrops.front();
        EXPECT_EQ(drop.element, 11);
        EXPECT_EQ(drop.source, mSource);
        EXPECT_EQ(drop.completed, each.completed);
        EXPECT_EQ(drop.global, global(each.release));
        // The pick-up sounds when the drag starts, the drop only when it lands.
        const std::vector<int> heard = each.completed
                                           ? std::vector<int>({HVSoundService::kCardPickup, HVSoundService::kCardDrop})
                                           : std::vector<int>({HVSoundService::kCardPickup});
        EXPECT_EQ(sounds->played, heard);
        if (each.completed) {
            EXPECT_EQ(drop.target, expected);
            // The overlapping container's element under (260, 20) is its 10.
            EXPECT_EQ(drop.index, each.overlap ? 10 : each.index);
            EXPECT_EQ(drop.state, each.state);
        }
        // Whatever the outcome, the source must be at rest and its cursor gone before the next
        // case presses again.
        EXPECT_FALSE(mSource->isDragging());
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
    // The list is not cleared between cases, so it holds six starts of element 11, those of the
    // refused drops included.
    EXPECT_EQ(mStarted, std::vector<int>(6, 11));
}

TEST_F(ContainerDragTest, ADropBackOnTheSourceCompletes)
{
    // Still inside the source, over its element 10 + 120 / 50 = 12, so the source is its own
    // target.
    dragTo({120, 30});
    QTest::mouseRelease(mSource, Qt::LeftButton, Qt::NoModifier, {120, 30});
    ASSERT_EQ(mDrops.size(), 1u);
    EXPECT_TRUE(mDrops[0].completed);
    EXPECT_EQ(mDrops[0].target, mSource);
    EXPECT_EQ(mDrops[0].index, 12);
}

TEST_F(ContainerDragTest, AReceiverMayDeleteTheSourceWhenTheDropCompletes)
{
    // Turns null when the container is deleted, which is how the slot's effect is seen below.
    QPointer<StripContainer> source(mSource);
    // Runs after the fixture's own slot, as Qt calls slots in the order of connection, so the drop
    // is already recorded when the source goes.
    QObject::connect(mSource, &HVContainer::dragAndDropCompleted, [source] { delete source.data(); });
    dragTo({260, 20});
    const QPoint release(260, 20);
    // Built by hand so that its accepted flag can be read after delivery.
    QMouseEvent event(QEvent::MouseButtonRelease, release, mSource->mapToGlobal(release), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(mSource, &event);
    ASSERT_EQ(mDrops.size(), 1u);
    EXPECT_TRUE(source.isNull());
    // The release stops at the deleted container instead of going on to a
    // parent read from it.
    EXPECT_TRUE(event.isAccepted());
    EXPECT_EQ(mWindow->mReleases, 0);
    // The container no longer exists, so the fixture must not keep its address.
    mSource = nullptr;
    // The input of later tests starts with the button up: the release above
    // went past the test library, which still holds the button down.
    QTest::mouseRelease(mWindow.get(), Qt::LeftButton, {}, release);
}

// The element's picture starts where the press was and follows the pointer,
// both by the data source's hot spot, and goes with the drop.
TEST_F(ContainerDragTest, TheDragPictureFollowsThePointerByTheHotSpotAndGoesWithTheDrop)
{
    PictureSource pictures;
    mSource->setDataSource(&pictures);
    QTest::mousePress(mSource, Qt::LeftButton, Qt::NoModifier, QPoint(75, 20));
    QTest::mouseMove(mSource, QPoint(95, 20));
    // The window has no other label, so the one found is the drag picture. The guarded pointer
    // lets the test see its deletion later.
    const QPointer<QLabel> picture = mWindow->findChild<QLabel*>();
    ASSERT_FALSE(picture.isNull());
    EXPECT_TRUE(picture->isVisible());
    // The pointer is already at x = 95, but the picture starts from the press: (75, 20) becomes
    // (67, 14) in the window.
    EXPECT_EQ(picture->pos(), global({75, 20}) + PictureSource::kHotSpot);
    QTest::mouseMove(mSource, {260, 30});
    // From here on it goes with the pointer: (260, 30) gives (252, 24).
    EXPECT_EQ(picture->pos(), global({260, 30}) + PictureSource::kHotSpot);
    QTest::mouseRelease(mSource, Qt::LeftButton, Qt::NoModifier, {260, 30});
    ASSERT_EQ(mDrops.size(), 1u);
    EXPECT_TRUE(mDrops[0].completed);
    // The label may be hidden at once and deleted later, so either state is accepted here. The
    // next check runs the event loop until it is gone.
    EXPECT_TRUE(picture.isNull() || !picture->isVisible());
    QTRY_VERIFY(picture.isNull());
    // The local data source dies at the end of the test, so the container is given the fixture's
    // again.
    mSource->setDataSource(&mSourceData);
}

TEST_F(ContainerDragTest, TheCursorChangesOnlyWhenTheAcceptanceChanges)
{
    dragTo({260, 20});
    // The shape is read through this pointer next, so a null must end the test here.
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::DragMoveCursor);
    QTest::mouseMove(mSource, {270, 30});
    QTest::mouseMove(mSource, {450, 180});
    // No container lies under (450, 180), which counts as a refusal.
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::ForbiddenCursor);
    QTest::mouseMove(mSource, {460, 185});
    QTest::mouseMove(mSource, {280, 20});
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::DragMoveCursor);
    // Accept, refuse, accept: three cursors over five moves, one of ours on
    // the stack at a time.
    EXPECT_EQ(mSourceData.mCursorsMade, 3);
    QTest::mouseRelease(mSource, Qt::LeftButton, Qt::NoModifier, {280, 20});
    // One release empties the stack, so the earlier cursors were not left beneath the last one.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(ContainerDragTest, AnotherButtonCancelsAtOnceAndTheLaterReleaseIsQuiet)
{
    struct Case
    {
        const char* name;
        bool moveFirst;
        bool releaseFirst;
    };
    // The three cases have a drag running, a button held with no move yet, and a button already
    // released. The other button must report the cancellation in each.
    const Case cases[] = {
        {"during the drag", true, false},
        {"during the start delay", false, false},
        {"after a click on the element", false, true},
    };
    SoundRecorder* sounds = SoundRecorder::install();
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        mDrops.clear();
        sounds->played.clear();
        mStarted.clear();
        QTest::mousePress(mSource, Qt::LeftButton, Qt::NoModifier, QPoint(75, 20));
        if (each.moveFirst)
            QTest::mouseMove(mSource, {260, 20});
        if (each.releaseFirst)
            QTest::mouseRelease(mSource, Qt::LeftButton, Qt::NoModifier, QPoint(75, 20));
        QTest::mousePress(mSource, Qt::RightButton, Qt::NoModifier, QPoint(80, 20));
        // Checked before any button is released, so the press itself has to cancel.
        ASSERT_EQ(mDrops.size(), 1u);
        EXPECT_FALSE(mDrops[0].completed);
        // Element 11 is reported even where no drag began, as the container remembers what was
        // last pressed.
        EXPECT_EQ(mDrops[0].element, 11);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        QTest::mouseRelease(mSource, Qt::RightButton, Qt::NoModifier, QPoint(80, 20));
        // Skipped where the left button is already up.
        if (!each.releaseFirst)
            QTest::mouseRelease(mSource, Qt::LeftButton, Qt::NoModifier, QPoint(260, 20));
        // Passes the start delay once more: the cancelled press must not turn into a drag, nor
        // report a second time.
        QTest::qWait(QApplication::startDragTime() + 50);
        EXPECT_EQ(mDrops.size(), 1u);
        // The start is announced just in the case that moved the mouse.
        EXPECT_EQ(mStarted.size(), each.moveFirst ? 1u : 0u);
    }
}

TEST_F(ContainerDragTest, APressThatStartsNoDragLeavesElementZeroForTheNextButtonToCancel)
{
    // With dragging off the press records no element, so the cancellation below reports 0 and not
    // 11.
    mSource->setDragEnabled(false);
    dragTo({260, 20});
    QTest::mouseRelease(mSource, Qt::LeftButton, Qt::NoModifier, {260, 20});
    EXPECT_TRUE(mDrops.empty());
    QTest::mouseClick(mSource, Qt::RightButton, Qt::NoModifier, QPoint(80, 20));
    EXPECT_TRUE(mStarted.empty());
    ASSERT_EQ(mDrops.size(), 1u);
    EXPECT_EQ(mDrops[0].element, 0);
    EXPECT_FALSE(mDrops[0].completed);
    // A cancellation carries the point of the press that caused it.
    EXPECT_EQ(mDrops[0].global, global({80, 20}));
    // Cancelled once: the next press of another button finds nothing.
    QTest::mouseClick(mSource, Qt::RightButton, Qt::NoModifier, QPoint(80, 20));
    EXPECT_EQ(mDrops.size(), 1u);
}

TEST_F(ContainerDragTest, ATargetWhoseDataSourceIsGoneRefusesTheDrop)
{
    auto doomed = std::make_unique<ElementSource>();
    // Set to accept, so a refusal can come only from the missing data source.
    doomed->mAccepts = true;
    mTarget->setDataSource(doomed.get());
    EXPECT_EQ(mTarget->dataSource(), doomed.get());
    doomed.reset();
    // The container must notice that its data source was destroyed and return null, not the old
    // address.
    EXPECT_EQ(mTarget->dataSource(), nullptr);
    dragTo({260, 20});
    QTest::mouseRelease(mSource, Qt::LeftButton, Qt::NoModifier, {260, 20});
    ASSERT_EQ(mDrops.size(), 1u);
    EXPECT_FALSE(mDrops[0].completed);
    // The drag itself is unaffected, since the source still has its data. Just the drop is
    // refused.
    EXPECT_EQ(mDrops[0].element, 11);
}

TEST_F(ContainerDragTest, ABackgroundDragReportsDeltasThatSumToTheMovement)
{
    mSource->setBackgroundDragEnabled(true);
    std::vector<QPoint> moves;
    // Start values that differ from every point expected below, so a signal that did not arrive is
    // noticed.
    QPoint started(-1, -1), ended(-1, -1);
    int completions = 0;
    QObject::connect(mSource, &HVContainer::backgroundDragStarted,
                     [&](HVContainer*, const QPoint& point) { started = point; });
    QObject::connect(mSource, &HVContainer::backgroundDragMove,
                     [&](HVContainer*, const QPoint& delta) { moves.push_back(delta); });
    QObject::connect(mSource, &HVContainer::backgroundDragCompleted,
                     [&](HVContainer*, const QPoint& point) {
                         ended = point;
                         ++completions;
                     });
    // At y = 100 there is no element, so the press can begin a background drag.
    QTest::mousePress(mSource, Qt::LeftButton, Qt::NoModifier, QPoint(20, 100));
    for (const QPoint point : {QPoint(30, 104), QPoint(45, 90), QPoint(40, 130)})
        QTest::mouseMove(mSource, point);
    // The start signal names the point of the press, not that of the move which set the drag off.
    EXPECT_EQ(started, QPoint(20, 100));
    EXPECT_TRUE(mSource->isBackgroundDragging());
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::PointingHandCursor);
    QTest::mouseRelease(mSource, Qt::LeftButton, Qt::NoModifier, QPoint(40, 130));
    // The first move starts the drag; the next two are reported.
    ASSERT_EQ(moves.size(), 2u);
    // The sum is (40, 130) - (20, 100), so the first reported delta has to include the way covered
    // by the starting move. Counted from (30, 104) the sum would be just (10, 26).
    EXPECT_EQ(moves[0] + moves[1], QPoint(20, 30));
    EXPECT_EQ(ended, QPoint(40, 130));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // A press of another button ends it where that press is, and the left
    // release after it reports nothing more.
    QTest::mousePress(mSource, Qt::LeftButton, Qt::NoModifier, QPoint(20, 100));
    QTest::mouseMove(mSource, QPoint(30, 104));
    ASSERT_TRUE(mSource->isBackgroundDragging());
    QTest::mousePress(mSource, Qt::RightButton, Qt::NoModifier, QPoint(50, 60));
    EXPECT_FALSE(mSource->isBackgroundDragging());
    // The end point is that of the right press, not the last position of the drag.
    EXPECT_EQ(ended, QPoint(50, 60));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    QTest::mouseRelease(mSource, Qt::RightButton, Qt::NoModifier, QPoint(50, 60));
    QTest::mouseRelease(mSource, Qt::LeftButton, Qt::NoModifier, QPoint(55, 65));
    // One completion came from the first drag's release and one from the right press. The last
    // left release adds none and leaves the end point alone.
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(ended, QPoint(50, 60));
    // A background drag must not set off the signals for dragged elements.
    EXPECT_TRUE(mStarted.empty());
    EXPECT_TRUE(mDrops.empty());
}

} // namespace
