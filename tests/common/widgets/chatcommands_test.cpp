/*
 * Types slash commands into a chat panel and checks both what is sent and what the view shows. The
 * fixture's observer collects the sent commands in mSent, and a helper condenses them into one
 * string, so that a table row can state its expected commands as plain text. The rows of the large
 * table share one panel, one pair of buddy and ignore lists and one tournament, so their order
 * matters. Two further tests cover replies that depend on settings, pending requests or a dialog,
 * and commands that change the view alone.
 */
#include "chatfixture.h"
#include "common/networking/lobby_command/accountlistcommand.h"
#include "common/networking/lobby_command/lobbycommand_requestaddbuddy.h"
#include "common/networking/lobby_command/lobbycommand_sendping.h"
#include "common/networking/lobby_command/lobbycommand_sendtext.h"
#include "common/networking/networkcommand_time.h"
#include "common/ui/hvgenericdialog.h"
#include "testsupport/testmainwindow.h"

#include <QTimer>

#include <string>

namespace {

class ChatCommandsTest : public ChatTest
{
protected:
    // The sent commands in short: class, sender and the fields that matter.
    std::string sentSummary() const
    {
        // The casts are tried one after another and do not exclude each other, so a command
        // gathers a part from each class it belongs to. A ping from account 5 to 8 in room 7
        // becomes "LobbyCommand_SendPing 5 to 8 in 7".
        std::string summary;
        for (const auto& command : mSent) {
            if (!summary.empty())
                summary += "; ";
            summary += command->getClassName();
            // A command outside the LobbyCommand family gets no sender: the time request reads
            // "NetworkCommand_Time in 7".
            if (auto* lobby = dynamic_cast<const LobbyCommand*>(command.get()))
                summary += " " + std::to_string(lobby->getAccountID());
            // Each listed account stands in its own brackets, as in "LobbyCommand_AddIgnore 5
            // [8]", which keeps the targets apart from the sender.
            if (auto* list = dynamic_cast<const AccountListCommand*>(command.get()))
                for (int32_t id : list->getAccountIDs())
                    summary += " [" + std::to_string(id) + "]";
            if (auto* add = dynamic_cast<const LobbyCommand_RequestAddBuddy*>(command.get()))
                summary += " to " + std::to_string(add->getTargetUserID());
            if (auto* ping = dynamic_cast<const LobbyCommand_SendPing*>(command.get()))
                summary += " to " + std::to_string(ping->getTargetUserID()) + " in " +
                           std::to_string(ping->getGroupID());
            if (auto* time = dynamic_cast<const NetworkCommand_Time*>(command.get()))
                summary += " in " + std::to_string(time->getGroupID());
            if (auto* text = dynamic_cast<const LobbyCommand_SendText*>(command.get()))
                summary += " kind " + std::to_string(text->getTextDisposition());
        }
        return summary;
    }
};

// Each typed line gives commands or a feedback line, never both unasked.
TEST_F(ChatCommandsTest, TypedCommandsSendTheirCommandOrAnswerWithFeedback)
{
    // With Ann as buddy and Bob ignored, the same command can be tried on both sides: "/addbuddy
    // Ann" is refused while "/addbuddy Bob" sends a request, and the reverse holds for "/ignore".
    LobbyService::instance()->setBuddyList({kAnn});
    LobbyService::instance()->setIgnoreList({kBob});
    // The drop rows quote the tournament number 31 set here, and the confirmed drop has to repeat
    // it.
    ClientApplication::instance()->setTournamentInfo(31, 2, 600, 0);
    // Keep the order of the drop rows: the confirmed "/Drop 31 CONFIRM" ends the tournament, so
    // the row after it is told that there is none, while the earlier ones still read 31. Case is
    // not ignored for all commands: "/ME" works but "/VERSION" is refused. Account names match in
    // any case, as "/removebuddy ann" shows, and a match number that is no number reads as 0.
    const struct
    {
        const char* typed;
        // An empty string demands that nothing is sent.
        const char* sent;
        const char* shown; // the last line, or null for none
    } cases[] = {
        {"/ME bows", "LobbyCommand_SendText 5 kind 2", nullptr},
        {"/me", "", "<errortag>* That was not a valid command.</errortag>"},
        {"/VERSION", "", "<errortag>* That was not a valid command.</errortag>"},
        {"/version", "", "<info>* You are running: </info>"},
        {"/sayto Zed hi", "", "<errortag>* The username Zed is not in this lobby.</errortag>"},
        {"/sayto Ann", "", "<errortag>* What do you want to say to Ann?</errortag>"},
        {"/whisper Bob   ", "", "<errortag>* What do you want to say to Bob?</errortag>"},
        {"/msg Bob hey", "LobbyCommand_SendText 5 kind 3", nullptr},
        {"", "", nullptr},
        {"/drop", "", "<errortag>* To drop, please type /drop &lt;tournamentID #&gt; CONFIRM. If you drop from a "
                      "tournament, you will not be eligble for prize support.<br>Your tournament ID is 31.</errortag>"},
        {"/dropped 31 confirm", "", "<errortag>* To drop, please type /drop &lt;tournamentID #&gt; CONFIRM. If you "
                                    "drop from a tournament, you will not be eligble for prize support.<br>Your "
                                    "tournament ID is 31.</errortag>"},
        {"/ignorelist", "", "<ul><li>Bob</li></ul>"},
        {"/buddylist", "", "<ul><li>Ann</li></ul>"},
        {"/addbuddy", "", "<info>* Who did you want to add to your buddy list?</info>"},
        {"/addbuddy Zed", "", "<info>* No account matches the username 'Zed'</info>"},
        {"/addbuddy Bob", "LobbyCommand_RequestAddBuddy 5 to 9", nullptr},
        {"/addbuddy Ann", "", "<errortag>* Ann is already your buddy.</errortag>"},
        {"/addbuddy me", "", "<errortag>* You cannot be your own buddy.</errortag>"},
        {"/ignore", "", "<info>* Who did you want to ignore?</info>"},
        {"/ignore Ann", "LobbyCommand_AddIgnore 5 [8]", nullptr},
        {"/ignore Bob", "", "<errortag>* You are already ignoring Bob.</errortag>"},
        {"/ignore Me", "", "<errortag>* You cannot ignore yourself.</errortag>"},
        {"/removebuddy", "", "<info>* No account matches the username ''.</info>"},
        {"/removebuddy ann", "LobbyCommand_RemoveBuddies 5 [8]", nullptr},
        {"/unignore Bob", "LobbyCommand_RemoveIgnore 5 [9]", nullptr},
        {"/unignore Ann", "", "<errortag>* You are not ignoring Ann.</errortag>"},
        {"/unignore Zed", "", "<info>* No account matches the username 'Zed'.</info>"},
        {"/ping Ann", "LobbyCommand_SendPing 5 to 8 in 7", "<errortag>* You have sent a ping to Ann.</errortag>"},
        {"/ping Zed", "", "<errortag>* The username Zed is not in this lobby.</errortag>"},
        {"/joingame 77", "", "<errortag>* Sorry, 77 was not a valid matchID.</errortag>"},
        {"/observegame x", "", "<errortag>* Sorry, 0 was not a valid matchID.</errortag>"},
        {"/time", "NetworkCommand_Time in 7", nullptr},
        {"/frobnicate", "", "<errortag>* That was not a valid command.</errortag>"},
        {"/Drop   31   CONFIRM ", "LobbyCommand_Concede 0", nullptr},
        {"/drop 31 confirm", "", "<errortag>* You are not currently in a tournament</errortag>"},
    };
    panel();
    for (const auto& each : cases) {
        SCOPED_TRACE(each.typed);
        // Without clearing both, a row would also see what the rows before it sent or showed.
        mSent.clear();
        mPanel->clearChat();
        type(each.typed);
        EXPECT_EQ(sentSummary(), each.sent);
        // A row with feedback compares the last line only; a row with null requires an entirely
        // empty view, so stray output fails it.
        if (each.shown)
            EXPECT_EQ(lastLine(), each.shown);
        else
            EXPECT_TRUE(lines().isEmpty());
    }
    // The confirmed drop has also reset the application's tournament number.
    EXPECT_EQ(ClientApplication::instance()->getTournamentID(), 0);
}

// Lines refused by the state around the chat, and the resume dialog: /sayto
// to a member of another server while chat across the servers is off, a
// buddy asked for while a request is pending, and /resume.
TEST_F(ChatCommandsTest, ForeignChatPendingBuddiesAndTheResumeDialog)
{
    setServerRegion(1);
    // Puts 2 in the bits from 29 up and 40 below them, 1073741864 in all, so the upper part
    // differs from the region 1 set above.
    const int foreign = (2 << 29) | 40;
    AccountRegistry::instance()->findOrCreate(foreign)->setName("Far");
    // Far has to be a member of the room, or the reply would be that the username is not in this
    // lobby, as it is for Zed.
    mRoom->addMember(foreign, kGeneralRole);
    HVSettings::instance()->writeAccountEntry("/prefs/crossweaveChat", false);
    // Kept so that the global can be set back at the end; the window put in its place is local and
    // dies with this test.
    HVMainWindow* former = sMainWindow;
    auto window = std::make_unique<TestMainWindow>(nullptr, "mainWindow", false);
    sMainWindow = window.get();
    panel();
    const struct {
        const char* typed;
        bool pendingRequest;
        const char* shown;
    } cases[] = {
        {"/sayto Far hi", false,
         "<errortag>* You have disabled chatting via the Crossweave in your preferences.  To chat with Far please "
         "re-enable Crossweave chat.</errortag>"},
        {"/addbuddy Bob", true,
         "<errortag>* You cannot invite someone to by your buddy while you have pending buddy requests.</errortag>"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.typed);
        // Lives for one row. Its destruction at the end of the loop body takes it out of the
        // window's children, so no request is pending afterwards.
        std::unique_ptr<QObject> request;
        if (each.pendingRequest) {
            request = std::make_unique<QObject>(window.get());
            // The object's name under the main window is what makes a buddy request count as
            // pending; a plain QObject is enough.
            request->setObjectName("requestAddBuddy");
        }
        mSent.clear();
        mPanel->clearChat();
        type(each.typed);
        EXPECT_EQ(sentSummary(), "");
        EXPECT_EQ(lastLine(), each.shown);
    }
    // /resume opens the resume dialog of the lobby, here closed as soon as
    // it shows.
    bool opened = false;
    // Queued before the command is typed, so it runs whether the dialog turns an event loop of its
    // own or the loop first turns in processEvents below.
    QTimer::singleShot(0, [&] {
        auto* dialog = mPanel->findChild<HVGenericDialog*>("resumedialog");
        opened = dialog && dialog->isVisible();
        if (dialog)
            dialog->close();
    });
    type("/resume");
    QCoreApplication::processEvents();
    EXPECT_TRUE(opened);
    // The panel goes while sMainWindow still points to a living window; the pointer is set back
    // before the local window is destroyed.
    mPanel.reset();
    sMainWindow = former;
}

TEST_F(ChatCommandsTest, HelpAndClearWorkOnTheViewAlone)
{
    panel();
    type("/HELP");
    // The whole help table counts as one line of the view, however many rows it has, and "/?" then
    // adds a second.
    ASSERT_EQ(lines().size(), 1);
    EXPECT_TRUE(lastLine().startsWith("<table>\n<tr><td colspan=2><b>CHAT COMMANDS</b></td></tr>\n"));
    EXPECT_TRUE(lastLine().contains("<tr><td><nobr>/time</nobr></td><td>Get the time from the server.</td></tr>\n"));
    // The plain text still holds the angle brackets, so the placeholders were written as text and
    // not taken for tags.
    EXPECT_TRUE(mPanel->chatText()->toPlainText().contains("/sayto <user> <text>"));
    type("/?");
    EXPECT_EQ(lines().size(), 2);
    type("/clear");
    EXPECT_TRUE(lines().isEmpty());
    EXPECT_TRUE(mSent.empty());
}

} // namespace
