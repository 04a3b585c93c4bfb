/*
 * Chains two operands so that the second runs only after the first succeeded, both as a value and
 * as a card filter.
 */
#include "common/node/andexpression.h"

#include "common/all/valuedata.h"
#include "common/rules/evaluationenvironment.h"

bool AndExpression::evaluate(ValueData& result, EvaluationEnvironment* environment)
{
    environment->traceBegin("(And ");
    // Both operands write into the same result, so after a failing RHS it can still hold what the
    // LHS wrote.
    bool evaluated = evaluateLHS(result, environment);
    if (evaluated)
        evaluated = evaluateRHS(result, environment);
    return closeLevel(environment, evaluated);
}

bool AndExpression::getValidTargets(CardList& targets, EvaluationEnvironment* environment)
{
    environment->traceBegin("(gvt:And ");
    bool matched = lhsValidTargets(targets, environment);
    if (matched) {
        environment->traceCardList("First branch matched: ", targets);
        matched = rhsValidTargets(targets, environment);
        if (matched)
            environment->traceCardList("Second branch matched: ", targets);
    }
    return closeLevel(environment, matched);
}
