#pragma once

#include "common/all/valuedata.h"
#include "common/property/actiondb.h"
#include "common/property/archetype.h"
#include "common/property/archetypedb.h"
#include "common/property/deckdb.h"
#include "common/property/formatspecificdata.h"
#include "rules/property/map.h"
#include "rules/property/vxaction.h"
#include "rules/property/vxarchetype.h"
#include "rules/property/vxdeck.h"
#include "rules/property/vxmapdb.h"
#include "testsupport/networkdefaults.h"
#include "testsupport/values.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// A game card definition of the set and card number with the properties, its
// id computed; in no store. The id is that of the card for the signed-in
// account, so the client application (and its network service) is created,
// with the test service address.
inline std::unique_ptr<VXArchetype> makeGameArchetype(int32_t set, int32_t cardNumber,
                                                      std::initializer_list<std::pair<int32_t, ValueData>> properties)
{
    setTestNetworkDefaults();
    auto archetype = std::make_unique<VXArchetype>();
    auto data = std::make_unique<FormatSpecificData>();
    data->setProperty(Archetype::kSetKey, integerValue(set));
    data->setProperty(Archetype::kCardNumberKey, integerValue(cardNumber));
    for (const auto& [key, value] : properties)
        data->setProperty(key, value);
    archetype->setFormatSpecificData(std::move(data));
    archetype->computeArchetypeID();
    return archetype;
}

// The records a match reads from the stores: card definitions, actions, maps
// and decks, gathered by the test and written by the stores' own writers
// into the data directory. Each store that received records is closed
// afterwards, so that the games read them back from the files, as a client
// reads its bundled data. Nothing reaches a store before write.
class MatchRecords
{
public:
    using Properties = std::initializer_list<std::pair<int32_t, ValueData>>;

    // A card definition of the set and card number with the properties; its
    // id.
    int32_t define(int32_t set, int32_t cardNumber, Properties properties = {})
    {
        mArchetypes.push_back(makeGameArchetype(set, cardNumber, properties));
        return mArchetypes.back()->getArchetypeID();
    }

    // An action of the id, for the test to fill in before write.
    VXAction& addAction(int32_t actionID)
    {
        mActions.push_back(std::make_unique<VXAction>());
        mActions.back()->setActionID(actionID);
        return *mActions.back();
    }

    // A map of the id for the number of players, playable, for the test to
    // fill in before write.
    Map& addMap(int32_t mapID, int32_t players)
    {
        mMaps.push_back(std::make_unique<Map>());
        Map& map = *mMaps.back();
        map.setID(mapID);
        map.setPlayers(players);
        map.setStatus(1);
        return map;
    }

    // A deck of the id and race with a copy of each listed definition, in
    // order, its instances numbered from 1.
    VXDeck& addDeck(const std::string& deckID, int32_t race, const std::vector<int32_t>& archetypeIDs)
    {
        mDecks.push_back(std::make_unique<VXDeck>());
        VXDeck& deck = *mDecks.back();
        deck.setDeckID(deckID);
        deck.setDeckName(deckID);
        deck.setRace(race);
        int32_t instance = 0;
        for (const int32_t archetypeID : archetypeIDs)
            deck.addCard(Deck::CardPair(archetypeID, ++instance));
        return deck;
    }

    // Hands what was gathered to the stores, saves each store that received
    // records and closes it; stores that received none stay as they are. The
    // gathered records are then forgotten.
    ::testing::AssertionResult write()
    {
        const std::string failure = writeArchetypes() + writeActions() + writeMaps() + writeDecks();
        if (!failure.empty())
            return ::testing::AssertionFailure() << failure;
        return ::testing::AssertionSuccess();
    }

private:
    // Each answers what failed, empty when nothing did.
    std::string writeArchetypes()
    {
        if (mArchetypes.empty())
            return {};
        std::string failure;
        for (std::unique_ptr<VXArchetype>& archetype : mArchetypes) {
            if (ArchetypeDB::instance().addToCache(archetype.get()))
                archetype.release();
            else
                failure += "card definition " + std::to_string(archetype->getArchetypeID()) + " twice; ";
        }
        mArchetypes.clear();
        if (!ArchetypeDB::instance().save())
            failure += "card definitions not saved; ";
        ArchetypeDB::destroyInstance();
        return failure;
    }

    std::string writeActions()
    {
        if (mActions.empty())
            return {};
        for (std::unique_ptr<VXAction>& action : mActions)
            ActionDB::instance().addToCache(action.release());
        mActions.clear();
        const bool saved = ActionDB::instance().save();
        ActionDB::destroyInstance();
        return saved ? std::string() : "actions not saved; ";
    }

    std::string writeMaps()
    {
        if (mMaps.empty())
            return {};
        for (std::unique_ptr<Map>& map : mMaps)
            VXMapDB::instance().addToCache(map.release());
        mMaps.clear();
        const bool saved = VXMapDB::instance().saveAll();
        VXMapDB::destroyInstance();
        return saved ? std::string() : "maps not saved; ";
    }

    std::string writeDecks()
    {
        if (mDecks.empty())
            return {};
        std::string failure;
        for (const std::unique_ptr<VXDeck>& deck : mDecks) {
            if (!DeckDB::instance()->saveDeck(deck.get()))
                failure += "deck " + deck->getDeckID() + " not saved; ";
        }
        mDecks.clear();
        DeckDB::destroyInstance();
        return failure;
    }

    std::vector<std::unique_ptr<VXArchetype>> mArchetypes;
    std::vector<std::unique_ptr<VXAction>> mActions;
    std::vector<std::unique_ptr<Map>> mMaps;
    std::vector<std::unique_ptr<VXDeck>> mDecks;
};
