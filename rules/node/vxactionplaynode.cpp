/*
 * Plays the environment's target card through a CommandObject_PlayCard and wraps the engine's play
 * node in a trace level and a stream record of its own. For the time the command is built,
 * playTarget makes the card its own origin, moves the second target into the target's place and
 * selects the card's default action. Afterwards it puts the saved context back, so the caller goes
 * on with the environment it had.
 */
#include "rules/node/vxactionplaynode.h"

#include "common/all/binarystream.h"
#include "common/command/commandobject_playcard.h"
#include "common/game/card.h"
#include "common/game/game.h"
#include "common/game/player.h"
#include "common/rules/evaluationenvironment.h"

BinaryStream& VXActionPlayNode::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    ActionPlayNode::convertComponentToData(stream);
    return endWriting(stream);
}

bool VXActionPlayNode::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    return readHeader(stream, version)
           && ActionPlayNode::reconstructComponentFromData(stream)
           && endReading(stream);
}

bool VXActionPlayNode::evaluate(ValueData& result, EvaluationEnvironment* environment)
{
    environment->traceBegin("(VXActionPlayNode");
    const bool outcome = ActionPlayNode::evaluate(result, environment);
    environment->traceEnd(outcome ? ") => true" : ") = false");
    return outcome;
}

bool VXActionPlayNode::playTarget(EvaluationEnvironment* environment)
{
    Card* card = environment->getTargetCard();
    if (!card) {
        environment->trace("Error! didn't have target in actionplaynode");
        return false;
    }
    const Player* player = environment->getPlayer();
    // A card without instance data goes on only if the acting player is this side's own; otherwise
    // the answer is true with no command, so the gap does not count as a failure.
    if (!card->getInstanceData() && !(player && player->getPlayerID() == environment->getGame()->getMyPlayerID())) {
        environment->trace("Trying to play a card that hasn't been introduced yet. assuming it will be later.");
        return true;
    }

    Card* originCard = environment->getOriginCard();
    Action* currentAction = environment->getCurrentAction();
    const int32_t evaluationState = environment->getCurrentEvaluationState();
    environment->setOriginCard(card);
    // Must follow the reading of the card above, since it overwrites the target the card came
    // from.
    environment->setTarget(environment->getTarget2());
    environment->setCurrentAction(card->getDefaultAction());
    auto* play = new CommandObject_PlayCard(environment);
    play->setStateToPush(kActionPlayedStateClassID);
    play->setSkipCost(true);
    play->setDependentAction(true);
    play->setSkipPreconditions(true);
    // Still the origin from before the swap, not the card being played.
    if (originCard)
        play->setOriginCardReturn(originCard->getElementID());
    environment->addCommandObject(play);
    environment->setCurrentEvaluationState(evaluationState);
    environment->setOriginCard(originCard);
    // The card was read from the target at the start, so this restores it.
    environment->setTarget(card);
    environment->setCurrentAction(currentAction);
    return true;
}
