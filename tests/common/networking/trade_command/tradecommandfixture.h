#pragma once

#include "common/account/account.h"
#include "common/account/accountregistry.h"
#include "common/client/clientapplication.h"
#include "common/client/displayaction.h"
#include "common/lobby/lobby.h"
#include "common/networking/trade_command/tradecommandfactories.h"
#include "common/property/collectionstorefixture.h"
#include "testsupport/queuedactiontexts.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// The user, account 5 ("Me"), is logged in with room 7 as the current
// lobby; account 8 ("Ann", gender 2) and account 9 ("Bob") are known, and
// so is the card "Comet Lancer". Collection stores live on a temporary data
// directory.
class TradeCommandTest : public CollectionStoreTest
{
protected:
    static constexpr int32_t kMe = 5;
    static constexpr int32_t kAnn = 8;
    static constexpr int32_t kBob = 9;
    static constexpr int32_t kRoomID = 7;

    void SetUp() override
    {
        CollectionStoreTest::SetUp();
        registerTradeCommandFactories();
        ClientApplication* application = ClientApplication::instance();
        application->setCurrentAccount(kMe);
        AccountRegistry::instance()->find(kMe)->setName("Me");
        AccountRegistry::instance()->findOrCreate(kAnn)->setName("Ann");
        AccountRegistry::instance()->find(kAnn)->setGender(2);
        AccountRegistry::instance()->findOrCreate(kBob)->setName("Bob");
        mRoom = std::make_unique<Lobby>();
        mRoom->setGroupID(kRoomID);
        application->setLobby(mRoom.get());
        std::unique_ptr<Archetype> card = makeArchetype(1, 4, "Comet Lancer");
        mCardID = card->getArchetypeID();
        ASSERT_TRUE(ArchetypeDB::instance().addToCache(card.get()));
        card.release();
    }

    void TearDown() override
    {
        delete ClientApplication::instance();
        mRoom.reset();
        AccountRegistry::destroyInstance();
        CollectionStoreTest::TearDown();
    }

    // Each queued display action as its type and arguments separated by
    // spaces: flags as true/false, instances as archetype/number, integer
    // lists in brackets. The queue is emptied.
    static std::vector<std::string> takeActions()
    {
        return takeQueuedActionTexts(argumentText);
    }

    // The status line of room 7 with the text.
    static std::string statusLine(const std::string& text) { return "2 7 " + text; }

    int32_t mCardID = 0;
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
        if (argument.isInstanceIDValue()) {
            const InstanceID& instance = argument.getValueAsInstanceID();
            return std::to_string(instance.getArchetypeID()) + "/" + std::to_string(instance.getInstanceNumber());
        }
        if (argument.isIntegerListValue()) {
            std::string list = "[";
            for (const int32_t value : argument.getValueAsIntegerList())
                list += (list.size() > 1 ? "," : "") + std::to_string(value);
            return list + "]";
        }
        return "?";
    }
};
