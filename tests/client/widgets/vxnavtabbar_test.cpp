#include "client/ui/vxexitscreen.h"
#include "client/widgets/vxnavtabbar.h"
#include "common/kernel/hvchangescreenevent.h"
#include "common/kernel/hveventsink.h"
#include "common/kernel/hvlaunchservice.h"
#include "common/kernel/hvsettings.h"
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

    // The titles of the boxes shown.
    static QStringList shownBoxes()
    {
        QStringList titles;
        for (QWidget* each : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<HVGenericDialog*>(each); box && box->isVisible())
                titles << box->dialogTitle();
        return titles;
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
// holds and Web Site the game's page that the exit screen's link opens;
// neither logs a page it refused.
TEST_F(GameNavTabBarTest, WithoutAddressesHelpOpensTheBundledPageAndTheWebSiteTheGamesPage)
{
    writePage(VXNavTabBar::kHomePage, "");
    writePage(VXNavTabBar::kManualPage, "");
    OpenedPages pages;
    MessageCapture messages;
    clickTab(0);
    EXPECT_EQ(pages.addresses, QStringList{VXExitScreen::kGamePage});
    EXPECT_EQ(mBar->currentTab(), VXNavTabBar::kCollectionTab);
    // The exit screen's page as the settings give it.
    HVSettings::instance()->writeEntry(VXExitScreen::kGamePageKey, "https://game.vexhall.example/home");
    clickTab(0);
    clickTab(1);
    ASSERT_EQ(pages.addresses, (QStringList{VXExitScreen::kGamePage, "https://game.vexhall.example/home",
                                            HVLaunchService::helpPageAddress()}));
    EXPECT_TRUE(QUrl(pages.addresses.back()).toLocalFile().endsWith("/data/help/index.html"));
    EXPECT_EQ(mBar->currentTab(), VXNavTabBar::kCollectionTab);
    EXPECT_TRUE(shownBoxes().isEmpty());
    // The sounds of the clicks may be missing here; no line speaks of a page.
    for (const std::string& text : messages.texts())
        EXPECT_EQ(text.find("Not opened"), std::string::npos) << text;
}

// A box that is a window of its own over the bar's window (the research
// choice, the scenario history) leaves the tabs working; under a modal box,
// and under the notice of a page the desktop did not open, they wait: a tab
// pressed there opens nothing and no second box.
TEST_F(GameNavTabBarTest, TheTabsWaitOnlyUnderAModalBox)
{
    OpenedPages pages;
    const auto openBox = [this](bool modal) {
        auto* box = new HVGenericDialog(mBar.get(), "box", Qt::Window | Qt::FramelessWindowHint);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->buildFrame();
        box->setupOkMessage("A box", false);
        box->setModal(modal);
        box->show();
        QCoreApplication::processEvents();
        return box;
    };
    HVGenericDialog* window = openBox(false);
    clickTab(0);
    EXPECT_EQ(pages.addresses, QStringList{"https://vexhall.example/"});
    delete window;
    HVGenericDialog* modal = openBox(true);
    clickTab(0);
    clickTab(1);
    EXPECT_EQ(pages.addresses, QStringList{"https://vexhall.example/"});
    delete modal;

    // The desktop refuses: one notice, under which Help and Web Site wait.
    HVLaunchService::instance()->setOpener([](const QUrl&) { return false; });
    clickTab(1);
    EXPECT_EQ(shownBoxes(), QStringList{"Not Opened"});
    clickTab(1);
    clickTab(0);
    EXPECT_EQ(shownBoxes(), QStringList{"Not Opened"});
    for (QWidget* each : QApplication::topLevelWidgets())
        if (qobject_cast<HVGenericDialog*>(each))
            delete each;
    clickTab(0);
    EXPECT_EQ(shownBoxes(), QStringList{"Not Opened"});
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
