/*
 * Checks the navigation tab bar by clicking computed points on it and comparing the screen changes
 * the test window logs. Each logged request pairs a screen kind with a lobby id, or 0 for none.
 * The first fixture covers layout, drawing, guests and the history arrows on plain screens; the
 * second puts the bar on lobby screens, where the current lobby, tournament and league decide what
 * a tab does. A screen change replaces the screen, so tests flush the deletes, fetch the current
 * screen again and make a new bar before going on.
 */
#include "common/client/clientapplication.h"
#include "common/kernel/hvsettings.h"
#include "common/widgets/hvnavtabbar.h"
#include "common/networking/lobby_command/lobbycommand_leave.h"
#include "lobbyfixture.h"
#include "uifixture.h"

#include <QResizeEvent>
#include <QToolButton>

namespace {

// The window's bar of the screen, with the screen's own tab set.
HVNavTabBar* makeBarOf(HVMainWindow& window, HVScreen* screen, int screenTab)
{
    // The bar is set up before it gets its screen and tab. It is then given its full height by
    // hand, so that even the lowest tab lies inside the widget and can be clicked or grabbed.
    HVNavTabBar* bar = window.createNavTabBar(screen);
    bar->setupTabBar();
    bar->setScreen(screen);
    bar->setCurrentTab(screenTab);
    bar->resize(bar->width(), bar->maximumHeight());
    bar->show();
    return bar;
}

// Clicks the middle of the bar's tab at the position.
void clickTabOf(HVNavTabBar* bar, int position)
{
    // Tabs overlap, so each starts one height less the overlap below the one before. With a height
    // of 100 and an overlap of 20 the step is 80, and position 2 is clicked at 15 + 160 + 40 =
    // 215, well away from both boundaries. Reading the overlap from the bar keeps this right in
    // compact mode.
    const int step = uiskin::kTabHeight - bar->tabOverlap();
    const QPoint middle(5, HVNavTabBar::kTopMargin + step * position + step / 2);
    QTest::mouseClick(bar, Qt::LeftButton, {}, middle);
}

// A bar of the first screen of a shown window, its screen's own tab set.
class NavTabBarTest : public UiTest
{
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        mScreen = showFirstScreen();
        mBar = makeBar(HVNavTabBar::kCollectionTab);
    }

    // Returns a further bar and leaves mBar as it is; a test that wants to click the new one
    // assigns it.
    HVNavTabBar* makeBar(int screenTab) { return makeBarOf(*mWindow, mScreen, screenTab); }
    void clickTab(int position) { clickTabOf(mBar, position); }
    // Only the event is delivered, and at once; the window's real size is not changed. The height
    // in the event is what switches between the normal and the compact layout.
    void resizeWindow(int height)
    {
        QResizeEvent resize(QSize(800, height), mWindow->size());
        QCoreApplication::sendEvent(mWindow.get(), &resize);
    }

    // Not owned here. It goes stale when the window changes screens, so tests fetch it again
    // before making another bar.
    TestScreen* mScreen = nullptr;
    HVNavTabBar* mBar = nullptr;
};

TEST_F(NavTabBarTest, APointBelongsToTheTabItLiesInAndNotToTheMarginOrABoundary)
{
    EXPECT_EQ(mBar->objectName(), "navTabBar");
    EXPECT_EQ(mBar->tabOverlap(), 20);
    // Tab 0 owns 16 to 94, and the boundaries 15 and 95 belong to no tab. The last boundary is 15
    // + 80 * 9 = 735; the 20 pixels of the last tab below it don't count either.
    const struct {
        int y;
        int position;
    } cases[] = {
        {0, -1}, {14, -1}, {15, -1}, {16, 0}, {94, 0}, {95, -1}, {96, 1}, {734, 8}, {735, -1}, {900, -1},
    };
    for (const auto& each : cases)
        EXPECT_EQ(mBar->idAt(QPoint(5, each.y)), each.position) << each.y;
    // Ids run one ahead of positions, and the two positions past the ninth tab give 0.
    const int ids[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0};
    for (int position = 0; position < 11; ++position)
        EXPECT_EQ(mBar->tabIDAt(position), ids[position]) << position;
}

TEST_F(NavTabBarTest, TheBarIsAsHighAsItsOverlappingTabsInBothModes)
{
    EXPECT_EQ(mBar->width(), uiskin::kTabWidth);
    // Nine steps, the part of the last tab that nothing overlaps, and the top margin: 755.
    EXPECT_EQ(mBar->maximumHeight(), 80 * 9 + 20 + 15);
    resizeWindow(650);
    // In compact mode the tabs keep their height but overlap by 36, so the step shrinks to 64 and
    // the whole to 627.
    EXPECT_EQ(mBar->tabOverlap(), 36);
    EXPECT_EQ(mBar->maximumHeight(), 64 * 9 + 36 + 15);
    // Growing again must bring back the full height, so the compact mode doesn't stick.
    resizeWindow(720);
    EXPECT_EQ(mBar->maximumHeight(), 755);
    // A bar made in compact mode starts compact.
    resizeWindow(650);
    EXPECT_EQ(makeBar(HVNavTabBar::kNoTab)->maximumHeight(), 627);
}

TEST_F(NavTabBarTest, TheActiveTabIsDrawnLastOverItsNeighbours)
{
    using namespace uiskin;
    // Deck Builder, position 2, spans 175 to 275; its neighbours reach 20
    // pixels into it from above and below.
    mBar->setCurrentTab(HVNavTabBar::kDeckBuilderTab);
    QImage look = mBar->grab().toImage();
    // The samples at 180 and 265 lie in the strips shared with positions 1 and 3, where only the
    // drawing order decides the colour. Those at 20 and 280 lie in inactive tabs.
    EXPECT_EQ(pixel(look, 1, 20), kTab);
    EXPECT_EQ(pixel(look, 1, 180), kActiveTab);
    EXPECT_EQ(pixel(look, 1, 265), kActiveTab);
    EXPECT_EQ(pixel(look, 1, 280), kTab);
    // Each tab carries its label, turned, inside it: the active one too.
    for (int position = 0; position < 9; ++position) {
        // Only the rows from 20 to 80 below the tab's top are searched, the part no neighbour
        // overlaps, so ink found there is this tab's own label. Just pure black counts, hence a
        // low threshold instead of an exact number.
        const int top = 15 + 80 * position;
        int ink = 0;
        for (int y = top + 20; y < top + 80; ++y) {
            for (int x = 0; x < kTabWidth; ++x)
                ink += pixel(look, x, y) == QColor(Qt::black) ? 1 : 0;
        }
        EXPECT_GT(ink, 20) << position;
    }
    // A tab that is not in the list draws none active.
    mBar->setCurrentTab(HVNavTabBar::kWebsiteTab);
    look = mBar->grab().toImage();
    // Steps of 40 against tabs 80 apart sample each tab at least once.
    for (int y = 20; y < 735; y += 40)
        EXPECT_EQ(pixel(look, 1, y), kTab) << y;
}

TEST_F(NavTabBarTest, TabsChangeScreensOnceAndGuestsReachOnlyLogoutPreferencesAndThePages)
{
    const struct {
        int position;
        bool guest;
        bool loggedIn;
        // An empty list means that the click was refused, and the current tab must then stay at
        // kNoTab.
        std::vector<std::pair<int, int>> requests;
        int currentTab;
    } cases[] = {
        {0, false, true, {{1, 0}}, HVNavTabBar::kLogoutTab},
        {1, false, false, {{11, 0}}, HVNavTabBar::kLobbiesTab},
        {1, false, true, {{2, 0}}, HVNavTabBar::kLobbiesTab},
        {2, false, true, {{5, 0}}, HVNavTabBar::kDeckBuilderTab},
        {3, false, true, {{4, 0}}, HVNavTabBar::kCollectionTab},
        {0, true, true, {{1, 0}}, HVNavTabBar::kLogoutTab},
        {1, true, true, {}, HVNavTabBar::kNoTab},
        {2, true, true, {}, HVNavTabBar::kNoTab},
    };
    // Position 1 shows the three outcomes: without an account it asks for screen 11, with one for
    // screen 2, and as a guest for nothing.
    for (const auto& each : cases) {
        SCOPED_TRACE(each.position);
        SCOPED_TRACE(each.guest);
        HVSettings::setGuest(each.guest);
        if (each.loggedIn)
            ClientApplication::instance()->setCurrentAccount(42);
        else
            ClientApplication::instance()->clearCurrentAccount();
        // Starting with no tab active makes the first click a real change for each position.
        mBar = makeBar(HVNavTabBar::kNoTab);
        mWindow->requests.clear();
        clickTab(each.position);
        EXPECT_EQ(mWindow->requests, each.requests);
        EXPECT_EQ(mBar->currentTab(), each.currentTab);
        // The active tab again does nothing (Logout always leaves).
        if (each.position != 0) {
            // The requests are not cleared in between, so an equal list proves the second click
            // added nothing.
            clickTab(each.position);
            EXPECT_EQ(mWindow->requests, each.requests);
        }
        // The click may have replaced the screen; the old one is destroyed here, before the next
        // round makes a bar for the current one.
        flushDeletes();
        mScreen = static_cast<TestScreen*>(mWindow->currentScreen());
    }
}

TEST_F(NavTabBarTest, PreferencesOpenTheDialogAndKeepTheScreensTab)
{
    // Preferences open over the screen instead of replacing it, so no request is logged and the
    // marked tab stays.
    clickTab(4);
    EXPECT_NE(mWindow->findChild<QWidget*>("prefDialog"), nullptr);
    EXPECT_EQ(mBar->currentTab(), HVNavTabBar::kCollectionTab);
    EXPECT_TRUE(mWindow->requests.empty());
}

TEST_F(NavTabBarTest, TheArrowsFollowTheScreenHistory)
{
    // Screens shown one after the other, then steps back: the arrows of a
    // bar made then, back and forward.
    const struct {
        int shown;
        int back;
        bool backEnabled;
        bool forwardEnabled;
    } cases[] = {{1, 0, false, false}, {3, 0, true, false}, {3, 1, true, true}, {3, 2, false, true}};
    for (const auto& each : cases) {
        SCOPED_TRACE(testing::Message() << each.shown << " shown, " << each.back << " back");
        // Without this the screens of the case before would still count as history.
        mWindow->clearScreenHistory();
        const int kinds[] = {2, 4, 5};
        for (int shown = 0; shown < each.shown; ++shown)
            HVChangeScreenEvent::send(kinds[shown]);
        for (int step = 0; step < each.back; ++step)
            mWindow->changeScreenBackward();
        flushDeletes();
        mScreen = static_cast<TestScreen*>(mWindow->currentScreen());
        mBar = makeBar(HVNavTabBar::kCollectionTab);
        // Stepping back moves the position but drops nothing, so the size stays at the number
        // shown.
        EXPECT_EQ(mWindow->screenHistory().size(), size_t(each.shown));
        EXPECT_EQ(mBar->backButton()->isEnabled(), each.backEnabled);
        EXPECT_EQ(mBar->forwardButton()->isEnabled(), each.forwardEnabled);
    }
}

TEST_F(NavTabBarTest, AScreenThatRefusesToBeLeftStopsEveryChangeAndBothArrows)
{
    // Three screens and one step back put the history between two neighbours, so both arrows have
    // somewhere to go.
    for (int kind : {2, 4, 5})
        HVChangeScreenEvent::send(kind);
    mWindow->changeScreenBackward();
    mScreen = static_cast<TestScreen*>(mWindow->currentScreen());
    mBar = makeBar(HVNavTabBar::kCollectionTab);
    ASSERT_TRUE(mBar->backButton()->isEnabled());
    ASSERT_TRUE(mBar->forwardButton()->isEnabled());
    // With an account set and both arrows enabled, the screen's refusal is what has to stop these
    // clicks. Position 3 is the tab already active.
    ClientApplication::instance()->setCurrentAccount(42);
    mScreen->leaves = false;
    mWindow->requests.clear();
    for (int position : {0, 1, 2, 3})
        clickTab(position);
    QTest::mouseClick(mBar->backButton(), Qt::LeftButton);
    QTest::mouseClick(mBar->forwardButton(), Qt::LeftButton);
    EXPECT_TRUE(mWindow->requests.empty());
    EXPECT_EQ(mWindow->historyPosition(), 2u);
    EXPECT_EQ(mBar->currentTab(), HVNavTabBar::kCollectionTab);

    // The same bar works again at once: the screen is asked at each click and its refusal is not
    // remembered. Forward leads back to kind 5, the last screen shown.
    mScreen->leaves = true;
    QTest::mouseClick(mBar->forwardButton(), Qt::LeftButton);
    EXPECT_EQ(mWindow->requests, (std::vector<std::pair<int, int>>{{5, 0}}));
    EXPECT_EQ(mWindow->historyPosition(), 3u);
}

// The lobbies tab enters the lobby shown, or leaves the current lobby
// unless a tournament holds it; the deck-builder and collection tabs wait
// for a league's cards and take a league member to the league's deck
// builder.
class NavTabLobbyTest : public LobbyScreenTest
{
protected:
    static constexpr int kTradeLobby = 3;
    // Expected to stay joined during a tournament even though the application is told only of
    // lobby 60.
    static constexpr int kTournamentRoom = 5;
    static constexpr int kTournamentLobby = 60;
    static constexpr int kLoadingLeague = 70;
    static constexpr int kMembersLeague = 71;

    void SetUp() override
    {
        LobbyScreenTest::SetUp();
        for (const int group : {kTradeLobby, kTournamentRoom, kTournamentLobby})
            addLobby(group, Lobby::kGeneralRoomType);
        // The two leagues differ in what the cases need: this one carries a structure value and
        // has no user added, while the next has the user as a player.
        addLobby(kLoadingLeague, Lobby::kLeagueType)->setProperty(1, Lobby::kStructureKey, integerValue(2));
        addLobby(kMembersLeague, Lobby::kLeagueType)->addMember(kUser, kPlayerRole);
    }
};

TEST_F(NavTabLobbyTest, TabsFromALobbyScreenFollowTheLobbyAndTheLeague)
{
    const struct {
        const char* name;
        int shownLobby; // 0: a screen of no lobby
        // 0 when the case sets no current lobby.
        int currentLobby;
        int tournament;
        int league;
        int tab;
        std::vector<std::pair<int, int>> requests;
        std::vector<int> left;
        QStringList messages;
    } cases[] = {
        {"the shown lobby is entered", HVLobbyScreen::kCasualLobby, 0, 0, 0, 1, {{2, 0}}, {}, {}},
        {"the current lobby is left", 0, kTradeLobby, 0, 0, 1, {{2, 0}}, {kTradeLobby}, {}},
        {"the tournament room stays", 0, kTournamentRoom, 900, 0, 1, {{2, 0}}, {}, {}},
        {"the tournament's lobby stays", 0, kTournamentLobby, 900, 0, 1, {{2, 0}}, {}, {}},
        {"another lobby is left during a tournament", 0, kTradeLobby, 900, 0, 1, {{2, 0}}, {kTradeLobby}, {}},
        {"a league's cards still loading", kLoadingLeague, 0, 0, 12, 2, {}, {},
         {"Your league collection has not finished loading, please wait a moment before entering the "
          "deckbuild."}},
        {"a league's deck builder without a league", kLoadingLeague, 0, 0, 0, 2, {{5, kLoadingLeague}}, {}, {}},
        {"a league member's deck builder", kMembersLeague, 0, 0, 12, 2, {{10, kMembersLeague}}, {}, {}},
        {"a league member's collection", kMembersLeague, 0, 0, 12, 3, {}, {},
         {"Your cards have not finished loading. Please return to the main league lobby, wait a moment, then "
          "come back into the league room."}},
        {"a lobby's deck builder", HVLobbyScreen::kCasualLobby, 0, 0, 0, 2, {{5, HVLobbyScreen::kCasualLobby}},
         {}, {}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        ClientApplication* application = ClientApplication::instance();
        // The tournament's lobby is passed only along with a tournament, so cases outside one
        // don't hold lobby 60.
        application->setTournamentInfo(each.tournament, 1, 0, each.tournament ? kTournamentLobby : 0);
        application->setLeagueID(each.league);
        HVScreen* screen = nullptr;
        if (each.shownLobby) {
            screen = showLobby(each.shownLobby);
        } else {
            // A screen without a lobby, so the tab has to go by the application's current lobby.
            screen = new TestScreen(mWindow->log, 1, 0, mWindow.get(), "screen");
            mWindow->replaceScreen(screen);
            flushDeletes();
        }
        if (each.currentLobby)
            application->setLobby(LobbyService::instance()->getLobby(each.currentLobby));
        HVNavTabBar* bar = makeBarOf(*mWindow, screen, HVNavTabBar::kNoTab);
        // Cleared only now, so that requests and commands from showing the screen are not taken
        // for the click's.
        mWindow->requests.clear();
        mSent.clear();
        clickTabOf(bar, each.tab);
        EXPECT_EQ(mWindow->requests, each.requests);
        std::vector<int> left;
        for (const LobbyCommand_Leave* leave : sent<LobbyCommand_Leave>())
            left.push_back(leave->getGroupID());
        EXPECT_EQ(left, each.left);
        if (each.shownLobby && each.tab == 1) {
            // Entering the shown lobby is checked by its place among the joined lobbies, as a
            // request for screen 2 alone would not show it.
            const std::vector<int32_t>& joined = LobbyService::instance()->getJoinedLobbies();
            EXPECT_NE(std::find(joined.begin(), joined.end(), each.shownLobby), joined.end());
        }
        EXPECT_EQ(shownMessages(), each.messages);
        // Message dialogs are top-level widgets that outlive the click; left alone, they would
        // show up among the next case's messages.
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (qobject_cast<HVGenericDialog*>(widget))
                delete widget;
        // Deleted by hand, as the next round makes its own bar for another screen.
        delete bar;
    }
}

} // namespace
