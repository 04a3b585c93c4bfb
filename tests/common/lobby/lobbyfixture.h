#pragma once

#include "common/account/account.h"
#include "common/account/accountregistry.h"
#include "common/all/corefactories.h"
#include "common/client/clientapplication.h"
#include "common/lobby/lobby.h"
#include "common/lobby/lobbyfactories.h"
#include "common/networking/lobbyservice.h"
#include "testsupport/networkdefaults.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

// Lobbies registered with the lobby service, accounts with names, and the
// factories of the lobby classes.
class LobbyFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        setTestNetworkDefaults();
        registerCoreFactories();
        registerLobbyFactories();
    }
    void TearDown() override
    {
        // Children go with their containers, so only lobbies still
        // registered are deleted, the latest first.
        for (auto it = mLobbies.rbegin(); it != mLobbies.rend(); ++it) {
            if (LobbyService::instance()->getLobby(it->first) == it->second)
                delete it->second;
        }
        mLobbies.clear();
        AccountRegistry::destroyInstance();
        delete ClientApplication::instance();
    }

    // A lobby of the type registered under the id and kept by the fixture.
    template <class T = Lobby>
    T* registered(int32_t groupID, int32_t lobbyType = Lobby::kGeneralRoomType)
    {
        auto* lobby = new T;
        lobby->setGroupID(groupID);
        if (!lobby->isMatch())
            lobby->setLobbyType(lobbyType);
        LobbyService::instance()->addLobby(lobby);
        mLobbies.emplace_back(groupID, lobby);
        return lobby;
    }

    static Account* account(int32_t accountID, const std::string& name)
    {
        Account* created = AccountRegistry::instance()->findOrCreate(accountID);
        created->setName(name);
        return created;
    }

    std::vector<std::pair<int32_t, Lobby*>> mLobbies;
};
