#pragma once

#include "common/command/commandobject.h"
#include "common/rules/evaluationenvironment.h"
#include "common/rules/evaluationstate.h"

#include <cstdint>

// Files a cost that a test card builds among the environment's costs, as the
// cost rules of a card file theirs; the environment's game holds it.
inline void addCostCommand(EvaluationEnvironment* environment, CommandObject* cost)
{
    cost->addToGame(environment->getGame());
    const int32_t state = environment->getCurrentEvaluationState();
    environment->setCurrentEvaluationState(kEvaluatingCosts);
    environment->addCommandObject(cost);
    environment->setCurrentEvaluationState(state);
}
