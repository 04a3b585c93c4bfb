#pragma once

#include "common/command/commandobject_dummyevent.h"
#include "common/command/commandresult.h"
#include "common/game/player.h"
#include "common/rules/evaluationenvironment.h"
#include "rules/game/vxcard.h"
#include "rules/game/vxfleet.h"
#include "rules/game/vxgame.h"

#include <cstdint>

// What the commands that move units across the map share.

inline VXCard* gameCardOf(Game* game, int32_t elementID)
{
    return game ? dynamic_cast<VXCard*>(game->getPlayElement(elementID)) : nullptr;
}

// The node of the id, or null with the reason traced.
inline VXCard* targetNodeOf(Game* game, int32_t elementID, EvaluationEnvironment& environment)
{
    VXCard* node = gameCardOf(game, elementID);
    if (!node) {
        environment.trace("Couldn't get target card.");
        return nullptr;
    }
    if (!node->isCardType(VXCard::kNodeType)) {
        environment.trace("card is not a node.");
        return nullptr;
    }
    return node;
}

// The lane card from the one node to the other, else, when asked, the one
// the other way; null without a lane.
inline VXCard* laneCardBetween(Game* game, int32_t fromNode, int32_t toNode, bool eitherWay)
{
    auto* vxGame = dynamic_cast<VXGame*>(game);
    if (!vxGame)
        return nullptr;
    int32_t laneID = vxGame->getEdgeID(fromNode, toNode);
    if (laneID == 0 && eitherWay)
        laneID = vxGame->getEdgeID(toNode, fromNode);
    return gameCardOf(game, laneID);
}

// The fleet the unit's fleet property names; null when it is in none.
inline VXFleet* fleetOfUnit(Game* game, const PlayElement& unit)
{
    return game ? dynamic_cast<VXFleet*>(game->getPlayElement(unit.getIntegerProperty(VXCard::kFleetKey))) : nullptr;
}

// Adds a command that carries the event in (a copy of) the environment.
inline void addEventFollowUp(EvaluationEnvironment& environment, int32_t eventID, CommandResult& result)
{
    auto* event = new CommandObject_DummyEvent(&environment);
    event->setEmittedEvent(eventID);
    result.addFollowUpCommand(event);
}

inline int32_t attributeOf(VXCard& card, int32_t key)
{
    return card.getAttributeValue(key, nullptr);
}
