/*
 * Exercises the commands that add, remove and configure the groups of the lobby service. Most
 * tests write a command to bytes, read it back and execute the result, then compare the registered
 * groups, their container links, the queued display actions and the current lobby. The service,
 * the account registry and the client application are shared singletons, so teardown deletes the
 * groups and the application after each test. Ownership is the thread to follow: a sender's
 * command only borrows its groups, while the groups read from a stream belong to the receiving
 * command until execute() registers them.
 */
#include "common/account/account.h"
#include "common/account/accountregistry.h"
#include "common/all/binarystream.h"
#include "common/all/corefactories.h"
#include "common/all/persistentio.h"
#include "common/all/propertyset.h"
#include "common/client/clientapplication.h"
#include "common/client/displayaction.h"
#include "common/lobby/lobby.h"
#include "common/lobby/lobbyfactories.h"
#include "common/lobby/match.h"
#include "common/networking/commandarchive.h"
#include "common/networking/lobby_command/lobbycommand_addgroups.h"
#include "common/networking/lobby_command/lobbycommand_configuregroup.h"
#include "common/networking/lobby_command/lobbycommand_removegroups.h"
#include "common/networking/lobby_command/lobbycommandfactories.h"
#include "common/networking/lobbyservice.h"
#include "testsupport/logdirectory.h"
#include "testsupport/networkdefaults.h"
#include "testsupport/streambytes.h"
#include "testsupport/values.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

ValueData namesValue(const StringList& names)
{
    // The value has to become a string list before getValueAsStringList() can be assigned through.
    ValueData value;
    value.ensureStringList();
    value.getValueAsStringList() = names;
    return value;
}

class GroupCommandsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The factories are registered before a test reads anything, because reading recreates
        // objects from the class ids in the stream.
        setTestNetworkDefaults();
        registerCoreFactories();
        registerLobbyFactories();
        registerLobbyCommandFactories();
    }
    void TearDown() override
    {
        // These are the ids under which tests register groups; a test that registers another has
        // to add it here. An id that was removed or never used yields null, and deleting null does
        // nothing.
        for (const int32_t groupID : {10, 11, 12, 13})
            delete LobbyService::instance()->getLobby(groupID);
        delete ClientApplication::instance();
    }

    static std::vector<int32_t> postedTypes()
    {
        // Types are listed oldest first, so the expected lists also fix the order of posting.
        std::vector<int32_t> types;
        for (const DisplayAction* action : ClientApplication::instance()->getDisplayActionQueue())
            types.push_back(action->getType());
        return types;
    }

    // The command as it arrives: written by a sender and read back.
    static std::unique_ptr<LobbyCommand_AddGroups> arrived(const std::vector<Lobby*>& groups)
    {
        LobbyCommand_AddGroups sent;
        sent.setAccountID(5);
        // Callers pass the addresses of groups on their stack, and this command is gone on return
        // without deleting them. The command read back holds groups of its own.
        sent.setLobbyList(groups);
        BinaryStream stream;
        load(stream, archiveBytes(sent));
        std::unique_ptr<LobbyCommand_AddGroups> command;
        EXPECT_TRUE(readComponent(stream, command));
        return command;
    }
};

// After the three headers and the account id: the groups as counted
// objects, the counted ids, or the set, its kind and the group. The network
// log's text of each.
TEST_F(GroupCommandsTest, EachClassIsItsBytesOnTheWireAndDescribesItself)
{
    // Built on the stack and never registered, so id 9 needs no place in the teardown list.
    Lobby group;
    group.setGroupID(9);
    LobbyCommand_AddGroups add;
    add.setAccountID(5);
    add.addLobby(&group);
    LobbyCommand_RemoveGroups remove;
    remove.setAccountID(5);
    remove.setGroupIDs({10, 11});
    LobbyCommand_ConfigureGroup configure;
    configure.setAccountID(5);
    configure.setPropertySetKind(3);
    configure.setGroupID(12);
    // The table keeps references to the commands, which must therefore outlive it.
    const struct {
        const NetworkCommand& command;
        std::vector<uint8_t> bytes;
        std::string text;
    } cases[] = {
        // One group: the lobby's own header 103 version 3, five absent sets,
        // five empty roles, no container, group 9, type 1, no deck, round 0
        // and sub-state 0.
        {add, {0x2E, 0x05, 0x01, 0x2E, 0x05, 0x01, 0x2E, 0x05, 0x01, 0x05, 0x01, 0x27, 0x06, 0x03, 0x01, 0x01, 0x01,
               0x01, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x09, 0x01, 0x01, 0x00, 0x00},
         "Add Groups Lobby Command\nAccountID: 5\nGroupID: 9\n"},
        {remove, {0x2F, 0x05, 0x01, 0x2F, 0x05, 0x01, 0x2F, 0x05, 0x01, 0x05, 0x02, 0x0A, 0x0B},
         "Remove Groups Lobby Command\nAccountID: 5\nGroupID: 10\nGroupID: 11\n"},
        // An empty set (header 23 version 1, no entries), kind 3, group 12.
        {configure, {0x20, 0x06, 0x01, 0x20, 0x06, 0x01, 0x20, 0x06, 0x01, 0x05, 0x27, 0x01, 0x01, 0x00, 0x03, 0x0C},
         "Configure Group Lobby Command\nAccountID: 5\n"},
    };
    // The configure command's text stops after the account id: unlike the other two it names no
    // group, although its bytes carry group 12.
    for (const auto& [command, bytes, text] : cases) {
        expectWrittenAs(command, bytes);
        EXPECT_EQ(describedText(command), text);
    }
}

TEST_F(GroupCommandsTest, AGroupArrivesAloneWithItsSetsAndNames)
{
    Match match;
    match.setGroupID(11);
    match.setFirstSetProperty(4028, integerValue(4));
    match.setFirstSetProperty(4029, integerListValue({71, 72, 73}));
    // Three ids in 4029 but only two names here: they pair up by position, so 72 becomes "Brannoc"
    // and 73, left without a name, must not be registered as an account.
    match.setFirstSetProperty(4033, namesValue({"Ilse", "Brannoc"}));
    match.setProperty(3, 4006, stringValue("third"));
    auto command = arrived({&match});
    ASSERT_NE(command, nullptr);
    std::string text;
    command->describe(text);
    EXPECT_EQ(text, "Add Groups Lobby Command\nAccountID: 5\nGroupID: 11\n");
    EXPECT_TRUE(command->execute());
    // The command is destroyed before the lookup, so finding the match afterwards proves that the
    // service took it over.
    command.reset();

    Match* added = LobbyService::instance()->getMatch(11);
    ASSERT_NE(added, nullptr);
    EXPECT_TRUE(added->isStarted());
    EXPECT_EQ(AccountRegistry::instance()->find(72)->getName(), "Brannoc");
    EXPECT_EQ(AccountRegistry::instance()->find(73), nullptr);
    EXPECT_EQ(postedTypes(), (std::vector<int32_t>{3, 67, 67}));
    const DisplayAction& groupAdded = *ClientApplication::instance()->getDisplayActionQueue().front();
    ASSERT_EQ(groupAdded.getNumArgs(), 8u);
    EXPECT_EQ(groupAdded.getArg(1).getValueAsInteger(), 11);
    EXPECT_EQ(groupAdded.getArg(2).getValueAsInteger(), Lobby::kMatchType);
    // A set that was never filled still arrives as an empty set and not as a missing argument;
    // argument 5 holds the third set with its single property.
    EXPECT_EQ(groupAdded.getArg(4).getValueAsPropertySet().getNumProperties(), 0);
    EXPECT_EQ(groupAdded.getArg(5).getValueAsPropertySet().getNumProperties(), 1);
}

TEST_F(GroupCommandsTest, LaterGroupsJoinTheFirstKnownContainer)
{
    auto* room = new Lobby;
    room->setGroupID(10);
    LobbyService::instance()->addLobby(room);
    int childUpdates = 0;
    // updateChildren is overloaded, and the empty qOverload picks the signal without parameters.
    QObject::connect(room, qOverload<>(&Lobby::updateChildren), [&] { ++childUpdates; });

    // Group 11 names an unknown container, 12 names the registered room and 13 names none. The
    // room found for 12 is then used for 13 as well, while 11, handled before it, stays outside.
    Lobby orphan;
    orphan.setGroupID(11);
    orphan.setContainingGroupID(404);
    Match inRoom;
    inRoom.setGroupID(12);
    inRoom.setContainingGroupID(10);
    Lobby later;
    later.setGroupID(13);
    later.setFirstSetProperty(4028, integerValue(4));
    auto command = arrived({&orphan, &inRoom, &later});
    ASSERT_TRUE(command->execute());
    // Several groups are enclosed between 57 and 58; a command with a single group posts neither.
    EXPECT_EQ(postedTypes(), (std::vector<int32_t>{57, 3, 3, 3, 58}));
    std::vector<int32_t> children;
    // getChildIDs() appends, so both calls fill one list: 13 as a general room, then 12 as a
    // match.
    room->getChildIDs(Lobby::kGeneralRoomType, children);
    room->getChildIDs(Lobby::kMatchType, children);
    EXPECT_EQ(children, (std::vector<int32_t>{13, 12}));
    // Two groups joined the room, but its list is told only once.
    EXPECT_EQ(childUpdates, 1);
}

TEST_F(GroupCommandsTest, ACopyOfARegisteredGroupGoesWithTheCommand)
{
    auto* held = new Lobby;
    held->setGroupID(10);
    LobbyService::instance()->addLobby(held);
    Lobby copy;
    copy.setGroupID(10);
    copy.setFirstSetProperty(4006, stringValue("copy"));
    auto command = arrived({&copy});
    ASSERT_TRUE(command->execute());
    // The unused copy goes away with its command; the group registered first must survive that,
    // unchanged.
    command.reset();
    EXPECT_EQ(LobbyService::instance()->getLobby(10), held);
    EXPECT_FALSE(held->hasFirstSetProperty(4006));
}

TEST_F(GroupCommandsTest, AGroupNamingItselfAsContainerIsRemovedSafely)
{
    Lobby self;
    self.setGroupID(10);
    // Linking a group to itself would make it its own parent and child, so the arrival has to
    // leave it without a container.
    self.setContainingGroupID(10);
    ASSERT_TRUE(arrived({&self})->execute());
    Lobby* added = LobbyService::instance()->getLobby(10);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->getContainer(), nullptr);
    EXPECT_EQ(added->getChildCount(), 0);
    LobbyCommand_RemoveGroups command;
    command.addGroupID(10);
    EXPECT_TRUE(command.execute());
    EXPECT_EQ(LobbyService::instance()->getLobby(10), nullptr);
    // With no container to fall back to, the action carries 0 where it would otherwise name the
    // container's id.
    EXPECT_EQ(ClientApplication::instance()->getDisplayActionQueue().back()->getArg(0).getValueAsInteger(), 0);
}

// Between the regional servers only the command's own account id is
// qualified; the groups it carries keep their ids.
TEST_F(GroupCommandsTest, TranslatingQualifiesTheAccountAndLeavesTheGroups)
{
    Lobby group;
    group.setGroupID(7);
    group.setContainingGroupID(3);
    group.addMember(8, kPlayerRole);
    LobbyCommand_AddGroups command;
    command.setAccountID(5);
    command.addLobby(&group);
    command.translateServerIDs(1, 2);
    // Account 5 becomes 536870912 + 5 = 536870917, while group 7, its container 3 and its member 8
    // keep their small numbers.
    EXPECT_EQ(command.getAccountID(), (1 << 29) + 5);
    EXPECT_EQ(group.getGroupID(), 7);
    EXPECT_EQ(group.getContainingGroupID(), 3);
    EXPECT_EQ(group.getRoleMembers(kPlayerRole), std::vector<int32_t>{8});
}

TEST_F(GroupCommandsTest, AFailedReadKeepsNoGroups)
{
    Lobby group;
    group.setGroupID(11);
    LobbyCommand_AddGroups sent;
    // Two groups, so that some cuts fall after the first has been read completely; even then the
    // count has to return to 0.
    sent.setLobbyList({&group, &group});
    const std::vector<uint8_t> bytes = archiveBytes(sent);
    // Tries every proper prefix, from no bytes at all to one byte short of the full command.
    for (size_t length = 0; length < bytes.size(); ++length) {
        BinaryStream stream;
        load(stream, std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length)));
        LobbyCommand_AddGroups read;
        EXPECT_FALSE(read.reconstructComponentFromData(stream)) << length;
        EXPECT_EQ(read.getLobbyCount(), 0) << length;
    }

    // A listed object of a class that is no group: a group and a property set.
    PropertySet notAGroup;
    notAGroup.setProperty(4006, stringValue("x"));
    // Nothing is cut off here: the count of 2 is met and both objects are well formed, so only the
    // class of the second can make the read fail.
    const std::vector<uint8_t> mixed = headers(LobbyCommand_AddGroups::kClassID, 1, 3) + compactInteger(5)
                                       + compactInteger(2) + archiveBytes(group) + archiveBytes(notAGroup);
    EXPECT_EQ(readAs(LobbyCommand_AddGroups::kClassID, mixed), nullptr);
    EXPECT_EQ(LobbyService::instance()->getLobby(11), nullptr);
}

TEST_F(GroupCommandsTest, RemovingGroupsSkipsUnknownIdsAndMovesTheCurrentLobby)
{
    auto* room = new Lobby;
    room->setGroupID(10);
    LobbyService::instance()->addLobby(room);
    auto* match = new Match;
    match->setGroupID(12);
    LobbyService::instance()->addLobby(match);
    match->setContainer(room);
    ClientApplication::instance()->setLobby(match);
    int childUpdates = 0;
    QObject::connect(room, qOverload<>(&Lobby::updateChildren), [&] { ++childUpdates; });

    LobbyCommand_RemoveGroups command;
    // The unknown 404 comes first, so the removal of 12 also shows that a miss does not end the
    // loop.
    command.setGroupIDs({404, 12});
    ASSERT_TRUE(command.execute());
    EXPECT_EQ(LobbyService::instance()->getLobby(12), nullptr);
    EXPECT_EQ(ClientApplication::instance()->getLobby(), room);
    EXPECT_EQ(room->getChildCount(), 0);
    // The room's list of groups is told that one left.
    EXPECT_EQ(childUpdates, 1);
    EXPECT_EQ(postedTypes(), std::vector<int32_t>{4});
    // Names the container that the removed group left, which is also the new current lobby.
    EXPECT_EQ(ClientApplication::instance()->getDisplayActionQueue().front()->getArg(0).getValueAsInteger(), 10);

    // The current lobby without a container is forgotten, and the command goes on.
    auto* other = new Lobby;
    other->setGroupID(11);
    LobbyService::instance()->addLobby(other);
    LobbyCommand_RemoveGroups both;
    // Depends on the first half: the room became the current lobby when the match was removed, and
    // it has no container itself.
    both.setGroupIDs({10, 11});
    ASSERT_TRUE(both.execute());
    EXPECT_EQ(ClientApplication::instance()->getLobby(), nullptr);
    EXPECT_EQ(LobbyService::instance()->getLobby(11), nullptr);

    BinaryStream stream;
    // Written after execution, so this also shows that executing leaves the list of ids in place.
    load(stream, archiveBytes(both));
    std::unique_ptr<LobbyCommand_RemoveGroups> read;
    ASSERT_TRUE(readComponent(stream, read));
    EXPECT_EQ(read->getGroupIDs(), (std::vector<int32_t>{10, 11}));
}

TEST_F(GroupCommandsTest, ConfiguringCreatesTheSetOfItsKindAndCopiesCarryIt)
{
    auto* room = new Lobby;
    room->setGroupID(10);
    LobbyService::instance()->addLobby(room);
    auto* match = new Match;
    match->setGroupID(12);
    LobbyService::instance()->addLobby(match);
    match->setContainer(room);
    int childUpdates = 0;
    QObject::connect(room, qOverload<>(&Lobby::updateChildren), [&] { ++childUpdates; });

    LobbyCommand_ConfigureGroup command;
    command.setGroupID(12);
    command.setPropertySetKind(3);
    command.setProperty(4006, stringValue("renamed"));
    BinaryStream stream;
    load(stream, archiveBytes(command));
    std::unique_ptr<LobbyCommand_ConfigureGroup> read;
    ASSERT_TRUE(readComponent(stream, read));
    std::unique_ptr<NetworkCommand> copy(read->clone());
    EXPECT_EQ(archiveBytes(*copy), archiveBytes(command));
    // The match has no third set yet, so executing must create it before the property can be
    // stored. The clone above was taken before this, while the command still held just what was
    // read.
    ASSERT_TRUE(read->execute());
    EXPECT_TRUE(match->hasProperty(3, 4006));
    // The match changed, but it is the containing room whose list is told.
    EXPECT_EQ(childUpdates, 1);
    EXPECT_EQ(postedTypes(), std::vector<int32_t>{8});
    const DisplayAction& configured = *ClientApplication::instance()->getDisplayActionQueue().front();
    EXPECT_EQ(configured.getArg(0).getValueAsInteger(), 12);
    EXPECT_TRUE(configured.getArg(1).getValueAsPropertySet().hasProperty(4006));
    EXPECT_EQ(configured.getArg(2).getValueAsInteger(), 3);

    // A change of one setting keeps the group's other settings.
    match->setFirstSetProperty(4006, stringValue("Friday Duels"));
    LobbyCommand_ConfigureGroup limit;
    limit.setGroupID(12);
    // Kind 1 is the set that setFirstSetProperty() writes. The command carries only 4008, so the
    // 4006 stored just before must still be there afterwards.
    limit.setPropertySetKind(1);
    limit.setProperty(4008, integerValue(4));
    ASSERT_TRUE(limit.execute());
    ValueData title;
    ASSERT_TRUE(match->getProperty(1, 4006, title));
    EXPECT_EQ(title.getValueAsString(), "Friday Duels");
    ValueData players;
    ASSERT_TRUE(match->getProperty(1, 4008, players));
    EXPECT_EQ(players.getValueAsInteger(), 4);

    // Stays in scope for the failing executeSafely() call below.
    const TemporaryLogDirectory logs;
    read->setPropertySetKind(6);
    EXPECT_FALSE(read->executeSafely());
    // The kind is still 6, yet the command now succeeds: an unknown group ends the work before the
    // kind matters.
    read->setGroupID(404);
    EXPECT_TRUE(read->execute());
}

} // namespace
