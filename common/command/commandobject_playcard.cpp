/*
 * Describes the play of one action in the return-value map and can test that play before the state
 * is pushed. The constructor records the player, card, action and target as ids, and the setters
 * add options to the same map afterwards. checkPreconditions looks the ids up again in the game,
 * so it judges the objects as they are at the time of the check.
 */
#include "common/command/commandobject_playcard.h"

#include "common/all/hverror.h"
#include "common/game/card.h"
#include "common/game/game.h"
#include "common/game/player.h"
#include "common/property/action.h"
#include "common/rules/returnvaluemap.h"

CommandObject_PlayCard::CommandObject_PlayCard() : FlowCommand("CommandObject_PlayCard", kActionPlayedStateClassID)
{
}

CommandObject_PlayCard::CommandObject_PlayCard(EvaluationEnvironment* environment)
    : FlowCommand("CommandObject_PlayCard", kActionPlayedStateClassID, environment)
{
    storeActingPlayer(environment);
    storeOriginCard(environment);
    mReturnValueMap->setBooleanValue(kIgnorePlayerReturn, true);
    // The action is dereferenced on the next line, so it must exist by now.
    hv_assert(environment->getCurrentAction());
    mReturnValueMap->setIntegerValue(kActionReturn, environment->getCurrentAction()->getActionID());
    // One of the two keys is set in either case, so a play without a target is marked explicitly.
    if (const PlayElement* target = environment->getTarget())
        mReturnValueMap->setIntegerValue(kTarget1Return, target->getElementID());
    else
        mReturnValueMap->setBooleanValue(kClearTargetReturn, true);
    mReturnValueMap->setBooleanValue(kEmitMessageReturn, true);
    mReturnValueMap->setBooleanValue(kIgnorePhaseReturn, true);
}

void CommandObject_PlayCard::setSkipCost(bool skipCost)
{
    mReturnValueMap->setBooleanValue(kSkipCostReturn, skipCost);
}

void CommandObject_PlayCard::setEmittedEventReturn(bool emittedEvent)
{
    mReturnValueMap->setBooleanValue(kEmittedEventReturn, emittedEvent);
}

void CommandObject_PlayCard::setDependentAction(bool dependentAction)
{
    mReturnValueMap->setBooleanValue(kDependentActionReturn, dependentAction);
}

void CommandObject_PlayCard::setSkipPreconditions(bool skipPreconditions)
{
    mReturnValueMap->setBooleanValue(kSkipPreconditionsReturn, skipPreconditions);
}

// checkPreconditions takes its card from kCardPlayedReturn and does not read this key.
void CommandObject_PlayCard::setOriginCardReturn(int32_t elementID)
{
    mReturnValueMap->setIntegerValue(kOriginCardReturn, elementID);
}

// The play is tested as the card-play resolution state would begin it, in an
// environment of the command's own map; a play the rule marks as dependent is
// tested as any other.
bool CommandObject_PlayCard::checkPreconditions(EvaluationEnvironment* environment)
{
    Game* game = environment->getGame();
    // Starts empty instead of copying the given environment, so only what is set below, and not
    // the caller's target or flags, reaches the test.
    EvaluationEnvironment fresh;
    fresh.setGame(game);
    const ValueData* playerValue = mReturnValueMap->getValue(kPlayerReturn);
    hv_assert(playerValue && (playerValue->getType() == kIntegerTypeID));
    const ValueData* cardPlayedValue = mReturnValueMap->getValue(kCardPlayedReturn);
    hv_assert(cardPlayedValue && (cardPlayedValue->getType() == kIntegerTypeID));
    const ValueData* actionValue = mReturnValueMap->getValue(kActionReturn);
    hv_assert(actionValue && (actionValue->getType() == kIntegerTypeID));
    const ValueData* dependentValue = mReturnValueMap->getValue(kDependentActionReturn);
    hv_assert(!dependentValue || (dependentValue->getType() == kBooleanTypeID));

    Card* card = dynamic_cast<Card*>(game->getPlayElement(cardPlayedValue->getValueAsInteger()));
    Player* player = game->getPlayer(playerValue->getValueAsInteger());
    // Tested before the card: an id that finds no player passes, even if the card is missing too.
    if (!player)
        return true;
    // Without the card there is no action to play.
    if (!card)
        return false;
    const int32_t actionID = actionValue->getValueAsInteger();
    fresh.setPlayer(player);
    fresh.setOriginCard(card);
    fresh.setCurrentAction(card->getActionByID(actionID));
    fresh.setWithEnterState(false);
    // Matches the kIgnorePhaseReturn flag that the constructor puts in the map.
    fresh.setIgnorePhase(true);
    fresh.setRequireInPlay(false);
    fresh.setPlayabilityCheck(true);
    fresh.setTestingPreconditions(true);
    // Without this key, as when the constructor found no target, the fresh environment keeps its
    // initial target.
    if (mReturnValueMap->hasKey(kTarget1Return)) {
        const ValueData* target1Value = mReturnValueMap->getValue(kTarget1Return);
        hv_assert(target1Value && target1Value->getType() == kIntegerTypeID);
        fresh.setTarget(game->getPlayElement(target1Value->getValueAsInteger()));
    }

    // Saved before the test and put back after it, so the caller goes on in the same evaluation
    // state whatever the test does.
    const int32_t evaluationState = environment->getCurrentEvaluationState();
    const bool playable = player->isActionPlayable(card, actionID, &fresh);
    environment->setCurrentEvaluationState(evaluationState);
    return playable;
}
