/*
 * Checks how the lobby service finds lobbies by group ID, which lobbies it leaves when another is
 * entered, and how it keeps its account lists and prints foreign ids. The service works on lobbies
 * the tests own, so a lobby has to be registered before it is entered and kept alive while it is
 * looked up. In the enter and leave cases two observers record separate things: the leave commands
 * sent, and the groups the service reports as left. Comparing both with the joined list tells a
 * sent, a refused and a merely local leave apart.
 */
#include "common/client/clientapplication.h"
#include "common/lobby/lobby.h"
#include "common/lobby/match.h"
#include "common/networking/lobby_command/lobbycommand_leave.h"
#include "common/networking/lobbyservice.h"
#include "common/networking/serverregion.h"
#include "testsupport/assertions.h"
#include "testsupport/logdirectory.h"
#include "testsupport/networkdefaults.h"
#include "testsupport/values.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The server number sits from bit 29 upward, so kServerOne | 5 is 536870917, group 5 on server 1.
constexpr int32_t kServerOne = 1 << 29;

// The caller owns the lobby and has to hold the result: once it is destroyed, the service no
// longer finds the group.
std::unique_ptr<Lobby> registeredLobby(int32_t groupID)
{
    auto lobby = std::make_unique<Lobby>();
    lobby->setGroupID(groupID);
    LobbyService::instance()->addLobby(lobby.get());
    return lobby;
}

TEST(LobbyServiceTest, FindsBareIdsUnderTheClientsOwnServer)
{
    setServerRegion(1);
    const auto lobby = registeredLobby(5);
    EXPECT_EQ(LobbyService::instance()->getLobby(5), lobby.get());
    EXPECT_EQ(LobbyService::instance()->getLobby(kServerOne | 5), lobby.get());
    // The same low bits under server 2 name another group, so the lookup must not fall back to the
    // bare 5.
    EXPECT_EQ(LobbyService::instance()->getLobby((2 << 29) | 5), nullptr);
    // The region outlives the test, and a leftover 1 would change how later tests resolve bare
    // ids.
    setServerRegion(0);
}

TEST(LobbyServiceTest, KeepsTheFirstLobbyOfAGroupID)
{
    const auto first = registeredLobby(8);
    {
        const auto second = registeredLobby(8);
        EXPECT_EQ(LobbyService::instance()->getLobby(8), first.get());
        // Removal has to compare the lobby itself, not only its group ID, or removing the second
        // would drop the first.
        LobbyService::instance()->removeLobby(second.get());
        EXPECT_EQ(LobbyService::instance()->getLobby(8), first.get());
    }
    EXPECT_EQ(LobbyService::instance()->getLobby(8), first.get());
}

TEST(LobbyServiceTest, ADestroyedLobbyIsNoLongerFound)
{
    // The returned pointer is the only owner, so reset() destroys the lobby right after its
    // registration.
    registeredLobby(9).reset();
    EXPECT_EQ(LobbyService::instance()->getLobby(9), nullptr);
    EXPECT_HV_ASSERT(LobbyService::instance()->addLobby(nullptr), "lobby");
    EXPECT_HV_ASSERT(LobbyService::instance()->removeLobby(nullptr), "lobby");
}

} // namespace

namespace {

// Lobbies of the enter and leave cases, the user's account 40 and the leave
// requests sent.
class EnterLeaveTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        setTestNetworkDefaults();
        ClientApplication::instance()->setCurrentAccount(40);
        // Other commands pass unrecorded; mLeft holds just the group IDs of leave requests, in
        // sending order.
        ClientApplication::instance()->setCommandObserver([this](const NetworkCommand& command) {
            if (const auto* leave = dynamic_cast<const LobbyCommand_Leave*>(&command)) {
                EXPECT_EQ(leave->getAccountID(), 40);
                mLeft.push_back(leave->getGroupID());
            }
        });
        LobbyService::instance()->setLeaveObserver([this](int32_t groupID) { mToldLeft.push_back(groupID); });
    }
    void TearDown() override
    {
        // Lobbies go before the application, since their destruction also takes them out of the
        // service's joined list.
        mLobbies.clear();
        delete ClientApplication::instance();
    }

    // Registers before entering, because entering an unknown group joins nothing. The returned
    // pointer stays valid while mLobbies grows, as only the owning pointers move.
    Lobby* joined(int32_t groupID, int32_t lobbyType, int32_t containingGroupID = 0)
    {
        auto lobby = lobbyType == Lobby::kMatchType ? std::make_unique<Match>() : std::make_unique<Lobby>();
        lobby->setGroupID(groupID);
        lobby->setLobbyType(lobbyType);
        if (containingGroupID != 0)
            lobby->setContainingGroupID(containingGroupID);
        LobbyService::instance()->addLobby(lobby.get());
        LobbyService::instance()->enterLobby(groupID);
        mLobbies.push_back(std::move(lobby));
        return mLobbies.back().get();
    }

    static const std::vector<int32_t>& joinedIDs() { return LobbyService::instance()->getJoinedLobbies(); }

    std::vector<std::unique_ptr<Lobby>> mLobbies;
    std::vector<int32_t> mLeft;
    // The groups the leave observer was told of.
    std::vector<int32_t> mToldLeft;
};

TEST_F(EnterLeaveTest, EnteringARoomLeavesOtherRoomsButNotTheTopOrItsOwnSubRooms)
{
    joined(1, 1);
    joined(20, 1);
    joined(30, 2);
    // Room 21 names 22 as its container before 22 is entered, so entering 22 must spare it while
    // 20 and 30 are left.
    joined(21, 1, 22);
    joined(22, 1);
    EXPECT_EQ(mLeft, (std::vector<int32_t>{20, 30}));
    EXPECT_EQ(joinedIDs(), (std::vector<int32_t>{1, 21, 22}));
}

TEST_F(EnterLeaveTest, TheTournamentRoomKeepsTournamentsAndALeagueKeepsRooms)
{
    joined(20, 1);
    joined(70, 7);
    joined(5, 1);
    EXPECT_EQ(mLeft, std::vector<int32_t>{20});
    joined(33, 3);
    joined(30, 2);
    ClientApplication::instance()->setLeagueID(12);
    joined(90, 10);
    EXPECT_EQ(mLeft, (std::vector<int32_t>{20, 70, 30}));
    EXPECT_EQ(joinedIDs(), (std::vector<int32_t>{5, 33, 90}));
    // A second lobby of type 10 replaces the first, and the league ID 12 is back at 0 afterwards.
    joined(91, 10);
    EXPECT_EQ(mLeft.back(), 90);
    EXPECT_EQ(ClientApplication::instance()->getLeagueID(), 0);
    // No lobby 404 is registered, so the joined list stays as it was.
    LobbyService::instance()->enterLobby(404);
    EXPECT_EQ(joinedIDs(), (std::vector<int32_t>{5, 33, 91}));
}

TEST_F(EnterLeaveTest, ARunningTournamentRefusesUnconfirmedLeaves)
{
    TemporaryLogDirectory logs;
    ClientApplication::instance()->setTournamentInfo(812, 1, 0, 60);
    Lobby* match = joined(61, 2);
    // The value 812 matches the tournament set above, which gives lobby 61 its own refusal message
    // below.
    match->setFirstSetProperty(4053, integerValue(812));
    ClientApplication::instance()->setLeaveConfirmed(true);
    // Entering clears a confirmation given earlier, so it can't carry over to a later leave.
    LobbyService::instance()->enterLobby(61);
    EXPECT_FALSE(ClientApplication::instance()->isLeaveConfirmed());
    for (const int32_t groupID : {5, 60, 61})
        LobbyService::instance()->leaveLobby(groupID);
    EXPECT_TRUE(mLeft.empty());
    const std::string errors = logs.read("hv_error.log");
    EXPECT_NE(errors.find("tried to leave lobby 5 without confirm"), std::string::npos);
    EXPECT_NE(errors.find("tried to leave lobby 60 without confirm"), std::string::npos);
    EXPECT_NE(errors.find("tried to leave tournament match without confirm 61"), std::string::npos);
    EXPECT_TRUE(mToldLeft.empty());
    ClientApplication::instance()->setLeaveConfirmed(true);
    LobbyService::instance()->leaveLobby(61);
    EXPECT_EQ(mLeft, std::vector<int32_t>{61});
    // The observer hears of the leave sent, not of those refused.
    EXPECT_EQ(mToldLeft, std::vector<int32_t>{61});
    EXPECT_TRUE(joinedIDs().empty());
}

TEST_F(EnterLeaveTest, WithoutACurrentAccountOnlyTheScreenGoesAndTheGroupStaysJoined)
{
    joined(20, 1);
    ClientApplication::instance()->clearCurrentAccount();
    // The leave observer is told although no request goes out, and 20 stays joined until its lobby
    // is destroyed.
    LobbyService::instance()->leaveLobby(20);
    EXPECT_TRUE(mLeft.empty());
    EXPECT_EQ(mToldLeft, std::vector<int32_t>{20});
    EXPECT_EQ(joinedIDs(), std::vector<int32_t>{20});
    mLobbies.clear();
    EXPECT_TRUE(joinedIDs().empty());
}

TEST(LobbyServiceListsTest, AccountListsKeepDuplicatesAndResetEmptiesThem)
{
    LobbyService* service = LobbyService::instance();
    service->addBuddy(3);
    service->addBuddy(3);
    // One removal takes out one entry: {3, 3} becomes {3}.
    service->removeBuddy(3);
    EXPECT_EQ(service->getBuddyList(), std::vector<int32_t>{3});
    service->addIgnore(4);
    EXPECT_TRUE(service->isIgnored(4));
    EXPECT_FALSE(service->isBuddy(4));
    service->reset();
    EXPECT_TRUE(service->getBuddyList().empty());
    EXPECT_TRUE(service->getIgnoreList().empty());
}

TEST(LobbyServiceFormatTest, ForeignIdsCarryTheirRegion)
{
    setServerRegion(1);
    // The bits above 29 give 2, which differs from region 1 and adds the suffix; ids of the own
    // server, or without one, print bare.
    EXPECT_EQ(formatServerQualifiedID((2 << 29) | 77), "77-DE");
    EXPECT_EQ(formatServerQualifiedID((1 << 29) | 77), "77");
    EXPECT_EQ(formatServerQualifiedID(77), "77");
    setServerRegion(0);
}

} // namespace
