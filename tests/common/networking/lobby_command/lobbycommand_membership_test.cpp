/*
 * Checks the commands that change who is in a group and what status accounts have: join, bulk
 * join, leave, status changes and the change of the displayed lobby. The first tests compare bytes
 * and log text, the later ones run the commands against one room registered with the lobby
 * service. Effects are read from the room's members, the account registry, the room's signals, the
 * error log and the client's queue of display actions. Many outcomes turn on whether the command's
 * account is the current one, which is account 5 throughout.
 */
#include "common/account/account.h"
#include "common/account/accountregistry.h"
#include "common/all/binarystream.h"
#include "common/all/containerwriter.h"
#include "common/all/corefactories.h"
#include "common/all/persistentio.h"
#include "common/all/streamelements.h"
#include "common/client/clientapplication.h"
#include "common/client/displayaction.h"
#include "common/lobby/lobby.h"
#include "common/lobby/lobbyfactories.h"
#include "common/networking/lobby_command/lobbycommand_bulkjoin.h"
#include "common/networking/lobby_command/lobbycommand_changebulkstatus.h"
#include "common/networking/lobby_command/lobbycommand_changelobbydisplay.h"
#include "common/networking/lobby_command/lobbycommand_changestatus.h"
#include "common/networking/lobby_command/lobbycommand_join.h"
#include "common/networking/lobby_command/lobbycommand_leave.h"
#include "common/networking/lobby_command/lobbycommandfactories.h"
#include "common/networking/lobbyservice.h"
#include "testsupport/assertions.h"
#include "testsupport/logdirectory.h"
#include "testsupport/networkdefaults.h"
#include "testsupport/streambytes.h"
#include "common/networking/commandarchive.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Each test starts with a room of group 7, already known to the lobby service, and with account 5
// as the local user. The room has no members yet.
class MembershipTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        setTestNetworkDefaults();
        registerCoreFactories();
        registerLobbyFactories();
        registerLobbyCommandFactories();
        mRoom = std::make_unique<Lobby>();
        mRoom->setGroupID(7);
        LobbyService::instance()->addLobby(mRoom.get());
        ClientApplication::instance()->setCurrentAccount(5);
    }
    void TearDown() override
    {
        // The fixture owns the room, so it is destroyed first, while the application still exists.
        mRoom.reset();
        delete ClientApplication::instance();
    }

    // Returns the live queue, not a snapshot: a later call, or a reference kept from an earlier
    // one, sees newer actions too.
    static const DisplayActionList& posted() { return ClientApplication::instance()->getDisplayActionQueue(); }

    std::unique_ptr<Lobby> mRoom;
};

// Every class survives its own write and read, and fails on each truncation.
TEST_F(MembershipTest, EveryClassRoundTripsAndFailsWhenCut)
{
    LobbyCommand_Join join;
    join.setAccountID(5);
    join.setGroupID(7);
    join.setRole(2);
    join.setPassword("s3cret");
    join.addEntryFeeChoice(4);
    LobbyCommand_BulkJoin bulkJoin;
    bulkJoin.setGroupID(7);
    bulkJoin.addMember(3, 9);
    LobbyCommand_ChangeStatus status;
    status.setStatus(3);
    LobbyCommand_ChangeBulkStatus bulkStatus;
    bulkStatus.addStatus(8, 2);
    LobbyCommand_ChangeLobbyDisplay display;
    display.setGroupID(7);
    for (const NetworkCommand* command : std::initializer_list<const NetworkCommand*>{
             &join, &bulkJoin, &status, &bulkStatus, &display}) {
        expectRoundTrip(*command);
    }
    std::string text;
    join.describe(text);
    EXPECT_EQ(text, "Join Lobby Command\nAccountID: 5\nGroupID: 7\nRoleType: 2\n");
    // Cleared so that the second description is compared on its own.
    text.clear();
    display.describe(text);
    EXPECT_EQ(text, "Change Lobby display Lobby Command\nAccountID: 0\nGroup ID: 7\n");
}

// Each class's fields follow its three headers and the account id in the
// order of the wire; a read of those bytes writes them again unchanged. The
// network log's text of each.
TEST_F(MembershipTest, EachClassIsItsBytesOnTheWireAndDescribesItself)
{
    LobbyCommand_Join join;
    join.setAccountID(5);
    join.setGroupID(7);
    join.setRole(2);
    join.setPassword("pw");
    join.addEntryFeeChoice(4);
    LobbyCommand_BulkJoin bulkJoin;
    bulkJoin.setAccountID(5);
    bulkJoin.setGroupID(7);
    // Added as player, general, player. On the wire and in the text the members come out by role,
    // and by order of adding within a role: 11, then 12 and 13.
    bulkJoin.addMember(kPlayerRole, 12);
    bulkJoin.addMember(kGeneralRole, 11);
    bulkJoin.addMember(kPlayerRole, 13);
    LobbyCommand_ChangeStatus status;
    status.setAccountID(5);
    status.setStatus(3);
    LobbyCommand_ChangeBulkStatus bulkStatus;
    // The account id is left unset and is expected as 0, both in the bytes and in the text.
    bulkStatus.addStatus(8, 2);
    LobbyCommand_ChangeLobbyDisplay display;
    display.setAccountID(5);
    display.setGroupID(7);
    // The table refers to the commands above instead of copying them, so they must outlive it.
    const struct {
        const NetworkCommand& command;
        std::vector<uint8_t> bytes;
        std::string text;
    } cases[] = {
        // Group 7, role 2, the password "pw", one entry-fee choice 4.
        {join, {0x2C, 0x05, 0x03, 0x2C, 0x05, 0x03, 0x2C, 0x05, 0x03, 0x05, 0x07, 0x02, 0x02, 'p', 'w', 0x00, 0x01,
                0x04},
         "Join Lobby Command\nAccountID: 5\nGroupID: 7\nRoleType: 2\n"},
        // The five roles in order (11 general; 12 and 13 players), then group 7.
        {bulkJoin, {0x2A, 0x06, 0x01, 0x2A, 0x06, 0x01, 0x2A, 0x06, 0x01, 0x05, 0x01, 0x0B, 0x02, 0x0C, 0x0D, 0x00,
                    0x00, 0x00, 0x07},
         "Bulk Join Lobby Command\nAccountID: 5\nGroup ID: 7\nAccountID: 11, role: 1\nAccountID: 12, role: 2\n"
         "AccountID: 13, role: 2\n"},
        {status, {0x29, 0x08, 0x01, 0x29, 0x08, 0x01, 0x29, 0x08, 0x01, 0x05, 0x03},
         "Change Status Lobby Command\nAccountID: 5\nLobby Status: 3\n"},
        // The account ids, then the statuses.
        {bulkStatus, {0x27, 0x11, 0x01, 0x27, 0x11, 0x01, 0x27, 0x11, 0x01, 0x00, 0x01, 0x08, 0x01, 0x02},
         "Change Bulk Status Lobby Command\nAccountID: 0\n"},
        {display, {0x23, 0x12, 0x01, 0x23, 0x12, 0x01, 0x23, 0x12, 0x01, 0x05, 0x07},
         "Change Lobby display Lobby Command\nAccountID: 5\nGroup ID: 7\n"},
    };
    for (const auto& [command, bytes, text] : cases) {
        expectWrittenAs(command, bytes);
        EXPECT_EQ(describedText(command), text);
    }
}

TEST_F(MembershipTest, AVersionOneJoinReadsWithoutPasswordOrChoices)
{
    BinaryStream older;
    for (int i = 0; i < 3; ++i) {
        older.writeInt(LobbyCommand_Join::kClassID);
        older.writeInt(1);
    }
    // Account 6, group 7, role 0. Version 1 ends here, so the password and the choices must take
    // their defaults.
    older.writeInt(6);
    older.writeInt(7);
    older.writeInt(0);
    std::unique_ptr<LobbyCommand_Join> join;
    ASSERT_TRUE(readComponent(older, join));
    EXPECT_EQ(join->getGroupID(), 7);
    // A missing password reads as an empty C string, not as a null pointer.
    EXPECT_STREQ(join->getPassword(), "");
    EXPECT_TRUE(join->getEntryFeeChoices().empty());
}

TEST_F(MembershipTest, JoinFilesTheAccountAndRoleZeroMeansGeneral)
{
    Account* other = AccountRegistry::instance()->findOrCreate(6);
    // No role is set, so it is 0, and the room files the account under the general role. The
    // posted action carries the resolved role too, not the 0.
    LobbyCommand_Join theirs;
    theirs.setAccountID(6);
    theirs.setGroupID(7);
    EXPECT_TRUE(theirs.execute());
    EXPECT_EQ(mRoom->getRoleOfAccount(6), kGeneralRole);
    ValueData lastGroup;
    // Property 4030 holds the group the account last joined, here 7.
    ASSERT_TRUE(other->getPropertySet().getProperty(4030, lastGroup));
    EXPECT_EQ(lastGroup.getValueAsInteger(), 7);
    ASSERT_EQ(posted().size(), 1u);
    EXPECT_EQ(posted().front()->getType(), 5);
    EXPECT_EQ(posted().front()->getArg(2).getValueAsInteger(), kGeneralRole);
    // Someone else's join must not move the user to that group.
    EXPECT_EQ(ClientApplication::instance()->getLobby(), nullptr);

    LobbyCommand_Join mine;
    mine.setAccountID(5);
    mine.setGroupID(7);
    // A role that is set is kept as it is; just zero is replaced.
    mine.setRole(kObserverRole);
    EXPECT_TRUE(mine.execute());
    EXPECT_EQ(ClientApplication::instance()->getLobby(), mRoom.get());
    EXPECT_EQ(mRoom->getRoleOfAccount(5), kObserverRole);
    // The user's own join shows the group; it files no last group.
    EXPECT_FALSE(ClientApplication::instance()->getCurrentAccount()->getPropertySet().hasProperty(4030));
}

TEST_F(MembershipTest, JoiningAnAbsentGroupFailsForTheUserAndIsLoggedForOthers)
{
    // Has to exist before the commands run, so that their messages land where the test reads them.
    TemporaryLogDirectory logs;
    LobbyCommand_Join theirs;
    theirs.setAccountID(6);
    theirs.setGroupID(404);
    // Another account's join to a missing group is logged but counts as done, whereas the user's
    // own join and a bulk join fail.
    EXPECT_TRUE(theirs.execute());
    EXPECT_NE(logs.read("hv_error.log").find("Join: couldn't get group: 404 accountID: 6"), std::string::npos);
    LobbyCommand_Join mine;
    mine.setAccountID(5);
    mine.setGroupID(404);
    // Run through executeSafely(), which turns the failure into a false result that the test can
    // compare.
    EXPECT_FALSE(mine.executeSafely());
    LobbyCommand_BulkJoin bulk;
    bulk.setGroupID(404);
    EXPECT_FALSE(bulk.executeSafely());
    EXPECT_TRUE(posted().empty());
    // The failures that end the command are logged with the group they miss.
    const std::string errors = logs.read("hv_error.log");
    EXPECT_NE(errors.find("Join: couldn't get group: 404 accountID: 5"), std::string::npos) << errors;
    EXPECT_NE(errors.find("BulkJoin: couldn't get group: 404"), std::string::npos) << errors;
}

TEST_F(MembershipTest, BulkJoinAnnouncesEveryMemberInRoleOrder)
{
    LobbyCommand_BulkJoin bulk;
    bulk.setGroupID(7);
    bulk.addMember(kPlayerRole, 12);
    bulk.addMember(kGeneralRole, 11);
    bulk.addMember(kPlayerRole, 13);
    EXPECT_TRUE(bulk.execute());
    EXPECT_EQ(mRoom->getRoleMembers(kPlayerRole), (std::vector<int32_t>{12, 13}));
    // One action covers the whole bulk join. Its two lists run in parallel: the accounts 11, 12,
    // 13 have the roles 1, 2, 2, so an entry means something only together with the one at the
    // same position.
    ASSERT_EQ(posted().size(), 1u);
    const DisplayAction& announced = *posted().front();
    EXPECT_EQ(announced.getType(), 56);
    EXPECT_EQ(announced.getArg(1).getValueAsIntegerList(), (IntegerList{11, 12, 13}));
    EXPECT_EQ(announced.getArg(2).getValueAsIntegerList(), (IntegerList{1, 2, 2}));
}

// The user lists of the group and of the group around it refresh on every
// change of members.
TEST_F(MembershipTest, JoinsAndLeavesTellTheGroupAndItsContainer)
{
    Lobby container;
    container.setGroupID(3);
    LobbyService::instance()->addLobby(&container);
    // The room names its container just by id, so the container must be registered with the
    // service to be found.
    mRoom->setContainingGroupID(3);
    int roomUpdates = 0;
    std::vector<int> roomGroups;
    std::vector<int> containerGroups;
    // updateParticipants exists without an argument and with a group id; qOverload picks the one
    // to connect.
    QObject::connect(mRoom.get(), qOverload<>(&Lobby::updateParticipants), [&] { ++roomUpdates; });
    QObject::connect(mRoom.get(), qOverload<int>(&Lobby::updateParticipants),
                     [&](int groupID) { roomGroups.push_back(groupID); });
    // The container's signal carries the id of the group that changed, 7, and not its own id 3.
    QObject::connect(&container, qOverload<int>(&Lobby::updateParticipants),
                     [&](int groupID) { containerGroups.push_back(groupID); });

    LobbyCommand_Join join;
    join.setAccountID(6);
    join.setGroupID(7);
    LobbyCommand_BulkJoin bulk;
    bulk.setGroupID(7);
    bulk.addMember(kPlayerRole, 12);
    LobbyCommand_Leave leave;
    leave.setAccountID(6);
    leave.setGroupID(7);
    int expected = 0;
    // The order matters: the leave removes the account that the join added.
    for (NetworkCommand* command : std::initializer_list<NetworkCommand*>{&join, &bulk, &leave}) {
        SCOPED_TRACE(command->getClassName());
        ASSERT_TRUE(command->execute());
        ++expected;
        EXPECT_EQ(roomUpdates, expected);
        // The parentheses build a vector of that many sevens, so after the third command {7, 7, 7}
        // is expected: one signal for each command, neither missing nor doubled.
        EXPECT_EQ(roomGroups, std::vector<int>(expected, 7));
        EXPECT_EQ(containerGroups, std::vector<int>(expected, 7));
    }
    EXPECT_FALSE(mRoom->hasMember(6));
    EXPECT_TRUE(mRoom->hasMember(12));
}

TEST_F(MembershipTest, StatusesChangeKnownAccountsOnly)
{
    Account* first = AccountRegistry::instance()->findOrCreate(21);
    Account* second = AccountRegistry::instance()->findOrCreate(22);
    // Gives account 23 a status of its own, so that the uneven lists at the end can be seen to
    // leave it alone.
    AccountRegistry::instance()->findOrCreate(23)->setStatus(2);
    LobbyCommand_ChangeBulkStatus bulk;
    bulk.addStatus(21, 3);
    // Account 404 is not registered. It is skipped without ending the command, so the entry after
    // it still takes effect and two actions are posted for three entries.
    bulk.addStatus(404, 3);
    bulk.addStatus(22, 5);
    EXPECT_TRUE(bulk.execute());
    EXPECT_EQ(first->getStatus(), 3);
    EXPECT_EQ(second->getStatus(), 5);
    ASSERT_EQ(posted().size(), 2u);
    // The third argument tells a bulk change (true) from a single one (false, checked below).
    EXPECT_TRUE(posted().back()->getArg(2).getValueAsBoolean());

    LobbyCommand_ChangeStatus unknown;
    unknown.setAccountID(404);
    unknown.setStatus(7);
    // A single change for an unknown account also succeeds, and the queue stays at two.
    EXPECT_TRUE(unknown.execute());
    EXPECT_EQ(posted().size(), 2u);
    LobbyCommand_ChangeStatus single;
    single.setAccountID(21);
    single.setStatus(6);
    EXPECT_TRUE(single.execute());
    EXPECT_EQ(first->getStatus(), 6);
    EXPECT_FALSE(posted().back()->getArg(2).getValueAsBoolean());

    // From the service the lists may differ in length: they pair up by
    // position until the shorter one ends.
    BinaryStream uneven;
    // Written by hand because addStatus() adds an id and a status together and so cannot make
    // lists of different lengths.
    for (int i = 0; i < 3; ++i) {
        uneven.writeInt(LobbyCommand_ChangeBulkStatus::kClassID);
        uneven.writeInt(1);
    }
    uneven.writeInt(0);
    // Three ids against two statuses: 21 and 22 both get 1, and 23 finds no partner and keeps its
    // 2.
    ContainerWriter<std::vector<int32_t>>(uneven).write({21, 22, 23});
    ContainerWriter<std::vector<int32_t>>(uneven).write({1, 1});
    std::unique_ptr<LobbyCommand_ChangeBulkStatus> read;
    ASSERT_TRUE(readComponent(uneven, read));
    // Empties the queue so that the final count of 2 covers this command alone.
    ClientApplication::instance()->clearDisplayActions();
    EXPECT_TRUE(read->execute());
    EXPECT_EQ(first->getStatus(), 1);
    EXPECT_EQ(second->getStatus(), 1);
    EXPECT_EQ(AccountRegistry::instance()->find(23)->getStatus(), 2);
    EXPECT_EQ(posted().size(), 2u);
}

TEST_F(MembershipTest, ChangeLobbyDisplayShowsAKnownGroup)
{
    LobbyCommand_ChangeLobbyDisplay display;
    // A group that is not known leaves the current lobby unset, but the command does not fail.
    display.setGroupID(404);
    EXPECT_TRUE(display.execute());
    EXPECT_EQ(ClientApplication::instance()->getLobby(), nullptr);
    display.setGroupID(7);
    EXPECT_TRUE(display.execute());
    EXPECT_EQ(ClientApplication::instance()->getLobby(), mRoom.get());
    // Showing the known group makes it the current lobby; after both runs the queue holds two
    // actions, with type 70 first.
    ASSERT_EQ(posted().size(), 2u);
    EXPECT_EQ(posted().front()->getType(), 70);
}

} // namespace
