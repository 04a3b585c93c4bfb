#pragma once

#include "common/all/clock.h"
#include "common/all/propertyset.h"
#include "common/all/valuedata.h"
#include "common/messages/messagedb.h"
#include "common/property/actiondb.h"
#include "common/property/archetype.h"
#include "common/property/archetypedb.h"
#include "common/property/formatspecificdata.h"
#include "common/property/rulesetdb.h"
#include "testsupport/values.h"
#include "testsupport/logdirectory.h"
#include "testsupport/networkdefaults.h"
#include "testsupport/temporarydatadirectory.h"
#include "testsupport/testfactories.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

// Record stores on a temporary data directory: every store singleton is
// destroyed before and after each test, so that a test opens its own files,
// and the clock stands still so that saved records are reproducible.
class RecordStoreTest : public ::testing::Test
{
protected:
    // 1000 seconds after 1970: the compact integer 28 3e.
    static constexpr int64_t kSavedAtMilliseconds = 1000 * 1000;

    void SetUp() override
    {
        registerTestFactories();
        // Archetypes answer for the account of the client application.
        setTestNetworkDefaults();
        Clock::setFixedTime(kSavedAtMilliseconds);
        destroyStores();
    }

    void TearDown() override
    {
        destroyStores();
        Clock::useSystemTime();
    }

    static void destroyStores()
    {
        ArchetypeDB::destroyInstance();
        ActionDB::destroyInstance();
        RuleSetDB::destroyInstance();
        MessageDB::destroyInstance();
    }

    // A card of the set with the number and title, its id computed.
    static std::unique_ptr<Archetype> makeArchetype(int32_t setNumber, int32_t cardNumber, const std::string& title)
    {
        auto archetype = std::make_unique<Archetype>();
        auto data = std::make_unique<FormatSpecificData>();
        data->setProperty(Archetype::kSetKey, integerValue(setNumber));
        data->setProperty(Archetype::kCardNumberKey, integerValue(cardNumber));
        data->setProperty(Archetype::kTitleKey, stringValue(title));
        archetype->setFormatSpecificData(std::move(data));
        archetype->computeArchetypeID();
        return archetype;
    }

    static std::string titleOf(const Archetype* archetype)
    {
        ValueData title;
        if (!archetype || !archetype->getSortValue(Archetype::kTitleKey, title) || !title.isStringValue())
            return {};
        return title.getValueAsString();
    }

    TemporaryLogDirectory mLogs;
    TemporaryDataDirectory mData;
};
