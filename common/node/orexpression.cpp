#include "common/node/orexpression.h"

#include "common/all/valuedata.h"
#include "common/rules/evaluationenvironment.h"

#include <algorithm>

namespace {

// Appends the cards of the other list that the list lacks, in their order.
void orAppendMissing(CardList& cards, const CardList& other)
{
    for (Card* card : other) {
        if (std::find(cards.begin(), cards.end(), card) == cards.end())
            cards.push_back(card);
    }
}

} // namespace

bool OrExpression::evaluate(ValueData& result, EvaluationEnvironment* environment)
{
    environment->traceBegin("(or");
    bool evaluated = evaluateLHS(result, environment);
    if (!evaluated)
        evaluated = evaluateRHS(result, environment);
    return closeLevel(environment, evaluated);
}

// Each branch narrows its own copy of the candidates in an environment of
// its own, which holds the keyed values (among them the testing-preconditions
// and with-enter-state flags) and the target-2 list of the environment.
bool OrExpression::getValidTargets(CardList& targets, EvaluationEnvironment* environment)
{
    environment->traceBegin("(gvt:or");
    CardList lhsTargets = targets;
    CardList rhsTargets = targets;
    EvaluationEnvironment lhsEnvironment;
    lhsEnvironment.copyFrom(environment);
    lhsEnvironment.setTarget2CardList(environment->getTarget2CardList());
    EvaluationEnvironment rhsEnvironment;
    rhsEnvironment.copyFrom(environment);
    rhsEnvironment.setTarget2CardList(environment->getTarget2CardList());
    const bool lhsMatched = lhsValidTargets(lhsTargets, &lhsEnvironment);
    const bool rhsMatched = rhsValidTargets(rhsTargets, &rhsEnvironment);
    targets = lhsTargets;
    orAppendMissing(targets, rhsTargets);
    CardList target2Cards = lhsEnvironment.getTarget2CardList();
    orAppendMissing(target2Cards, rhsEnvironment.getTarget2CardList());
    environment->setTarget2CardList(target2Cards);
    return closeLevel(environment, lhsMatched || rhsMatched);
}
