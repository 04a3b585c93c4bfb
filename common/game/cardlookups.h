#pragma once

#include "common/game/card.h"
#include "common/game/game.h"

#include <cstdint>
#include <map>
#include <vector>

class AttributeModifier;

// Look-ups that the card's files share.

// The modifiers of the key, without creating a list for it.
inline const std::vector<AttributeModifier*>& modifiersOf(
    const std::map<int32_t, std::vector<AttributeModifier*>>& modifiers, int32_t key)
{
    static const std::vector<AttributeModifier*> kNone;
    const auto found = modifiers.find(key);
    return found == modifiers.end() ? kNone : found->second;
}

// The element of the card's game with the id when it is a T; null without a
// game.
template <class T>
T* storedElementOf(const Card& card, int32_t elementID)
{
    const Game* game = card.getGame();
    return dynamic_cast<T*>(game ? game->getPlayElement(elementID) : nullptr);
}
