#pragma once

#include "common/all/valuedata.h"
#include "common/game/game.h"
#include "common/game/player.h"
#include "common/game/playarea.h"
#include "common/property/archetypedb.h"
#include "common/property/formatspecificdata.h"
#include "rules/game/vxcard.h"
#include "rules/game/vxgameturn.h"
#include "rules/property/vxarchetype.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

// What the game's benchmark matches share: a turn whose cards are the
// players' and the board's, and card definitions kept by the archetype
// store.

class BoardTurn : public VXGameTurn
{
public:
    explicit BoardTurn(PlayArea* board) : mBoard(board) {}

    bool getPlayAreas(PlayAreaList& playAreas) override
    {
        for (const Player* player : getGame()->getPlayers())
            playAreas.push_back(player->getPlayArea());
        playAreas.push_back(mBoard);
        return true;
    }

private:
    PlayArea* mBoard;
};

inline ValueData integer(int32_t number)
{
    ValueData value;
    value.setInteger(number);
    return value;
}

// A definition of card set 1 (set 100 for numbers above 1000) of the type
// with the integer properties; answers its id.
inline int32_t defineCard(int32_t cardNumber, int32_t cardType, std::vector<std::pair<int32_t, int32_t>> properties)
{
    auto archetype = std::make_unique<VXArchetype>();
    auto data = std::make_unique<FormatSpecificData>();
    data->setProperty(Archetype::kSetKey, integer(cardNumber > 1000 ? 100 : 1));
    data->setProperty(Archetype::kCardNumberKey, integer(cardNumber % 1000));
    data->setProperty(Card::kCardTypeKey, integer(cardType));
    for (const auto& [key, value] : properties)
        data->setProperty(key, integer(value));
    archetype->setFormatSpecificData(std::move(data));
    archetype->computeArchetypeID();
    ArchetypeDB::instance().addToCache(archetype.get());
    return archetype.release()->getArchetypeID();
}
