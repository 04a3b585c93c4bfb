#pragma once

#include "common/all/corefactories.h"
#include "common/all/datadirectory.h"
#include "common/all/valuedata.h"
#include "common/property/archetype.h"
#include "common/property/archetypedb.h"
#include "common/property/formatspecificdata.h"
#include "common/property/recordfactories.h"

#include <QTemporaryDir>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// What a generated card holds: a title, a card type and three action ids.
struct GeneratedCard
{
    int32_t archetypeID = 0;
    std::string title;
    int32_t cardType = 0;
    std::vector<int32_t> actionIDs;

    // Card number 1 and up.
    static int32_t archetypeIDOf(int32_t number) { return 1000000 + number; }
    static GeneratedCard numbered(int32_t number)
    {
        return {archetypeIDOf(number), "Generated card " + std::to_string(number), number % 7,
                {number, number + 1, number + 2}};
    }
};

// A data directory holding an archetype store of generated cards, saved once
// when made. No store stays open afterwards.
class GeneratedArchetypeStore
{
public:
    explicit GeneratedArchetypeStore(int32_t count) : mCount(count)
    {
        registerCoreFactories();
        registerRecordFactories();
        use();
        ArchetypeDB& store = ArchetypeDB::instance();
        for (int32_t number = 1; number <= count; ++number)
            store.addToCache(archetypeOf(GeneratedCard::numbered(number)).release());
        store.save();
        ArchetypeDB::destroyInstance();
    }

    int32_t getCount() const { return mCount; }
    std::string getDirectory() const { return mDirectory.path().toStdString() + "/"; }

    // Makes this directory the data directory, closing any store open.
    void use() const
    {
        ArchetypeDB::destroyInstance();
        setDataDirectory(getDirectory());
    }

private:
    static std::unique_ptr<Archetype> archetypeOf(const GeneratedCard& card)
    {
        auto archetype = std::make_unique<Archetype>();
        archetype->setArchetypeID(card.archetypeID);
        auto data = std::make_unique<FormatSpecificData>();
        ValueData value;
        value.setString(card.title);
        data->setProperty(Archetype::kTitleKey, value);
        value.setInteger(card.cardType);
        data->setProperty(Archetype::kCardTypeKey, value);
        value.ensureIntegerList();
        value.getValueAsIntegerList() = card.actionIDs;
        data->setProperty(FormatSpecificData::kActionsKey, value);
        archetype->setFormatSpecificData(std::move(data));
        return archetype;
    }

    QTemporaryDir mDirectory;
    int32_t mCount;
};
