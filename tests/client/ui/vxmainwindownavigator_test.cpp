/*
 * Sends screen change events to the main window and checks what follows: the current screen, the
 * commands gathered in mSent, the log and the error boxes. Both tests run a table of rows against
 * one window, so a row first puts up a watched screen, then empties mSent, sends its events and
 * flushes pending deletes before the next row begins. The guest flag, the account id and the last
 * dialog choice are global settings, so rows set what they depend on.
 */
#include "hubfixture.h"

#include "client/ui/vxcampaigndialog.h"
#include "client/ui/vxcreatepracticegamedialog.h"
#include "client/ui/vxlobbyscreen.h"
#include "common/kernel/hvsettings.h"
#include "common/networking/lobby_command/lobbycommand_changestatus.h"
#include "common/ui/hvgenericdialog.h"
#include "common/widgets/hvchatpanel.h"
#include "common/widgets/hvlabel.h"
#include "testsupport/messagecapture.h"

#include <QPointer>

namespace {

// The texts of the boxes the window shows, which are closed.
std::vector<QString> errorBoxTexts(const QWidget& window)
{
    std::vector<QString> texts;
    for (HVGenericDialog* widget : window.findChildren<HVGenericDialog*>(Qt::FindDirectChildrenOnly)) {
        // Closing a box hides it but need not destroy it, so a box closed by an earlier call may
        // still be a child here and must not be counted again.
        if (!widget->isVisible())
            continue;
        // The label texts of a box are joined with nothing between them, so a match with a single
        // message also shows that no other label holds text.
        QString text;
        for (const HVLabel* label : widget->findChildren<HVLabel*>())
            text += label->text();
        texts.push_back(text);
        widget->close();
    }
    return texts;
}

// Matches a part of the message, so text around the expected words does no harm.
bool logged(const MessageCapture& messages, const char* text)
{
    for (const std::string& message : messages.texts())
        if (message.find(text) != std::string::npos)
            return true;
    return false;
}

// Id 3 builds the lobby screen of the event's lobby after entering it with
// status 2; a guest outside the guest lobby and tournament lobbies are
// refused at once, a league lobby after the status, with an error box. A
// refused request keeps the current screen.
TEST_F(HubTest, TheLobbyIdBuildsTheLobbyScreenOrKeepsTheScreen)
{
    constexpr const char* kGuestWarning = "Guest tried to go to non-guest lobby";
    constexpr const char* kLeague = "Going to league lobby not yet implemented.";
    struct Row
    {
        const char* what;
        bool guest;
        int lobby;
        // The type to register the lobby with; 0 leaves it unregistered.
        int heldType;
        bool built;
        // Kept apart from built because the league rows send the status and still build no screen.
        bool status;
        const char* warning;
        const char* error;
    };
    const Row rows[] = {
        {"casual", false, 2, Lobby::kGeneralRoomType, true, true, nullptr, nullptr},
        {"guest lobby for a guest", true, 6, Lobby::kGeneralRoomType, true, true, nullptr, nullptr},
        {"casual for a guest", true, 2, Lobby::kGeneralRoomType, false, false, kGuestWarning, nullptr},
        {"unknown lobby for a guest", true, 1, 0, false, false, kGuestWarning, nullptr},
        {"tournament type 6", false, 30, 6, false, false, nullptr, nullptr},
        {"tournament type 7", false, 31, 7, false, false, nullptr, nullptr},
        {"tournament type 8", false, 32, 8, false, false, nullptr, nullptr},
        {"the league lobby", false, 7, Lobby::kGeneralRoomType, false, true, nullptr, kLeague},
        {"a league", false, 33, Lobby::kLeagueType, false, true, nullptr, kLeague},
        {"a lobby the service does not hold", false, 44, 0, true, true, nullptr, nullptr},
    };
    HVSettings::setAccountID(40);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        HVSettings::setGuest(row.guest);
        if (row.heldType)
            registerLobby(row.lobby, row.heldType);
        // The replaced screen is read again after the event, so it has to live until
        // flushDeletes() at the end of the row.
        QPointer<WatchedScreen> old = showWatchedScreen();
        // Cleared after the watched screen is up, so that mSent holds just what the event below
        // causes.
        mSent.clear();
        MessageCapture messages;
        HVChangeScreenEvent::send(VXMainWindow::kLobbyScreen, row.lobby);
        auto* lobby = qobject_cast<VXLobbyScreen*>(mWindow->currentScreen());
        EXPECT_EQ(lobby != nullptr, row.built);
        EXPECT_EQ(old->left, row.built ? 1 : 0);
        if (lobby) {
            EXPECT_EQ(lobby->lobbyId(), row.lobby);
            EXPECT_EQ(lobby->objectName(), "lobbyScreen");
            // The window keeps the chat of the general rooms 2 to 8.
            const HVChatPanel* kept = mWindow->keptChatPanel();
            // With the built rows, lobbies 2 and 6 must be kept and 44 must not; a null panel
            // counts as not kept.
            EXPECT_EQ(kept && kept->lobbyId() == row.lobby, row.lobby <= 8);
        }
        if (row.status) {
            // Has to stop the test on a mismatch, since the next line takes front() and casts it
            // by this class name.
            ASSERT_EQ(sentClassNames(), std::vector<std::string>{"LobbyCommand_ChangeStatus"});
            EXPECT_EQ(static_cast<const LobbyCommand_ChangeStatus&>(*mSent.front()).getStatus(), 2);
        } else {
            EXPECT_TRUE(mSent.empty());
        }
        EXPECT_EQ(logged(messages, kGuestWarning), row.warning != nullptr);
        // Runs for rows without an error too, where no box may be visible, and closes the boxes it
        // reads.
        EXPECT_EQ(errorBoxTexts(*mWindow), row.error ? std::vector<QString>{row.error} : std::vector<QString>{});
        flushDeletes();
    }
    HVSettings::setGuest(false);
    HVSettings::setAccountID(0);
}

// The return flag reaches only the next navigator call: id 2 right after it
// reopens the dialog last chosen on a hub (campaigns or practice); any other
// id first, refused or not, uses it up.
TEST_F(HubTest, TheReturnFlagReachesOnlyTheNextHub)
{
    struct Row
    {
        const char* what;
        int lastChoice;
        // The id sent ahead of the hub's; 0 sends none.
        int before;
        bool reopened;
    };
    const Row rows[] = {
        {"campaigns", VXMapScreen::kCampaignButton, 0, true},
        {"practice", VXMapScreen::kPracticeButton, 0, true},
        {"after the exit screen", VXMapScreen::kCampaignButton, VXMainWindow::kExitScreen, false},
        {"after a refused lobby", VXMapScreen::kCampaignButton, VXMainWindow::kLobbyScreen, false},
    };
    // As a guest, the request for lobby 2 in the last row is refused, which is the case that row
    // needs.
    HVSettings::setGuest(true);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        showWatchedScreen();
        VXMapScreen::setLastDialogChoice(row.lastChoice);
        mWindow->setReturnToCampaigns(true);
        mSent.clear();
        if (row.before)
            HVChangeScreenEvent::send(row.before, 2);
        HVChangeScreenEvent::send(VXMainWindow::kMapScreen);
        // The flag must be down in the reopening rows as well, since the hub's own call uses it
        // up.
        EXPECT_FALSE(mWindow->returnsToCampaigns());
        auto* hub = qobject_cast<VXMapScreen*>(mWindow->currentScreen());
        ASSERT_NE(hub, nullptr);
        const bool campaign = hub->findChild<VXCampaignDialog*>("campaignDialog") != nullptr;
        const bool practice = hub->findChild<VXCreatePracticeGameDialog*>("createPracticeGameDialog") != nullptr;
        EXPECT_EQ(campaign, row.reopened && row.lastChoice == VXMapScreen::kCampaignButton);
        EXPECT_EQ(practice, row.reopened && row.lastChoice == VXMapScreen::kPracticeButton);
        ASSERT_FALSE(mSent.empty());
        // Looks at the last command alone, so a row may send others before the hub announces
        // status 3.
        EXPECT_EQ(mSent.back()->getClassName(), "LobbyCommand_ChangeStatus");
        EXPECT_EQ(static_cast<const LobbyCommand_ChangeStatus&>(*mSent.back()).getStatus(), 3);
        flushDeletes();
    }
    HVSettings::setGuest(false);
}

} // namespace
