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

// What the phases of the map share.

// The pause that ends a phase of the map, in milliseconds.
constexpr int32_t kPhaseClosingPause = 250;

// Every star system of the game, in the game's order.
inline CardList allStarSystems(Game& game, EvaluationEnvironment* environment)
{
    ValueData nodeType;
    nodeType.setInteger(VXCard::kNodeType);
    CardList systems;
    game.findAllCardsWithProperty(Card::kCardTypeKey, nodeType, systems, environment);
    return systems;
}
