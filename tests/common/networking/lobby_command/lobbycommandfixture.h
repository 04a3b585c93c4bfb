#pragma once

#include "common/account/account.h"
#include "common/account/accountregistry.h"
#include "common/all/corefactories.h"
#include "common/all/valuedata.h"
#include "common/client/clientapplication.h"
#include "common/client/displayaction.h"
#include "common/lobby/lobby.h"
#include "common/lobby/lobbyfactories.h"
#include "common/networking/lobby_command/lobbycommandfactories.h"
#include "common/networking/lobbyservice.h"
#include "common/networking/networkfixture.h"
#include "testsupport/queuedactiontexts.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// The user, account 5 ("Me"), is current and in room 7, the current lobby;
// commands sent are kept by the network fixture.
class LobbyCommandTest : public NetworkTest
{
protected:
    static constexpr int32_t kMe = 5;
    static constexpr int32_t kRoomID = 7;

    void SetUp() override
    {
        NetworkTest::SetUp();
        registerCoreFactories();
        registerLobbyFactories();
        registerLobbyCommandFactories();
        mRoom = std::make_unique<Lobby>();
        mRoom->setGroupID(kRoomID);
        LobbyService::instance()->addLobby(mRoom.get());
        ClientApplication::instance()->setCurrentAccount(kMe);
        AccountRegistry::instance()->find(kMe)->setName("Me");
        ClientApplication::instance()->setLobby(mRoom.get());
    }
    void TearDown() override
    {
        mRoom.reset();
        NetworkTest::TearDown();
    }

    // A known account of the name, online and a member of the room.
    static Account* addMember(Lobby& lobby, int32_t accountID, const std::string& name)
    {
        Account* account = AccountRegistry::instance()->findOrCreate(accountID);
        account->setName(name);
        lobby.addMember(accountID, kGeneralRole);
        return account;
    }

    // Each queued action as its type and arguments separated by spaces,
    // integer lists in brackets; the queue is emptied.
    static std::vector<std::string> takeActionTexts()
    {
        return takeQueuedActionTexts(argumentText);
    }

    std::unique_ptr<Lobby> mRoom;

private:
    static std::string argumentText(const ValueData& argument)
    {
        if (argument.isIntegerValue())
            return std::to_string(argument.getValueAsInteger());
        if (argument.isBooleanValue())
            return argument.getValueAsBoolean() ? "true" : "false";
        if (argument.isStringValue())
            return argument.getValueAsString();
        if (argument.isIntegerListValue()) {
            std::string list = "[";
            for (const int32_t element : argument.getValueAsIntegerList())
                list += (list.size() > 1 ? "," : "") + std::to_string(element);
            return list + "]";
        }
        return "?";
    }
};
