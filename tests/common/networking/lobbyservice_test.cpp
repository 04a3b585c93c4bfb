#include "common/lobby/lobby.h"
#include "common/networking/lobbyservice.h"
#include "common/networking/serverregion.h"
#include "testsupport/assertions.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr int32_t kServerOne = 1 << 29;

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
    EXPECT_EQ(LobbyService::instance()->getLobby((2 << 29) | 5), nullptr);
    setServerRegion(0);
}

TEST(LobbyServiceTest, KeepsTheFirstLobbyOfAGroupID)
{
    const auto first = registeredLobby(8);
    {
        const auto second = registeredLobby(8);
        EXPECT_EQ(LobbyService::instance()->getLobby(8), first.get());
    }
    EXPECT_EQ(LobbyService::instance()->getLobby(8), first.get());
}

TEST(LobbyServiceTest, ADestroyedLobbyIsNoLongerFound)
{
    registeredLobby(9).reset();
    EXPECT_EQ(LobbyService::instance()->getLobby(9), nullptr);
    EXPECT_HV_ASSERT(LobbyService::instance()->addLobby(nullptr), "lobby");
    EXPECT_HV_ASSERT(LobbyService::instance()->removeLobby(nullptr), "lobby");
}

} // namespace
