/*
 * Compares two operands as integers, once for a boolean or once per candidate card. In both paths
 * a failed LHS ends the node at once, while the RHS's answer is ignored and only its value counts.
 * The filter changes the target between candidates, so only the RHS can depend on the candidate.
 */
#include "common/node/lessthanexpression.h"

#include "common/all/valuedata.h"
#include "common/game/card.h"
#include "common/rules/evaluationenvironment.h"

namespace {

// A boolean, also one that a failed evaluation left unwritten, counts as 0.
bool lessThanInteger(ValueData& value)
{
    // The boolean's own value does not matter: true becomes 0 just as false does. Other types that
    // are no integer make the comparison fail.
    if (value.isBooleanValue())
        value.setInteger(0);
    return value.isIntegerValue();
}

} // namespace

bool LessThanExpression::evaluate(ValueData& result, EvaluationEnvironment* environment)
{
    environment->traceBegin("(less than");
    ValueData lhs;
    if (!evaluateLHS(lhs, environment))
        return closeLevel(environment, false);
    ValueData rhs;
    evaluateRHS(rhs, environment);
    // With an LHS of -1 and a boolean RHS, the test becomes -1 < 0 and holds.
    if (!lessThanInteger(lhs) || !lessThanInteger(rhs))
        return closeLevel(environment, false);
    const int32_t left = lhs.getValueAsInteger();
    const int32_t right = rhs.getValueAsInteger();
    environment->trace("%d < %d ?\n", left, right);
    result.setBoolean(left < right);
    return closeLevel(environment, left < right);
}

// The LHS is evaluated once, before any candidate; the environment's target
// is left on the last candidate examined.
bool LessThanExpression::getValidTargets(CardList& targets, EvaluationEnvironment* environment)
{
    environment->traceBegin("(gvt:LessThanExpression");
    ValueData lhs;
    if (!evaluateLHS(lhs, environment)) {
        environment->trace("LHS evaluation failed.");
        return closeLevel(environment, false);
    }
    // No boolean is turned into 0 here, unlike in evaluate. Both early exits come before the list
    // is cleared, so the caller's targets stay untouched.
    if (!lhs.isIntegerValue()) {
        environment->traceValue("LHS result not an integer: ", lhs);
        return closeLevel(environment, false);
    }
    const CardList candidates = targets;
    targets.clear();
    for (Card* candidate : candidates) {
        environment->setTarget(candidate);
        ValueData rhs;
        evaluateRHS(rhs, environment);
        // An RHS that is no integer counts as 0, so an LHS of -1 keeps the candidate and an LHS of
        // 0 drops it.
        const int32_t right = rhs.isIntegerValue() ? rhs.getValueAsInteger() : 0;
        if (lhs.getValueAsInteger() < right)
            targets.push_back(candidate);
    }
    if (targets.empty()) {
        environment->trace("No matches");
        return closeLevel(environment, false);
    }
    environment->traceCardList("Matched: ", targets);
    return closeLevel(environment, true);
}
