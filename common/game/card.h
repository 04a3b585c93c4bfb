#pragma once

#include "common/command/commandobjectlist.h"
#include "common/game/cardlist.h"
#include "common/game/playelement.h"

#include <cstdint>
#include <string>

class Action;
class Archetype;
class EvaluationEnvironment;

// One physical card in a match, bound to its card definition. A card whose
// definition this side does not know is unloaded.
class Card : public PlayElement
{
public:
    Card() = default;

    // Sets the owner and enters the game with a fresh element id.
    virtual bool addCardToGameForPlayer(Game* game, int32_t playerID);

    int32_t getArchetypeID() const { return mArchetypeID; }
    // The card's definition; null for an unloaded card.
    Archetype* getInstanceData() const { return mArchetype; }
    // The card stands for its owning player.
    virtual bool isPlayerCard() const;
    // The name for texts: "a card" for an unloaded card, the player's name
    // for a holder card, else the replacement name, the title or "this card".
    virtual void getName(std::string& name) const;

    // Narrows the targets to those the environment's current action accepts.
    virtual bool getValidTargets(CardList& targets, EvaluationEnvironment* environment);
    // Evaluates the action's cost rules, so that the cost command objects land
    // in the environment's cost list.
    virtual bool getCardActionCosts(Action* action, EvaluationEnvironment* environment);
    // True when every command may run now; an empty list may.
    virtual bool checkCommandPreconditions(EvaluationEnvironment* environment, const CommandObjectList& commands);

private:
    int32_t mArchetypeID = 0;
    Archetype* mArchetype = nullptr;
};
