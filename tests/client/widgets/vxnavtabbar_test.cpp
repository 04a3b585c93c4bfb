#include "client/widgets/vxnavtabbar.h"
#include "common/kernel/hvchangescreenevent.h"
#include "common/kernel/hveventsink.h"
#include "common/kernel/hvlaunchservice.h"
#include "common/kernel/hvsettings.h"
#include "common/widgets/hvtextedit.h"
#include "testsupport/messagecapture.h"
#include "testsupport/screenshot.h"
#include "testsupport/soundrecorder.h"
#include "deckdialogs.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTextBrowser>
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

// Each web tab plays the page sound as it opens its page.
TEST_F(GameNavTabBarTest, WebTabsOpenTheirPagesAndTheScreensTabStaysSelected)
{
    SoundRecorder* sounds = SoundRecorder::install();
    OpenedPages pages;
    clickTab(0);
    EXPECT_EQ(pages.addresses, QStringList{"https://vexhall.example/"});
    EXPECT_EQ(mBar->currentTab(), VXNavTabBar::kCollectionTab);
    clickTab(1);
    EXPECT_EQ(pages.addresses, (QStringList{"https://vexhall.example/", "https://vexhall.example/manual"}));
    EXPECT_EQ(mBar->currentTab(), VXNavTabBar::kCollectionTab);
    EXPECT_TRUE(mWindow->requests.empty());
    EXPECT_EQ(sounds->played, (std::vector<int>{HVSoundService::kButtonClick, HVSoundService::kButtonClick}));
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

// Without addresses of the two pages, Help opens the help page the data
// holds, and Web Site opens nothing and says in a notice that no web site
// is set, under which the tabs wait; neither logs a page it refused.
TEST_F(GameNavTabBarTest, WithoutAddressesHelpOpensTheBundledPageAndTheWebSiteSaysNoneIsSet)
{
    writePage(VXNavTabBar::kHomePage, "");
    writePage(VXNavTabBar::kManualPage, "");
    OpenedPages pages;
    MessageCapture messages;
    const auto shownBoxes = [] {
        QStringList texts;
        for (QWidget* each : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<HVGenericDialog*>(each); box && box->isVisible())
                if (const auto* view = box->findChild<HVTextEdit*>())
                    texts << box->dialogTitle() + ": " + view->toPlainText();
        return texts;
    };
    clickTab(0);
    EXPECT_TRUE(pages.addresses.isEmpty());
    EXPECT_EQ(shownBoxes(), QStringList{"No Web Site: No web site is set for this client, so this tab has no page to open."});
    EXPECT_EQ(mBar->currentTab(), VXNavTabBar::kCollectionTab);
    // Under the box the tabs wait: Help opens nothing, no second box, nor
    // does the Web Site tab.
    clickTab(1);
    clickTab(0);
    EXPECT_TRUE(pages.addresses.isEmpty());
    EXPECT_EQ(shownBoxes().size(), 1);
    for (QWidget* each : QApplication::topLevelWidgets())
        if (qobject_cast<HVGenericDialog*>(each))
            delete each;
    clickTab(1);
    ASSERT_EQ(pages.addresses, QStringList{HVLaunchService::helpPageAddress()});
    EXPECT_TRUE(QUrl(pages.addresses.front()).toLocalFile().endsWith("/data/help/index.html"));
    EXPECT_EQ(mBar->currentTab(), VXNavTabBar::kCollectionTab);
    // The sounds of the clicks may be missing here; no line speaks of a page.
    for (const std::string& text : messages.texts())
        EXPECT_EQ(text.find("Not opened"), std::string::npos) << text;
}

// The help page the data holds, shown as a browser shows HTML, draws its
// headings and text on its dark field; it is written beside the test's
// output as bundled_help.png.
TEST_F(GameNavTabBarTest, TheBundledHelpPageShowsItsSectionsAsABrowserShowsThem)
{
    QFile page(QStringLiteral(VEXHALL_BUNDLED_STORES) + HVLaunchService::kHelpPagePath);
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    QTextBrowser browser;
    browser.setHtml(QString::fromUtf8(page.readAll()));
    browser.resize(900, 1600);
    browser.show();
    QCoreApplication::processEvents();
    const QString text = browser.toPlainText();
    for (const char* part : {"How to play the first match", "Winning and losing", "The council", "A turn, phase by phase",
                             "Cards and their costs", "Units, fleets and moves", "Keys and hurrying a turn", "F10"})
        EXPECT_TRUE(text.contains(part)) << part;
    const QImage shown = browser.viewport()->grab().toImage();
    EXPECT_TRUE(saveScreenshot(shown, "bundled_help"));
    // The page's field, and its text in other colours on it.
    EXPECT_EQ(shown.pixelColor(shown.width() - 3, shown.height() - 3), QColor("#0b1424"));
    int lit = 0;
    for (int y = 0; y < shown.height(); y += 3)
        for (int x = 0; x < shown.width(); x += 3)
            lit += shown.pixelColor(x, y).lightness() > 160;
    EXPECT_GT(lit, 500);
}

} // namespace
