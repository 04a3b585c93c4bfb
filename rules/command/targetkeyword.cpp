/*
 * Reads the target from the environment, testing for null before the keyword check touches it.
 */
#include "rules/command/targetkeyword.h"

#include "common/game/card.h"
#include "common/rules/evaluationenvironment.h"

bool targetHasKeyword(EvaluationEnvironment* environment, int32_t keywordID)
{
    Card* target = environment->getTargetCard();
    return target && target->hasKeyword(keywordID);
}
