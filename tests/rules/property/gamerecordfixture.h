#pragma once

#include "common/all/clock.h"
#include "common/all/picturecheck.h"
#include "common/all/valuedata.h"
#include "common/property/archetypedb.h"
#include "common/property/formatspecificdata.h"
#include "rules/property/propertyfactories.h"
#include "rules/property/vxarchetype.h"
#include "testsupport/logdirectory.h"
#include "testsupport/matchrecords.h"
#include "testsupport/networkdefaults.h"
#include "testsupport/temporarydatadirectory.h"
#include "testsupport/testfactories.h"
#include "testsupport/values.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <set>
#include <string>
#include <utility>

// The game's records on a temporary data directory, with both layers' record
// classes registered and the clock standing still, so that saved records are
// reproducible. The test main's guard destroys the stores after each test.
class GameRecordTest : public ::testing::Test
{
protected:
    // 1000 seconds after 1970: the compact integer 28 3e.
    static constexpr int64_t kSavedAtMilliseconds = 1000 * 1000;

    using Properties = std::initializer_list<std::pair<int32_t, ValueData>>;

    void SetUp() override
    {
        registerTestFactories();
        registerPropertyFactories();
        // Archetypes answer for the account of the client application.
        setTestNetworkDefaults();
        Clock::setFixedTime(kSavedAtMilliseconds);
    }

    // A game archetype of set 1 with the card number and the properties; not
    // in the store.
    static std::unique_ptr<VXArchetype> makeArchetype(int32_t cardNumber, Properties properties)
    {
        return makeGameArchetype(1, cardNumber, properties);
    }

    // The same, kept by the archetype store.
    static VXArchetype* addArchetype(int32_t cardNumber, Properties properties)
    {
        std::unique_ptr<VXArchetype> archetype = makeArchetype(cardNumber, properties);
        EXPECT_TRUE(ArchetypeDB::instance().addToCache(archetype.get()));
        return archetype.release();
    }

    // Card pictures of these names exist.
    static void installPictures(std::set<std::string> names)
    {
        setPictureCheck([names = std::move(names)](const std::string& name, int32_t kind) {
            return kind == VXArchetype::kCardPictureKind && names.count(name) != 0;
        });
    }

    TemporaryLogDirectory mLogs;
    TemporaryDataDirectory mData;
};
