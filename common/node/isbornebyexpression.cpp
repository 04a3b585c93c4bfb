/*
 * Searches the cards in the player areas for one that satisfies both operands. The LHS narrows the
 * collected list to possible carriers, then the RHS is evaluated per carrier until the first
 * success ends the search.
 */
#include "common/node/isbornebyexpression.h"

#include "common/all/valuedata.h"
#include "common/game/card.h"
#include "common/game/game.h"
#include "common/rules/evaluationenvironment.h"

bool IsBorneByExpression::evaluate(ValueData& result, EvaluationEnvironment* environment)
{
    environment->traceBegin("(IsBorneBy");
    EvaluationEnvironment carrierEnvironment;
    carrierEnvironment.copyFrom(environment);
    carrierEnvironment.setTestingPreconditions(true);
    carrierEnvironment.setWithEnterState(false);
    CardList carriers;
    environment->getGame()->collectPlayerAreaCards(carriers);
    if (!lhsValidTargets(carriers, &carrierEnvironment))
        return closeLevel(environment, false);
    for (Card* carrier : carriers) {
        // Each carrier gets a fresh copy of the caller's environment, so the target is set on the
        // copy and the caller's own target stays as it was.
        EvaluationEnvironment testEnvironment;
        testEnvironment.copyFrom(environment);
        testEnvironment.setTarget(carrier);
        testEnvironment.setTestingPreconditions(true);
        ValueData value;
        if (evaluateRHS(value, &testEnvironment)) {
            environment->traceCard("Matched Card:", carrier);
            return closeLevel(environment, true);
        }
    }
    return closeLevel(environment, false);
}
