/*
 * Checks how the game's main window changes screens, sizes itself, and reacts to display actions
 * and keys. The navigation tests share one path: a watched screen is made current,
 * HVChangeScreenEvent::send() asks for an id, and the window's current screen and the commands
 * recorded in mSent are compared with what that id should give. The action tests build a
 * DisplayAction by hand, with its arguments in a fixed order, and deliver it to the window. The
 * event sink, the current game and the lobbies in the service are shared beyond one window, so a
 * test that sets them also clears them.
 */
#include "shellfixture.h"

#include "client/ui/vxexitscreen.h"
#include "client/ui/vxgamescreen.h"
#include "client/ui/vxmainwindow.h"
#include "client/ui/vxmenuscreen.h"
#include "client/ui/vxtradescreen.h"
#include "common/kernel/hvchangescreenevent.h"
#include "common/kernel/hveventsink.h"
#include "common/kernel/hvtradecarddatasource.h"
#include "common/account/account.h"
#include "common/account/accountregistry.h"
#include "common/lobby/lobby.h"
#include "common/networking/lobby_command/lobbycommand_changestatus.h"
#include "common/networking/lobbyservice.h"
#include "common/networking/networkcommand_disconnect.h"
#include "common/ui/hvgenericdialog.h"
#include "common/widgets/hvcontainerbg.h"
#include "common/widgets/hvtextedit.h"
#include "rules/game/vxgame.h"
#include "rules/property/map.h"
#include "rules/property/vxmapdb.h"
#include "testsupport/contexttranslator.h"
#include "testsupport/messagecapture.h"
#include "testsupport/qtapplication.h"

#include <QGuiApplication>
#include <QLayout>
#include <QResizeEvent>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(HVMainWindowTest, FitsTheScreenAndShowsItsInitialScreen)
{
    // A plain TEST has no fixture to do this, and Qt needs its application object before the first
    // widget is made.
    testApplication();
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    VXMainWindow window(nullptr, "mainWindow", true);
    EXPECT_EQ(window.objectName(), "mainWindow");
    // Each side is the smaller of the screen's and 1024 by 768: a 1920 by 1080 screen gives 1024
    // by 768, an 800 by 600 one gives 800 by 600.
    EXPECT_EQ(window.size(), QSize(std::min(screen.width(), 1024), std::min(screen.height(), 768)));
    EXPECT_EQ(window.maximumSize(), screen);

    auto* menu = new VXMenuScreen(&window, nullptr);
    EXPECT_TRUE(menu->isDataReady());
    // A screen with nothing to preload counts as ready from the start; asking for the preload
    // takes that back until the data is there.
    menu->setPreloadOnBuild(true);
    EXPECT_FALSE(menu->isDataReady());
    menu->buildScreen();
    window.setInitialScreen(menu);
    EXPECT_EQ(window.currentScreen(), menu);
    EXPECT_EQ(window.layout()->indexOf(menu), 0);
    // The screen keeps this minimum even where the window itself had to be smaller.
    EXPECT_EQ(menu->minimumSize(), QSize(1024, 768));
    EXPECT_EQ(menu->skinName(), "_VXDefault");
}

TEST(HVMainWindowTest, CompactModesFollowTheHeightAndTheMagnifiedCardIsRelayed)
{
    testApplication();
    VXMainWindow window(nullptr, "mainWindow", false);
    int compactChanges = 0;
    int minorChanges = 0;
    QObject::connect(&window, &HVMainWindow::compactModeChanged, [&] { ++compactChanges; });
    QObject::connect(&window, &HVMainWindow::minorCompactModeChanged, [&] { ++minorChanges; });
    struct Step
    {
        // The height is the input; the two flags are the expected modes and the two counts are
        // running totals of the signals since the first step.
        int height;
        bool compact;
        bool minor;
        int compactChanges;
        int minorChanges;
    };
    // The order of the steps matters. Compact mode is on at 699 and off at 720, and while it is on
    // the minor mode keeps its former value: false at 699, after 800, but true at 650, after 720.
    // The heights 749 and 750 stand on either side of the minor limit. A total that stays the
    // same, such as the minor 1 at 650 and 749, shows that a mode which does not change emits
    // nothing.
    const Step steps[] = {
        {800, false, false, 0, 0}, {699, true, false, 1, 0}, {720, false, true, 2, 1},
        {650, true, true, 3, 1},   {749, false, true, 4, 1}, {750, false, false, 4, 2},
    };
    for (const Step& step : steps) {
        // The event is sent by hand and does not resize the window, so the modes have to follow
        // the size in the event, and the test does not depend on the screen's height.
        QResizeEvent resize(QSize(1000, step.height), window.size());
        QCoreApplication::sendEvent(&window, &resize);
        EXPECT_EQ(window.isCompactMode(), step.compact) << step.height;
        EXPECT_EQ(window.isMinorCompactMode(), step.minor) << step.height;
        EXPECT_EQ(compactChanges, step.compactChanges) << step.height;
        EXPECT_EQ(minorChanges, step.minorChanges) << step.height;
    }
    std::vector<int> shown;
    QObject::connect(&window, &HVMainWindow::showInMOZ, [&](int element) { shown.push_back(element); });
    // Both a card's number and -1 have to come through the signal unchanged and in order.
    window.updateMOZ(17);
    window.updateMOZ(-1);
    EXPECT_EQ(shown, std::vector<int>({17, -1}));
}

TEST(VXMainWindowTest, IdsWithoutAScreenKeepTheCurrentOne)
{
    testApplication();
    // Navigation events travel through this global sink. The test lends it a sink of its own and
    // puts the former one back at the end.
    HVEventSink* const formerSink = sEventSink;
    HVEventSink sink;
    sEventSink = &sink;
    {
        // The inner block destroys the window while the borrowed sink is still in place.
        VXMainWindow window(nullptr, "mainWindow", false);
        auto* screen = new WatchedScreen(&window, "menu");
        window.setInitialScreen(screen);
        // The ids without a screen.
        for (int id : {10, 13, 14, 99})
            HVChangeScreenEvent::send(id, 8);
        // Checked once after the four sends: any one of them that had changed the screen would
        // show here, and a count of 0 in left means the screen was not even told to leave.
        EXPECT_EQ(window.currentScreen(), screen);
        EXPECT_EQ(screen->left, 0);
        EXPECT_EQ(window.layout()->indexOf(screen), 0);
    }
    sEventSink = formerSink;
}

// What each change-screen id builds: the class and object name of the new
// screen (none keeps the current one) and the online status sent first.
TEST_F(ShellTest, TheNavigatorBuildsTheScreenOfEachId)
{
    // A null className stands for an id that builds nothing, and a status of -1 for one that sends
    // no status command.
    struct Row
    {
        int id;
        const char* className;
        const char* objectName;
        int status;
        bool disconnects;
    };
    // Ids 1 and 11 both lead to the menu and both log out. Of the ids here, 12 alone sends a
    // status, and 15 builds a screen without sending anything.
    const Row rows[] = {
        {1, "VXMenuScreen", "", -1, true},           {10, nullptr, nullptr, -1, false},
        {11, "VXMenuScreen", "", -1, true},          {12, "VXGameScreen", "gameScreen", 5, false},
        {13, nullptr, nullptr, -1, false},           {14, nullptr, nullptr, -1, false},
        {15, "VXExitScreen", "exitScreen", -1, false}, {99, nullptr, nullptr, -1, false},
    };
    // The current screen when each command goes: none while a step runs.
    std::vector<const HVScreen*> currentAtSend;
    // Takes the place of the fixture's observer in order to note the current screen as well. It
    // refers to locals of this test, so the fixture's kind of observer is set again before the
    // test ends.
    NetworkService::instance()->setCommandObserver([&](const NetworkCommand& command) {
        mSent.emplace_back(command.clone());
        currentAtSend.push_back(mWindow->currentScreen());
    });
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        QPointer<WatchedScreen> old = showWatchedScreen();
        // A new lobby is needed for each row, because the rows that log out delete it.
        auto* general = new Lobby;
        general->setGroupID(VXMainWindow::kGeneralLobby);
        LobbyService::instance()->addLobby(general);
        QPointer<Lobby> generalLobby = general;
        // Cleared after the watched screen is in place, so what is recorded from here on belongs
        // to the one event sent below.
        mSent.clear();
        currentAtSend.clear();
        // Set before each event so that the navigation has to clear it, also for the ids that
        // build no screen.
        mWindow->setReturnToCampaigns(true);

        if (row.id == VXMainWindow::kGameScreen) {
            // The game screen binds to the running match of the event's id;
            // its data source deletes the match with the screen.
            auto* game = new VXGame;
            game->setGameID(4);
            Game::setCurrentGame(game);
        }
        HVChangeScreenEvent::send(row.id, 4);
        EXPECT_FALSE(mWindow->returnsToCampaigns());
        // No busy cursor may be left behind once the change is done.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        HVScreen* current = mWindow->currentScreen();
        ASSERT_NE(current, nullptr);
        // For an id without a screen, everything must be as before: same screen, not left, nothing
        // sent, and the lobby still there.
        if (!row.className) {
            EXPECT_EQ(current, old.data());
            EXPECT_EQ(old->left, 0);
            EXPECT_TRUE(mSent.empty());
            EXPECT_FALSE(generalLobby.isNull());
        } else {
            EXPECT_STREQ(current->metaObject()->className(), row.className);
            EXPECT_EQ(current->objectName(), row.objectName);
            if (auto* game = qobject_cast<VXGameScreen*>(current)) {
                EXPECT_EQ(game->getGameID(), 4);
            }
            EXPECT_EQ(current->parentWidget(), mWindow.get());
            EXPECT_EQ(mWindow->layout()->indexOf(current), 0);
            // expandedTo() takes the larger value for each side, so a window of 800 by 600 and a
            // minimum of 1024 by 768 give a screen of 1024 by 768.
            EXPECT_EQ(current->size(), mWindow->size().expandedTo(current->minimumSize()));
            // The old screen left, is out of the layout and goes once the
            // loop deletes it.
            EXPECT_EQ(old->left, 1);
            EXPECT_EQ(mWindow->layout()->indexOf(old), -1);
            // The old screen is deleted through the event loop, so its pointer turns null only
            // after this.
            flushDeletes();
            EXPECT_TRUE(old.isNull());
            EXPECT_EQ(generalLobby.isNull(), row.disconnects);
            std::vector<std::string> expected;
            if (row.status >= 0)
                expected.push_back("LobbyCommand_ChangeStatus");
            if (row.disconnects)
                expected.push_back("NetworkCommand_Disconnect");
            EXPECT_EQ(sentClassNames(), expected);
            // One null per command: when a command goes out, the window has dropped the old screen
            // and has not yet set the new one.
            EXPECT_EQ(currentAtSend, std::vector<const HVScreen*>(expected.size(), nullptr));
            if (row.status >= 0) {
                EXPECT_EQ(static_cast<const LobbyCommand_ChangeStatus&>(*mSent.front()).getStatus(), row.status);
            }
            if (row.disconnects) {
                EXPECT_STREQ(static_cast<const NetworkCommand_Disconnect&>(*mSent.back()).getMessage(), "logout");
            }
        }
        // After a logout the pointer is already null and the delete does nothing; in the other
        // rows it removes the lobby before the next one is added.
        delete generalLobby.data();
        // The screen goes first, and with it the match on the game row. The current-game pointer
        // is cleared after that, so that the next row starts without a match.
        delete mWindow->currentScreen();
        flushDeletes();
        Game::setCurrentGame(nullptr);
    }
    NetworkService::instance()->setCommandObserver(
        [this](const NetworkCommand& command) { mSent.emplace_back(command.clone()); });
}

// Leaving a game with an account joins the lobby again; "Quit Game" also
// asks the hub that follows to reopen the dialog the game came from.
TEST_F(ShellTest, OnlyQuitGameAsksForTheCampaignsAgain)
{
    // Each row holds the member function that leaves the game and the flag it should set on the
    // window.
    const struct
    {
        void (VXGameScreen::*leave)();
        bool toCampaigns;
    } rows[] = {{&VXGameScreen::returnToLobby, false}, {&VXGameScreen::returnToCampaignUI, true}};
    // Both ways out send a join only because there is a current account to join with.
    AccountRegistry::instance()->findOrCreate(4343);
    ClientApplication::instance()->setCurrentAccount(4343);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.toCampaigns);
        showWatchedScreen();
        auto* game = new VXGame;
        game->setGameID(4);
        Game::setCurrentGame(game);
        HVChangeScreenEvent::send(VXMainWindow::kGameScreen, 4);
        auto* screen = qobject_cast<VXGameScreen*>(mWindow->currentScreen());
        ASSERT_NE(screen, nullptr);
        // Drops what entering the game screen sent, so that the leave and join stand alone.
        mSent.clear();
        (screen->*row.leave)();
        EXPECT_EQ(mWindow->returnsToCampaigns(), row.toCampaigns);
        EXPECT_EQ(sentClassNames(), (std::vector<std::string>{"LobbyCommand_Leave", "LobbyCommand_Join"}));
        // No hub screen opens here to use up the flag, so it is reset by hand for the next row.
        mWindow->setReturnToCampaigns(false);
        delete screen;
        flushDeletes();
        Game::setCurrentGame(nullptr);
    }
    ClientApplication::instance()->clearCurrentAccount();
}

TEST_F(ShellTest, TheTradeScreenOpensOnTheSessionItsTradeLobbyRecorded)
{
    showWatchedScreen();
    // The records form a chain. The event below carries lobby 4, lobby 4 leads to session 11, and
    // session 11 leads to partner 43, founder 42 and the right withheld from 43.
    mWindow->setSessionLobby(4, 11);
    mWindow->setTradePartner(11, 43);
    mWindow->setTradeFounder(11, 42);
    mWindow->setTradeAllowed(11, 43, false);
    mSent.clear();
    HVChangeScreenEvent::send(VXMainWindow::kTradeScreen, 4);
    auto* trade = qobject_cast<VXTradeScreen*>(mWindow->currentScreen());
    ASSERT_NE(trade, nullptr);
    EXPECT_EQ(trade->objectName(), "tradeScreen");
    EXPECT_EQ(trade->tradeSessionID(), 11);
    EXPECT_EQ(trade->tradeBox()->panelTitle(), "Trade Session #11");
    EXPECT_EQ(trade->partnerID(), 43);
    // The partner's data source is keyed by the account number followed by "t".
    EXPECT_EQ(trade->theirDataSource()->getData().toString(), "43t");
    EXPECT_EQ(trade->founderID(), 42);
    EXPECT_FALSE(trade->mayTradeAway(43));
    // Nothing was recorded for 42, and an account without a record may trade.
    EXPECT_TRUE(trade->mayTradeAway(42));
    ASSERT_EQ(sentClassNames(), std::vector<std::string>{"LobbyCommand_ChangeStatus"});
    EXPECT_EQ(static_cast<const LobbyCommand_ChangeStatus&>(*mSent.front()).getStatus(), 7);
    // The screen took the session over: the window forgets it.
    EXPECT_EQ(mWindow->sessionLobby(4), -1);
    EXPECT_EQ(mWindow->tradePartner(11), -1);
    EXPECT_TRUE(mWindow->tradeRights(11).empty());
    delete trade;
    flushDeletes();
}

TEST_F(ShellTest, TheLogoutStopsTheTournamentTimer)
{
    showWatchedScreen();
    // Non-zero values are set first, so that the zeros below can only come from the logout.
    ClientApplication::instance()->setTournamentInfo(8, 2, 600, 0);
    HVChangeScreenEvent::send(VXMainWindow::kMenuScreen);
    EXPECT_EQ(ClientApplication::instance()->getTournamentID(), 0);
    EXPECT_EQ(ClientApplication::instance()->getTournamentTimeRemaining(), 0);
}

// An end-of-game statistics action: group, map, turn, results, losses and
// races.
std::unique_ptr<DisplayAction> gameEndStats(int group, int mapId, const IntIntMap& results, const IntIntMap& losses,
                                            const IntIntMap& races)
{
    // The receiver reads the arguments by position, so this order must be kept. The turn is always
    // 14, which is why the expected lines say "turn 14".
    auto action = std::make_unique<DisplayAction>(VXMainWindow::kGameEndStatsAction);
    action->addArg(group);
    action->addArg(mapId);
    action->addArg(14);
    for (const IntIntMap* map : {&results, &losses, &races}) {
        ValueData value;
        // Gives the value its map type before the map is fetched, since fetching checks the type.
        value.ensureIntIntMap();
        value.getValueAsIntIntMap() = *map;
        action->addArg(value);
    }
    return action;
}

TEST_F(ShellTest, TheGameResultLine)
{
    // Two of the names contain markup characters, which must come out escaped in the line.
    for (const auto& [id, name] : std::map<int, std::string>{{3, "Ann"}, {7, "Bo<b>"}, {9, "Cy & Co"}})
        AccountRegistry::instance()->findOrCreate(id)->setName(name);
    auto* map = new Map;
    map->setID(10005);
    map->setName("Twin Rings");
    VXMapDB::instance().addToCache(map);
    // Account to race: the lines below show 20021 as Human, 20017 as Silica and 20024 as Thrass.
    const IntIntMap races = {{3, 20021}, {7, 20017}, {9, 20024}};
    struct Case
    {
        // In results, 1 marks a winner and 0 a loser; losses gives the kind of loss for an
        // account.
        const char* name;
        int group;
        int mapId;
        IntIntMap results;
        IntIntMap losses;
        const char* line;
    };
    // In the first case 7 has a result of 1 and is the winner, 3 and 9 are the losers, and 9's
    // loss 20001 makes the victory MILITARY; 2 gives TIMED and 3 gives DROPPED. Group 5 is a
    // tournament, so the same results print neither races nor kind. With no result of 1 the game
    // is a draw. Where both 3 and 7 won, 7 is named and 3 appears nowhere. A loss recorded for 3
    // but not for 9 leaves the losers' place empty, hence the two spaces after "defeated".
    const Case cases[] = {
        {"races and the victory kind", 2, 10005, {{3, 0}, {7, 1}, {9, 0}}, {{9, 20001}},
         "<info>Bo&lt;b&gt; (Silica) defeated Ann (Human) and Cy &amp; Co (Thrass) in a MILITARY victory on turn 14 "
         "on map Twin Rings.</info>"},
        {"a tournament: no races, no victory kind", 5, 10005, {{3, 0}, {7, 1}, {9, 0}}, {{9, 20001}},
         "<info>Bo&lt;b&gt; defeated Ann and Cy &amp; Co on turn 14 on map Twin Rings.</info>"},
        {"a draw names every account", 2, 10005, {{3, 0}, {9, 0}}, {},
         "<info>Ann (Human) and Cy &amp; Co (Thrass) end their game in a DRAW on turn 14 on map Twin Rings.</info>"},
        {"an unknown account and an unknown map", 2, 77, {{7, 1}, {12, 0}}, {{12, 2}},
         "<info>Bo&lt;b&gt; (Silica) defeated someone in a TIMED victory on turn 14.</info>"},
        {"the last winner counts", 2, 0, {{3, 1}, {7, 1}, {9, 0}}, {{9, 3}},
         "<info>Bo&lt;b&gt; (Silica) defeated Cy &amp; Co (Thrass) in a DROPPED victory on turn 14.</info>"},
        {"a missing loss kind names no loser", 2, 0, {{3, 0}, {7, 1}, {9, 0}}, {{3, 20001}},
         "<info>Bo&lt;b&gt; (Silica) defeated  on turn 14.</info>"},
        {"an unknown loss kind names no loser", 2, 0, {{7, 1}, {9, 0}}, {{9, 4}},
         "<info>Bo&lt;b&gt; (Silica) defeated  on turn 14.</info>"},
        {"a tournament names the losers of any loss", 5, 0, {{7, 1}, {9, 0}}, {},
         "<info>Bo&lt;b&gt; defeated Cy &amp; Co on turn 14.</info>"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const auto action = gameEndStats(test.group, test.mapId, test.results, test.losses, races);
        // Called directly on the action, without a lobby or a delivery, so only the wording is
        // tested.
        EXPECT_EQ(VXMainWindow::gameResultLine(*action).toStdString(), test.line);
    }
}

TEST_F(ShellTest, TheGameResultGoesToTheLobbysChatAndAMistypedActionIsDropped)
{
    showWatchedScreen();
    auto lobby = std::make_unique<Lobby>();
    lobby->setGroupID(3);
    // The test keeps ownership of the lobby and the service just refers to it, so it is taken out
    // again at the end, before the unique_ptr frees it.
    LobbyService::instance()->addLobby(lobby.get());
    QSignalSpy received(lobby.get(), &Lobby::receiveText);
    const auto action = gameEndStats(3, 0, {{1, 0}, {2, 0}}, {}, {});
    deliver(*action);
    ASSERT_EQ(received.size(), 1);
    // Accounts 1 and 2 have no names in the registry, so both become "someone". The signal carries
    // the text third and the sender first, where 0 means that no account said it.
    EXPECT_EQ(received.front().at(2).toString(), "<info>someone and someone end their game in a DRAW on turn 14.</info>");
    EXPECT_EQ(received.front().at(0).toInt(), 0);

    // A group the service does not hold drops the line.
    const auto elsewhere = gameEndStats(4, 0, {{1, 1}}, {}, {});
    deliver(*elsewhere);
    EXPECT_EQ(received.size(), 1);

    // A text where a number or a map belongs fails that value's type check
    // at the filter.
    DisplayAction mistypedMap(VXMainWindow::kGameEndStatsAction);
    mistypedMap.addArg(3);
    mistypedMap.addArg(0);
    mistypedMap.addArg(14);
    // The first three arguments are valid, so the failure comes from this one, which should be the
    // results map.
    mistypedMap.addArg(std::string("results"));
    DisplayAction mistypedGroup(VXMainWindow::kGameEndStatsAction);
    mistypedGroup.addArg(std::string("three"));
    const struct
    {
        DisplayAction* action;
        const char* check;
    } mistyped[] = {{&mistypedMap, "mTypeID == kIntIntMapTypeID"}, {&mistypedGroup, "mTypeID == kIntegerTypeID"}};
    for (const auto& entry : mistyped) {
        SCOPED_TRACE(entry.check);
        // A new capture for each action, so that exactly one message is expected each time.
        MessageCapture messages;
        // The exception of the failed check must be caught on the way and logged, not reach the
        // caller.
        EXPECT_NO_THROW(deliver(*entry.action));
        EXPECT_EQ(received.size(), 1);
        ASSERT_EQ(messages.texts().size(), 1u);
        EXPECT_NE(messages.texts().front().find(std::string("Display action 20080 failed: ") + entry.check),
                  std::string::npos)
            << messages.texts().front();
    }
    LobbyService::instance()->removeLobby(lobby.get());
}

TEST_F(ShellTest, TitleKeysAndTheMessageOfTheDay)
{
    EXPECT_EQ(mWindow->windowTitleText(), "Vexhall: The Emberline Zara");
    showWatchedScreen();
    mWindow->show();
    // The window has to be on screen before F4 can minimize it.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(mWindow.get()));
    // F1 to F3 stop at the window; other keys go on to its parent.
    for (Qt::Key key : {Qt::Key_F1, Qt::Key_F2, Qt::Key_F3}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(mWindow.get(), &press);
        EXPECT_TRUE(press.isAccepted()) << key;
    }
    QKeyEvent other(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
    QCoreApplication::sendEvent(mWindow.get(), &other);
    // Left unaccepted by the window, which is what lets Qt pass the key to a parent.
    EXPECT_FALSE(other.isAccepted());
    QTest::keyClick(mWindow.get(), Qt::Key_F4);
    EXPECT_TRUE(mWindow->isMinimized());

    QSignalSpy updated(mWindow.get(), &VXMainWindow::motdUpdated);
    // The second argument decides the kind. Here it is 1, which stores the text and emits
    // motdUpdated; in the notice below it is 0, which opens a dialog instead.
    DisplayAction motd(84);
    motd.addArg(0);
    motd.addArg(1);
    motd.addArg(0);
    motd.addArg(std::string("Welcome, commanders"));
    deliver(motd);
    EXPECT_EQ(mWindow->getMotd(), "Welcome, commanders");
    ASSERT_EQ(updated.size(), 1);
    EXPECT_EQ(updated.front().at(0).toString(), "Welcome, commanders");
    // The stored kind opens no dialog, so the "motd" found after the notice is the notice's own.
    EXPECT_EQ(mWindow->findChild<QWidget*>("motd"), nullptr);
    // A message of another kind is the base's: shown in its own dialog,
    // neither stored nor announced.
    DisplayAction notice(84);
    notice.addArg(0);
    notice.addArg(0);
    notice.addArg(0);
    notice.addArg(std::string("Down at noon"));
    deliver(notice);
    EXPECT_EQ(mWindow->getMotd(), "Welcome, commanders");
    EXPECT_EQ(updated.size(), 1);
    auto* shown = mWindow->findChild<HVTextEdit*>("motd");
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->toPlainText(), "Down at noon");

    // The game window's error box has the small title plate.
    mWindow->showError("Boom");
    // Other dialogs may be open under the window by now, so the error box is picked out by its
    // title.
    HVGenericDialog* box = nullptr;
    for (HVGenericDialog* dialog : mWindow->findChildren<HVGenericDialog*>())
        if (dialog->dialogTitle() == "Error")
            box = dialog;
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isSmallTitle());
    // Its title is the game window's text.
    ContextTranslator translator;
    mWindow->showError("Bang");
    QStringList titles;
    // The earlier box with its plain title still counts as a child, so the titles are collected
    // and searched, not compared one to one.
    for (HVGenericDialog* dialog : mWindow->findChildren<HVGenericDialog*>())
        titles << dialog->dialogTitle();
    EXPECT_TRUE(titles.contains("VXMainWindow|Error")) << titles.join(", ").toStdString();
}

} // namespace
