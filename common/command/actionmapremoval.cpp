/*
 * Takes the action off the card first and out of the game last, and that last removal decides the
 * answer.
 */
#include "common/command/actionmapremoval.h"

#include "common/game/card.h"
#include "common/game/game.h"
#include "common/property/action.h"

bool removeActionMap(Game* game, Card* card, Action* action, int32_t eventID, int32_t phaseID)
{
    game->log("Removing Action: %d", action->getActionID());
    if (!card) {
        game->log("couldn't get originCard!");
        return false;
    }
    game->removeIgnoreActive(card);
    // The pointer comparison spares the entry when another action now holds the same id.
    if (card->getActionByID(action->getActionID()) == action)
        card->removeInstalledAction(eventID, phaseID, card, action, card->getElementID());
    card->clearActionUse(action);
    game->removeInstalledActionCard(action->getActionID());
    return game->removeInstalledAction(eventID, phaseID, card, action, card->getElementID());
}
