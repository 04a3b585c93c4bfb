#pragma once

#include "common/game/card.h"
#include "common/rules/evaluationenvironment.h"

// The element a command acts on: the environment's target, or the origin card
// itself when the rule asks the card to act on itself.
inline PlayElement* commandTarget(bool useTarget, EvaluationEnvironment* environment)
{
    if (useTarget)
        return environment->getTarget();
    return environment->getOriginCard();
}
