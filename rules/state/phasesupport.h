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


// Every card of the game of the card type, in the game's order.
inline CardList allCardsOfType(Game& game, int32_t cardType, EvaluationEnvironment* environment)
{
    ValueData type;
    type.setInteger(cardType);
    CardList cards;
    game.findAllCardsWithProperty(Card::kCardTypeKey, type, cards, environment);
    return cards;
}

// Every star system of the game, in the game's order.
inline CardList allStarSystems(Game& game, EvaluationEnvironment* environment)
{
    return allCardsOfType(game, VXCard::kNodeType, environment);
}

// A value of a state-specific message as logged: empty for none.
inline std::string messageValueText(const ValueData* value)
{
    return value ? value->toString() : std::string();
}
