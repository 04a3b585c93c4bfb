/*
 * Exercises the main window as the holder of state that outlives a single screen: the current
 * screen and its history, the saved geometry, the kept chat and the trade sessions. Screens are
 * replaced through change-screen events and leave a trace in a shared log, which shows the order
 * of building, leaving and deleting. The geometry tests run against real timers, so their waits
 * are tied to the window's save delays. Account, settings, sound and lobby services are
 * singletons, and several tests set them before they act on the window and reset them afterwards.
 */
#include "common/all/clock.h"
#include "common/client/clientapplication.h"
#include "common/kernel/hvsettings.h"
#include "common/networking/trade_command/tradecommand.h"
#include "common/lobby/lobby.h"
#include "common/networking/lobbyservice.h"
#include "common/ui/hvtextstylesheet.h"
#include "common/widgets/hvchatpanel.h"
#include "common/widgets/hvchattext.h"
#include "common/widgets/hvnavtabbar.h"
#include "common/widgets/hvtextedit.h"
#include "testsupport/messagecapture.h"
#include "uifixture.h"

#include <QLayout>
#include <QMoveEvent>
#include <QResizeEvent>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTest>
#include <QToolButton>
#include <QWindow>

#include <algorithm>
#include <sstream>

namespace {

using MainWindowTest = UiTest;

// A screen that answers whether it may be left as told and counts the
// questions.
class AskingScreen : public HVScreen
{
public:
    using HVScreen::HVScreen;
    // Counts the question before answering, so a test can tell a refusal from a question that was
    // not asked.
    bool canLeave() override
    {
        ++asked;
        return answer;
    }
    // Keeps the player by default, until a test sets it otherwise.
    bool answer = false;
    int asked = 0;
};

// A sound service that counts the beeps asked of it.
class BeepCounter : public HVSoundService
{
public:
    // The old instance goes before the counter is adopted as the shared sound service. The
    // returned pointer is for reading the count and is valid until deleteInstance() is called
    // again.
    static BeepCounter* install()
    {
        deleteInstance();
        auto* counter = new BeepCounter;
        adoptInstance(counter);
        return counter;
    }
    // Reports success without making a sound.
    bool beep() override
    {
        ++mBeeps;
        return true;
    }
    int mBeeps = 0;
};

// Closing the window as the window system closes it asks the current
// screen first, as leaving it through the navigation does: a screen that
// keeps the player keeps the window open, one that lets him go lets it
// close.
TEST_F(MainWindowTest, ClosingTheWindowAsksTheCurrentScreenWhetherItMayBeLeft)
{
    auto* screen = new AskingScreen(mWindow.get(), "screen");
    mWindow->replaceScreen(screen);
    mWindow->show();
    // The native window must exist and be on screen before it can be closed through its handle.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(mWindow.get()));
    // The refusal comes first because it leaves the window open; after the consent there would be
    // nothing left to close.
    for (const bool answer : {false, true}) {
        SCOPED_TRACE(answer);
        screen->answer = answer;
        // The count is compared with its value just before the close, so exactly one question per
        // attempt is proven.
        const int asked = screen->asked;
        // Closes the native window, not the widget, which is the route a click on the title bar's
        // close button takes.
        mWindow->windowHandle()->close();
        EXPECT_EQ(screen->asked, asked + 1);
        EXPECT_EQ(mWindow->isVisible(), !answer);
    }
}

TEST_F(MainWindowTest, AChangeScreenRequestLeavesTheOldScreenBuildsTheNewOneAndDeletesTheOldLater)
{
    mWindow->start();
    HVScreen* first = mWindow->currentScreen();
    // The event is handled before send() returns, so the new screen can be read on the next line.
    HVChangeScreenEvent::send(4, 17);
    HVScreen* second = mWindow->currentScreen();
    ASSERT_NE(second, first);
    // The old screen is told to leave before the new one is built, and its deletion is not yet in
    // the log.
    EXPECT_EQ(*mWindow->log, (std::vector<std::string>{"build 1:0", "leave 1:0", "build 4:17"}));
    EXPECT_TRUE(second->isVisible() || !mWindow->isVisible());
    // The new screen takes the first place in the layout and the old one is out of it, although
    // the old one still exists until the deferred deletion runs.
    EXPECT_EQ(mWindow->layout()->indexOf(second), 0);
    EXPECT_EQ(mWindow->layout()->indexOf(first), -1);
    EXPECT_EQ(mWindow->screenHistory().back(), ScreenHistoryEntry(4, 17, QString()));
    // The old screen is deleted from the event loop, so code still running in it when it asked for
    // the change can finish.
    flushDeletes();
    EXPECT_EQ(mWindow->log->back(), "delete 1:0");

    // A screen the navigator does not know keeps the current one, untold.
    HVChangeScreenEvent::send(NavigatorWindow::kUnknownScreen);
    flushDeletes();
    EXPECT_EQ(mWindow->currentScreen(), second);
    // The four entries are those of the first change: build, leave, build and delete. The unknown
    // screen added none, so the current one was not even told to leave.
    EXPECT_EQ(mWindow->log->size(), 4u);
    // The sink never sees a request: the window consumes them all.
    EXPECT_TRUE(mPassedOn.types.empty());
    // The current screen hears of every move of the window.
    QMoveEvent move(QPoint(10, 10), QPoint(0, 0));
    QCoreApplication::sendEvent(mWindow.get(), &move);
    // The hook entry comes from screen 4:17, which shows that the move reaches the new screen and
    // not the replaced one.
    EXPECT_EQ(mWindow->log->back(), "hook 4:17");
}

// The screens' widths never add up: the old screen leaves the layout before
// the new one shows, so the window keeps its size and the new screen fills
// it.
TEST_F(MainWindowTest, ReplacingAScreenKeepsTheWindowsSize)
{
    mWindow->start();
    mWindow->show();
    const QSize size = mWindow->size();
    // Each as wide as the window allows; two side by side would not fit.
    const int minimum = size.width() * 3 / 4;
    // With three quarters for each screen, two in the layout together would demand one and a half
    // times the window's width and force it to grow.
    mWindow->currentScreen()->setMinimumWidth(minimum);
    auto* next = new TestScreen(mWindow->log, 4, 17, mWindow.get(), "screen");
    next->setMinimumWidth(minimum);
    mWindow->replaceScreen(next);
    // Layout requests are posted as events, so a forced growth would show up only after they are
    // processed.
    QCoreApplication::processEvents();
    EXPECT_EQ(mWindow->size(), size);
    EXPECT_EQ(next->size(), size);
    EXPECT_TRUE(next->isVisible());
}

// One step of a history case: "show K:A" sends a change-screen request (the
// screen pushes its entry), "back" and "forward" press the navigation bar's
// arrows, "leave G" leaves lobby G, "clear" clears the history.
struct HistoryCase
{
    const char* name;
    std::vector<std::string> steps;
    // The entries as "K:A", the position, and the arrows a new bar enables.
    std::vector<std::string> entries;
    // Counts from 1 and includes the shown entry: 3 of 3 is the newest, 1 the oldest, and 0 goes
    // with an empty history. Back is enabled above 1 and forward below the number of entries.
    size_t position;
    bool back;
    bool forward;
    // The screen shown at the end.
    std::string shown;
};

std::vector<std::string> entryNames(const std::vector<ScreenHistoryEntry>& entries)
{
    // Reduces the entries to kind and argument, so labels play no part in the comparison.
    std::vector<std::string> names;
    for (const ScreenHistoryEntry& entry : entries)
        names.push_back(std::to_string(entry.kind) + ":" + std::to_string(entry.argument));
    return names;
}

TEST_F(MainWindowTest, TheHistoryKeepsTheCurrentScreenAndTwoBehindItAndTheArrowsWalkIt)
{
    ClientApplication::instance()->setCurrentAccount(42);
    showFirstScreen();
    // At most three ordinary entries stay: showing 2, 4, 5 and 6 drops 2. Screen 7 records itself
    // as the dummy 14, which may stand as a fourth until the next screen or a step back removes
    // it. Leaving lobby 5 takes both of its entries out but keeps its screen shown, so the shown
    // screen and the last entry can differ.
    const HistoryCase cases[] = {
        {"three behind", {"show 2:0", "show 4:0", "show 5:0", "show 6:0"}, {"4:0", "5:0", "6:0"}, 3, true, false,
         "6:0"},
        {"back twice, then no further",
         {"show 2:0", "show 4:0", "show 5:0", "show 6:0", "back", "back", "back"},
         {"4:0", "5:0", "6:0"},
         1,
         false,
         true,
         "4:0"},
        {"back twice and forward",
         {"show 2:0", "show 4:0", "show 5:0", "show 6:0", "back", "back", "forward"},
         {"4:0", "5:0", "6:0"},
         2,
         true,
         true,
         "5:0"},
        {"a new screen after back drops the forward part",
         {"show 2:0", "show 4:0", "back", "show 5:0"},
         {"2:0", "5:0"},
         2,
         true,
         false,
         "5:0"},
        {"the same entry again", {"show 2:0", "show 3:8", "show 3:8"}, {"2:0", "3:8"}, 2, true, false, "3:8"},
        {"a dummy is dropped by the next screen",
         {"show 2:0", "show 4:0", "show 5:0", "show 7:0", "show 6:0"},
         {"4:0", "5:0", "6:0"},
         3,
         true,
         false,
         "6:0"},
        {"a dummy may be a fourth",
         {"show 2:0", "show 4:0", "show 5:0", "show 7:0"},
         {"2:0", "4:0", "5:0", "14:0"},
         4,
         true,
         false,
         "7:0"},
        {"back from a dummy", {"show 2:0", "show 4:0", "show 7:0", "back"}, {"2:0", "4:0"}, 2, true, false, "4:0"},
        {"leaving a lobby drops its entries",
         {"show 3:5", "show 2:0", "show 3:5", "leave 5"},
         {"2:0"},
         1,
         false,
         false,
         "3:5"},
        {"an empty history", {"show 2:0", "show 4:0", "clear"}, {}, 0, false, false, "4:0"},
        {"one entry", {"show 2:0"}, {"2:0"}, 1, false, false, "2:0"},
    };
    for (const HistoryCase& each : cases) {
        SCOPED_TRACE(each.name);
        // Only the history starts empty; the screen left by the case before is still showing when
        // the first step runs.
        mWindow->clearScreenHistory();
        HVNavTabBar* bar = nullptr;
        for (const std::string& step : each.steps) {
            std::istringstream words(step);
            std::string verb;
            words >> verb;
            if (verb == "show") {
                int kind = 0;
                int argument = 0;
                char colon = 0;
                // Reads "3:8" as a number, one character and a number, so the colon is consumed
                // and not checked.
                words >> kind >> colon >> argument;
                HVChangeScreenEvent::send(kind, argument);
            } else if (verb == "leave") {
                int group = 0;
                words >> group;
                LobbyService::instance()->leaveLobby(group);
            } else if (verb == "clear") {
                mWindow->clearScreenHistory();
            } else {
                // A new bar is made for each press, so its arrows match the history at that
                // moment. A disabled arrow ignores the click, which is why a third step back stays
                // at the oldest entry.
                bar = mWindow->createNavTabBar(mWindow->currentScreen());
                bar->setupTabBar();
                QTest::mouseClick(verb == "back" ? bar->backButton() : bar->forwardButton(), Qt::LeftButton);
            }
        }
        EXPECT_EQ(entryNames(mWindow->screenHistory()), each.entries);
        EXPECT_EQ(mWindow->historyPosition(), each.position);
        // The screen shown may be of either of two classes that both have a name, so the second
        // cast is used when the first gives null.
        const auto* shown = dynamic_cast<const TestScreen*>(mWindow->currentScreen());
        const auto* shownLobby = dynamic_cast<const TestLobbyScreen*>(mWindow->currentScreen());
        EXPECT_EQ(shown ? shown->name() : shownLobby->name(), each.shown);
        // The arrows are read from a bar made after the last step, since a bar used for a press
        // was set up for the position before it.
        bar = mWindow->createNavTabBar(mWindow->currentScreen());
        bar->setupTabBar();
        EXPECT_EQ(bar->backButton()->isEnabled(), each.back);
        EXPECT_EQ(bar->forwardButton()->isEnabled(), each.forward);
        // The screens replaced during the case are still waiting for deletion and are cleared away
        // before the next one.
        flushDeletes();
    }
}

TEST_F(MainWindowTest, GeometryIsSavedAfterItsDelaysAndNotWhileMaximized)
{
    mWindow->show();
    HVSettings& settings = mSettings.settings();
    const auto entry = [&](const char* name) { return settings.readEntry(HVMainWindow::geometryKey(name)); };
    // A move event sent by hand starts the delay without depending on a window manager to move the
    // window.
    QMoveEvent move(QPoint(31, 47), QPoint(0, 0));
    QCoreApplication::sendEvent(mWindow.get(), &move);
    mWindow->resize(700, 500);
    // Both save delays are longer than this wait, so nothing may have been written yet.
    QTest::qWait(700);
    EXPECT_TRUE(entry("x").isEmpty());
    EXPECT_TRUE(entry("width").isEmpty());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !entry("x").isEmpty() && !entry("width").isEmpty(); }, 10000));
    // The saved position is the window's own when the delay ends, not the 31, 47 carried by the
    // event.
    EXPECT_EQ(entry("x"), QString::number(mWindow->x()));
    EXPECT_EQ(entry("y"), QString::number(mWindow->y()));
    EXPECT_EQ(entry("width"), "700");
    EXPECT_EQ(entry("height"), "500");

    // The entries are removed so that a later write of the maximized geometry could not hide
    // behind the values saved above.
    for (const char* name : {"x", "width", "maximized"})
        settings.removeEntry(HVMainWindow::geometryKey(name));
    mWindow->setWindowState(Qt::WindowMaximized);
    QCoreApplication::sendEvent(mWindow.get(), &move);
    QResizeEvent resize(QSize(800, 600), QSize(700, 500));
    QCoreApplication::sendEvent(mWindow.get(), &resize);
    // The maximized flag has a delay too, and 300 milliseconds must still be inside it.
    QTest::qWait(300);
    EXPECT_TRUE(entry("maximized").isEmpty());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !entry("maximized").isEmpty(); }, 10000));
    EXPECT_EQ(entry("maximized"), "true");
    // Past the move and resize delays, nothing of the maximized geometry.
    QTest::qWait(std::max(HVMainWindow::kMoveSaveDelay, HVMainWindow::kResizeSaveDelay));
    // The move and resize sent while maximized have had time to be saved, so empty entries mean
    // that the save was refused.
    EXPECT_TRUE(entry("x").isEmpty());
    EXPECT_TRUE(entry("width").isEmpty());
}

TEST_F(MainWindowTest, FullScreenOrMinimizedSavesNoMaximizedFlag)
{
    HVSettings& settings = mSettings.settings();
    const QString key = HVMainWindow::geometryKey("maximized");
    mWindow->show();
    // The entry is set to true beforehand, because recording a window that is not maximized would
    // turn it into false and so become visible.
    settings.writeEntry(key, true);
    mWindow->showFullScreen();
    // Waits 100 milliseconds past the delay, so an unchanged entry means that nothing was saved
    // and not that the save is still to come.
    QTest::qWait(HVMainWindow::kShowStateSaveDelay + 100);
    EXPECT_EQ(settings.readEntry(key), "true");
    // Leaving full screen for a normal window records the normal window.
    mWindow->showNormal();
    // Waits for a change and not for a fixed time, as the change back to normal starts its own
    // delay.
    EXPECT_TRUE(QTest::qWaitFor([&] { return settings.readEntry(key) != "true"; }, 10000));
    EXPECT_EQ(settings.readEntry(key), "false");
    // The step before has left false, so the entry is set again for the minimised window.
    settings.writeEntry(key, true);
    mWindow->showMinimized();
    QTest::qWait(HVMainWindow::kShowStateSaveDelay + 100);
    EXPECT_EQ(settings.readEntry(key), "true");
    // Shown normal again from minimised, the window records it.
    mWindow->showNormal();
    EXPECT_TRUE(QTest::qWaitFor([&] { return settings.readEntry(key) != "true"; }, 10000));
    EXPECT_EQ(settings.readEntry(key), "false");
}

TEST_F(MainWindowTest, ASizeLeftForMaximizedBeforeItsDelayIsNotSaved)
{
    HVSettings& settings = mSettings.settings();
    // The 900 is a marker: neither the 700 of the normal window nor the width when maximized may
    // replace it.
    settings.writeEntry(HVMainWindow::geometryKey("width"), 900);
    // The resize starts the delay for a width of 700, and the window is maximized before that
    // delay ends. The save has to look at the window's state when it fires, not when it was
    // requested.
    mWindow->resize(700, 500);
    mWindow->show();
    mWindow->showMaximized();
    // If the platform did not maximize the window, saving 700 would be correct and the check below
    // meaningless.
    ASSERT_TRUE(mWindow->isMaximized());
    QTest::qWait(HVMainWindow::kResizeSaveDelay + 300);
    EXPECT_EQ(settings.readEntry(HVMainWindow::geometryKey("width")), "900");
}

TEST_F(MainWindowTest, TheKeptChatIsCopiedToItsRoomsScreenAndClearedOnRequest)
{
    mWindow->start();
    // Lobby 9 is not a general room, so no panel is made for it and there is still none to keep.
    mWindow->keepLobbyChat(9, mWindow->currentScreen());
    EXPECT_EQ(mWindow->keptChatPanel(), nullptr);
    mWindow->keepLobbyChat(3, mWindow->currentScreen());
    HVChatPanel* panel = mWindow->keptChatPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->lobbyId(), 3);
    // The panel only holds the text between two lobby screens and must not appear in the window.
    EXPECT_FALSE(panel->isVisible());
    panel->chatText()->append("hello there");

    // The screen of the same room takes the text over; another room's
    // screen makes a new panel.
    struct CopyingScreen : TestScreen
    {
        using TestScreen::TestScreen;
        // Takes the plain text during the call, so the check does not depend on how long the
        // panel's text edit lives.
        void copyChatHistory(QTextEdit* chat) override { copied = chat->toPlainText(); }
        QString copied;
    };
    // This screen is handed over as an argument and is not made the current one.
    auto* screen = new CopyingScreen(mWindow->log, 3, 3, mWindow.get(), "screen");
    mWindow->keepLobbyChat(3, screen);
    EXPECT_EQ(screen->copied, "hello there");
    // The panel survives the copy, so the same room can take its text over again.
    EXPECT_EQ(mWindow->keptChatPanel(), panel);
    mWindow->clearKeptChat();
    // Clearing empties the text but keeps the panel and its lobby.
    EXPECT_TRUE(panel->chatText()->toPlainText().isEmpty());
    mWindow->keepLobbyChat(4, screen);
    // The new room has its own panel, so it is fetched from the window again and the old pointer
    // is no longer used.
    EXPECT_EQ(mWindow->keptChatPanel()->lobbyId(), 4);
    // A lobby that is not a general room leaves the kept panel alone.
    for (const int group : {1, 9}) {
        mWindow->keepLobbyChat(group, screen);
        ASSERT_NE(mWindow->keptChatPanel(), nullptr) << group;
        EXPECT_EQ(mWindow->keptChatPanel()->lobbyId(), 4) << group;
    }
}

TEST_F(MainWindowTest, TradeSessionsAnswerMinusOneWhenUnknownAndOtherRequestsAreCancelledInOrder)
{
    EXPECT_EQ(mWindow->tradePartner(3), -1);
    EXPECT_EQ(mWindow->tradeLobby(3), -1);
    EXPECT_EQ(mWindow->sessionLobby(3), -1);
    EXPECT_EQ(mWindow->tradeFounder(3), -1);
    EXPECT_EQ(mWindow->tradeDialog(3), nullptr);
    // QPointers are used because one of the two dialogs is deleted by the window during the test,
    // and they show which.
    QPointer<HVGenericDialog> kept = new HVGenericDialog(mWindow.get(), "kept", Qt::Window);
    QPointer<HVGenericDialog> other = new HVGenericDialog(mWindow.get(), "other", Qt::Window);
    // Deleted on close, as the lobby makes its trade dialogs.
    for (HVGenericDialog* dialog : {kept.data(), other.data()})
        dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The sessions are entered as 9, 4, 6 so that the expected order 4, 9 can come only from
    // sorting by session number and not from the order of entry.
    mWindow->setTradeDialog(9, other);
    // A session with a null dialog still counts as an open request and has to be cancelled like
    // the others.
    mWindow->setTradeDialog(4, nullptr);
    mWindow->setTradeDialog(6, kept);
    for (int session : {4, 6, 9}) {
        // The offsets keep the values apart: session 9 has partner 109, lobby 209 and founder 309,
        // so a mixed-up table shows at once.
        mWindow->setTradePartner(session, 100 + session);
        mWindow->setTradeLobby(session, 200 + session);
        mWindow->setTradeFounder(session, 300 + session);
        mWindow->setTradeAllowed(session, 100 + session, true);
    }
    // The lookup from lobby to session is kept separately from the one from session to lobby and
    // has to be set by itself; the lobby comes first here.
    mWindow->setSessionLobby(206, 6);
    EXPECT_TRUE(mWindow->isTradePartner(109));
    EXPECT_EQ(mWindow->sessionLobby(206), 6);

    // The argument is the session to keep; the others each get a cancel command.
    mWindow->cancelOtherTradeRequests(6);
    EXPECT_EQ(sentClassNames(),
              (std::vector<std::string>{"TradeCommand_CancelTradeRequest", "TradeCommand_CancelTradeRequest"}));
    std::vector<int> sessions;
    for (const auto& command : mSent)
        sessions.push_back(static_cast<const TradeCommand*>(command.get())->getTradeSessionID());
    EXPECT_EQ(sessions, (std::vector<int>{4, 9}));
    // Closing a dialog with delete-on-close only schedules its deletion, so the QPointer turns
    // null after this.
    flushDeletes();
    EXPECT_TRUE(other.isNull());
    EXPECT_FALSE(kept.isNull());
    EXPECT_EQ(mWindow->tradePartner(9), -1);
    // The rights go together with the partner, while the kept session 6 still has its own.
    EXPECT_FALSE(mWindow->isTradeAllowed(9, 109));
    EXPECT_EQ(mWindow->tradePartner(6), 106);
    // The removal keeps the lobbies and founders of the cancelled sessions;
    // the clear keeps only the founders.
    EXPECT_EQ(mWindow->tradeLobby(9), 209);
    mWindow->clearTradeState();
    // After the clear session 6 has lost what the cancelling had spared it, apart from its
    // founder.
    EXPECT_EQ(mWindow->tradeLobby(6), -1);
    EXPECT_EQ(mWindow->tradePartner(6), -1);
    EXPECT_EQ(mWindow->tradeFounder(6), 306);
}

// A new value for a trade session's dialog, lobby or founder, or for a
// lobby's session, replaces the old one and says so; a new partner and
// new rights do not.
TEST_F(MainWindowTest, ReplacedTradeValuesAreLoggedButPartnersAndRightsQuietly)
{
    // The first values are set before the capture starts. Null is stored as a value too, so
    // replacing it with a dialog below counts as overwriting.
    mWindow->setTradeDialog(5, nullptr);
    mWindow->setTradeLobby(5, 205);
    mWindow->setSessionLobby(205, 5);
    mWindow->setTradeFounder(5, 305);
    mWindow->setTradePartner(5, 105);
    mWindow->setTradeAllowed(5, 105, true);
    MessageCapture messages;
    auto* dialog = new HVGenericDialog(mWindow.get(), "trade", Qt::Window);
    mWindow->setTradeDialog(5, dialog);
    mWindow->setTradeLobby(5, 206);
    // The key is the lobby, 205, and its session changes from 5 to 6, so the message names the
    // lobby first.
    mWindow->setSessionLobby(205, 6);
    mWindow->setTradeFounder(5, 306);
    mWindow->setTradePartner(5, 106);
    mWindow->setTradeAllowed(5, 105, false);
    // Six values are replaced but four messages are expected. The assertion also guards the access
    // by index below.
    ASSERT_EQ(messages.texts().size(), 4u);
    // Searching backwards from position 0 can match only at the start, so this tests the prefix.
    // The rest of the message depends on the dialogs and is not compared.
    EXPECT_EQ(messages.texts()[0].rfind("Overwriting existing value for trade dialog: 5, ", 0), 0u)
        << messages.texts()[0];
    EXPECT_EQ(std::vector<std::string>(messages.texts().begin() + 1, messages.texts().end()),
              (std::vector<std::string>{"Overwriting existing value for trade lobbyID: 5 206",
                                        "Overwriting existing session value for lobbyID: 205 6",
                                        "Overwriting existing value for trade founder: 5 306"}));
    EXPECT_EQ(mWindow->tradeDialog(5), dialog);
    EXPECT_EQ(mWindow->tradeLobby(5), 206);
    EXPECT_EQ(mWindow->sessionLobby(205), 6);
    EXPECT_EQ(mWindow->tradeFounder(5), 306);
    EXPECT_EQ(mWindow->tradePartner(5), 106);
    EXPECT_FALSE(mWindow->isTradeAllowed(5, 105));
    // A dialog that goes leaves its session with none.
    QObject::connect(dialog, &QObject::destroyed, mWindow.get(), &HVMainWindow::tradeDialogDestroyed);
    // Deleting the dialog emits destroyed(), and the connected slot has to find the session by the
    // object that goes.
    delete dialog;
    EXPECT_EQ(mWindow->tradeDialog(5), nullptr);
    // Losing the dialog does not end the session, so its partner is still known.
    EXPECT_EQ(mWindow->tradePartner(5), 106);
}

TEST_F(MainWindowTest, ThePingCountsTenSecondsARoundWhileLoggedInAndStartsAgainAfterALogout)
{
    ClientApplication* application = ClientApplication::instance();
    application->setCurrentAccount(42);
    // Each call stands for ten seconds, so five rounds make fifty seconds and stay below the
    // minute at which an action is queued.
    for (int round = 0; round < 5; ++round)
        mWindow->sendNetworkPing();
    EXPECT_EQ(mSent.size(), 5u);
    EXPECT_TRUE(application->getDisplayActionQueue().empty());
    application->clearCurrentAccount();
    // Without an account the call sends nothing and resets the counter, so the five rounds before
    // the logout no longer count.
    mWindow->sendNetworkPing();
    EXPECT_EQ(mSent.size(), 5u);
    // The counter started again: five more rounds are not yet a minute.
    application->setCurrentAccount(42);
    for (int round = 0; round < 5; ++round)
        mWindow->sendNetworkPing();
    EXPECT_TRUE(application->getDisplayActionQueue().empty());
    // The sixth round since the login completes the minute and queues a single action of type 24.
    // Had the counter kept its old five, the first round after the login would have done so.
    mWindow->sendNetworkPing();
    ASSERT_EQ(application->getDisplayActionQueue().size(), 1u);
    EXPECT_EQ(application->getDisplayActionQueue().front()->getType(), 24);
    // Eleven is five pings before the logout and six after it, with none from the call in between.
    EXPECT_EQ(sentClassNames(), std::vector<std::string>(11, "NetworkCommand_Ping"));
    application->clearDisplayActions();
}

// The colour the document gives the fragment with the text.
QColor colourOf(const QTextDocument& document, const QString& text)
{
    // A document splits a block into fragments where the format changes, so the text must match a
    // whole fragment. If none matches, the result is an invalid colour, which differs from the
    // colours expected here.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            if (fragment.fragment().text() == text)
                return fragment.fragment().charFormat().foreground().color();
        }
    }
    return QColor();
}

TEST_F(MainWindowTest, TheTextSheetsColourTheTagsAndDropTheHiddenOnes)
{
    // Holds one element for each kind of tag, with a bold part inside the error text to show that
    // nested markup survives.
    const QString markup = "<chattext>pilot: hi</chattext> <gamemsgtag>turn 3</gamemsgtag> "
                           "<bluetag>blue</bluetag> <cardanchortag href=\"card:7\">Lance</cardanchortag> "
                           "<errortag>bad <b>bold</b></errortag>";
    const struct {
        const HVTextStyleSheet* sheet;
        const char* text;
    } cases[] = {
        {&HVMainWindow::allTextStyleSheet(), "pilot: hi turn 3 blue Lance bad bold"},
        {&HVMainWindow::chatOnlyStyleSheet(), "pilot: hi blue bad bold"},
        {&HVMainWindow::gameTextOnlyStyleSheet(), "turn 3 Lance bad bold"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.text);
        QTextDocument document;
        each.sheet->apply(document, markup);
        // A dropped element leaves the spaces on both sides of it, and these collapse into one as
        // usual in HTML.
        EXPECT_EQ(document.toPlainText(), each.text);
        // The trailing space belongs to the text looked for, because the bold word that follows
        // starts a fragment of its own. Error text is red in all three sheets.
        EXPECT_EQ(colourOf(document, "bad "), QColor("red"));
    }
    QTextDocument all;
    HVMainWindow::allTextStyleSheet().apply(all, markup);
    EXPECT_EQ(colourOf(all, "turn 3"), QColor("#7de3ff"));
    EXPECT_EQ(colourOf(all, "blue"), QColor("#ffbf14"));
    EXPECT_EQ(colourOf(all, "Lance"), QColor("#e5c895"));
    // The link's target must stay in the document, or the card's name would be coloured but lead
    // nowhere.
    EXPECT_TRUE(all.toHtml().contains("card:7"));
    // A hidden element left open hides the rest; a stray end tag is dropped.
    EXPECT_EQ(HVMainWindow::chatOnlyStyleSheet().toHtml("a</bluetag><gamemsgtag>b<info>c"), "a");
}

// Mode 1 never beeps, mode 2 always, mode 0 only when the user is away: the
// preference on and the window minimised or inactive.
TEST_F(MainWindowTest, AttentionBeepsByModeAndAbsence)
{
    // Installed before the first request, so that beeps go to the counter and not to the real
    // service.
    BeepCounter* sound = BeepCounter::install();
    const struct {
        int mode;
        bool minimised;
        bool preference;
        int beeps;
    } cases[] = {
        {1, false, true, 0}, {1, true, true, 0},  {2, false, true, 1}, {2, true, false, 1},
        {0, false, true, 0}, {0, true, true, 1},  {0, true, false, 0},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << each.mode << (each.minimised ? ", minimised" : ", active")
                                        << (each.preference ? "" : ", preference off"));
        HVSettings::instance()->writeAccountEntry("/prefs/requestAttention", each.preference);
        if (each.minimised) {
            mWindow->showMinimized();
        } else {
            // An earlier case may have left the window minimised, so it is restored and activated.
            // The wait matters because an inactive window counts as absent in mode 0.
            mWindow->showNormal();
            mWindow->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(mWindow.get()));
        }
        // Reset after the window has changed its state, so that only the request below is counted.
        sound->mBeeps = 0;
        mWindow->requestAttention(each.mode);
        EXPECT_EQ(sound->mBeeps, each.beeps);
    }
    // Removes the counter from the shared service, after which the pointer sound must not be used.
    HVSoundService::deleteInstance();
}

TEST_F(MainWindowTest, ClosingTheMatchDialogClearsBusyAndTheMatchTimer)
{
    Lobby lobby;
    lobby.setGroupID(60);
    LobbyService::instance()->addLobby(&lobby);
    ClientApplication* application = ClientApplication::instance();
    application->setLobby(&lobby);
    application->setCurrentAccount(61);
    // The clock is fixed before the timer is set, so the elapsed time depends on the values given
    // here and not on the speed of the test.
    Clock::setFixedTime(1'000'000);
    application->setMatchTimer(30);
    mWindow->setBusy(true);
    // Has to release the busy window and stop the match timer in one call.
    mWindow->closeMatchDialog();
    EXPECT_FALSE(mWindow->isBusy());
    // Moves the clock on by 5,000, short of the timer's end, so a timer that still ran would have
    // a new reading to report.
    Clock::setFixedTime(1'005'000);
    // Running timers put their actions into the display queue here, so the loop below would find a
    // type 74 if the match timer had survived.
    application->updateTimers();
    for (const auto& action : application->getDisplayActionQueue())
        EXPECT_NE(action->getType(), 74) << "a match clock still ticking";
}

} // namespace
