/*
 * Compares two operands as integers, either once for a boolean or once per candidate card. Both
 * paths ignore whether the operands evaluated successfully and read them through one helper, so a
 * failed operand still takes part. The filter sets the environment's target before each
 * comparison, which lets the operands depend on the candidate.
 */
#include "common/node/greaterthanexpression.h"

#include "common/all/valuedata.h"
#include "common/game/card.h"
#include "common/rules/evaluationenvironment.h"

namespace {

int32_t greaterThanInteger(const ValueData& value)
{
    return value.isIntegerValue() ? value.getValueAsInteger() : 0;
}

} // namespace

bool GreaterThanExpression::evaluate(ValueData& result, EvaluationEnvironment* environment)
{
    environment->traceBegin("(greater than");
    ValueData lhs;
    ValueData rhs;
    evaluateLHS(lhs, environment);
    evaluateRHS(rhs, environment);
    if (!lhs.isIntegerValue())
        environment->trace("lhs did not evaluate to integer, setting to 0.");
    if (!rhs.isIntegerValue())
        environment->trace("rhs did not evaluate to integer, setting to 0.");
    const int32_t left = greaterThanInteger(lhs);
    const int32_t right = greaterThanInteger(rhs);
    environment->trace("%d > %d ?\n", left, right);
    result.setBoolean(left > right);
    // The comparison is both the written value and the node's answer, so 2 > 2 writes false and
    // fails.
    return closeLevel(environment, left > right);
}

// The environment's target is left on the last candidate examined.
bool GreaterThanExpression::getValidTargets(CardList& targets, EvaluationEnvironment* environment)
{
    environment->traceBegin("(gvt:GreaterThanExpression");
    // The list is input and output at once, so the candidates are copied before it is cleared and
    // refilled in their old order.
    const CardList candidates = targets;
    targets.clear();
    for (Card* candidate : candidates) {
        environment->setTarget(candidate);
        ValueData lhs;
        ValueData rhs;
        evaluateLHS(lhs, environment);
        evaluateRHS(rhs, environment);
        if (greaterThanInteger(lhs) > greaterThanInteger(rhs))
            targets.push_back(candidate);
    }
    if (targets.empty()) {
        environment->trace("No matches");
        return closeLevel(environment, false);
    }
    environment->traceCardList("Matched: ", targets);
    return closeLevel(environment, true);
}
