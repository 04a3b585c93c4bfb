#pragma once

#include "common/all/valuedata.h"
#include "common/game/cardlist.h"
#include "common/game/game.h"
#include "common/game/gameturn.h"
#include "common/rules/evaluationenvironment.h"
#include "common/state/statemachine.h"
#include "rules/game/vxcard.h"
#include "rules/game/vxgame.h"

#include <cstdint>
#include <string>

// What the phases of the map share.

// Every card of the game whose property of the key has the integer value, in
// the game's order.
inline CardList allCardsWithValue(Game& game, int32_t key, int32_t value, EvaluationEnvironment* environment)
{
    ValueData wanted;
    wanted.setInteger(value);
    CardList cards;
    game.findAllCardsWithProperty(key, wanted, cards, environment);
    return cards;
}

// Every card of the game of the card type, in the game's order.
inline CardList allCardsOfType(Game& game, int32_t cardType, EvaluationEnvironment* environment)
{
    return allCardsWithValue(game, Card::kCardTypeKey, cardType, environment);
}

// Every star system of the game, in the game's order.
inline CardList allStarSystems(Game& game, EvaluationEnvironment* environment)
{
    return allCardsOfType(game, VXCard::kNodeType, environment);
}

// Every industrial star system of the game, in the game's order.
inline CardList allIndustrialSystems(Game& game, EvaluationEnvironment* environment)
{
    return allCardsWithValue(game, VXCard::kSystemTypeKey, VXCard::kIndustrialSystem, environment);
}

// A value of a state-specific message as logged: empty for none.
inline std::string messageValueText(const ValueData* value)
{
    return value ? value->toString() : std::string();
}
