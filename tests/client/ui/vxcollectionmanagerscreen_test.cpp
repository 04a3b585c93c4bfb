/*
 * Runs the collection screen inside the test window for a fixed account and checks how it sets up
 * its data source, where the summary text goes and how the binder page adapts to the window's
 * height. The fixture sets the account and the height before the screen is built, so each test
 * starts from a finished screen in the tall layout. Height changes reach the screen through the
 * window, not by a call on the screen.
 */
#include "shellfixture.h"
#include "client/kernel/vxcarddatasourcehelper.h"
#include "client/kernel/vxcmtabledriver.h"
#include "client/ui/vxcollectionmanagerscreen.h"
#include "client/widgets/vxbindercanvascontainer.h"
#include "common/kernel/hvcmcarddatasource.h"
#include "common/kernel/hvsettings.h"
#include "common/widgets/hvcontainerbg.h"
#include "common/widgets/hvlabel.h"

#include <QLayout>
#include <QResizeEvent>

namespace {

class GameCollectionScreenTest : public ShellTest
{
protected:
    static constexpr int kAccount = 42;

    void SetUp() override
    {
        ShellTest::SetUp();
        HVSettings::setAccountID(kAccount);
        // Sent before the screen exists, so that it is built for the tall window, with pages of 3
        // rows by 5 columns.
        resizeWindow(800);
        mScreen = new VXCollectionManagerScreen(mWindow.get(), "collectionScreen");
        mWindow->setInitialScreen(mScreen);
        mScreen->buildScreen();
    }
    void TearDown() override
    {
        // The screen goes first, while the window, the event sink and the account it was built
        // with are still there; the base class then takes those down.
        delete mWindow->currentScreen();
        flushDeletes();
        HVSettings::setAccountID(0);
        ShellTest::TearDown();
    }
    void resizeWindow(int height)
    {
        // Only the event is delivered; the window's real size does not change. sendEvent returns
        // after the window has handled it, so a test can check the effect on the next line.
        QResizeEvent resize(QSize(1000, height), mWindow->size());
        QCoreApplication::sendEvent(mWindow.get(), &resize);
    }
    static int helperMode(HVDataSource* source)
    {
        // The cast gives null for a helper of another class, which becomes -1. Expecting mode 1
        // therefore checks the helper's type too.
        auto* helper = qobject_cast<VXCardDataSourceHelper*>(source->getHelper());
        return helper ? helper->getCardSizeMode() : -1;
    }

    // Not owned here: TearDown deletes the screen through the window's currentScreen.
    VXCollectionManagerScreen* mScreen = nullptr;
};

TEST_F(GameCollectionScreenTest, TheAccountsCollectionIsTheOnlyOne)
{
    ASSERT_EQ(mWindow->currentScreen(), mScreen);
    HVCMCardDataSource* online = mScreen->onlineDataSource();
    ASSERT_NE(online, nullptr);
    EXPECT_EQ(mScreen->offlineDataSource(), nullptr);
    EXPECT_EQ(mScreen->currentDataSource(), online);
    EXPECT_EQ(mScreen->onlineTab(), 1);
    EXPECT_EQ(mScreen->offlineTab(), -1);
    // The source's data is the account ID from the settings, kAccount, as text.
    EXPECT_EQ(online->getData().toString(), "42");
    EXPECT_TRUE(online->ownedCountsLocked());
    EXPECT_TRUE(online->getMaskZeroQuantity());
    EXPECT_EQ(helperMode(online), 1);
    auto* driver = qobject_cast<VXCMTableDriver*>(online->getTableDriver());
    ASSERT_NE(driver, nullptr);
    EXPECT_EQ(driver->objectName(), "cmTableDriver");
    EXPECT_NE(qobject_cast<VXBinderCanvasContainer*>(mScreen->binderContainer()), nullptr);
    EXPECT_EQ(online->currentTab(), 2);
    EXPECT_EQ(mScreen->collectionPanel()->panelTitle(), "Collection");
    EXPECT_EQ(mScreen->layout()->contentsMargins(), QMargins(10, 10, 10, 10));
    EXPECT_EQ(mScreen->layout()->spacing(), 5);
}

TEST_F(GameCollectionScreenTest, TheSummaryGoesUnderTheTitle)
{
    // Emitting the source's signal by hand tests the connection alone, without cards to count.
    emit mScreen->onlineDataSource()->summaryTextChanged("17 cards");
    const auto* subTitle = mScreen->collectionPanel()->findChild<HVLabel*>("subTitleLabel");
    ASSERT_NE(subTitle, nullptr);
    EXPECT_EQ(subTitle->text(), "17 cards");
    EXPECT_EQ(mScreen->collectionPanel()->panelTitle(), "Collection");
}

TEST_F(GameCollectionScreenTest, BinderPagesFollowTheCompactMode)
{
    const struct {
        int height;
        int rows;
        int columns;
    } steps[] = {{800, 3, 5}, {600, 2, 2}, {800, 3, 5}};
    for (const auto& step : steps) {
        resizeWindow(step.height);
        EXPECT_EQ(mScreen->onlineDataSource()->minimumRows(), step.rows) << step.height;
        EXPECT_EQ(mScreen->onlineDataSource()->minimumColumns(), step.columns) << step.height;
    }
}

} // namespace
