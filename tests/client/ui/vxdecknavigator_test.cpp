/*
 * Sends screen change events to the main window and checks which screen it then shows and which
 * lobby commands go out, in what order. The cases set up the tournament, lobby or game state
 * first, since the same id can lead to different screens or to none. Commands are collected in
 * mSent, which is emptied just before the event so that its front is the first command of the
 * switch. The state is global to the application, so screens and lobbies are deleted after each
 * case and the tournament info and account id are put back at the end.
 */
#include "shellfixture.h"

#include "client/ui/vxcollectionmanagerscreen.h"
#include "client/ui/vxdeckbuilderscreen.h"
#include "client/ui/vxdraftscreen.h"
#include "client/ui/vxgamescreen.h"
#include "client/ui/vxlimiteddeckbuilderscreen.h"
#include "client/ui/vxmainwindow.h"
#include "common/kernel/hvchangescreenevent.h"
#include "common/lobby/lobby.h"
#include "common/account/accountregistry.h"
#include "common/client/displayaction.h"
#include "common/networking/lobby_command/lobbycommand_changestatus.h"
#include "common/networking/lobby_command/lobbycommand_leave.h"
#include "common/networking/lobbyservice.h"
#include "common/widgets/hvchatpanel.h"
#include "common/widgets/hvframebox.h"
#include "rules/game/vxgame.h"
#include "testsupport/messagecapture.h"

#include <QLayout>
#include <QPointer>

// The deck builder ids: the lobby's deck builder, a limited tournament's
// pool builder unless the player only watches it, a refusal for a
// tournament lobby without a type, and the limited builder of id 9. Each
// built screen announces deck building (status 6).
TEST_F(ShellTest, TheDeckBuilderIdsBuildTheGamesDeckBuilders)
{
    // A null className marks the refusal. Lobby 70 is set in every case but reaches only the
    // sealed builder; the others get the 4 sent with the event. The same class has no object name
    // when reached through id 5 and is called "limitedDeck" through id 9.
    const struct {
        const char* what;
        int id;
        int tournament;
        int lobbyType;
        bool observer;
        const char* className;
        const char* objectName;
        int lobbyId;
    } cases[] = {
        {"no tournament", 5, 0, 0, false, "VXDeckBuilderScreen", "DeckBuilderScreen", 4},
        {"a sealed tournament", 5, 31, 7, false, "VXLimitedDeckBuilderScreen", "", 70},
        {"a draft the player watches", 5, 31, 8, true, "VXDeckBuilderScreen", "DeckBuilderScreen", 4},
        {"a constructed tournament", 5, 31, 5, false, "VXDeckBuilderScreen", "DeckBuilderScreen", 4},
        {"a tournament lobby without a type", 5, 31, 0, false, nullptr, nullptr, 0},
        {"the limited builder", 9, 0, 0, false, "VXLimitedDeckBuilderScreen", "limitedDeck", 4},
    };
    // The watching player is recognised by this id: the observer case adds member 77 to the
    // tournament lobby with the observer role.
    HVSettings::setAccountID(77);
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        QPointer<WatchedScreen> old = showWatchedScreen();
        ClientApplication::instance()->setTournamentInfo(each.tournament, 0, -1, 70);
        ClientApplication::instance()->setTournamentLobbyType(each.lobbyType);
        QPointer<Lobby> tournamentLobby = new Lobby;
        tournamentLobby->setGroupID(70);
        if (each.observer)
            tournamentLobby->addMember(77, kObserverRole);
        LobbyService::instance()->addLobby(tournamentLobby);
        mSent.clear();
        // Must exist before the event is sent, so that the message of the refused case is
        // recorded.
        MessageCapture messages;
        HVChangeScreenEvent::send(each.id, 4);
        HVScreen* current = mWindow->currentScreen();
        if (!each.className) {
            // A refusal leaves the old screen in place and sends nothing, not even a status
            // change.
            EXPECT_EQ(current, old.data());
            EXPECT_TRUE(mSent.empty());
            EXPECT_TRUE(messages.contains("couldn't get groupType for 70 groupID"));
        } else {
            ASSERT_NE(current, nullptr);
            // The class name is compared exactly, because a cast to the base class would accept
            // either builder.
            EXPECT_STREQ(current->metaObject()->className(), each.className);
            EXPECT_EQ(current->objectName(), each.objectName);
            auto* deckBuilder = qobject_cast<HVDeckBuilderScreen*>(current);
            ASSERT_NE(deckBuilder, nullptr);
            EXPECT_EQ(deckBuilder->lobbyID(), each.lobbyId);
            ASSERT_FALSE(mSent.empty());
            EXPECT_EQ(mSent.front()->getClassName(), "LobbyCommand_ChangeStatus");
            EXPECT_EQ(static_cast<const LobbyCommand_ChangeStatus&>(*mSent.front()).getStatus(), 6);
        }
        // Each case registers its own lobby 70, so this one goes before the next begins. QPointer
        // turns null if the lobby is already gone, and deleting null does nothing.
        delete tournamentLobby.data();
        delete mWindow->currentScreen();
        flushDeletes();
    }
    ClientApplication::instance()->setTournamentInfo(0, 0, -1, 0);
    HVSettings::setAccountID(0);
}

// The collection screen announces deck building, both draft ids a match
// (status 5); each builds the game's own screen.
TEST_F(ShellTest, TheCollectionAndDraftIdsBuildTheGamesScreens)
{
    const struct {
        int id;
        const char* className;
        const char* objectName;
        int status;
    } cases[] = {
        {4, "VXCollectionManagerScreen", "", 6},
        {7, "VXDraftScreen", "draftScreen", 5},
        {8, "VXDraftScreen", "draftScreen", 5},
    };
    HVSettings::setAccountID(77);
    for (const auto& each : cases) {
        SCOPED_TRACE(each.id);
        showWatchedScreen();
        // Showing the start screen may send commands too; without this, front() might not be the
        // one from the new screen.
        mSent.clear();
        HVChangeScreenEvent::send(each.id, 12);
        HVScreen* current = mWindow->currentScreen();
        ASSERT_NE(current, nullptr);
        EXPECT_STREQ(current->metaObject()->className(), each.className);
        EXPECT_EQ(current->objectName(), each.objectName);
        ASSERT_FALSE(mSent.empty());
        EXPECT_EQ(mSent.front()->getClassName(), "LobbyCommand_ChangeStatus");
        EXPECT_EQ(static_cast<const LobbyCommand_ChangeStatus&>(*mSent.front()).getStatus(), each.status);
        delete mWindow->currentScreen();
        flushDeletes();
    }
    HVSettings::setAccountID(0);
}

// The deck builder of a general room shows the room's chat in its frame,
// 16 pixels inside it.
TEST_F(ShellTest, TheDeckBuilderOfAGeneralRoomHoldsItsChatInTheFrame)
{
    showWatchedScreen();
    QPointer<Lobby> room = new Lobby;
    // The group id matches the 1 sent with the event below, which is how the builder finds this
    // room and its type.
    room->setGroupID(1);
    room->setLobbyType(1);
    LobbyService::instance()->addLobby(room);
    HVChangeScreenEvent::send(VXMainWindow::kDeckBuilderScreen, 1);
    auto* deckBuilder = qobject_cast<VXDeckBuilderScreen*>(mWindow->currentScreen());
    ASSERT_NE(deckBuilder, nullptr);
    HVFrameBox* frame = deckBuilder->chatFrame();
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(frame->layout(), nullptr);
    EXPECT_EQ(frame->layout()->contentsMargins(), QMargins(16, 16, 16, 16));
    // indexOf gives -1 for a widget that is not in the layout, so 0 or more proves that the chat
    // panel sits inside the frame.
    EXPECT_GE(frame->layout()->indexOf(deckBuilder->chatPanel()), 0);
    delete deckBuilder;
    flushDeletes();
    delete room.data();
}

// Leaving a game screen for the collection or a deck builder leaves the
// game's group before anything else is sent; the deck builder also leaves the lobby of an open
// tournament-queue dialog and forgets it, even when it then builds nothing
// for a tournament lobby without a type.
TEST_F(ShellTest, TheCollectionAndDeckIdsLeaveTheGameAndTheTournamentQueue)
{
    // A tournamentLobbyType of -1 leaves the tournament info unset; 0 makes tournament 31 current
    // with a lobby that has no type, which stops the builder but not the leaving.
    const struct {
        const char* what;
        int id;
        bool queue;
        int tournamentLobbyType;
        bool builds;
    } cases[] = {
        {"the collection", 4, false, -1, true},
        {"the deck builder", 5, false, -1, true},
        {"the deck builder from a tournament queue", 5, true, -1, true},
        {"a tournament lobby without a type", 5, true, 0, false},
        {"the limited builder", 9, false, -1, true},
    };
    constexpr int kAccount = 4343;
    constexpr int kQueue = 60;
    // The account is made known and current first, because the queue action below names it as the
    // player who joined.
    AccountRegistry::instance()->findOrCreate(kAccount);
    ClientApplication::instance()->setCurrentAccount(kAccount);
    HVSettings::setAccountID(kAccount);
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        showWatchedScreen();
        auto* game = new VXGame;
        game->setGameID(4);
        Game::setCurrentGame(game);
        HVChangeScreenEvent::send(VXMainWindow::kGameScreen, 4);
        HVScreen* gameScreen = mWindow->currentScreen();
        ASSERT_NE(qobject_cast<VXGameScreen*>(gameScreen), nullptr);
        QPointer<Lobby> queue;
        if (each.queue) {
            queue = new Lobby;
            queue->setGroupID(kQueue);
            queue->setLobbyType(Lobby::kTournamentKindType);
            // The lobby is registered before the action that refers to it by id is delivered. The
            // assertion after it makes sure that a queue is really open, or the later check for 0
            // would prove nothing.
            LobbyService::instance()->addLobby(queue);
            DisplayAction joined(5);
            joined.addArg(kQueue);
            joined.addArg(kAccount);
            deliver(joined);
            ASSERT_EQ(mWindow->tournamentQueueLobby(), kQueue);
        }
        if (each.tournamentLobbyType >= 0) {
            ClientApplication::instance()->setTournamentInfo(31, 0, -1, 70);
            ClientApplication::instance()->setTournamentLobbyType(each.tournamentLobbyType);
        }
        mSent.clear();
        HVChangeScreenEvent::send(each.id, 4);
        // Keeps the group ids of the leave commands in sending order and skips all others, such as
        // status changes.
        std::vector<int> left;
        for (const auto& command : mSent)
            if (const auto* leave = dynamic_cast<const LobbyCommand_Leave*>(command.get()))
                left.push_back(leave->getGroupID());
        // The navigator's leaves come first; a game screen that is left
        // then leaves its game's group once more itself.
        std::vector<int> expected = each.queue ? std::vector<int>{4, kQueue} : std::vector<int>{4};
        if (each.builds)
            expected.push_back(4);
        EXPECT_EQ(left, expected);
        ASSERT_FALSE(mSent.empty());
        EXPECT_EQ(mSent.front()->getClassName(), "LobbyCommand_Leave");
        EXPECT_EQ(mWindow->tournamentQueueLobby(), 0);
        // The old pointer is only compared, not followed, since the game screen may be deleted by
        // now.
        EXPECT_EQ(mWindow->currentScreen() != gameScreen, each.builds);
        ClientApplication::instance()->setTournamentInfo(0, 0, -1, 0);
        // In the refused case this is still the game screen. It is deleted before the current game
        // is reset.
        delete mWindow->currentScreen();
        flushDeletes();
        delete queue.data();
        Game::setCurrentGame(nullptr);
    }
    HVSettings::setAccountID(0);
}
