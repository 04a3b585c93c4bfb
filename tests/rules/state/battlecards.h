#pragma once

#include "common/property/archetypedb.h"
#include "testsupport/matchrecords.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <utility>

// Adds the game card definition of the set and card number, with the
// properties, to the archetype store; answers its id.
inline int32_t storeBattleCard(int32_t set, int32_t cardNumber,
                               std::initializer_list<std::pair<int32_t, ValueData>> properties)
{
    std::unique_ptr<VXArchetype> archetype = makeGameArchetype(set, cardNumber, properties);
    EXPECT_TRUE(ArchetypeDB::instance().addToCache(archetype.get()));
    return archetype.release()->getArchetypeID();
}
