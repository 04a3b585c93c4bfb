#pragma once

#include "common/game/card.h"
#include "common/game/containmenttype.h"
#include "common/game/game.h"

#include <cstdint>

// A card that goes where it is moved, as the game layer's cards do: the
// platform's own card leaves moving to its move hook.
class MovingCard : public Card
{
public:
    bool moveHook(PlayElement* element, int32_t mode) override
    {
        moveTo(element, kPlayAreaContainmentType);
        return true;
    }
};

// A moving card of the player, of the definition, entered in the game.
inline MovingCard* addMovingCard(Game* game, int32_t playerID, int32_t archetypeID)
{
    auto* card = new MovingCard;
    card->addCardToGameForPlayer(game, playerID);
    card->setArchetypeID(archetypeID);
    return card;
}
