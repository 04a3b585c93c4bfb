/*
 * Builds one card definition from three properties and hands it to the process-wide archetype
 * cache.
 */
#pragma once

#include "common/game/card.h"
#include "common/property/archetype.h"
#include "common/property/archetypedb.h"
#include "common/property/formatspecificdata.h"
#include "rules/property/vxarchetype.h"
#include "testsupport/values.h"

#include <gtest/gtest.h>

#include <memory>

// The definition of the card that carries a hit.
inline void defineDamageCard()
{
    auto archetype = std::make_unique<VXArchetype>();
    auto data = std::make_unique<FormatSpecificData>();
    data->setProperty(Archetype::kSetKey, integerValue(100));
    data->setProperty(Archetype::kCardNumberKey, integerValue(582));
    data->setProperty(Card::kCardTypeKey, integerValue(20016));
    archetype->setFormatSpecificData(std::move(data));
    // The id comes from the set and number stored above, 100 × 1000000 + 582 = 100000582, so the
    // data must be attached first.
    archetype->computeArchetypeID();
    EXPECT_TRUE(ArchetypeDB::instance().addToCache(archetype.get()));
    archetype.release();
}
