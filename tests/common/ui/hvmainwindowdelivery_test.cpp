/*
 * Drives the main window through deliveries and checks what the user gets to see. The fixture
 * first records a delivery in the synchronisation service; action 30 then announces it to the
 * window and action 29 completes it, at which point the instances are looked up in the service by
 * the announced delivery number. Action 89 takes another path and carries its instances itself.
 * Both paths end in the addInstances signal, whose sizes the fixture collects.
 */
#include "common/client/clientapplication.h"
#include "common/synchronization/synchronizationservice.h"
#include "common/ui/hvprogressdialog.h"
#include "common/widgets/hvdeliverywindow.h"
#include "uifixture.h"

#include <QLabel>
#include <QResizeEvent>

namespace {

// A delivery the synchronisation service recorded: instances of archetypes
// 1005 and 1007 under delivery 5.
class DeliveryTest : public UiTest
{
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        showFirstScreen();
        ClientApplication::instance()->setCurrentAccount(42);
        SynchronizationService& service = *SynchronizationService::instance();
        service.setCommandSink([](NetworkCommand&) {});
        service.startDelivery(kDelivery, 2, 0, false, 77, "trade", 9, 11);
        service.sendInstances(kDelivery, 0, 2, {InstanceID(1005, 1), InstanceID(1007, 2)}, {});
        // Whatever the recording queued is dropped, so that a test works with the actions it
        // delivers itself.
        ClientApplication::instance()->clearDisplayActions();
        QObject::connect(mWindow.get(), &HVMainWindow::addInstances,
                         [this](const InstanceIDList& instances) { mAdded.push_back(instances.size()); });
    }
    void TearDown() override
    {
        ClientApplication::instance()->clearDisplayActions();
        UiTest::TearDown();
    }

    static constexpr int kDelivery = 5;
    // One entry per addInstances signal, holding its number of instances: {2} means one signal
    // with two, {3, 3} two signals with three each.
    std::vector<size_t> mAdded;
};

TEST_F(DeliveryTest, AnAnnouncedDeliveryShowsItsProgressThenItsWindowAndIsForgotten)
{
    const auto announce = makeAction(30, kDelivery, 2, false, 77, "trade", 9, 11);
    deliver(*announce);
    ASSERT_NE(mWindow->progressDialog(), nullptr);
    EXPECT_EQ(mWindow->progressDialog()->progressLabel()->text(), "Please wait while your product is delivered.");
    const auto finished = makeAction(29);
    deliver(*finished);
    flushDeletes();
    EXPECT_EQ(mWindow->progressDialog(), nullptr);
    auto* window = mWindow->findChild<HVDeliveryWindow*>("deliveryWindow");
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(mAdded, std::vector<size_t>{2});
    InstanceIDList left;
    EXPECT_FALSE(SynchronizationService::instance()->getDeliveredInstances(kDelivery, left));
    // A completion with nothing pending only closes the progress.
    deliver(*finished);
    EXPECT_EQ(mAdded.size(), 1u);
}

TEST_F(DeliveryTest, ASilentDeliveryOpensNothingButItsInstancesArrive)
{
    // The true is the one difference from the announcement in the first test, and it suppresses
    // both the progress and the window.
    const auto announce = makeAction(30, kDelivery, 2, true, 77, "trade", 9, 11);
    deliver(*announce);
    EXPECT_EQ(mWindow->progressDialog(), nullptr);
    const auto finished = makeAction(29);
    deliver(*finished);
    EXPECT_EQ(mWindow->deliveryWindow(), nullptr);
    EXPECT_EQ(mAdded, std::vector<size_t>{2});
}

TEST_F(DeliveryTest, ADeliveryTheServiceDoesNotKnowShowsNothingAndIsResetToo)
{
    // Delivery 6 was never recorded. The announcement still opens the progress; it is the
    // completion that finds no instances to show or signal.
    const auto announce = makeAction(30, kDelivery + 1, 2, false, 77, "trade", 9, 11);
    deliver(*announce);
    ASSERT_NE(mWindow->progressDialog(), nullptr);
    const auto finished = makeAction(29);
    deliver(*finished);
    EXPECT_EQ(mWindow->progressDialog(), nullptr);
    EXPECT_EQ(mWindow->deliveryWindow(), nullptr);
    EXPECT_TRUE(mAdded.empty());
    // Nothing is pending any more, and the recorded delivery stays.
    deliver(*finished);
    EXPECT_TRUE(mAdded.empty());
    InstanceIDList recorded;
    EXPECT_TRUE(SynchronizationService::instance()->getDeliveredInstances(kDelivery, recorded));
}

TEST_F(DeliveryTest, DeliveredItemsJoinTheOpenWindowWhichCompactModePutsInTheCorner)
{
    // Three items of two archetypes make one page, so a page stands for a delivery, not for an
    // item or an archetype.
    const InstanceIDList items = {InstanceID(1005, 3), InstanceID(1005, 4), InstanceID(1007, 5)};
    const auto delivered = makeAction(89, 12, "create", items);
    deliver(*delivered);
    HVDeliveryWindow* window = mWindow->deliveryWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->objectName(), "deliveryWindow");
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->pageTitles().size(), 1);
    QResizeEvent resize(QSize(800, 650), mWindow->size());
    QCoreApplication::sendEvent(mWindow.get(), &resize);
    ASSERT_TRUE(mWindow->isCompactMode());
    deliver(*delivered);
    EXPECT_EQ(mWindow->deliveryWindow(), window);
    EXPECT_EQ(window->pageTitles().size(), 2);
    HVScreen* screen = mWindow->currentScreen();
    // The screen's own position is added to the 25 before mapping: for a screen at (10, 0) the
    // point is (35, 25) in the screen's coordinates.
    EXPECT_EQ(window->pos(), screen->mapToGlobal(QPoint(25 + screen->x(), 25 + screen->y())));
    EXPECT_EQ(mAdded, (std::vector<size_t>{3, 3}));
    // Closed by the user, the next delivery makes a new window.
    window->closeDialog();
    flushDeletes();
    deliver(*delivered);
    ASSERT_NE(mWindow->deliveryWindow(), nullptr);
    // One page rather than three shows that the window was made anew instead of the old one being
    // shown again.
    EXPECT_EQ(mWindow->deliveryWindow()->pageTitles().size(), 1);
}

} // namespace
