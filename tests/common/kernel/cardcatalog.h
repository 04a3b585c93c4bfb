#pragma once

#include "common/all/valuedata.h"
#include "common/property/archetype.h"
#include "common/property/archetypedb.h"
#include "common/property/collectiondata.h"
#include "common/property/collectiondb.h"
#include "common/property/collectionitem.h"
#include "common/property/formatspecificdata.h"
#include "testsupport/networkdefaults.h"
#include "testsupport/temporarydatadirectory.h"
#include "testsupport/testfactories.h"
#include "testsupport/temporarysettings.h"
#include "testsupport/values.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

// A card database and a collection store in a temporary data directory,
// written through the stores themselves: cards are cached as they are added
// and written to the archetype records by save(), which starts a fresh
// archetype store on the saved files.
class CardCatalog
{
public:
    struct Card {
        int set;
        int number;
        const char* title;
        int rarity = 1;
        bool onlyFoil = false;
        bool noFoil = false;
        int category = 1;
    };

    // Archetypes answer for the client application's account.
    CardCatalog()
    {
        registerTestFactories();
        setTestNetworkDefaults();
    }

    static int idOf(int set, int number) { return set * 1000000 + number; }

    static std::unique_ptr<Archetype> makeArchetype(const Card& card)
    {
        auto archetype = std::make_unique<Archetype>();
        auto data = std::make_unique<FormatSpecificData>();
        data->setProperty(Archetype::kSetKey, integerValue(card.set));
        data->setProperty(Archetype::kCardNumberKey, integerValue(card.number));
        data->setProperty(Archetype::kRarityKey, integerValue(card.rarity));
        data->setProperty(Archetype::kTitleKey, stringValue(card.title));
        archetype->setFormatSpecificData(std::move(data));
        archetype->setCategory(card.category);
        archetype->setOnlyFoil(card.onlyFoil);
        archetype->setNoFoil(card.noFoil);
        archetype->computeArchetypeID();
        return archetype;
    }

    // Adds the card to the archetype store's cache; its id.
    int add(const Card& card)
    {
        std::unique_ptr<Archetype> archetype = makeArchetype(card);
        const int id = archetype->getArchetypeID();
        EXPECT_TRUE(ArchetypeDB::instance().addToCache(archetype.release()));
        return id;
    }

    void save()
    {
        ASSERT_TRUE(ArchetypeDB::instance().save());
        ArchetypeDB::destroyInstance();
    }

    // Stores a collection of the id with the copies owned per archetype; the
    // store keeps no reference on it.
    static void storeCollection(const std::string& id, const std::string& name, const std::map<int, int>& owned,
                                int type = kOfflineCollection)
    {
        auto* collection = new CollectionData;
        collection->setCollectionID(id);
        collection->setCollectionName(name);
        collection->setCollectionType(type);
        for (const auto& [archetypeId, count] : owned)
            for (int copy = 1; copy <= count; ++copy)
                collection->itemFor(archetypeId).addInstance(archetypeId, copy);
        ASSERT_TRUE(CollectionDB::instance()->cacheAndSave(collection));
        CollectionDB::instance()->releaseCollection(collection);
    }

    // The data directory, where picture stores go under "odbs".
    std::string path() const { return mData.path(); }

private:
    TemporaryDataDirectory mData;
    TemporarySettings mSettings;
};
