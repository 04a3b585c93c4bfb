#pragma once

#include "common/account/account.h"
#include "common/all/binarystream.h"
#include "common/all/persistentio.h"
#include "common/client/clientapplication.h"
#include "common/client/displayaction.h"
#include "common/db/dirdbm.h"
#include "common/lobby/lobby.h"
#include "common/lobby/lobbyfactories.h"
#include "common/networking/commandarchive.h"
#include "common/networking/lobby_command/lobbycommandfactories.h"
#include "common/networking/lobbyservice.h"
#include "common/networking/networkservice.h"
#include "common/property/collectiondata.h"
#include "common/property/collectiondb.h"
#include "common/property/deck.h"
#include "common/property/deckdb.h"
#include "common/property/recordstorefixture.h"
#include "testsupport/streambytes.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

// The league, tournament and draft commands on a temporary data directory:
// the deck and collection stores open their own files there, the local
// account is 5, and the commands sent past the client application are kept.
class PoolCommandTest : public RecordStoreTest
{
protected:
    static constexpr int32_t kLocalAccountID = 5;

    void SetUp() override
    {
        RecordStoreTest::SetUp();
        DeckDB::destroyInstance();
        CollectionDB::destroyInstance();
        registerLobbyFactories();
        registerLobbyCommandFactories();
        ClientApplication::instance()->setCurrentAccount(kLocalAccountID);
        NetworkService::instance()->setCommandObserver(
            [this](const NetworkCommand& command) { mSent.emplace_back(command.clone()); });
    }

    void TearDown() override
    {
        NetworkService::release();
        mLobbies.clear();
        delete ClientApplication::instance();
        DeckDB::destroyInstance();
        CollectionDB::destroyInstance();
        RecordStoreTest::TearDown();
    }

    static const DisplayActionList& posted() { return ClientApplication::instance()->getDisplayActionQueue(); }

    static std::vector<int32_t> postedTypes()
    {
        std::vector<int32_t> types;
        for (const DisplayAction* action : posted())
            types.push_back(action->getType());
        return types;
    }

    // The first posted action of the type; null when none was posted.
    static const DisplayAction* postedOfType(int32_t type)
    {
        for (const DisplayAction* action : posted()) {
            if (action->getType() == type)
                return action;
        }
        return nullptr;
    }

    // The texts of the lobby notices (type 2) posted for the group.
    static std::vector<std::string> noticesFor(int32_t groupID)
    {
        std::vector<std::string> texts;
        for (const DisplayAction* action : posted()) {
            if (action->getType() == 2 && action->getArg(0).getValueAsInteger() == groupID)
                texts.push_back(action->getArg(1).getValueAsString());
        }
        return texts;
    }

    static void clearPosted() { ClientApplication::instance()->clearDisplayActions(); }

    // The command as it arrives: written by a sender and read back through
    // the component factory.
    template <class Command>
    static std::unique_ptr<Command> arrived(const Command& sent)
    {
        BinaryStream stream;
        load(stream, archiveBytes(sent));
        std::unique_ptr<Command> command;
        EXPECT_TRUE(readComponent(stream, command));
        return command;
    }

    Lobby& addLobby(int32_t groupID, int32_t lobbyType)
    {
        auto lobby = std::make_unique<Lobby>();
        lobby->setGroupID(groupID);
        lobby->setLobbyType(lobbyType);
        LobbyService::instance()->addLobby(lobby.get());
        mLobbies.push_back(std::move(lobby));
        return *mLobbies.back();
    }

    // A cached archetype of the set, number and title; its id.
    static int32_t addArchetype(int32_t setNumber, int32_t cardNumber, const std::string& title)
    {
        std::unique_ptr<Archetype> archetype = makeArchetype(setNumber, cardNumber, title);
        const int32_t archetypeID = archetype->getArchetypeID();
        EXPECT_TRUE(ArchetypeDB::instance().addToCache(archetype.get()));
        archetype.release();
        return archetypeID;
    }

    // How often the collection store lists the id, counting the cache and
    // the records.
    static int64_t timesListedInStore(const std::string& collectionID)
    {
        std::vector<std::string> keys;
        CollectionDB::instance()->listCollectionKeys(keys);
        return std::count(keys.begin(), keys.end(), collectionID);
    }

    // Every instance of the collection, item by item in archetype order.
    static InstanceIDList instancesOf(const CollectionData& collection)
    {
        InstanceIDList instances;
        for (const auto& [archetypeID, item] : collection.getItems())
            instances.insert(instances.end(), item->getInstances().begin(), item->getInstances().end());
        return instances;
    }

    // The collection of the key as its record file holds it, read apart from
    // the store; null without a readable record.
    std::unique_ptr<CollectionData> storedCollection(const std::string& collectionID) const
    {
        DirDBM records;
        records.open(mData.path() + "/data/collections", CollectionDB::getFileExtension());
        BinaryStream stream;
        if (!records.fetch(collectionID, stream))
            return nullptr;
        auto collection = std::make_unique<CollectionData>();
        return collection->reconstructComponentFromData(stream) ? std::move(collection) : nullptr;
    }

    // A deck of the id with the cards.
    static std::unique_ptr<Deck> makeDeck(const std::string& deckID, const Deck::CardPairs& cards)
    {
        auto deck = std::make_unique<Deck>();
        deck->setDeckID(deckID);
        deck->setDeckName("Pool deck");
        deck->setCards(cards);
        return deck;
    }

    // The deck the file holds, read with the deck store; null when none.
    static std::unique_ptr<Deck> deckInFile(const std::string& path) { return DeckDB::instance()->getDeck(path); }

    // Writes the deck as the tournament's deck file with the store's writer.
    static void writeTournamentDeck(int32_t tournamentID, const Deck& deck)
    {
        const std::string path = DeckDB::tournamentDeckPath(tournamentID);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(QString::fromStdString(path)).absolutePath()));
        ASSERT_TRUE(DeckDB::instance()->exportDeck(&deck, path));
    }

    std::vector<std::unique_ptr<Lobby>> mLobbies;
    std::vector<std::unique_ptr<NetworkCommand>> mSent;
};
