/*
 * Passes the acting player and the target card's element id to the state through the return value
 * map; doCommand itself only logs and reports success, so the card is not changed here.
 */
#include "common/command/commandobject_introducecard.h"

#include "common/game/card.h"
#include "common/game/game.h"
#include "common/rules/returnvaluemap.h"

CommandObject_IntroduceCard::CommandObject_IntroduceCard()
    : FlowCommand("CommandObject_IntroduceCard", kStateClassID)
{
}

CommandObject_IntroduceCard::CommandObject_IntroduceCard(EvaluationEnvironment* environment)
    : FlowCommand("CommandObject_IntroduceCard", kStateClassID, environment)
{
    storeActingPlayer(environment);
    // The card travels as an element id, not as a pointer.
    if (const Card* target = environment->getTargetCard())
        mReturnValueMap->setIntegerValue(kCardPlayedReturn, target->getElementID());
}

bool CommandObject_IntroduceCard::doCommand(CommandResult& result)
{
    getGame()->log("CommandObject_IntroduceCard::doCommand");
    return true;
}
