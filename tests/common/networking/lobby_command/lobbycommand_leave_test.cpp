/*
 * Checks the leave command from its bytes to its effect on the client. The first tests read fixed
 * byte sequences, write them back and cut them short; the last runs the command against a room
 * with a match inside it. That test depends on the current account, since a leave by another
 * member just removes that member, while the local account's leave also removes the room's
 * matches. Rooms are found through the lobby service, and the results are read from the client's
 * queue of display actions.
 */
#include "common/account/accountregistry.h"
#include "common/all/binarystream.h"
#include "common/all/corefactories.h"
#include "common/all/persistentio.h"
#include "common/client/clientapplication.h"
#include "common/client/displayaction.h"
#include "common/lobby/lobby.h"
#include "common/lobby/lobbyfactories.h"
#include "common/lobby/match.h"
#include "common/networking/lobby_command/lobbycommand_leave.h"
#include "common/networking/lobby_command/lobbycommandfactories.h"
#include "common/networking/lobbyservice.h"
#include "testsupport/assertions.h"
#include "testsupport/networkdefaults.h"
#include "testsupport/streambytes.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The factories are registered before each test because reading a component looks up its class by
// the id in the stream.
class LeaveCommandTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        setTestNetworkDefaults();
        registerCoreFactories();
        registerLobbyFactories();
        registerLobbyCommandFactories();
    }
    // Drops the current account and the queued actions, so the next test does not count them.
    void TearDown() override { delete ClientApplication::instance(); }

    // Uses EXPECT because ASSERT cannot be used in a function that returns a value. After a failed
    // read the result may be null, so callers check it before use.
    template <class T>
    static std::unique_ptr<T> readBytes(const std::vector<uint8_t>& bytes)
    {
        BinaryStream stream;
        load(stream, bytes);
        std::unique_ptr<T> command;
        EXPECT_TRUE(readComponent(stream, command));
        return command;
    }
};

TEST_F(LeaveCommandTest, HeaderFormsAreByteExact)
{
    // Two headers of class id and version 1, then the account 5. The leave command below is one
    // class level deeper and has three.
    const std::vector<uint8_t> plain = {0x2B, 0x05, 0x01, 0x2B, 0x05, 0x01, 0x05};
    auto base = readBytes<LobbyCommand>(plain);
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(base->getAccountID(), 5);
    EXPECT_EQ(archiveBytes(*base), plain);

    // Three headers of version 2, then account 5, group 7 and explanation 3.
    const std::vector<uint8_t> leave = {0x2D, 0x05, 0x02, 0x2D, 0x05, 0x02, 0x2D, 0x05, 0x02, 0x05, 0x07, 0x03};
    auto command = readBytes<LobbyCommand_Leave>(leave);
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->getGroupID(), 7);
    EXPECT_EQ(command->getExplanation(), 3);
    EXPECT_EQ(archiveBytes(*command), leave);
    std::string text;
    command->describe(text);
    EXPECT_EQ(text, "Leave Lobby Command\nAccountID: 5\nGroupID: 7\n\n");

    // clone() returns a raw pointer that the caller owns.
    std::unique_ptr<NetworkCommand> copy(command->clone());
    EXPECT_EQ(archiveBytes(*copy), leave);

    // Tries the lengths 0 to 11 of the 12 bytes, each on a new command so that no earlier partial
    // read can help.
    for (size_t length = 0; length < leave.size(); ++length) {
        BinaryStream truncated;
        load(truncated, std::vector<uint8_t>(leave.begin(), leave.begin() + static_cast<std::ptrdiff_t>(length)));
        LobbyCommand_Leave target;
        EXPECT_FALSE(target.reconstructComponentFromData(truncated)) << length;
    }
}

TEST_F(LeaveCommandTest, AVersionOneLeaveDropsItsTextAndHasNoExplanation)
{
    BinaryStream older;
    for (int i = 0; i < 3; ++i) {
        older.writeInt(LobbyCommand_Leave::kClassID);
        older.writeInt(1);
    }
    older.writeInt(5);
    older.writeInt(7);
    // In version 1 a text stands where version 2 has the explanation number. It has to be consumed
    // but is not kept.
    older.writeString("gone fishing");
    auto command = readBytes<LobbyCommand_Leave>(bytesOf(older));
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->getGroupID(), 7);
    EXPECT_EQ(command->getExplanation(), 0);
}

TEST_F(LeaveCommandTest, TheLocalAccountLeavingARoomDeletesItsMatches)
{
    ClientApplication::instance()->setCurrentAccount(5);
    auto room = std::make_unique<Lobby>();
    room->setGroupID(7);
    LobbyService::instance()->addLobby(room.get());
    // Held by a raw pointer because the local leave below removes the match; it must not be used
    // after that.
    auto* match = new Match;
    match->setGroupID(8);
    LobbyService::instance()->addLobby(match);
    match->setContainer(room.get());
    room->addMember(6, kGeneralRole);
    room->addMember(5, kGeneralRole);

    LobbyCommand_Leave other;
    other.setAccountID(6);
    other.setGroupID(7);
    other.setExplanation(2);
    EXPECT_TRUE(other.execute());
    EXPECT_EQ(room->getRoleMembers(kGeneralRole), std::vector<int32_t>{5});
    EXPECT_EQ(LobbyService::instance()->getMatch(8), match);

    LobbyCommand_Leave mine;
    mine.setAccountID(5);
    mine.setGroupID(7);
    EXPECT_TRUE(mine.execute());
    EXPECT_EQ(LobbyService::instance()->getLobby(8), nullptr);
    EXPECT_EQ(room->getChildCount(), 0);

    // A reference to the live queue, so the size check at the end also sees whatever the last
    // command posts.
    const DisplayActionList& posted = ClientApplication::instance()->getDisplayActionQueue();
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(posted.front()->getType(), 6);
    EXPECT_EQ(posted.front()->getArg(0).getValueAsInteger(), 7);
    EXPECT_EQ(posted.front()->getArg(1).getValueAsInteger(), 6);
    EXPECT_EQ(posted.front()->getArg(2).getValueAsInteger(), 2);

    // An unknown group is no error: the command succeeds and posts nothing.
    LobbyCommand_Leave unknown;
    unknown.setGroupID(99);
    EXPECT_TRUE(unknown.execute());
    EXPECT_EQ(posted.size(), 2u);
}

} // namespace
