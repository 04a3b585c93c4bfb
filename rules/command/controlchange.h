#pragma once

#include "common/client/displayaction.h"
#include "rules/game/vxcard.h"
#include "rules/game/vxgame.h"

#include <cstdint>

// What a change of a card's hands does on the map, shared by the commands
// that change owner or controller.

// Environment key of a star system's new controller, and the event of a
// system that changed hands.
constexpr int32_t kNewControllerKey = 20006;
constexpr int32_t kSystemChangedHandsEvent = 20097;

// The player of the holder card; 0 when the id names no card of a player.
inline int32_t playerOfHolderCard(Game& game, int32_t holderID)
{
    const auto* holder = dynamic_cast<const Card*>(game.getPlayElement(holderID));
    return holder && holder->getPlayerID() > 0 ? holder->getPlayerID() : 0;
}

// The holder card of the card's controller as the rules see it, computed
// afresh: a modifier laid or lifted within the change counts at once.
inline int32_t controllerCardOf(VXCard& card)
{
    card.setBypassAttributeCache(true);
    const int32_t holderID = card.getAttributeValue(VXCard::kControllerKey, nullptr);
    card.setBypassAttributeCache(false);
    return holderID;
}

// The player who controls the card as the rules see it, modifiers applied.
inline int32_t realControllerOf(VXCard& card)
{
    return playerOfHolderCard(*card.getGame(), controllerCardOf(card));
}

// An entity leaves its fleets for a new fleet of the player where it stands.
inline void moveToNewFleet(VXGame& game, VXCard& entity, int32_t playerID)
{
    game.removeEntityFromFleets(&entity);
    game.addEnittyToNewFleet(&entity, entity.getLocationCard(), playerID, false);
}

// The board shows the star system without artifact tech, and with 0 build
// points.
inline void showArtifactTechCleared(VXGame& game, const VXCard& system)
{
    constexpr int32_t kArtifactTechShownAction = 20027;
    auto* cleared = new DisplayAction(kArtifactTechShownAction);
    cleared->addArg(game.getGameID());
    cleared->addArg(system.getElementID());
    cleared->addArg(IntegerList{});
    game.queueDisplayAction(cleared);
}
inline void showBuildPointsCleared(VXGame& game, const VXCard& system)
{
    constexpr int32_t kBuildPointsShownAction = 20020;
    auto* points = new DisplayAction(kBuildPointsShownAction);
    points->addArg(game.getGameID());
    points->addArg(system.getElementID());
    points->addArg(0);
    points->addArg(false);
    game.queueDisplayAction(points);
}

// A star system that changes hands loses its build points and artifact tech.
inline void clearSystemHoldings(VXGame& game, VXCard& system)
{
    system.removeProperty(VXCard::kArtifactTechKey);
    system.removeProperty(VXCard::kBuildPointsKey);
    showArtifactTechCleared(game, system);
    showBuildPointsCleared(game, system);
}
