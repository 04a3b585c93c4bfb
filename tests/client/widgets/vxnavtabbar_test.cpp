#include "client/widgets/vxnavtabbar.h"
#include "common/kernel/hvchangescreenevent.h"
#include "common/kernel/hveventsink.h"
#include "common/kernel/hvsettings.h"
#include "deckdialogs.h"

#include <QToolButton>

#include <vector>

namespace {

// Stands in for the event sink and writes down the screens asked for.
class ScreenRequests : public HVEventSink
{
public:
    ScreenRequests() : mFormer(sEventSink) { sEventSink = this; }
    ~ScreenRequests() override { sEventSink = mFormer; }

    bool event(QEvent* event) override
    {
        if (event->type() != HVChangeScreenEvent::kType)
            return HVEventSink::event(event);
        screens.push_back(static_cast<HVChangeScreenEvent*>(event)->screenId);
        return true;
    }

    std::vector<int> screens;

private:
    HVEventSink* mFormer;
};

class GameNavTabBarTest : public DeckDialogTest
{
protected:
    void SetUp() override
    {
        DeckDialogTest::SetUp();
        writePage(VXNavTabBar::kHomePage, "https://vexhall.example/");
        writePage(VXNavTabBar::kManualPage, "https://vexhall.example/manual");
        mBar = std::make_unique<VXNavTabBar>(nullptr, "navTabBar");
        mBar->setupTabBar();
        mBar->setCurrentTab(VXNavTabBar::kCollectionTab);
        mBar->resize(mBar->width(), mBar->maximumHeight());
    }
    void TearDown() override
    {
        mBar.reset();
        HVSettings::setGuest(false);
        DeckDialogTest::TearDown();
    }
    static void writePage(const char* name, const char* address)
    {
        HVSettings::instance()->writeEntry(QString("%1/web/%2").arg(HVSettings::sBaseDirName, name), address);
    }
    // A click in the middle of the tab at the position: the tabs are 100
    // high, overlap by 20 and start under the 25-pixel strip.
    void clickTab(int position)
    {
        QTest::mouseClick(mBar.get(), Qt::LeftButton, {}, QPoint(15, 25 + 80 * position + 40));
        QCoreApplication::processEvents();
    }

    std::unique_ptr<VXNavTabBar> mBar;
};

TEST_F(GameNavTabBarTest, ThreeTabsUnderAStripOfTwoHalfArrows)
{
    const std::pair<int, int> tabs[] = {{0, VXNavTabBar::kWebsiteTab}, {1, VXNavTabBar::kHelpTab},
                                        {2, VXNavTabBar::kLogoutTab}, {3, VXNavTabBar::kNoTab}};
    for (const auto& [position, tab] : tabs)
        EXPECT_EQ(mBar->tabIDAt(position), tab) << position;
    EXPECT_EQ(mBar->maximumHeight(), 80 * 3 + 20 + 25);
    EXPECT_EQ(mBar->backButton()->geometry(), QRect(0, 0, 15, 25));
    EXPECT_EQ(mBar->forwardButton()->geometry(), QRect(15, 0, 15, 25));
    EXPECT_EQ(mBar->idAt(QPoint(15, 20)), -1);
}

TEST_F(GameNavTabBarTest, WebTabsOpenTheirPagesAndTheScreensTabStaysSelected)
{
    OpenedPages pages;
    clickTab(0);
    EXPECT_EQ(pages.addresses, QStringList{"https://vexhall.example/"});
    EXPECT_EQ(mBar->currentTab(), VXNavTabBar::kCollectionTab);
    clickTab(1);
    EXPECT_EQ(pages.addresses, (QStringList{"https://vexhall.example/", "https://vexhall.example/manual"}));
    EXPECT_EQ(mBar->currentTab(), VXNavTabBar::kCollectionTab);
    EXPECT_TRUE(mWindow->requests.empty());
}

TEST_F(GameNavTabBarTest, ExitLogsOutAndAGuestReachesHelpButNotTheWebSite)
{
    ScreenRequests requests;
    clickTab(2);
    EXPECT_EQ(requests.screens, std::vector<int>{1});

    HVSettings::setGuest(true);
    OpenedPages pages;
    clickTab(0);
    EXPECT_TRUE(pages.addresses.isEmpty());
    clickTab(1);
    EXPECT_EQ(pages.addresses, QStringList{"https://vexhall.example/manual"});
}

} // namespace
