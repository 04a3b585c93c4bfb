#pragma once

#include "common/game/card.h"
#include "common/game/containmenttype.h"
#include "common/game/playelement.h"
#include "common/property/archetypedb.h"
#include "common/property/formatspecificdata.h"
#include "rules/game/vxcard.h"
#include "rules/game/vxgame.h"
#include "rules/game/vxplayer.h"
#include "testsupport/matchrecords.h"
#include "testsupport/values.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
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

// A card of the seat (0: the board's) of the definition, entered into the
// game, which owns it, and in play; borne by the holder when there is one.
inline VXCard* placeGameCard(VXGame& game, int32_t playerID, int32_t archetypeID, PlayElement* holder)
{
    auto* card = new VXCard;
    card->addCardToGameForPlayer(&game, playerID);
    card->setArchetypeID(archetypeID);
    if (holder)
        card->moveTo(holder, kBorneContainmentType);
    card->setInPlay(true);
    return card;
}

// A ship that carries all four weapons: their values, the fire rates of the
// torpedo and the cannon (0: left out, so one shot), its shields and hull,
// and its race (0: none).
struct ArmedShip
{
    int32_t torpedo = 0;
    int32_t missile = 0;
    int32_t beam = 0;
    int32_t cannon = 0;
    int32_t torpedoRate = 0;
    int32_t cannonRate = 0;
    int32_t shieldsMax = 0;
    int32_t hullMax = 0;
    int32_t race = 0;
};

inline int32_t storeArmedShip(int32_t set, int32_t cardNumber, const ArmedShip& ship)
{
    std::unique_ptr<VXArchetype> archetype
        = makeGameArchetype(set, cardNumber,
                            {{Card::kCardTypeKey, integerValue(VXCard::kShipType)},
                             {Card::kKeywordsKey, integerListValue({20081, 20082, 20083, 20084})},
                             {VXCard::kTorpedoKey, integerValue(ship.torpedo)},
                             {VXCard::kMissileKey, integerValue(ship.missile)},
                             {VXCard::kBeamKey, integerValue(ship.beam)},
                             {VXCard::kCannonKey, integerValue(ship.cannon)},
                             {VXCard::kShieldsMaxKey, integerValue(ship.shieldsMax)},
                             {VXCard::kHullMaxKey, integerValue(ship.hullMax)}});
    FormatSpecificData* data = archetype->getFormatSpecificData();
    for (const auto& [key, value] : {std::pair(VXCard::kTorpedoFireRateKey, ship.torpedoRate),
                                     std::pair(VXCard::kCannonFireRateKey, ship.cannonRate),
                                     std::pair(VXPlayer::kRaceKey, ship.race)}) {
        if (value != 0)
            data->setProperty(key, integerValue(value));
    }
    EXPECT_TRUE(ArchetypeDB::instance().addToCache(archetype.get()));
    return archetype.release()->getArchetypeID();
}
