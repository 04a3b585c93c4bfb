#pragma once

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/game/card.h"
#include "common/game/game.h"
#include "common/game/player.h"
#include "common/property/action.h"

#include <cstdint>

// How commands store the elements and actions they refer to: an element by
// its element id and an action by its action id, 0 for none. Reading resolves
// them through the command's game; an id that does not resolve fails the read
// (the caller's source file is named).

inline int32_t storedElementID(const PlayElement* element)
{
    return element ? element->getElementID() : 0;
}

inline int32_t storedActionID(const Action* action)
{
    return action ? action->getActionID() : 0;
}

// The element of the id, which must be of the class; null for 0.
template <class T>
bool findStoredElement(Game* game, int32_t elementID, T*& element)
{
    element = nullptr;
    if (elementID == 0)
        return true;
    element = dynamic_cast<T*>(game ? game->getPlayElement(elementID) : nullptr);
    return element != nullptr;
}

// Players are stored by player id, 0 for none; the id of a player the game
// does not know fails the read.
inline int32_t storedPlayerID(const Player* player)
{
    return player ? player->getPlayerID() : 0;
}

inline bool readStoredPlayer(BinaryStream& stream, Game* game, Player*& player)
{
    int32_t playerID = 0;
    if (!stream.readInt(playerID))
        return false;
    player = playerID != 0 && game ? game->getPlayer(playerID) : nullptr;
    return playerID == 0 || player != nullptr;
}

// An action id followed by the element id of the card that has the action;
// the action is looked up on the card, and ignored when there is no card.
inline bool readActionOnCard(BinaryStream& stream, Game* game, Action*& action, Card*& card)
{
    int32_t actionID = 0;
    int32_t cardID = 0;
    if (!stream.readInt(actionID) || !stream.readInt(cardID) || !findStoredElement(game, cardID, card))
        return false;
    action = nullptr;
    if (actionID == 0 || !card)
        return true;
    action = card->getActionByID(actionID);
    return action != nullptr;
}
