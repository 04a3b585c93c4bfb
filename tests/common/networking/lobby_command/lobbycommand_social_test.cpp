/*
 * Checks the social lobby commands for buddies, ignores and guilds: their bytes in an archive,
 * their printed description and the effects of execute(). Commands are filled through setters and
 * then either archived and compared or executed. Effects are read back from the shared
 * LobbyService and AccountRegistry, and from takeActionTexts(), which gives the posted actions as
 * text, type number first and arguments after it. That call also empties the record, so its place
 * between steps decides which actions an expectation covers.
 */
#include "common/account/account.h"
#include "common/account/accountregistry.h"
#include "common/client/clientapplication.h"
#include "common/networking/lobby_command/lobbycommand_addbuddies.h"
#include "common/networking/lobby_command/lobbycommand_addignore.h"
#include "common/networking/lobby_command/lobbycommand_addignorebyname.h"
#include "common/networking/lobby_command/lobbycommand_addignorebynameresponse.h"
#include "common/networking/lobby_command/lobbycommand_asktojoinguild.h"
#include "common/networking/lobby_command/lobbycommand_asktojoinguildresponse.h"
#include "common/networking/lobby_command/lobbycommand_createguild.h"
#include "common/networking/lobby_command/lobbycommand_guildkick.h"
#include "common/networking/lobby_command/lobbycommand_leaveguild.h"
#include "common/networking/lobby_command/lobbycommand_notifyofbuddy.h"
#include "common/networking/lobby_command/lobbycommand_notifyofignore.h"
#include "common/networking/lobby_command/lobbycommand_removebuddies.h"
#include "common/networking/lobby_command/lobbycommand_removeignore.h"
#include "common/networking/lobby_command/lobbycommand_requestaddbuddy.h"
#include "common/networking/lobby_command/lobbycommand_respondaddbuddy.h"
#include "common/networking/lobbyservice.h"
#include "testsupport/streambytes.h"
#include "common/networking/commandarchive.h"
#include "common/networking/lobby_command/lobbycommandfixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using SocialCommandTest = LobbyCommandTest;

// Many of the commands leave the account unset, so the expected texts also pin its default of 0.
// The ignore status is left unset in the same way and prints as 0.
TEST_F(SocialCommandTest, EveryCommandRoundTripsAndDescribesItself)
{
    LobbyCommand_AddBuddies addBuddies;
    addBuddies.setAccountID(kMe);
    addBuddies.setAccountIDs({8, 9});
    LobbyCommand_RemoveBuddies removeBuddies;
    removeBuddies.addAccountID(8);
    LobbyCommand_AddIgnore addIgnore;
    addIgnore.addAccountID(9);
    LobbyCommand_RemoveIgnore removeIgnore;
    removeIgnore.addAccountID(9);
    LobbyCommand_AddIgnoreByName byName;
    byName.setIgnoreName("Ann");
    LobbyCommand_AddIgnoreByNameResponse response;
    response.setIgnoreAccountID(8);
    response.setIgnoreName("Ann");
    response.setResults(0);
    response.setExplanation("no such user");
    LobbyCommand_RequestAddBuddy request;
    request.setTargetUserID(8);
    LobbyCommand_RespondAddBuddy respond;
    respond.setRequestingUserID(8);
    respond.setTargetUserID(kMe);
    respond.setYesOrNo(1);
    LobbyCommand_NotifyOfBuddy buddyNotice;
    buddyNotice.setTargetUserID(8);
    buddyNotice.setBuddyStatus(true);
    LobbyCommand_NotifyOfIgnore ignoreNotice;
    ignoreNotice.setTargetUserID(8);
    LobbyCommand_CreateGuild create;
    create.setAccountID(kMe);
    create.setTitle("Wardens");
    LobbyCommand_LeaveGuild leave;
    // The guild ID does not appear in the text expected for this command, so the description check
    // says nothing about it. The same goes for the fields set on the two AskToJoinGuild commands.
    leave.setGuildID(3);
    LobbyCommand_AskToJoinGuild ask;
    ask.setGuildID(3);
    ask.setTargetAccountID(8);
    ask.setExtraValue(4);
    LobbyCommand_AskToJoinGuildResponse answer;
    answer.setGuildID(3);
    answer.setAccepted(true);
    answer.setTargetAccountID(8);
    LobbyCommand_GuildKick kick;
    kick.setAccountID(kMe);
    kick.setGuildID(3);
    kick.setName("Bob");
    // The command member is a reference, because a copy held as NetworkCommand would lose the
    // derived part. The commands above therefore have to outlive the table.
    const struct {
        const NetworkCommand& command;
        std::string text;
    } cases[] = {
        {addBuddies, "Add Buddies Lobby Command\nAccountID: 5\nBuddy account ID: 8\nBuddy account ID: 9\n"},
        {removeBuddies, "Remove Buddies Lobby Command\nAccountID: 0\nBuddy account ID: 8\n"},
        {addIgnore, "Add Ignore Lobby Command\nAccountID: 0\nIgnore account ID: 9\n"},
        {removeIgnore, "Remove Ignore Lobby Command\nAccountID: 0\nIgnore account ID: 9\n"},
        {byName, "Add Ignore By Name Lobby Command\nAccountID: 0\nIgnore Name: Ann\n"},
        {response, "Add Ignore By Name Response Lobby Command\nAccountID: 0\nIgnore Account ID: 8\nIgnore Name: Ann\n"
                   "Results: 0\nExplanation: no such user\n"},
        {request, "Request Add Buddy Status Lobby Command\nAccountID: 0\nTarget User ID: 8\n"},
        {respond, "Respond Add Buddy Lobby Command\nAccountID: 0\nRequesting User ID: 8\nTarget User ID: 5\n"
                  "Yes or no: 1\n"},
        {buddyNotice, "Notify of Buddy Lobby Command\nAccountID: 0\nTarget User ID: 8\nBuddy Status: 1\n"},
        {ignoreNotice, "Notify of Ignore Lobby Command\nAccountID: 0\nTarget User ID: 8\nIgnore Status: 0\n"},
        {create, "Create Guild Lobby Command\nTitle: WardensAccountID: 5\n"},
        {leave, "Leave Guild Lobby Command\nAccountID: 0\n"},
        {ask, "Ask To Join Guild Lobby Command\nAccountID: 0\n"},
        {answer, "Ask To Join Guild Response Lobby Command\nAccountID: 0\n"},
        {kick, "Guild Kick Lobby Command\nAccountID: 5\nName: Bob"},
    };
    // The text is compared whole, so a changed label, field order or line break in a description
    // fails here.
    for (const auto& [command, text] : cases) {
        expectRoundTrip(command);
        EXPECT_EQ(describedText(command), text);
    }
}

// Pins the exact byte layout, which a round trip cannot do: a reader and a writer that both
// swapped two fields would still agree with each other.
TEST_F(SocialCommandTest, FieldsFollowTheAccountInStreamOrder)
{
    // The order of the setter calls has no effect on the stream. The flag is set before the guild,
    // yet the bytes are account 5, guild 3, accepted 1 and target 8.
    LobbyCommand_AskToJoinGuildResponse answer;
    answer.setAccountID(kMe);
    answer.setAccepted(true);
    answer.setTargetAccountID(8);
    answer.setGuildID(3);
    EXPECT_EQ(archiveBytes(answer), (headers(356, 1, 3) + std::vector<uint8_t>{0x05, 0x03, 0x01, 0x08}));
    // An ID list is written as its count followed by its members, so {8, 9} after account 5 gives
    // 05, 02, 08, 09.
    LobbyCommand_AddBuddies buddies;
    buddies.setAccountID(kMe);
    buddies.setAccountIDs({8, 9});
    EXPECT_EQ(archiveBytes(buddies), (headers(108, 1, 3) + std::vector<uint8_t>{0x05, 0x02, 0x08, 0x09}));

    LobbyCommand_AddIgnoreByNameResponse found;
    found.setIgnoreAccountID(8);
    found.setIgnoreName("Ann");
    found.setResults(1);
    found.setExplanation("ok");
    LobbyCommand_RespondAddBuddy accepted;
    accepted.setRequestingUserID(8);
    accepted.setTargetUserID(kMe);
    accepted.setYesOrNo(1);
    LobbyCommand_AskToJoinGuild ask;
    ask.setGuildID(3);
    ask.setTargetAccountID(8);
    ask.setExtraValue(4);
    LobbyCommand_GuildKick kick;
    kick.setGuildID(3);
    kick.setName("Bob");
    LobbyCommand_NotifyOfIgnore ignored;
    ignored.setTargetUserID(8);
    ignored.setIgnoreStatus(true);
    LobbyCommand_RemoveIgnore forgive;
    forgive.addAccountID(9);
    // The leading 0x00 in each row is the account ID, unset in these commands. A string is its
    // length, its characters and a closing zero that the length does not count. In the kick row
    // the first 0x03 is therefore the guild and the second is the length of Bob.
    const struct {
        const NetworkCommand& command;
        std::vector<uint8_t> bytes;
    } fields[] = {
        {found, headers(286, 1, 3) + std::vector<uint8_t>{0x00, 0x08, 0x03, 'A', 'n', 'n', 0x00, 0x01, 0x02, 'o', 'k', 0x00}},
        {accepted, headers(284, 1, 3) + std::vector<uint8_t>{0x00, 0x08, 0x05, 0x01}},
        {ask, headers(355, 1, 3) + std::vector<uint8_t>{0x00, 0x03, 0x08, 0x04}},
        {kick, headers(357, 1, 3) + std::vector<uint8_t>{0x00, 0x03, 0x03, 'B', 'o', 'b', 0x00}},
        {ignored, headers(281, 1, 3) + std::vector<uint8_t>{0x00, 0x08, 0x01}},
        {forgive, headers(111, 1, 3) + std::vector<uint8_t>{0x00, 0x01, 0x09}},
    };
    for (const auto& [command, bytes] : fields) {
        // The rows share one assertion, so the class name is what tells a reader which of them
        // failed.
        SCOPED_TRACE(command.getClassName());
        EXPECT_EQ(archiveBytes(command), bytes);
    }

    // Statuses are flags read from any integer; the buddy answer is an integer.
    const std::unique_ptr<NetworkCommand> notice = readAs(289, headers(289, 1, 3) + std::vector<uint8_t>{0x05, 0x08, 0x07});
    // Ends the test before the dereferences below if the bytes did not yield a command.
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(dynamic_cast<const LobbyCommand_NotifyOfBuddy&>(*notice).getBuddyStatus());
    // The 7 was read as true and is written back as 1, so archiving a received command need not
    // reproduce the bytes it came from.
    EXPECT_EQ(archiveBytes(*notice), (headers(289, 1, 3) + std::vector<uint8_t>{0x05, 0x08, 0x01}));
    const std::unique_ptr<NetworkCommand> respond
        = readAs(284, headers(284, 1, 3) + std::vector<uint8_t>{0x05, 0x08, 0x05, 0x07});
    ASSERT_NE(respond, nullptr);
    // Here the 7 survives unchanged, so code using the answer cannot assume that it is 0 or 1.
    EXPECT_EQ(dynamic_cast<const LobbyCommand_RespondAddBuddy&>(*respond).getYesOrNo(), 7);
}

// The actions are left to collect until the end, where a single list shows the five executions in
// order.
TEST_F(SocialCommandTest, ListCommandsChangeTheListsOneIDAtATime)
{
    LobbyService* service = LobbyService::instance();
    // An empty list is accepted: execute() succeeds, the buddy list stays empty, and an action is
    // still posted, seen below as "10 []".
    LobbyCommand_AddBuddies nobody;
    EXPECT_TRUE(nobody.execute());
    EXPECT_TRUE(service->getBuddyList().empty());
    LobbyCommand_AddBuddies twice;
    // Adding keeps duplicates. Removing 5 then takes out one of the two entries, turning 5, 5, 8
    // into 5, 8, and the unknown 404 is passed over without failing.
    twice.setAccountIDs({5, 5, 8});
    EXPECT_TRUE(twice.execute());
    LobbyCommand_RemoveBuddies once;
    once.setAccountIDs({5, 404});
    EXPECT_TRUE(once.execute());
    EXPECT_EQ(service->getBuddyList(), (std::vector<int32_t>{5, 8}));

    LobbyCommand_AddIgnore ignore;
    ignore.setAccountIDs({9, 10});
    EXPECT_TRUE(ignore.execute());
    LobbyCommand_RemoveIgnore forgive;
    forgive.addAccountID(9);
    EXPECT_TRUE(forgive.execute());
    EXPECT_EQ(service->getIgnoreList(), (std::vector<int32_t>{10}));
    // The actions carry the IDs as they were sent, not the resulting lists, which is why the
    // removal still shows 404.
    EXPECT_EQ(takeActionTexts(), (std::vector<std::string>{"10 []", "10 [5,5,8]", "11 [5,404]", "12 [9,10]", "13 [9]"}));
}

// The results field selects the outcome: left at 0 it means a refusal, set to 1 a match. Both
// halves use account 40, so the refusal has to run first, while the registry does not know that
// account.
TEST_F(SocialCommandTest, AnIgnoreFoundByNameNamesItsAccount)
{
    LobbyCommand_AddIgnoreByNameResponse refused;
    refused.setIgnoreAccountID(40);
    refused.setIgnoreName("Zed");
    refused.setExplanation("unknown");
    // The return value is true for a refusal as well, so it does not tell whether the name was
    // found.
    EXPECT_TRUE(refused.execute());
    EXPECT_EQ(AccountRegistry::instance()->find(40), nullptr);

    LobbyCommand_AddIgnoreByNameResponse found;
    found.setIgnoreAccountID(40);
    found.setIgnoreName("Zed");
    found.setResults(1);
    EXPECT_TRUE(found.execute());
    const Account* account = AccountRegistry::instance()->find(40);
    ASSERT_NE(account, nullptr);
    EXPECT_EQ(account->getName(), "Zed");
    // Executing the response registers the account but does not put 40 in the ignore list; that
    // list changes through LobbyCommand_AddIgnore.
    EXPECT_TRUE(LobbyService::instance()->getIgnoreList().empty());
    // A refusal posts type 64 with account, name, results and explanation, while a match posts
    // type 67 with just account and name.
    EXPECT_EQ(takeActionTexts(), (std::vector<std::string>{"64 40 Zed 0 unknown", "67 40 Zed"}));
}

// Each command here becomes one action, whose arguments are the command's account ID followed by
// its own fields.
TEST_F(SocialCommandTest, InvitationsAndNoticesAreShown)
{
    LobbyCommand_RequestAddBuddy request;
    request.setAccountID(8);
    request.setTargetUserID(kMe);
    LobbyCommand_RespondAddBuddy respond;
    respond.setAccountID(8);
    respond.setRequestingUserID(kMe);
    respond.setTargetUserID(8);
    respond.setYesOrNo(0);
    LobbyCommand_NotifyOfBuddy buddy;
    buddy.setAccountID(kMe);
    buddy.setTargetUserID(8);
    buddy.setBuddyStatus(true);
    LobbyCommand_NotifyOfIgnore ignore;
    ignore.setAccountID(8);
    ignore.setTargetUserID(kMe);
    // The order of this list fixes the order of the expected texts.
    for (NetworkCommand* command : std::initializer_list<NetworkCommand*>{&request, &respond, &buddy, &ignore})
        EXPECT_TRUE(command->execute());
    // The second text reads as type 63, account 8, requesting user 5, target user 8 and answer 0.
    // The ignore status was never set and shows as false.
    EXPECT_EQ(takeActionTexts(), (std::vector<std::string>{"62 8 5", "63 8 5 8 0", "66 5 8 true", "60 8 5 false"}));
    // A notice that 8 is a buddy is for display and does not add 8 to the list.
    EXPECT_TRUE(LobbyService::instance()->getBuddyList().empty());
}

// The filter sits in execute(), which posts the question only when the target is the current
// account. It returns true either way, so the posted action is what tells the cases apart.
TEST_F(SocialCommandTest, OnlyTheInvitedUserIsAskedToJoinAGuild)
{
    LobbyCommand_AskToJoinGuild ask;
    ask.setAccountID(8);
    ask.setGuildID(3);
    ask.setExtraValue(4);
    ask.setTargetAccountID(9);
    EXPECT_TRUE(ask.execute());
    EXPECT_TRUE(takeActionTexts().empty());
    ask.setTargetAccountID(kMe);
    EXPECT_TRUE(ask.execute());
    // The arguments are account 8, extra value 4 and guild 3. The extra value comes before the
    // guild, unlike in the stream, and the target is left out.
    EXPECT_EQ(takeActionTexts(), (std::vector<std::string>{"91 8 4 3"}));

    // Without a current account nobody is invited, and a target of 0 must not count as a match for
    // that absence. This step stands last because the match above needs kMe to be current.
    ClientApplication::instance()->clearCurrentAccount();
    ask.setTargetAccountID(0);
    EXPECT_TRUE(ask.execute());
    EXPECT_TRUE(takeActionTexts().empty());
}

} // namespace
